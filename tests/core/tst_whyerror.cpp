// Tests of "Por que este erro?": the data file reads whole, every explanation names a message
// the compiler's catalogue has, the most specific explanation is chosen, and each explanation's
// wrong example really gets its message from the real compiler while the right one does not.
#include "toolchain/compileoutput.h"
#include "toolchain/compilerprocess.h"
#include "toolchain/messagecatalogue.h"
#include "toolchain/runtimeerrors.h"
#include "messages/whyerror.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const TMessageCatalogue &Catalogue() {
  // Built once, on the first call, from the catalogue installed with the test compiler, and shared
  // by every test. It may be empty, which several tests check before relying on it.
  static const TMessageCatalogue catalogue =
      TMessageCatalogue::fromCompilerBinDir(QStringLiteral(TEST_INSTALL_DIR "/bin"));
  return catalogue;
}

// The explanation a compiler line leads to, the way the message list finds it: our own
// catalogue rows first, then the compiler's.
const TWhyError *ExplanationOfLine(const QString &line) {
  // The overrides table is asked first, so one of its rows wins over a compiler row matching the
  // same line.
  std::optional<TMessageCatalogue::Match> match = TMessageCatalogue::overrides().matchLine(line);
  if (!match)
    match = Catalogue().matchLine(line);
  // The number and pieces found in the line pick the explanation, and a line matching neither
  // catalogue gives nullptr.
  return match ? FindWhyError(match->number, match->pieces) : nullptr;
}

// ran stays false when the compiler can't be found, the source can't be written, or the run lasts
// past 60 s; lines are then empty.
struct Compiled {
  bool ran = false;
  QStringList lines;
};

Compiled Compile(const QStringList &program, bool link) {
  Compiled result;
  const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
  // The temporary folder and the source in it are removed when Compile returns, after the output
  // has been read.
  QTemporaryDir dir;
  if (fpc.isEmpty() || !dir.isValid())
    return result;
  QFile file(dir.filePath(QStringLiteral("exemplo.pas")));
  if (!file.open(QIODevice::WriteOnly))
    return result;
  file.write(program.join(u'\n').toUtf8() + '\n');
  file.close();
  QProcess compiler;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // LC_ALL=C keeps the compiler's output independent of the user's locale.
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  compiler.setProcessEnvironment(env);
  compiler.setWorkingDirectory(dir.path());
  // Standard output and error come back as one stream, split into lines below.
  compiler.setProcessChannelMode(QProcess::MergedChannels);
  // -vw and -vh turn on warnings and hints, whose messages explanations may also answer.
  QStringList arguments = {QStringLiteral("-vw"), QStringLiteral("-vh"),
                           QStringLiteral("exemplo.pas")};
  // -s stops before the assembler and linker, so only the message 9013 case pays for a full link.
  if (!link)
    arguments.prepend(QStringLiteral("-s"));
  compiler.start(fpc, arguments);
  if (!compiler.waitForFinished(60000))
    return result;
  result.ran = true;
  // After waitForFinished, readAll holds the whole merged output; splitting leaves an empty last
  // string after the final newline.
  result.lines = QString::fromUtf8(compiler.readAll()).split(QLatin1Char('\n'));
  return result;
}

} // namespace

class TstWhyError : public QObject {
  Q_OBJECT

private slots:
  void dataFileReadsWhole();
  void parseReportsProblems_data();
  void parseReportsProblems();
  void mostSpecificFirst_data();
  void mostSpecificFirst();
  void everyNumberInTheCatalogue();
  void examplesGetTheirMessage_data();
  void examplesGetTheirMessage();
  void runtimeExplanations();
  void listingKeepsEachItemsLine();
};

