// Tests of the listing of compiler output: the phrase table's precedence over the compiler's
// catalogue, which lines are listed and counted, line ends, the outcome and the program's path,
// and output that is odd, long or huge.
#include "toolchain/commandline.h"
#include "toolchain/compileoutput.h"
#include "toolchain/compilerprocess.h"
#include "toolchain/messagecatalogue.h"
#include "toolchain/messageitems.h"
#include "settings/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads a catalogue fixture as UTF-8 from the test data folder; a missing file ends the whole run
// through qFatal instead of failing a single test.
QString fixtureText(const QString &name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/catalogue/") + name);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(name));
  return QString::fromUtf8(file.readAll());
}

// Built once, on the first call, from the English and Portuguese fixture texts and kept in a
// function-local static. The returned reference stays valid for the whole run, so the translation
// rows and the huge-output check can share one address.
const TMessageCatalogue &Catalogue() {
  static const TMessageCatalogue catalogue = TMessageCatalogue::fromTexts(
      fixtureText(QStringLiteral("english.msg")), fixtureText(QStringLiteral("portuguese.msg")));
  return catalogue;
}

// Same reading rule as fixtureText, but from the folder that holds output captured from a compiler
// run.
QString RealOutput(const QString &name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/build/fpc322/") + name);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(name));
  return QString::fromUtf8(file.readAll());
}

// Ends in a separator, so a file name is appended to it directly when the fixture is copied.
const QString BeginnerDir = QStringLiteral(TEST_DATA_DIR "/beginner/");

// Compiles one program of the beginner fixtures as the IDE does (its command line with a new
// installation's options, its runner) in a folder of its own; the captured output, or an
// empty text with *failure set.
QString CompileBeginnerProgram(const QString &fileName, QString *failure) {
  const QString installDir = QStringLiteral(TEST_INSTALL_DIR);
  // The temporary folder is removed when this function returns; by then the output is already held
  // in the returned string.
  QTemporaryDir dir;
  const QString copy = dir.filePath(fileName);
  // The folder is checked before the copy; the copy goes into a fresh folder, so an existing
  // destination cannot make it fail.
  if (!dir.isValid() || !QFile::copy(BeginnerDir + fileName, copy)) {
    *failure = QStringLiteral("cannot prepare ") + fileName;
    return QString();
  }
  // GravaDefault with DefaultScopeAll fills the settings before the command line is built from
  // settings.compiler.
  TSettings settings;
  GravaDefault(DefaultScopeAll, settings);
  const TCompilerCommand command =
      BuildCompilerCommandLine(settings.compiler, copy, PageKindProgram, false, installDir);
  const TCompilerRun run =
      RunCompiler(command, CompilerDir(installDir, TCompilerProfile::native()));
  // Only a Finished status yields output. The beginner rows expect error listings with failure
  // empty, so a run whose program has mistakes must still report Finished.
  if (run.status != TCompilerRun::Status::Finished) {
    *failure = QStringLiteral("the compiler did not run on ") + fileName;
    return QString();
  }
  return run.output;
}

// English a learner would meet in a shown text: the compiler's class words and the words of its
// messages. Quoted pieces (names, types, tokens as written) and the tag are left out first.
QString EnglishIn(const QString &item) {
  // Works on a copy, since the quoted pieces are removed before the search.
  QString text = item;
  // Removes every double-quoted piece and one bracketed tag followed by a blank. For example,
  // [Erro] t.pas(5,3): Identificador "hint" não encontrado becomes t.pas(5,3): Identificador  não
  // encontrado, so a name such as hint is never taken for English.
  static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|\\[[A-Za-z]+\\] "));
  text.remove(quoted);
  // Matching is case-sensitive, which is why both Variable and variable are listed. Only whole
  // words match: the word must stand between boundaries, so identificador does not match
  // identifier.
  static const QRegularExpression english(
      QStringLiteral("\\b(Error|Warning|Hint|Note|Fatal|expected|found|identifier|used|Local|not|"
                     "range|check|Internal|Record|object|must|between|Wanted|got|Comparison|"
                     "might|always|Variable|variable|Compilation|aborted|the|of|is|and|at|by|"
                     "but|in|or|error|type|const|file|end|unit name)\\b"));
  const QRegularExpressionMatch m = english.match(text);
  // Gives the first English word found so that the failure message can name it, or an empty text
  // when there is none.
  return m.hasMatch() ? m.captured(0) : QString();
}

} // namespace

