// Tests of decoding, encoding, reading and splitting source text.
#include "platform/pagefilecheck.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// Registers TextEncoding as a metatype, so it can be the type of a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(TextEncoding)

class TstTextFile : public QObject {
  Q_OBJECT

private slots:
  // Each slot ending in _data fills a table of rows. QTest then runs the slot with the same name
  // without the suffix once per row, and that slot reads the row's values with QFETCH.
  void decode_data();
  void decode();
  void roundTrip_data();
  void roundTrip();
  void encodeUnmappable();
  void splitLines_data();
  void splitLines();
  void readFile();
  void readFailure_data();
  void readFailure();
  void sourceFilesRefused_data();
  void sourceFilesRefused();
  void byteOrderMarkKept();
  void lineBreak_data();
  void lineBreak();
  void pageFile_data();
  void pageFile();
  void whatASaveWouldChange_data();
  void whatASaveWouldChange();
};

// Each row gives raw bytes, the text DecodeText must produce and the encoding it must report. In
// the UTF-8-with-mark row, the expected text leaves the mark out.
void TstTextFile::decode_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::addColumn<TextEncoding>("encoding");
  QTest::newRow("ascii") << QByteArray("begin end.") << QString("begin end.") << TextEncoding::Utf8;
  // Empty input decodes to empty text and is reported as UTF-8.
  QTest::newRow("empty") << QByteArray() << QString() << TextEncoding::Utf8;
  QTest::newRow("utf-8") << QByteArray("a\xC3\xA7\xC3\xA3o") << QStringLiteral("ação")
                         << TextEncoding::Utf8;
  // The explicit length is needed because the literal holds zero bytes. Without it, QByteArray
  // would stop at the first zero and keep only three bytes.
  QTest::newRow("utf-16 LE with BOM") << QByteArray("\xFF\xFEp\0:\0=\0\xE7\0", 10)
                                      << QStringLiteral("p:=ç") << TextEncoding::Utf16LE;
  QTest::newRow("utf-16 BE with BOM") << QByteArray("\xFE\xFF\0p\0:\0=\0\xE7", 10)
                                      << QStringLiteral("p:=ç") << TextEncoding::Utf16BE;
  QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBFx := 1;") << QString("x := 1;")
                                  << TextEncoding::Utf8;
  QTest::newRow("cp1252 latin") << QByteArray("a\xE7\xE3o") << QStringLiteral("ação")
                                << TextEncoding::Windows1252;
  QTest::newRow("cp1252 euro and quotes")
      << QByteArray("\x80 \x93x\x94") << QStringLiteral("€ “x”") << TextEncoding::Windows1252;
  // Bytes that Windows-1252 leaves undefined come back as the control character with the same
  // value. The every-byte row in roundTrip_data relies on this.
  QTest::newRow("cp1252 undefined bytes")
      << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
      << TextEncoding::Windows1252;
  // One bad byte after good UTF-8 makes the whole file Windows-1252.
  QTest::newRow("mixed") << QByteArray("\xC3\xA7 \xE7") << QStringLiteral("Ã§ ç")
                         << TextEncoding::Windows1252;
  // A multi-byte sequence cut off at the end of the input counts as invalid. So the whole input
  // falls back to Windows-1252, and the dangling lead byte becomes one character.
  QTest::newRow("truncated sequence")
      << QByteArray("ok\xC3") << QStringLiteral("okÃ") << TextEncoding::Windows1252;
}

void TstTextFile::decode() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QFETCH(TextEncoding, encoding);
  // Only text and encoding are checked here. lineBreak and byteOrderMark of the same result are
  // checked by lineBreak and byteOrderMarkKept.
  const TTextFile decoded = DecodeText(bytes);
  QCOMPARE(decoded.text, text);
  QCOMPARE(decoded.encoding, encoding);
}

void TstTextFile::roundTrip_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<TextEncoding>("encoding");
  // The cast turns 128–255 into negative char values, which QByteArray stores as the same bytes. A
  // lone 0x80 is not valid UTF-8, so the input must decode as Windows-1252 and then encode back to
  // all 256 bytes unchanged.
  QByteArray everyByte;
  for (int b = 0; b < 256; ++b)
    everyByte.append(static_cast<char>(b));
  QTest::newRow("every byte as cp1252") << everyByte << TextEncoding::Windows1252;
  // The lone \x80 byte makes this literal invalid UTF-8, so it is read as Windows-1252. It must
  // still come back byte for byte.
  QTest::newRow("cp1252 source") << QByteArray("writeln('Olá, “mundo” \x80');\r\n")
                                 << TextEncoding::Windows1252;
  QTest::newRow("utf-8 source") << QByteArray("writeln('Olá, “mundo” €');\r\n")
                                << TextEncoding::Utf8;
  // The four-byte sequence becomes a surrogate pair in QString, and encoding must join the pair
  // back into the same four bytes.
  QTest::newRow("utf-8 outside the BMP")
      << QByteArray("{ \xF0\x9F\x98\x80 }") << TextEncoding::Utf8;
}