void TstWhyError::dataFileReadsWhole() {
  QFile file(QStringLiteral(":/whyerror/explicacoes.txt"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QStringList problems;
  const QList<TWhyError> entries = ParseWhyErrors(QString::fromUtf8(file.readAll()), &problems);
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
  // WhyErrors() must hold exactly what the resource file parses to, and the file at least 30
  // entries.
  QCOMPARE(WhyErrors().size(), entries.size());
  QVERIFY(entries.size() >= 30);
  // No two explanations answer the same message.
  for (qsizetype i = 0; i < entries.size(); ++i)
    for (qsizetype j = i + 1; j < entries.size(); ++j)
      QVERIFY2(entries[i].number != entries[j].number || entries[i].piece1 != entries[j].piece1 ||
                   entries[i].piece2 != entries[j].piece2,
               qPrintable(QString::number(entries[i].number)));
}

void TstWhyError::parseReportsProblems_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("entries");
  QTest::addColumn<int>("problems");
  // The smallest complete entry: a header with its number, then title, meaning, two causes, and
  // one wrong and one right example.
  const QString whole = QStringLiteral("= 5000\ntitulo: T\nsignifica: S\ncausa: C1\ncausa: C2\n"
                                       "errado: e\ncerto: c\n");
  QTest::newRow("whole") << whole << 1 << 0;
  // Comment lines starting with #, blank lines and CR LF endings leave the entry as it was.
  QTest::newRow("comments, blank lines, CR LF")
      << QStringLiteral("# x\r\n\r\n") +
             QString(whole).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
      << 1 << 0;
  // An entry without a cause is dropped and reported once.
  QTest::newRow("missing cause") << QStringLiteral("= 5000\ntitulo: T\nsignifica: S\nerrado: e\n"
                                                   "certo: c\n")
                                 << 0 << 1;
  // A header whose number isn't a number brings two problems, but the complete entry after it is
  // still read.
  QTest::newRow("bad number") << QStringLiteral("= x\ntitulo: T\n") + whole << 1 << 2;
  // An unknown key is reported while the entry around it is kept.
  QTest::newRow("unknown key") << whole + QStringLiteral("cor: azul\n") << 1 << 1;
}

void TstWhyError::parseReportsProblems() {
  QFETCH(QString, text);
  QFETCH(int, entries);
  QFETCH(int, problems);
  QStringList found;
  const QList<TWhyError> parsed = ParseWhyErrors(text, &found);
  QCOMPARE(parsed.size(), entries);
  QCOMPARE(found.size(), problems);
  // Causes keep the order in which they appear.
  if (entries == 1) {
    QCOMPARE(parsed.first().causes, QStringList({"C1", "C2"}));
    QCOMPARE(parsed.first().title, QStringLiteral("T"));
  }
}

void TstWhyError::mostSpecificFirst_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QStringList>("pieces");
  QTest::addColumn<QString>("title");
  // For 2003 the pieces decide: an entry whose pieces match beats the generic one for the same
  // number.
  QTest::newRow("begin without end")
      << 2003 << QStringList{";", "."} << "Um begin ficou sem o seu end";
  QTest::newRow("semicolon") << 2003 << QStringList{";", "identifier WRITELN"}
                             << "Falta um ponto e vírgula";
  QTest::newRow("case of the piece")
      << 2003 << QStringList{"then", "identifier X"} << "Falta o then do if";
  // Pieces that no specific entry has fall back to the generic 2003 entry. The 5000 entry needs no
  // pieces, and a number with no entry gives no explanation.
  QTest::newRow("other symbol") << 2003 << QStringList{"OF", "ordinal const"} << "Erro de sintaxe";
  QTest::newRow("no pieces needed") << 5000 << QStringList{"x"} << "Identificador não encontrado";
  QTest::newRow("none") << 1 << QStringList{} << QString();
}

void TstWhyError::mostSpecificFirst() {
  QFETCH(int, number);
  QFETCH(QStringList, pieces);
  QFETCH(QString, title);
  const TWhyError *why = FindWhyError(number, pieces);
  QCOMPARE(why ? why->title : QString(), title);
}

void TstWhyError::everyNumberInTheCatalogue() {
  if (Catalogue().isEmpty())
    QSKIP("the compiler's message catalogue is not installed");
  // Every explanation's number must be known to the compiler's catalogue or to the overrides
  // table.
  for (const TWhyError &why : WhyErrors())
    QVERIFY2(Catalogue().hasNumber(why.number) ||
                 TMessageCatalogue::overrides().hasNumber(why.number),
             qPrintable(QString::number(why.number)));
  // A made-up number must not be found, or the check above would pass for anything.
  QVERIFY(!Catalogue().hasNumber(424242));
}