// Each slot ending in _data fills a row table, which Qt Test feeds row by row to the slot of the
// same name without that suffix.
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
  void hintsOffKeepErrors();
  void beginnerMistakes_data();
  void beginnerMistakes();
};

void TstCompileOutput::translation_data() {
  // Columns: the raw compiler line, whether the fixture catalogue is passed, and the text expected
  // back.
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("withCatalogue");
  QTest::addColumn<QString>("body");
  // The table's rows win, word for word, even where the catalogue knows the line.
  QTest::newRow("row 1 over catalogue")
      << "hello.pas(5,3) Error: Identifier not found \"WRITELNX\"" << true
      << "[Erro] hello.pas(5,3): Identificador \"WRITELNX\" não encontrado";
  // The position is replaced by the page name given to the translator ("hello"), and the plural
  // count picks the plural Portuguese form.
  QTest::newRow("row 10") << "hello.pas(12) Fatal: There were 2 errors compiling module, stopping"
                          << true << "[Fatal] hello: Existem 2 erros na compilação do módulo.";
  QTest::newRow("row 9 with its position")
      << "hello.pas(2,10) Hint: Unit CRT not used in hello" << true
      << "[Aviso] hello.pas(2,10): Unit CRT não usada em hello";
  // What the rows leave in English, the catalogue words in Portuguese, with tag and position.
  QTest::newRow("catalogue, two pieces")
      << "t.pas(4,8) Error: Incompatible types: got \"Constant String\" expected \"SmallInt\""
      << true
      << "[Erro] t.pas(4,8): Tipos incompatíveis: esperado \"SmallInt\", recebido "
         "\"Constant String\"";
  // With no position, the tag is followed directly by the translated text, with no colon after it.
  QTest::newRow("catalogue, no position")
      << "Fatal: Compilation aborted" << true << "[Fatal] Compilação abortada";
  // Our own texts come before the catalogue, and serve without one.
  QTest::newRow("own text over the catalogue")
      << "faixa.pas(4,8) Warning: range check error while evaluating constants (257 must be "
         "between 0 and 255)"
      << true
      << "[Alerta] faixa.pas(4,8): Valor fora da faixa ao avaliar constantes (257 deve estar "
         "entre 0 e 255)";
  QTest::newRow("own text without a catalogue")
      << "for_real.pas(4,22) Fatal: Internal error 200611054" << false
      << "[Fatal] for_real.pas(4,22): Erro interno do compilador (200611054): o compilador "
         "falhou; simplifique a linha indicada";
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
  // The page name "hello" passed here is what the row for the summary line shows in place of its
  // file position.
  QCOMPARE(
      TranslateListedLine(line, QStringLiteral("hello"), withCatalogue ? &Catalogue() : nullptr),
      body);
}

