// The value reader on memory laid out by hand where a real program rarely goes: arrays longer
// than what is read, pointers into nowhere, a list that points at itself; and which routine
// encloses which.
#include "debugger/routinenesting.h"
#include "debugger/valuereader.h"

#include <QMap>
#include <QTest>
#include <QtEndian>

namespace {

// Memory of a few blocks at chosen addresses; anything else cannot be read.
class FakeMemory : public IDebugMemory {
public:
  // Blocks are keyed by start address, and a later put at the same address replaces the earlier
  // block.
  void put(quint64 address, const QByteArray &bytes) { m_blocks.insert(address, bytes); }
  // A read succeeds only when one block holds the whole range. A read crossing from one block into
  // the next fails, as does an address outside every block. Example: the 1208-byte block at 0x5000
  // serves 4 bytes at 0x5000+1204 but not at 0x5000+1206.
  std::optional<QByteArray> read(quint64 address, qint64 size) override {
    for (auto it = m_blocks.cbegin(); it != m_blocks.cend(); ++it)
      if (address >= it.key() && address + size <= it.key() + it.value().size())
        return it.value().mid(qsizetype(address - it.key()), size);
    return std::nullopt;
  }

private:
  QMap<quint64, QByteArray> m_blocks;
};

// Eight little-endian bytes, the size the pointer, dynarray and ansistring types in Types()
// declare.
QByteArray Int64(qint64 v) {
  QByteArray b(8, '\0');
  qToLittleEndian<qint64>(v, b.data());
  return b;
}

// Each value is four little-endian bytes, back to back, matching the four-byte LONGINT and enum
// types.
QByteArray Int32s(const QList<qint32> &values) {
  QByteArray b;
  for (qint32 v : values) {
    QByteArray one(4, '\0');
    qToLittleEndian<qint32>(v, one.data());
    b += one;
  }
  return b;
}

// The type table as the scope command answers it.
TDebugTypes Types() {
  const std::optional<TMiRecord> record = ParseMiRecord(
      "^done,types=["
      "{id=\"0\",name=\"LONGINT\",size=\"4\",kind=\"integer\",signed=\"1\"},"
      "{id=\"1\",name=\"\",size=\"8\",kind=\"dynarray\",element=\"0\"},"
      "{id=\"2\",name=\"ANSISTRING\",size=\"8\",kind=\"ansistring\"},"
      "{id=\"3\",name=\"PNO\",size=\"8\",kind=\"pointer\",target=\"4\"},"
      "{id=\"4\",name=\"TNO\",size=\"16\",kind=\"record\",fields=[{name=\"VALOR\",offset=\"0\","
      "type=\"0\"},{name=\"PROX\",offset=\"8\",type=\"3\"}]},"
      "{id=\"5\",name=\"\",size=\"32\",kind=\"set\",low=\"0\",base=\"char\"},"
      "{id=\"6\",name=\"TCOR\",size=\"4\",kind=\"enum\",names=[\"VERMELHO\",\"AZUL\"],"
      "values=[\"0\",\"1\"]},"
      "{id=\"7\",name=\"\",size=\"12\",kind=\"array\",low=\"-1\",high=\"1\",element=\"0\","
      "index=[]}]");
  // A record that fails to parse yields an empty table, which layouts rejects before reading
  // anything.
  return record ? TDebugTypes::fromMi(record->results[QStringLiteral("types")]) : TDebugTypes();
}

} // namespace

