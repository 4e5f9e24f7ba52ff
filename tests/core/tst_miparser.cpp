// The machine-interface parser on output recorded from real gdb sessions of our own programs,
// and the two string notations gdb uses: C strings with octal escapes and Pascal's #nnn.
#include "debugger/miparser.h"

#include <QFile>
#include <QTest>

namespace {

// Reads a recorded transcript and splits it into lines. A file that won't open gives an empty
// list, which the callers' size checks then catch.
QList<QByteArray> Transcript(const QString &name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/debugger/mi/") + name);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QList<QByteArray> lines = file.readAll().split('\n');
  // The file ends with a newline, which would leave an empty last element; dropping it keeps the
  // numbering 1-based and equal to the file's lines.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

// Follows a path like "frame/line" or "stack/0/frame/func" through a record's results.
QString At(const TMiValue &root, const QString &path) {
  const TMiValue *v = &root;
  // An index step may point v into keep, so keep must stay alive until the next index step
  // replaces it.
  QList<TMiValue> keep;
  for (const QString &step : path.split(QLatin1Char('/'))) {
    bool isIndex = false;
    // A step that parses as an integer picks an element of the current list; any other step is a
    // key. For "stack/0/frame/func", "stack", "frame" and "func" are keys and "0" is an index.
    const int index = step.toInt(&isIndex);
    if (isIndex) {
      keep = v->values();
      // An index past the end, or a missing key, yields "<nothing>" instead of failing; the
      // "history ends" row relies on this for a stopped record that has no reason.
      if (index >= keep.size())
        return QStringLiteral("<nothing>");
      v = &keep[index];
    } else {
      if (!v->has(step))
        return QStringLiteral("<nothing>");
      v = &(*v)[step];
    }
  }
  // A string leaf gives its text; a tuple or list gives its item count, so empty frame args read
  // "<0 items>".
  return v->isString() ? v->text() : QStringLiteral("<%1 items>").arg(v->items().size());
}

} // namespace

class TstMiParser : public QObject {
  Q_OBJECT

private slots:
  // Each row names a transcript, a line in it, the expected record type and result class, and a
  // path into the results. An empty path compares the record's stream text instead.
  void recorded_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line"); // 1-based
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("resultClass");
    QTest::addColumn<QString>("path"); // "" : the stream text
    QTest::addColumn<QString>("expected");
    using T = TMiRecord::Type;
    const QString records = QStringLiteral("records-session.txt");
    const QString strings = QStringLiteral("strings-session.txt");
    QTest::newRow("notify") << records << 1 << int(T::NotifyAsync) << "thread-group-added"
                            << "id"
                            << "i1";
    QTest::newRow("console") << records << 2 << int(T::Console) << ""
                             << ""
                             << "Reading symbols from ./records...\n";
    // The expected text holds a tab and an accented letter, so gdb's octal escapes must come out
    // as UTF-8.
    QTest::newRow("console octal escapes") << strings << 33 << int(T::Console) << ""
                                           << ""
                                           << "9\t  nome := 'João';\n";
    QTest::newRow("breakpoint tuple") << records << 8 << int(T::Result) << "done"
                                      << "bkpt/line"
                                      << "15";
    QTest::newRow("list of strings") << records << 8 << int(T::Result) << "done"
                                     << "bkpt/thread-groups/0"
                                     << "i1";
    QTest::newRow("running") << records << 13 << int(T::ExecAsync) << "running"
                             << "thread-id"
                             << "all";
    QTest::newRow("stopped") << records << 19 << int(T::ExecAsync) << "stopped"
                             << "reason"
                             << "breakpoint-hit";
    QTest::newRow("stopped frame") << records << 19 << int(T::ExecAsync) << "stopped"
                                   << "frame/fullname"
                                   << "/tmp/dbgexp/records.pas";
    QTest::newRow("empty list") << records << 19 << int(T::ExecAsync) << "stopped"
                                << "frame/args"
                                << "<0 items>";
    QTest::newRow("list of results") << records << 33 << int(T::Result) << "done"
                                     << "stack/0/line"
                                     << "27";
    QTest::newRow("list of tuples") << records << 35 << int(T::Result) << "done"
                                    << "variables/1/name"
                                    << "TURMA";
    QTest::newRow("nested lists") << records << 35 << int(T::Result) << "done"
                                  << "types/0/fields/2/name"
                                  << "TURMA";
    // In the results the value keeps Pascal's #nnn notation; turning it into text is left to
    // DecodePascalString.
    QTest::newRow("pascal value") << records << 39 << int(T::Result) << "done"
                                  << "value"
                                  << "'3'#194#186'B'";
    QTest::newRow("memory") << records << 41 << int(T::Result) << "done"
                            << "memory/0/contents"
                            << "09000000";
    // An error record reports its message under "msg" with result class "error".
    QTest::newRow("error") << records << 43 << int(T::Result) << "error"
                           << "msg"
                           << "Unable to read memory.";
    // Escaped quotes inside a C string must end up as plain quotes in the text.
    QTest::newRow("escaped quotes") << records << 45 << int(T::Result) << "error"
                                    << "msg"
                                    << "No symbol \"NAOEXISTE\" in current context.";
    // This stopped record has no reason field, so At returns "<nothing>".
    QTest::newRow("history ends") << strings << 34 << int(T::ExecAsync) << "stopped"
                                  << "reason"
                                  << "<nothing>";
    // A prompt has no result class and no stream text, so both compare equal to empty strings.
    QTest::newRow("prompt") << strings << 35 << int(T::Prompt) << ""
                            << ""
                            << "";
  }