// Output captured from the real compiler: only the diagnostics are listed, counted by kind,
// in order, and messageText is the bodies joined.
void TstCompileOutput::listingOfRealOutput() {
  // The page name set here appears in the translated module summary as "opov". No catalogue is
  // set, yet the warning and the summary come out in Portuguese from the phrase table, while the
  // abort line stays English.
  TListingOptions options;
  options.pageName = QStringLiteral("opov");
  const TCompileListing listing =
      ListCompilerOutput(RealOutput(QStringLiteral("opov.out")), options);
  // Every item carries a four-character prefix ">   ". The error stays in English because neither
  // the table nor any catalogue knows it.
  QCOMPARE(listing.items,
           QStringList({">   [Alerta] opov.pas(4,8): A variável \"s\" não foi inicializada",
                        ">   opov.pas(4,10) Error: Operator is not overloaded: \"ShortString\" * "
                        "\"ShortInt\"",
                        ">   [Fatal] opov: Existe 1 erro na compilação do módulo.",
                        ">   Fatal: Compilation aborted"}));
  // The error line plus both Fatal lines make 3 errors. With 2 of them summaries, diagnosticErrors
  // is expected to leave 1.
  QCOMPARE(listing.errors, 3);
  // The two closing lines only sum up: one error to mend.
  QCOMPARE(listing.summaries, 2);
  QCOMPARE(listing.diagnosticErrors(), 1);
  QCOMPARE(listing.warnings, 1);
  QCOMPARE(listing.hints, 0);
  // messageText is expected to be the items without their four-character prefix, joined with no
  // separator.
  QString joined;
  for (const QString &item : listing.items)
    joined += item.mid(4);
  QCOMPARE(listing.messageText, joined);

  // The same messages as records: severity, where they lead and the file they came from.
  const QString compiled = QStringLiteral("/aulas/opov.pas");
  const QList<TMessageRecord> records = CompilerMessageRecords(listing, compiled);
  // One record for each listed item, in the same order.
  QCOMPARE(records.size(), listing.items.size());
  struct Expected {
    TMessageSeverity severity;
    QString file;
    int line, column;
  };
  const QList<Expected> expected = {{TMessageSeverity::Warning, "opov.pas", 4, 8},
                                    {TMessageSeverity::Error, "opov.pas", 4, 10},
                                    {TMessageSeverity::Fatal, "", 0, 0},
                                    {TMessageSeverity::Fatal, "", 0, 0}};
  for (int i = 0; i < records.size(); ++i) {
    const TMessageRecord &r = records.at(i);
    QCOMPARE(r.category, QStringLiteral("compilador"));
    QCOMPARE(r.text, listing.items.at(i));
    QCOMPARE(int(r.severity), int(expected.at(i).severity));
    QCOMPARE(r.file, expected.at(i).file);
    QCOMPARE(r.line, expected.at(i).line);
    QCOMPARE(r.column, expected.at(i).column);
    QCOMPARE(r.origin, compiled);
    // In these four records, navigating coincides with having a line number greater than zero.
    QCOMPARE(r.navigates(), expected.at(i).line > 0);
  }
  // A name with a blank and parentheses is kept whole.
  TCompileListing odd;
  // The file name contains its own parenthesised (2), so the position must be taken from the last
  // parenthesis pair before the colon, not the first.
  odd.add(QStringLiteral("[Erro] meu programa (2).tpr(7,1): x"), TMessageKind::Error);
  odd.add(QStringLiteral("[Dica] meu programa (2).tpr(9,3): y"), TMessageKind::Hint);
  const QList<TMessageRecord> oddRecords = CompilerMessageRecords(odd, compiled);
  QCOMPARE(oddRecords.at(0).file, QStringLiteral("meu programa (2).tpr"));
  QCOMPARE(oddRecords.at(0).line, 7);
  QCOMPARE(int(oddRecords.at(1).severity), int(TMessageSeverity::Hint));
  QCOMPARE(oddRecords.at(1).column, 3);
}