void TstWhyError::examplesGetTheirMessage_data() {
  QTest::addColumn<int>("index");
  for (qsizetype i = 0; i < WhyErrors().size(); ++i) {
    const TWhyError &why = WhyErrors().at(i);
    // One row per explanation, tagged by number and pieces so a failure names it; the row carries
    // only the index into WhyErrors().
    QTest::addRow("%d %s %s", why.number, qPrintable(why.piece1), qPrintable(why.piece2)) << int(i);
  }
}

void TstWhyError::examplesGetTheirMessage() {
  QFETCH(int, index);
  if (Catalogue().isEmpty())
    QSKIP("the compiler's message catalogue is not installed");
  const TWhyError &why = WhyErrors().at(index);
  const bool link = why.number == 9013; // only the linker says that
  const Compiled wrong = Compile(why.wrong, link);
  if (!wrong.ran)
    QSKIP("the Free Pascal compiler is not installed");
  bool found = false;
  for (const QString &line : wrong.lines)
    found = found || ExplanationOfLine(line) == &why;
  QVERIFY2(found, qPrintable(wrong.lines.join(u'\n')));
  const Compiled right = Compile(why.right, link);
  // The right example may still print other messages, but none of its lines may lead to this
  // explanation.
  for (const QString &line : right.lines)
    QVERIFY2(ExplanationOfLine(line) != &why, qPrintable(line));
}

// Runtime errors are explained from the runtime table, by code.
void TstWhyError::runtimeExplanations() {
  // 106 has both a plain-words explanation and a heading with its name from the runtime table.
  const QString html = RuntimeWhyErrorHtml(106);
  QVERIFY(html.contains(QStringLiteral("o programa leu um texto onde esperava um número")));
  QVERIFY(html.contains(QStringLiteral("Erro de execução 106: Formato numérico inválido")));
  QVERIFY(RuntimeWhyErrorHtml(202).contains(QStringLiteral("recursão")));
  QVERIFY(RuntimeWhyErrorHtml(216).contains(QStringLiteral("recursão")));
  QCOMPARE(RuntimeWhyErrorHtml(107), QString()); // named, not explained
  QCOMPARE(RuntimeWhyErrorHtml(1), QString());
  // The texts are escaped: nothing of an explanation becomes markup.
  TWhyError why;
  why.title = QStringLiteral("a < b");
  why.wrong = QStringList{"if a<b then"};
  // The title and the wrong example both appear with < escaped.
  QVERIFY(WhyErrorHtml(why).contains(QStringLiteral("a &lt; b")));
  QVERIFY(WhyErrorHtml(why).contains(QStringLiteral("if a&lt;b then")));
}

// Every listed item keeps its kind, its compiler line and its catalogue number side by side,
// also where a failed link adds the linker's own lines after the compiler's.
void TstWhyError::listingKeepsEachItemsLine() {
  TCompilerRun run;
  // Four output lines: a warning, the Linking line, a linker line, and the compiler's link error.
  run.output =
      QStringLiteral("prova.pas(4,3) Warning: Variable \"x\" does not seem to be initialized\n"
                     "Linking prova\n"
                     "/usr/bin/ld: cannot find -lnaoexiste\n"
                     "prova.pas(9,1) Error: Error while linking\n");
  TListingOptions options;
  options.catalogue = &Catalogue();
  const TCompileListing listing = ListCompileRun(run, QStringLiteral("ppcx64"), options);
  // The Linking line is not an item, so four lines give three items.
  QCOMPARE(listing.items.size(), 3);
  QCOMPARE(listing.kinds,
           (QList<TMessageKind>{TMessageKind::Warning, TMessageKind::Error, TMessageKind::Error}));
  QCOMPARE(listing.originals.size(), 3);
  QVERIFY(listing.originals.at(0).startsWith(QStringLiteral("prova.pas(4,3) Warning")));
  QCOMPARE(listing.originals.at(1), QString()); // the linker's line, listed in our words
  QVERIFY(listing.originals.at(2).contains(QStringLiteral("Error while linking")));
  // Numbers are checked only with the catalogue installed: 5037 for the warning, 0 for the
  // linker's own line, 9013 for the link error.
  if (Catalogue().isEmpty())
    QSKIP("the compiler's message catalogue is not installed");
  QCOMPARE(listing.numbers, (QList<int>{5037, 0, 9013}));
}

QTEST_GUILESS_MAIN(TstWhyError)
#include "tst_whyerror.moc"