  void recorded() {
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, type);
    QFETCH(QString, resultClass);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QList<QByteArray> lines = Transcript(file);
    // Stops the test before lines.at goes past the end, for example when the transcript could not
    // be read.
    QVERIFY(line <= lines.size());
    const std::optional<TMiRecord> record = ParseMiRecord(lines.at(line - 1));
    QVERIFY(record);
    QCOMPARE(int(record->type), type);
    QCOMPARE(record->resultClass, resultClass);
    // Stream records are compared by their text, all other records by the value found at the path.
    QCOMPARE(path.isEmpty() ? record->stream : At(record->results, path), expected);
  }

  // Every line gdb wrote is a record, except the program's own output where it shared gdb's
  // terminal (which is why the program gets a terminal of its own).
  void wholeTranscripts_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("notRecords");
    QTest::newRow("records") << "records-session.txt" << QList<int>{55, 56};
    QTest::newRow("strings") << "strings-session.txt" << QList<int>{};
  }

  void wholeTranscripts() {
    QFETCH(QString, file);
    QFETCH(QList<int>, notRecords);
    const QList<QByteArray> lines = Transcript(file);
    // Transcript returns an empty list on failure. That list would yield no failed lines and pass
    // the "strings" row, so a minimum size is required.
    QVERIFY(lines.size() > 40);
    QList<int> failed;
    // failed collects 1-based line numbers, so it can be compared directly with notRecords.
    for (int i = 0; i < lines.size(); ++i)
      if (!ParseMiRecord(lines.at(i)))
        failed << i + 1;
    QCOMPARE(failed, notRecords);
  }

  void tokens() {
    // A number before the record marker becomes the token.
    const std::optional<TMiRecord> record = ParseMiRecord("42^done,value=\"7\"");
    QVERIFY(record);
    QCOMPARE(record->token, std::optional<qint64>(42));
    QCOMPARE(record->results[QStringLiteral("value")].text(), QStringLiteral("7"));
    // Without a leading number the token is empty.
    QVERIFY(!ParseMiRecord("*stopped")->token);
  }

  // Each line must be rejected as a whole: an incomplete value, text after the last value, a token
  // on a stream record, a stream that isn't a quoted string, a bare token, or an empty result
  // class.
  void malformed_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("program output") << QByteArray("olá mundo 15");
    QTest::newRow("no value") << QByteArray("^done,value=");
    QTest::newRow("open string") << QByteArray("^done,value=\"abc");
    QTest::newRow("open tuple") << QByteArray("^done,frame={line=\"3\"");
    QTest::newRow("open list") << QByteArray("^done,stack=[\"a\",");
    QTest::newRow("text after") << QByteArray("^done,value=\"1\"junk");
    QTest::newRow("stream with token") << QByteArray("3~\"x\"");
    QTest::newRow("stream not a string") << QByteArray("~abc");
    QTest::newRow("only a token") << QByteArray("12");
    QTest::newRow("no class") << QByteArray("^,a=\"1\"");
  }

  void malformed() {
    QFETCH(QByteArray, line);
    QVERIFY(!ParseMiRecord(line));
  }

  void cStrings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("decoded");
    QTest::addColumn<int>("end");
    // end is where the decoder leaves at, just past the closing quote; "\"abc\"" is 5 bytes, so at
    // ends at 5.
    QTest::newRow("plain") << QByteArray("\"abc\"") << QByteArray("abc") << 5;
    QTest::newRow("escapes") << QByteArray("\"a\\tb\\n\\\"c\\\"\\\\\"")
                             << QByteArray("a\tb\n\"c\"\\") << 15;
    // Octal escapes are raw bytes, and here two of them form one UTF-8 letter; the decoder returns
    // bytes, not characters.
    QTest::newRow("utf-8 in octal") << QByteArray("\"ol\\303\\241\"") << QByteArray("olá") << 12;
    // An octal escape may have fewer than three digits: "\0" then "x" gives a zero byte and x. The
    // length 2 keeps the zero byte in the literal.
    QTest::newRow("short octal") << QByteArray("\"\\0x\"") << QByteArray("\0x", 2) << 5;
    // Decoding stops at the first unescaped quote, so at lands on the comma and a caller can go on
    // parsing at ",b=".
    QTest::newRow("stops at its quote") << QByteArray("\"a\",b=\"c\"") << QByteArray("a") << 3;
    QTest::newRow("empty") << QByteArray("\"\"") << QByteArray() << 2;
  }

  void cStrings() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, decoded);
    QFETCH(int, end);
    qsizetype at = 0;
    QCOMPARE(DecodeMiCString(text, &at), std::optional<QByteArray>(decoded));
    QCOMPARE(at, end);
  }

  void pascalStrings_data() {
    QTest::addColumn<QString>("text");
    // The optional comes back empty for text that isn't a Pascal string.
    QTest::addColumn<QString>("decoded"); // "<none>": not a Pascal string
    // Quoted parts and #nnn codes may come in any order. Codes that form a UTF-8 sequence, like
    // #195#161, become one letter.
    QTest::newRow("utf-8 codes") << "'ol'#195#161"
                                 << "olá";
    QTest::newRow("codes first") << "#195#167#195#163'o'"
                                 << "ção";
    QTest::newRow("doubled quote") << "'it''s'"
                                   << "it's";
    QTest::newRow("empty") << "''"
                           << "";
    // A single code that forms no UTF-8 sequence, #233 here, is expected to read as a Windows-1252
    // character.
    QTest::newRow("windows-1252 byte") << "'Z'#233"
                                       << "Zé";
    QTest::newRow("control code") << "'a'#10'b'"
                                  << "a\nb";
    QTest::newRow("open quote") << "'abc"
                                << "<none>";
    // A code above 255 fits in no byte, so the whole text is rejected.
    QTest::newRow("code too large") << "#300"
                                    << "<none>";
    QTest::newRow("bare word") << "VERDE"
                               << "<none>";
    // A # with no digits after it makes the whole text invalid.
    QTest::newRow("hash alone") << "'a'#"
                                << "<none>";
  }

  void pascalStrings() {
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    const std::optional<QString> got = DecodePascalString(text);
    QCOMPARE(got.value_or(QStringLiteral("<none>")), decoded);
  }
};

QTEST_GUILESS_MAIN(TstMiParser)
#include "tst_miparser.moc"