void TstCompileOutput::hiddenKindsAreNotListed() {
  // Two lines, one of each hidden kind, both ending in a line feed.
  const QString output = QStringLiteral("a.pas(1,1) Hint: h\na.pas(2,1) Warning: w\n");
  TListingOptions options;
  options.showHints = false;
  options.showWarnings = false;
  TCompileListing listing = ListCompilerOutput(output, options);
  // A hidden kind is neither listed, nor joined into messageText, nor counted.
  QVERIFY(listing.items.isEmpty());
  QVERIFY(listing.messageText.isEmpty());
  QCOMPARE(listing.hints + listing.warnings, 0);
  // Turning warnings back on while hints stay off lists and counts only the warning.
  options.showWarnings = true;
  listing = ListCompilerOutput(output, options);
  QCOMPARE(listing.items, QStringList({">   a.pas(2,1) Warning: w"}));
  QCOMPARE(listing.warnings, 1);
}

void TstCompileOutput::lineEnds() {
  // CRLF, a lone CR, LF and a trailing empty line. Each must end a line, leave no stray CR in an
  // item, and add no empty item.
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
  // Status precedence: errors first, then hints (shown as avisos), then warnings (shown as
  // alertas). The syntax-check flag changes only the clean text in these rows.
  QTest::newRow("clean") << 0 << 0 << 0 << true << true << false << "Compilado";
  QTest::newRow("clean check") << 0 << 0 << 0 << true << true << true << "Verificação completa";
  QTest::newRow("errors first") << 1 << 2 << 3 << true << true << false << "Existem erros";
  QTest::newRow("hints before warnings")
      << 0 << 2 << 3 << true << true << false << "Existem avisos";
  QTest::newRow("warnings") << 0 << 2 << 0 << true << true << false << "Existem alertas";
  // With hints hidden, the 3 hints no longer count, so the 2 warnings decide the status.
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
  // Only the three counts are set; the status text is derived from them and the flags alone.
  TCompileListing listing;
  listing.errors = errors;
  listing.warnings = warnings;
  listing.hints = hints;
  QCOMPARE(CompileStatusText(listing, showWarnings, showHints, syntaxCheck), status);
}

void TstCompileOutput::exePath_data() {
  QTest::addColumn<QString>("outputDir");
  QTest::addColumn<QString>("exePath");
  // An empty output folder puts the program beside its page, with the page's .tpr suffix dropped
  // and the given program name used.
  QTest::newRow("page folder") << ""
                               << "/home/ana/meus programas/olá";
  QTest::newRow("output folder") << "/tmp/out/"
                                 << "/tmp/out/olá";
  // A missing trailing separator is added between the folder and the program name.
  QTest::newRow("output folder, no separator") << "/tmp/out"
                                               << "/tmp/out/olá";
  // The compiler runs in its own folder and resolves a relative folder there.
  QTest::newRow("relative output folder") << "saida/"
                                          << "/opt/tarvelo/bin/saida/olá";
}

void TstCompileOutput::exePath() {
  QFETCH(QString, outputDir);
  QFETCH(QString, exePath);
  // The fourth argument is the compiler's folder, against which a relative output folder is
  // resolved.
  QCOMPARE(ExePathFor(outputDir, QStringLiteral("/home/ana/meus programas/olá.tpr"),
                      QStringLiteral("olá"), QStringLiteral("/opt/tarvelo/bin/")),
           exePath);
}