class TstValueReader : public QObject {
  Q_OBJECT

private slots:
  void layouts_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("path");  // the row looked at
    QTest::addColumn<QString>("value"); // what it shows
    QTest::addColumn<int>("children");
    // a dynamic array of 300 at 0x5008: its high (299) before the data; 200 are read
    QTest::newRow("dynamic array cut") << "1" << Int64(0x5008) << "v[199]"
                                       << "199" << 0;
    // 300 elements with 200 read give 201 children: the 200 elements plus one row telling of the
    // 100 left, checked at the end of layouts.
    QTest::newRow("dynamic array rest") << "1" << Int64(0x5008) << "v"
                                        << "" << 201;
    // A nil dynamic array shows as () and a nil ansistring as '', each with no children.
    QTest::newRow("empty dynamic array") << "1" << Int64(0) << "v"
                                         << "()" << 0;
    QTest::newRow("empty ansistring") << "2" << Int64(0) << "v"
                                      << "''" << 0;
    // The string at 0x7008 has length 7 in the eight bytes before it: i, t, ', s, a line end and
    // the two bytes of é. The quote is doubled and the line end is shown as #10.
    QTest::newRow("ansistring quote and line end") << "2" << Int64(0x7008) << "v"
                                                   << "'it''s'#10'é'" << 0;
    QTest::newRow("nil pointer") << "3" << Int64(0) << "v"
                                 << "nil" << 0;
    // A pointer whose target no block holds shows its address in hex with a note, instead of
    // failing the whole value.
    QTest::newRow("pointer into nowhere") << "3" << Int64(0x9999) << "v"
                                          << "0x9999 (endereço inválido)" << 0;
    // The node at 0x8000 has VALOR 7 at offset 0 and a PROX at offset 8 pointing back to 0x8000.
    // Following prox twice lands on the same node and reads 7 again, and the read must end
    // although the chain never reaches nil.
    QTest::newRow("list pointing at itself") << "3" << Int64(0x8000) << "v^.prox^.prox^.valor"
                                             << "7" << 0;
    // The 32-byte set with low 0 holds ordinal n in bit n mod 8 of byte n div 8. Byte 4 = 0x03
    // gives 32 and 33, and byte 12 = 0x02 gives 97, shown as ' ', '!' and 'a'.
    QTest::newRow("set of char") << "5"
                                 << QByteArray(4, '\0') + QByteArray(1, char(0x03)) +
                                        QByteArray(7, '\0') + QByteArray(1, char(0x02)) +
                                        QByteArray(19, '\0')
                                 << "v"
                                 << "[' ', '!', 'a']" << 0;
    // A stored value that no enum name has is shown as its number.
    QTest::newRow("enum out of its range") << "6" << Int32s({5}) << "v"
                                           << "5" << 0;
    QTest::newRow("enum") << "6" << Int32s({1}) << "v"
                          << "AZUL" << 0;
    // With a low bound of -1, index -1 is the first four bytes, so v[-1] is 4.
    QTest::newRow("negative bounds") << "7" << Int32s({4, 5, 6}) << "v[-1]"
                                     << "4" << 0;
  }

  void layouts() {
    QFETCH(QString, type);
    QFETCH(QByteArray, variable);
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(int, children);
    FakeMemory memory;
    // The variable always sits at 0x1000; its bytes are the row's variable column, either the
    // value itself or a pointer into the blocks set up below.
    memory.put(0x1000, variable);
    QByteArray array = Int64(299);
    for (int i = 0; i < 300; ++i)
      array += Int32s({i});
    memory.put(0x5000, array);
    memory.put(0x7000, Int64(7) + QByteArray("it's\n\xc3\xa9", 7) + '\0'); // length, text
    // The four zero bytes after 7 pad VALOR up to PROX's offset of 8 in the 16-byte TNO.
    memory.put(0x8000, Int32s({7, 0}) + Int64(0x8000)); // valor = 7, prox = itself
    const TDebugTypes types = Types();
    QVERIFY(!types.isEmpty());
    const TSourceSpelling spelling;
    TValueReader reader(memory, types, spelling);
    const TDebugValue v = reader.read(QStringLiteral("v"), 0x1000, type);
    const TDebugValue *row = v.find(path);
    QVERIFY2(row, qPrintable(path));
    // An empty value column means only the row's children count is checked.
    if (!value.isEmpty())
      QCOMPARE(row->value, value);
    QCOMPARE(row->children.size(), children);
    if (QTest::currentDataTag() == QByteArray("dynamic array rest")) {
      QVERIFY(row->cut);
      QCOMPARE(row->children.last().value, QStringLiteral("mais 100 elementos"));
      QVERIFY(row->value.endsWith(QStringLiteral(", …)")));
    }
  }

  // The pane shows names as the program writes them, not as the debugger's records do.
  void spelling() {
    FakeMemory memory;
    // VALOR = 3, four bytes of padding, then a nil PROX at offset 8.
    memory.put(0x1000, Int32s({3}) + QByteArray(4, '\0') + Int64(0));
    const TDebugTypes types = Types();
    // The spelling comes from the declaration text, so TNO, VALOR and PROX show as TNo, Valor and
    // prox, while the path keeps the name NO that was passed to read.
    const TSourceSpelling spelling(u"type TNo = record Valor: longint; prox: PNo end;");
    TValueReader reader(memory, types, spelling);
    const TDebugValue v = reader.read(QStringLiteral("NO"), 0x1000, QStringLiteral("4"));
    QCOMPARE(v.type, QStringLiteral("TNo"));
    QCOMPARE(v.value, QStringLiteral("(Valor: 3; prox: nil)"));
    QCOMPARE(v.children.at(1).path, QStringLiteral("NO.prox"));
  }

  void unreadable() {
    FakeMemory memory;
    const TDebugTypes types = Types();
    const TSourceSpelling spelling;
    TValueReader reader(memory, types, spelling);
    // With no blocks at all, even a known four-byte integer can't be read, and an id missing from
    // the table fails the same way.
    QVERIFY(reader.read(QStringLiteral("v"), 0x1000, QStringLiteral("0")).failed);
    QVERIFY(reader.read(QStringLiteral("v"), 0x1000, QStringLiteral("no such type")).failed);
  }

  void nesting_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("parents"); // child>parent pairs, sorted, joined by blanks
    // Top-level routines have no parent and make no pair, so a flat program expects an empty
    // string.
    QTest::newRow("flat") << "procedure A; begin end; procedure B; begin end; begin end."
                          << "";
    // B and C sit in A's declarations and D in C's; E follows A's end and is top level.
    QTest::newRow("nested") << "procedure A; var x: integer; procedure B; begin end; "
                               "procedure C; procedure D; begin end; begin end; begin end; "
                               "procedure E; begin end; begin end."
                            << "B>A C>A D>C";
    // The begin-end inside a case and the try-finally-end inside a body must not close the routine
    // early, or C would be taken as top level.
    QTest::newRow("blocks inside bodies")
        << "procedure A; procedure B; begin case x of 1: begin end; end; try finally end; "
           "end; procedure C; begin end; begin end; procedure D; begin end; begin end."
        << "B>A C>A";
    // A forward declaration has no body, so B after it is top level.
    QTest::newRow("forward") << "procedure A; forward; procedure B; begin end; "
                                "procedure A; begin end; begin end."
                             << "";
    // The end that closes a record type in A's declarations must not end A.
    QTest::newRow("records in the declarations")
        << "procedure A; type R = record x: integer; end; procedure B; begin end; begin end; "
           "procedure C; begin end; begin end."
        << "B>A";
    // A procedure type at top level declares no routine, so B still nests in A.
    QTest::newRow("procedure types") << "type P = procedure(x: integer); procedure A; "
                                        "procedure B; begin end; begin end; begin end."
                                     << "B>A";
    // The word procedure inside a brace comment or a quoted string declares nothing.
    QTest::newRow("words in comments and strings")
        << "procedure A; { procedure X; } procedure B; begin s := 'procedure Y'; end; "
           "begin end; begin end."
        << "B>A";
  }

  void nesting() {
    QFETCH(QString, source);
    QFETCH(QString, parents);
    const QHash<QString, QString> found = RoutineParents(source);
    QStringList pairs;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
      pairs << it.key() + QLatin1Char('>') + it.value();
    // QHash gives its pairs in no set order, so they are sorted before joining.
    pairs.sort();
    QCOMPARE(pairs.join(QLatin1Char(' ')), parents);
  }
};

QTEST_GUILESS_MAIN(TstValueReader)
#include "tst_valuereader.moc"