void TstTextFile::roundTrip() {
  QFETCH(QByteArray, bytes);
  QFETCH(TextEncoding, encoding);
  const TTextFile decoded = DecodeText(bytes);
  QCOMPARE(decoded.encoding, encoding);
  // None of these rows starts with a byte order mark, so the input bytes are the expected output.
  QCOMPARE(EncodeText(decoded.text, decoded.encoding), bytes);
}

// Six characters give six bytes: € and ç have Windows-1252 bytes, and ŧ, like the three named in
// the comment below, has none, so four '?' follow.
void TstTextFile::encodeUnmappable() {
  // U+0080 and U+009F are not what 0x80 and 0x9F mean; the emoji is one character, one '?'.
  QCOMPARE(EncodeText(QStringLiteral("€ç\u0080\u009F\U0001F600ŧ"), TextEncoding::Windows1252),
           QByteArray("\x80\xE7????"));
  // In UTF-8 each accented letter here takes two bytes, so the four-character word is six bytes.
  QCOMPARE(EncodeText(QStringLiteral("ação"), TextEncoding::Utf8),
           QByteArray("a\xC3\xA7\xC3\xA3o"));
}

// normalized is the text with every CR LF pair and every lone CR turned into LF; lines is what
// SplitLines must return for the raw text.
void TstTextFile::splitLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("normalized");
  QTest::addColumn<QStringList>("lines");
  // Empty text has no lines at all, not one empty line.
  QTest::newRow("empty") << QString() << QString() << QStringList{};
  QTest::newRow("one line, no break") << QString("a") << QString("a") << QStringList{"a"};
  // A break at the very end does not start an extra empty line.
  QTest::newRow("one line, break") << QString("a\r\n") << QString("a\n") << QStringList{"a"};
  QTest::newRow("mixed breaks") << QString("a\r\nb\nc\rd") << QString("a\nb\nc\nd")
                                << QStringList{"a", "b", "c", "d"};
  // LF followed by CR is not a pair; each is its own break, so an empty line lies between them.
  QTest::newRow("LF CR is two breaks")
      << QString("a\n\rb") << QString("a\n\nb") << QStringList{"a", "", "b"};
  // Four breaks give four lines. Only the empty tail after the last break is dropped: "", "", "x",
  // "".
  QTest::newRow("blank lines kept")
      << QString("\r\n\r\nx\r\n\r\n") << QString("\n\nx\n\n") << QStringList{"", "", "x", ""};
  // A text that is only one break has exactly one, empty, line.
  QTest::newRow("only a break") << QString("\r") << QString("\n") << QStringList{""};
}

void TstTextFile::splitLines() {
  QFETCH(QString, text);
  QFETCH(QString, normalized);
  QFETCH(QStringList, lines);
  QCOMPARE(NormalizeLineBreaks(text), normalized);
  // SplitLines gets the raw text, so it must recognise all three kinds of break itself.
  QCOMPARE(SplitLines(text), lines);
}

// QFile writes the bytes without conversion. The two accented bytes are not valid UTF-8, so the
// read must choose Windows-1252, and the CR LF breaks must split into three lines.
void TstTextFile::readFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath("velho.pas");
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("{ Fun\xE7\xE3o }\r\nbegin\r\nend.\r\n");
  f.close();

  QString error = "untouched";
  const std::optional<TTextFile> file = ReadTextFile(path, &error);
  QVERIFY(file.has_value());
  QCOMPARE(file->encoding, TextEncoding::Windows1252);
  QCOMPARE(SplitLines(file->text), QStringList({QStringLiteral("{ Função }"), "begin", "end."}));
}

// readFailure creates the folder "pasta" for both rows, so the directory row points at a real
// folder while "nada.pas" stays absent.
void TstTextFile::readFailure_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("missing file") << "nada.pas";
  QTest::newRow("directory") << "pasta";
}