// Bytes that are not UTF-8, a 1 MB line and 200,000 error lines: listed whole, quickly.
void TstCompileOutput::oddLongAndHugeOutput() {
  // These bytes are not valid UTF-8. The expected item shows each one decoded to a single
  // character, so none is dropped or replaced.
  const QString odd = DecodeCompilerOutput(QByteArray("a\xe7\xe3o.pas(1,1) Error: x\xff\n"));
  TCompileListing listing = ListCompilerOutput(odd, TListingOptions{});
  QCOMPARE(listing.items, QStringList({QStringLiteral(">   ação.pas(1,1) Error: xÿ")}));

  // 2^20 = 1,048,576 characters after an 18-character prefix, with no line end. A last line
  // without a line end must still be listed.
  const QString longLine =
      QStringLiteral("a.pas(1,1) Error: ") + QString(1 << 20, QLatin1Char('x'));
  listing = ListCompilerOutput(longLine, TListingOptions{});
  QCOMPARE(listing.items.size(), 1);
  // The item is exactly the line plus its four-character prefix, so nothing is cut.
  QCOMPARE(listing.items.first().size(), longLine.size() + 4);

  QString huge;
  for (int i = 1; i <= 200000; ++i)
    huge += QStringLiteral("big.pas(%1,5) Error: Identifier not found \"x%1\"\n").arg(i);
  TListingOptions options;
  // With the catalogue set, the timing covers translating every line, not only classifying it.
  options.catalogue = &Catalogue();
  QElapsedTimer timer;
  timer.start();
  listing = ListCompilerOutput(huge, options);
  // The time is only reported, never asserted, so a slow machine does not fail this test.
  qInfo("200,000 error lines listed in %lld ms", timer.elapsed());
  // The output has no summary lines, so every one of the 200,000 lines counts as an error.
  QCOMPARE(listing.errors, 200000);
  QCOMPARE(
      listing.items.last(),
      QStringLiteral(">   [Erro] big.pas(200000,5): Identificador \"x200000\" não encontrado"));
}

// With hints off, an error about an identifier named "hint", compiled from a page named hint,
// is an error like any other: listed, counted, with the count of errors after it.
void TstCompileOutput::hintsOffKeepErrors() {
  // Besides the diagnostics, the output has a Hint line with no position about the config file and
  // a Compiling line. Neither may be listed here.
  const QString output =
      QStringLiteral("Hint: Start of reading config file /etc/fpc.cfg\n"
                     "Compiling /home/ana/hint.pas\n"
                     "hint.pas(3,3) Error: Identifier not found \"hint\"\n"
                     "hint.pas(4,3) Hint: Local variable \"h\" is assigned but never used\n"
                     "hint.pas(5) Fatal: There were 1 errors compiling module, stopping\n"
                     "Fatal: Compilation aborted\n");
  TListingOptions options;
  options.showHints = false;
  // The page name also reads "hint", so it is used for the summary text as well.
  options.pageName = QStringLiteral("hint");
  const TCompileListing listing = ListCompilerOutput(output, options);
  // The error mentions hint twice, yet it is kept. Both real Hint lines are dropped, and the
  // singular count gives "Existe 1 erro".
  QCOMPARE(listing.items,
           QStringList({">   [Erro] hint.pas(3,3): Identificador \"hint\" não encontrado",
                        ">   [Fatal] hint: Existe 1 erro na compilação do módulo.",
                        ">   Fatal: Compilation aborted"}));
  QCOMPARE(listing.errors, 3);
  QCOMPARE(listing.diagnosticErrors(), 1);
  // Like hidden warnings earlier, the hidden hint is not counted.
  QCOMPARE(listing.hints, 0);
}

