// Tests of the listing of compiler output: the phrase table's precedence over the compiler's
// catalogue, which lines are listed and counted, line ends, the outcome and the program's path,
// and output that is odd, long or huge.
#include "build/compileoutput.h"
#include "build/compilerprocess.h"
#include "build/messagecatalogue.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {

QString fixtureText(const QString &name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/catalogue/") + name);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(name));
  return QString::fromUtf8(file.readAll());
}

const TMessageCatalogue &Catalogue() {
  static const TMessageCatalogue catalogue = TMessageCatalogue::fromTexts(
      fixtureText(QStringLiteral("english.msg")), fixtureText(QStringLiteral("portuguese.msg")));
  return catalogue;
}

QString RealOutput(const QString &name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/build/fpc322/") + name);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(name));
  return QString::fromUtf8(file.readAll());
}

} // namespace

class TstCompileOutput : public QObject {
  Q_OBJECT

private slots:
  void translation_data();
  void translation();
  void listingOfRealOutput();
  void hiddenKindsAreNotListed();
  void lineEnds();
  void statusText_data();
  void statusText();
  void exePath_data();
  void exePath();
  void oddLongAndHugeOutput();
};

void TstCompileOutput::translation_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("withCatalogue");
  QTest::addColumn<QString>("body");
  // The table's rows win, word for word, even where the catalogue knows the line.
  QTest::newRow("row 1 over catalogue")
      << "hello.pas(5,3) Error: Identifier not found \"WRITELNX\"" << true
      << "[Erro] hello.pas(5,3): Identificador \"WRITELNX\" não encontrado";
  QTest::newRow("row 10") << "hello.pas(12) Fatal: There were 2 errors compiling module, stopping"
                          << true << "[Fatal] hello: Existem 2 erros na compilação do módulo.";
  QTest::newRow("row 9 no position") << "hello.pas(2,10) Hint: Unit CRT not used in hello" << true
                                     << "[Aviso] Unit  CRT  não usada em  hello";
  // What the rows leave in English, the catalogue words in Portuguese, with tag and position.
  QTest::newRow("catalogue, two pieces")
      << "t.pas(4,8) Error: Incompatible types: got \"Constant String\" expected \"SmallInt\""
      << true
      << "[Erro] t.pas(4,8): Tipos incompatíveis: esperado \"SmallInt\", recebido "
         "\"Constant String\"";
  QTest::newRow("catalogue, no position")
      << "Fatal: Compilation aborted" << true << "[Fatal] : Compilação abortada";
  QTest::newRow("no catalogue: unchanged")
      << "t.pas(4,8) Error: Incompatible types: got \"A\" expected \"B\"" << false
      << "t.pas(4,8) Error: Incompatible types: got \"A\" expected \"B\"";
  QTest::newRow("unknown to both: unchanged")
      << "hello.pas(5,3) Error: Operator is not overloaded" << true
      << "hello.pas(5,3) Error: Operator is not overloaded";
  // A line the classifier lists but with no class word and colon has no tag, so the catalogue
  // leaves it alone: the clean-up must still recognise it as it did.
  QTest::newRow("no tag") << "Note: Compilation aborted" << true << "Note: Compilation aborted";
}

void TstCompileOutput::translation() {
  QFETCH(QString, line);
  QFETCH(bool, withCatalogue);
  QFETCH(QString, body);
  QCOMPARE(
      TranslateListedLine(line, QStringLiteral("hello"), withCatalogue ? &Catalogue() : nullptr),
      body);
}

// Output captured from the real compiler: only the diagnostics are listed, counted by kind,
// in order, and messageText is the bodies joined.
void TstCompileOutput::listingOfRealOutput() {
  TListingOptions options;
  options.pageName = QStringLiteral("opov");
  const TCompileListing listing =
      ListCompilerOutput(RealOutput(QStringLiteral("opov.out")), options);
  QCOMPARE(listing.items,
           QStringList({">   [Alerta] opov.pas(4,8): A variável  \"s\"  não foi inicializada",
                        ">   opov.pas(4,10) Error: Operator is not overloaded: \"ShortString\" * "
                        "\"ShortInt\"",
                        ">   [Fatal] opov: Existe 1 erro na compilação do módulo.",
                        ">   Fatal: Compilation aborted"}));
  QCOMPARE(listing.errors, 3);
  QCOMPARE(listing.warnings, 1);
  QCOMPARE(listing.hints, 0);
  QString joined;
  for (const QString &item : listing.items)
    joined += item.mid(4);
  QCOMPARE(listing.messageText, joined);
}

void TstCompileOutput::hiddenKindsAreNotListed() {
  const QString output = QStringLiteral("a.pas(1,1) Hint: h\na.pas(2,1) Warning: w\n");
  TListingOptions options;
  options.showHints = false;
  options.showWarnings = false;
  TCompileListing listing = ListCompilerOutput(output, options);
  QVERIFY(listing.items.isEmpty());
  QVERIFY(listing.messageText.isEmpty());
  QCOMPARE(listing.hints + listing.warnings, 0);
  options.showWarnings = true;
  listing = ListCompilerOutput(output, options);
  QCOMPARE(listing.items, QStringList({">   a.pas(2,1) Warning: w"}));
  QCOMPARE(listing.warnings, 1);
}