// Each row names what sourceFilesRefused creates and a fragment that the error text must contain.
void TstTextFile::sourceFilesRefused_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("fifo") << "fifo"
                        << "não é um arquivo comum";
  QTest::newRow("device") << "device"
                          << "não é um arquivo comum";
  QTest::newRow("NUL inside") << "nul"
                              << "contém caracteres nulos";
  // QFile::resize pads the file with zero bytes, so this file also holds NULs. The expected reason
  // is still the size limit, so size must be judged before content.
  QTest::newRow("too big") << "big"
                           << "o limite é de 32 MB";
}

// A page is made only of a whole text: a FIFO would block for ever, a device never ends, a NUL
// would cut the page short in the editor, a huge file would fill the memory.
void TstTextFile::sourceFilesRefused() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  QString path = dir.filePath(kind);
  // The FIFO has no writer, so opening it to read would block.
  if (kind == QLatin1String("fifo")) {
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
  } else if (kind == QLatin1String("device")) {
    // path is reassigned to /dev/zero, so the message checks below look for the device's path.
    path = QStringLiteral("/dev/zero");
  } else {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (kind == QLatin1String("nul"))
      f.write(QByteArray("abc\0def", 7));
    else
      QVERIFY(f.resize(MaxSourceFileBytes + 1));
  }
  QString error;
  // ReadSourceFile and ReadPageFile must both refuse, each naming the path and the reason.
  QVERIFY(!ReadSourceFile(path, &error).has_value());
  QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
  // Cleared so the second check cannot pass on the first call's message.
  error.clear();
  QVERIFY(!ReadPageFile(path, &error).has_value());
  QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
  // An ordinary file still reads.
  QFile ok(dir.filePath(QStringLiteral("ok.pas")));
  QVERIFY(ok.open(QIODevice::WriteOnly));
  ok.write("begin end.");
  ok.close();
  // The ordinary file sits in the same temporary folder, showing that the refusal depends on the
  // file and not on where it is.
  QCOMPARE(ReadSourceFile(ok.fileName(), &error)->text, QStringLiteral("begin end."));
}

// DecodeText records whether a mark was present. Passing that flag to EncodeText must restore it,
// and the last, mark-less form must get no mark added.
void TstTextFile::byteOrderMarkKept() {
  for (const QByteArray &bytes : {QByteArray("\xEF\xBB\xBFx := 1;"), QByteArray("\xFF\xFEx\0", 4),
                                  QByteArray("\xFE\xFF\0x", 4), QByteArray("x := 1;")}) {
    const TTextFile file = DecodeText(bytes);
    QCOMPARE(EncodeText(file.text, file.encoding, file.byteOrderMark), bytes);
  }
}

// A page's file: UTF-8 stays in its bytes (only line breaks change), anything else is decoded.
void TstTextFile::pageFile_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QByteArray>("utf8");
  QTest::addColumn<QString>("text");
  QTest::addColumn<TextEncoding>("encoding");
  QTest::addColumn<bool>("mark");
  QTest::newRow("utf-8") << QByteArray("a\xC3\xA7\nb\n") << QByteArray("a\xC3\xA7\nb\n")
                         << QString() << TextEncoding::Utf8 << false;
  QTest::newRow("CR LF and CR") << QByteArray("a\r\nb\rc\r\n") << QByteArray("a\nb\nc\n")
                                << QString() << TextEncoding::Utf8 << false;
  // The mark is dropped from utf8, but its presence is kept in byteOrderMark.
  QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBFx\r\n") << QByteArray("x\n")
                                   << QString() << TextEncoding::Utf8 << true;
  QTest::newRow("empty") << QByteArray() << QByteArray() << QString() << TextEncoding::Utf8
                         << false;
  QTest::newRow("windows-1252") << QByteArray("a\xE7\r\n") << QByteArray() << QStringLiteral("aç\n")
                                << TextEncoding::Windows1252 << false;
  // In UTF-16 the CR LF pair is reduced to LF in the decoded text as well, and the mark is
  // recorded.
  QTest::newRow("utf-16 LE") << QByteArray("\xFF\xFEp\0\r\0\n\0", 8) << QByteArray()
                             << QStringLiteral("p\n") << TextEncoding::Utf16LE << true;
}

void TstTextFile::pageFile() {
  QFETCH(QByteArray, bytes);
  QFETCH(QByteArray, utf8);
  QFETCH(QString, text);
  QFETCH(TextEncoding, encoding);
  QFETCH(bool, mark);
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("p.pas")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  QString error;
  // Both utf8 and text are compared, so the field left unused for a given encoding is confirmed
  // empty.
  const std::optional<TTextFile> read = ReadPageFile(file.fileName(), &error);
  QVERIFY2(read.has_value(), qPrintable(error));
  QCOMPARE(read->utf8, utf8);
  QCOMPARE(read->text, text);
  QCOMPARE(read->encoding, encoding);
  QCOMPARE(read->byteOrderMark, mark);
}