// Typical beginners' mistakes through the real compiler, the IDE's command line, the listing
// and the installed catalogues: every shown text is Portuguese, and every message that has a
// line and column in the compiler's line leads there, the file name whole.
void TstCompileOutput::beginnerMistakes_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<bool>("showHints");
  QTest::addColumn<QStringList>("items");
  // These rows use the installed catalogues, which translate the abort line; without a catalogue
  // it stays in English, as in the captured-output test.
  const QString aborted = QStringLiteral(">   [Fatal] Compilação abortada");
  // Builds the singular module summary, which shows the page name where a position would be.
  const auto one = [](const QString &page) {
    return QStringLiteral(">   [Fatal] %1: Existe 1 erro na compilação do módulo.").arg(page);
  };
  // Registers a row named after the file with hints shown, expecting a Fatal syntax error and then
  // the abort line, with no count summary. For example, falta_then.pas with (6,5), THEN and
  // identificador WRITELN gives [Fatal] falta_then.pas(6,5): Erro de sintaxe, "THEN" esperado
  // porém "identificador WRITELN" foi encontrado.
  const auto syntax = [&](const char *file, const char *where, const char *wanted,
                          const char *found) {
    QTest::newRow(file) << QString::fromUtf8(file) << true
                        << QStringList{QStringLiteral(">   [Fatal] %1%2: Erro de sintaxe, \"%3\" "
                                                      "esperado porém \"%4\" foi encontrado.")
                                           .arg(QString::fromUtf8(file), QString::fromUtf8(where),
                                                QString::fromUtf8(wanted),
                                                QString::fromUtf8(found)),
                                       aborted};
  };
  syntax("falta_ponto_e_virgula.pas", "(3,1)", ";", "BEGIN");
  // A position with only a line number, such as (5), is listed but skipped by the line-and-column
  // check in the test.
  syntax("falta_end_ponto.pas", "(5)", ".", "fim do arquivo");
  syntax("identificador_esperado.pas", "(2,5)", "identificador", "constante ordinal");
  syntax("falta_then.pas", "(6,5)", "THEN", "identificador WRITELN");
  syntax("falta_do.pas", "(5,5)", "DO", "identificador WRITELN");
  syntax("else_ponto_e_virgula.pas", "(5,31)", ";", "ELSE");
  QTest::newRow("fim_inesperado.pas")
      << "fim_inesperado.pas" << true
      << QStringList{">   [Fatal] fim_inesperado.pas(4): Fim de arquivo inesperado", aborted};
  QTest::newRow("string_aberta.pas")
      << "string_aberta.pas" << true
      << QStringList{">   [Fatal] string_aberta.pas(3,11): String não terminada", aborted};
  // The installed catalogue words this as "obtido ... esperado", keeping the compiler's order,
  // unlike the fixture catalogue's row.
  QTest::newRow("string_para_inteiro.pas")
      << "string_para_inteiro.pas" << true
      << QStringList{">   [Erro] string_para_inteiro.pas(5,8): Tipos incompatíveis: obtido "
                     "\"ShortString\" esperado \"LongInt\"",
                     one("string_para_inteiro"), aborted};
  QTest::newRow("texto_para_inteiro.pas")
      << "texto_para_inteiro.pas" << true
      << QStringList{">   [Erro] texto_para_inteiro.pas(4,8): Tipos incompatíveis: obtido "
                     "\"Constant String\" esperado \"LongInt\"",
                     one("texto_para_inteiro"), aborted};
  QTest::newRow("real_para_inteiro.pas")
      << "real_para_inteiro.pas" << true
      << QStringList{">   [Erro] real_para_inteiro.pas(4,8): Tipos incompatíveis: obtido "
                     "\"Single\" esperado \"LongInt\"",
                     one("real_para_inteiro"), aborted};
  // Two errors, the second pointing back to the declaration, make the plural summary.
  QTest::newRow("parametros.pas")
      << "parametros.pas" << true
      << QStringList{">   [Erro] parametros.pas(7,3): Número incorreto de parâmetros "
                     "especificado para chamada de \"p\"",
                     ">   [Erro] parametros.pas(2,11): Declaração encontrada: p(LongInt;LongInt);",
                     ">   [Fatal] parametros: Existem 2 erros na compilação do módulo.", aborted};
  // Here the declaration note comes tagged [Aviso] after an error, so it belongs to the hint kind.
  QTest::newRow("parametro_var.pas")
      << "parametro_var.pas" << true
      << QStringList{">   [Erro] parametro_var.pas(7,6): Identificador de variável esperado",
                     ">   [Aviso] parametro_var.pas(2,11): Declaração encontrada: p(var LongInt);",
                     one("parametro_var"), aborted};
  // A missing unit is Fatal on its own, followed only by the abort line, with no count summary.
  QTest::newRow("usaunit.pas") << "usaunit.pas" << true
                               << QStringList{">   [Fatal] usaunit.pas(2,6): Não foi possível "
                                              "encontrar a unit: minhaunit (usada por usaunit)",
                                              aborted};
  // A program with only a warning compiles, so there is neither a summary nor an abort line.
  QTest::newRow("nao_inicializada.pas")
      << "nao_inicializada.pas" << true
      << QStringList{">   [Alerta] nao_inicializada.pas(4,12): A variável \"x\" não foi "
                     "inicializada"};
  QTest::newRow("local_nao_inicializada.pas")
      << "local_nao_inicializada.pas" << true
      << QStringList{">   [Alerta] local_nao_inicializada.pas(5,12): A variável local \"b\" não "
                     "foi inicializada"};
  QTest::newRow("nao_usados.pas")
      << "nao_usados.pas" << true
      << QStringList{">   [Aviso] nao_usados.pas(3,7): Constante local \"c\" não é usada",
                     ">   [Aviso] nao_usados.pas(4,10): Tipo local \"t\" não é usado"};
  QTest::newRow("faixa.pas") << "faixa.pas" << true
                             << QStringList{">   [Alerta] faixa.pas(4,8): Valor fora da faixa ao "
                                            "avaliar constantes (257 deve estar entre 0 e 255)"};
  QTest::newRow("duplicado.pas")
      << "duplicado.pas" << true
      << QStringList{">   [Erro] duplicado.pas(3,6): Identificador duplicado \"x\"",
                     ">   [Aviso] duplicado.pas(3,6): Identificador já definido em unit DUP: "
                     "duplicado.pas na linha 2",
                     one("duplicado"), aborted};
  // The same shape as the hand-written hints-off test, now through the real compiler.
  QTest::newRow("hint.pas, hints off")
      << "hint.pas" << false
      << QStringList{">   [Erro] hint.pas(3,3): Identificador \"hint\" não encontrado", one("hint"),
                     aborted};
  // The page name for the summary is the file name without its .tpr suffix, parentheses and blank
  // kept.
  QTest::newRow("exercicio (2).tpr")
      << "exercicio (2).tpr" << true
      << QStringList{">   [Erro] exercicio (2).tpr(5,3): Identificador \"x\" não encontrado",
                     one("exercicio (2)"), aborted};
  QTest::newRow("diretiva_if.pas")
      << "diretiva_if.pas" << true
      << QStringList{">   [Erro] diretiva_if.pas(2,5): Expressão da diretiva de compilação: "
                     "esperado Boolean, mas obtido AnsiString em IF ou ELSEIF",
                     one("diretiva_if"), aborted};
  QTest::newRow("propriedade.pas")
      << "propriedade.pas" << true
      << QStringList{">   [Erro] propriedade.pas(6,32): Tipo registro ou objeto esperado",
                     ">   [Erro] propriedade.pas(6,33): Qualificador ilegal",
                     ">   [Fatal] propriedade: Existem 2 erros na compilação do módulo.", aborted};
  QTest::newRow("atribui_constante.pas")
      << "atribui_constante.pas" << true
      << QStringList{">   [Erro] atribui_constante.pas(4,3): Identificador de variável esperado",
                     one("atribui_constante"), aborted};
  QTest::newRow("divisao_zero.pas")
      << "divisao_zero.pas" << true
      << QStringList{">   [Erro] divisao_zero.pas(4,10): Divisão por zero", one("divisao_zero"),
                     aborted};
  QTest::newRow("with_inteiro.pas")
      << "with_inteiro.pas" << true
      << QStringList{">   [Erro] with_inteiro.pas(4,10): O tipo da expressão deve ser classe ou "
                     "registro, mas é LongInt",
                     one("with_inteiro"), aborted};
  // The compiler's internal error gets the own text with its advice, after an error translated by
  // the catalogue.
  QTest::newRow("for_real.pas")
      << "for_real.pas" << true
      << QStringList{">   [Erro] for_real.pas(4,7): Expressão ordinal esperada",
                     ">   [Fatal] for_real.pas(4,22): Erro interno do compilador (200611054): o "
                     "compilador falhou; simplifique a linha indicada",
                     aborted};
  QTest::newRow("procedimento_valor.pas")
      << "procedimento_valor.pas" << true
      << QStringList{">   [Erro] procedimento_valor.pas(7,5): Atribuição inválida, procedimento "
                     "não retorna valor",
                     one("procedimento_valor"), aborted};
}