void TstCompileOutput::lineEnds() {
  const QString output =
      QStringLiteral("a.pas(1,1) Error: x\r\na.pas(2,1) Error: y\ra.pas(3,1) Error: z\n\n");
  const TCompileListing listing = ListCompilerOutput(output, TListingOptions{});
  QCOMPARE(listing.items, QStringList({">   a.pas(1,1) Error: x", ">   a.pas(2,1) Error: y",
                                       ">   a.pas(3,1) Error: z"}));
}

void TstCompileOutput::statusText_data() {
  QTest::addColumn<int>("errors");
  QTest::addColumn<int>("warnings");
  QTest::addColumn<int>("hints");
  QTest::addColumn<bool>("showWarnings");
  QTest::addColumn<bool>("showHints");
  QTest::addColumn<bool>("syntaxCheck");
  QTest::addColumn<QString>("status");
  QTest::newRow("clean") << 0 << 0 << 0 << true << true << false << "Compilado";
  QTest::newRow("clean check") << 0 << 0 << 0 << true << true << true << "Verificação completa";
  QTest::newRow("errors first") << 1 << 2 << 3 << true << true << false << "Existem erros";
  QTest::newRow("hints before warnings")
      << 0 << 2 << 3 << true << true << false << "Existem avisos";
  QTest::newRow("warnings") << 0 << 2 << 0 << true << true << false << "Existem alertas";
  QTest::newRow("hints hidden") << 0 << 2 << 3 << true << false << false << "Existem alertas";
}

void TstCompileOutput::statusText() {
  QFETCH(int, errors);
  QFETCH(int, warnings);
  QFETCH(int, hints);
  QFETCH(bool, showWarnings);
  QFETCH(bool, showHints);
  QFETCH(bool, syntaxCheck);
  QFETCH(QString, status);
  TCompileListing listing;
  listing.errors = errors;
  listing.warnings = warnings;
  listing.hints = hints;
  QCOMPARE(CompileStatusText(listing, showWarnings, showHints, syntaxCheck), status);
}

void TstCompileOutput::exePath_data() {
  QTest::addColumn<QString>("outputDir");
  QTest::addColumn<QString>("exePath");
  QTest::newRow("page folder") << ""
                               << "/home/ana/meus programas/olá";
  QTest::newRow("output folder") << "/tmp/out/"
                                 << "/tmp/out/olá";
  QTest::newRow("output folder, no separator") << "/tmp/out"
                                               << "/tmp/out/olá";
  // The compiler runs in its own folder and resolves a relative folder there.
  QTest::newRow("relative output folder") << "saida/"
                                          << "/opt/tarvelo/bin/saida/olá";
}

void TstCompileOutput::exePath() {
  QFETCH(QString, outputDir);
  QFETCH(QString, exePath);
  QCOMPARE(ExePathFor(outputDir, QStringLiteral("/home/ana/meus programas/olá.tpr"),
                      QStringLiteral("olá"), QStringLiteral("/opt/tarvelo/bin/")),
           exePath);
}

// Bytes that are not UTF-8, a 1 MB line and 200,000 error lines: listed whole, quickly.
void TstCompileOutput::oddLongAndHugeOutput() {
  const QString odd = DecodeCompilerOutput(QByteArray("a\xe7\xe3o.pas(1,1) Error: x\xff\n"));
  TCompileListing listing = ListCompilerOutput(odd, TListingOptions{});
  QCOMPARE(listing.items, QStringList({QStringLiteral(">   ação.pas(1,1) Error: xÿ")}));

  const QString longLine =
      QStringLiteral("a.pas(1,1) Error: ") + QString(1 << 20, QLatin1Char('x'));
  listing = ListCompilerOutput(longLine, TListingOptions{});
  QCOMPARE(listing.items.size(), 1);
  QCOMPARE(listing.items.first().size(), longLine.size() + 4);

  QString huge;
  for (int i = 1; i <= 200000; ++i)
    huge += QStringLiteral("big.pas(%1,5) Error: Identifier not found \"x%1\"\n").arg(i);
  TListingOptions options;
  options.catalogue = &Catalogue();
  QElapsedTimer timer;
  timer.start();
  listing = ListCompilerOutput(huge, options);
  qInfo("200,000 error lines listed in %lld ms", timer.elapsed());
  QCOMPARE(listing.errors, 200000);
  QCOMPARE(
      listing.items.last(),
      QStringLiteral(">   [Erro] big.pas(200000,5): Identificador \"x200000\" não encontrado"));
}

QTEST_GUILESS_MAIN(TstCompileOutput)
#include "tst_compileoutput.moc"