void TstTextFile::readFailure() {
  QFETCH(QString, name);
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("pasta"));
  const QString path = dir.filePath(name);

  QString error;
  QVERIFY(!ReadTextFile(path, &error).has_value());
  // The message must be this prefix, the path and ": ", followed by a reason; the next check
  // requires something after the prefix.
  const QString opening = QStringLiteral("Não foi possível ler o arquivo ") + path + ": ";
  QVERIFY2(error.startsWith(opening), qPrintable(error));
  QVERIFY2(error.size() > opening.size(), "the reason is missing");
  // nullptr is accepted for the error pointer, and failure is still shown by an empty optional.
  QVERIFY(!ReadTextFile(path, nullptr).has_value());
}

// The first line break decides; a text without one is written with CR LF like a new page.
void TstTextFile::lineBreak_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("lineBreak");
  QTest::newRow("CR LF") << QByteArray("a\r\nb\nc") << QStringLiteral("\r\n");
  // Here the first break is LF, so the later CR LF does not count.
  QTest::newRow("LF") << QByteArray("a\nb\r\n") << QStringLiteral("\n");
  QTest::newRow("CR") << QByteArray("a\rb\r") << QStringLiteral("\r");
  // A CR at the very end is taken as a break without waiting for an LF that never comes.
  QTest::newRow("CR at the very end") << QByteArray("a\r") << QStringLiteral("\r");
  QTest::newRow("one line") << QByteArray("a") << QStringLiteral("\r\n");
  QTest::newRow("empty") << QByteArray() << QStringLiteral("\r\n");
  // Written as two literals so "a" is not read as part of the \xFE escape. The LF is found even
  // though each character is followed by a zero byte.
  QTest::newRow("UTF-16 LF") << QByteArray("\xFF\xFE" "a\0\n\0", 6) << QStringLiteral("\n");
}
void TstTextFile::lineBreak() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, lineBreak);
  // lineBreak is a field of the TTextFile that DecodeText returns, set at decode time.
  QCOMPARE(DecodeText(bytes).lineBreak, lineBreak);
}
// What saving an untouched page would change in its file's bytes, said before the first save.
void TstTextFile::whatASaveWouldChange_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("said"); // empty: a save writes the same bytes back
  QTest::newRow("one kind of line end") << QByteArray("a\r\nb\r\n") << "";
  // Windows-1252 bytes encode back exactly, so nothing would change.
  QTest::newRow("Windows-1252") << QByteArray("a\xe7\xe3o\n") << "";
  // Tracing the bytes: a LF, b CR LF, c CR, d LF gives 1 CR LF, 2 LF and 1 CR. The first break is
  // LF, and LF is also the break the message names.
  QTest::newRow("CR LF, LF and CR")
      << QByteArray("a\nb\r\nc\rd\n")
      << "as linhas terminam de formas diferentes (1 com CR LF, 2 com LF, 1 com CR); ao salvar, "
         "todas terminarão com LF";
  // Five bytes leave one byte after the mark that cannot form a UTF-16 unit.
  QTest::newRow("UTF-16 odd byte") << QByteArray("\xFF\xFE" "a\0b", 5) << "UTF-16 válido";
  // The unit after "a" is a high surrogate with no low surrogate after it.
  QTest::newRow("UTF-16 lone surrogate")
      << QByteArray("\xFF\xFE" "a\0\x00\xD8" "b\0", 8) << "UTF-16 válido";
  // A proper high-low pair is valid, so nothing is reported.
  QTest::newRow("UTF-16 pair") << QByteArray("\xFF\xFE" "\x3D\xD8\x00\xDE", 6) << "";
}

void TstTextFile::whatASaveWouldChange() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, said);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("f.pas"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  QString error;
  // Preset to a marker so that a rows with no changes only pass if the call actually sets changes
  // to an empty string.
  QString changes = QStringLiteral("<não dito>");
  QVERIFY2(ReadPageFileNoting(path, &error, &changes), qPrintable(error));
  // Only a fragment is compared, so the wording around the counts is free.
  if (said.isEmpty())
    QCOMPARE(changes, QString());
  else
    QVERIFY2(changes.contains(said), qPrintable(changes));
}

// Builds main() without a GUI application. The .moc include is needed because the Q_OBJECT class
// lives in this .cpp file.
QTEST_GUILESS_MAIN(TstTextFile)
#include "tst_textfile.moc"