void TstCompileOutput::beginnerMistakes() {
  QFETCH(QString, program);
  QFETCH(bool, showHints);
  QFETCH(QStringList, items);
  const QString installDir = QStringLiteral(TEST_INSTALL_DIR);
  // Without an executable native compiler, each row is skipped rather than failed.
  if (!QFileInfo(CompilerPath(installDir, TCompilerProfile::native())).isExecutable())
    QSKIP("the native compiler is not installed");
  // The real installed catalogues are used, not the fixtures.
  const TMessageCatalogue catalogue = TMessageCatalogue::fromCompilerBinDir(installDir + "/bin");
  if (catalogue.isEmpty())
    QSKIP("the compiler has no readable message catalogues");

  QString failure;
  const QString output = CompileBeginnerProgram(program, &failure);
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
  TListingOptions options;
  options.showHints = showHints;
  // completeBaseName drops only the last suffix, so "exercicio (2).tpr" gives "exercicio (2)".
  options.pageName = QFileInfo(program).completeBaseName();
  options.catalogue = &catalogue;
  const TCompileListing listing = ListCompilerOutput(output, options);
  QCOMPARE(listing.items, items);

  // The listed lines, in the listing's order, paired with their items.
  QStringList listed;
  // Splits on the same three line ends as the listing and keeps the kinds it should show. Fatal
  // items are listed too, so this filter pairs raw lines with items only if Fatal lines classify
  // as Error; the size check below catches any mismatch.
  for (const QString &line : output.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")))) {
    const TMessageKind kind = ClassifyCompilerLine(line);
    if (kind == TMessageKind::Error || kind == TMessageKind::Warning ||
        (kind == TMessageKind::Hint && showHints))
      listed.append(line);
  }
  QCOMPARE(listed.size(), listing.items.size());
  for (qsizetype i = 0; i < listed.size(); ++i) {
    const QString &item = listing.items.at(i);
    // No English word may remain once quoted pieces and the tag are removed.
    QVERIFY2(EnglishIn(item).isEmpty(),
             qPrintable(EnglishIn(item) + QStringLiteral(" in ") + item));
    // Two blanks in a row after the prefix would show a gap left by a piece that was dropped or
    // left empty.
    QVERIFY2(!item.mid(4).contains(QLatin1String("  ")), qPrintable(item));
    // The position is the raw line's prefix up to the end of its parenthesised numbers, or empty
    // when no shape is found.
    const std::optional<TCompilerLineShape> shape = FindCompilerLineShape(listed.at(i));
    const QString position = shape ? listed.at(i).left(shape->positionLength) : QString();
    static const QRegularExpression lineAndColumn(QStringLiteral("^(.*)\\((\\d+),(\\d+)\\)$"));
    const QRegularExpressionMatch m = lineAndColumn.match(position);
    // Items whose raw line has no line and column, such as (5) or a bare Fatal, are not checked
    // for navigation.
    if (!m.hasMatch())
      continue;
    // The translated item must still hold the same line, column and whole file name as the
    // compiler's line.
    const std::optional<TMessagePosition> at = MessagePosition(item);
    QVERIFY2(at, qPrintable(item));
    QCOMPARE(at->line, m.captured(2).toInt());
    QCOMPARE(at->column, m.captured(3).toInt());
    QCOMPARE(MessagePositionFileName(item), m.captured(1));
  }
}

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TstCompileOutput)
#include "tst_compileoutput.moc"
