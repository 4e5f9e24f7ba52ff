// Tests of the compiler message classifier and translator, on the classic wording and on
// the native compiler's real output, plus a seeded fuzz run.
#include "toolchain/commandline.h"
#include "toolchain/compilermessages.h"
#include "toolchain/compilerprocess.h"
#include "toolchain/messageitems.h"
#include "platform/textfile.h"
#include "settings/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// Registers TMessageKind with Qt's meta-type system, so that QTest::addColumn<TMessageKind> and
// QFETCH in classify_data and classify can store and read the enum in the test data table.
Q_DECLARE_METATYPE(TMessageKind)

namespace {

// The folder of recorded compiler output (.out) and of the programs behind it (.pas). The trailing
// slash is needed because callers join names by plain concatenation (FixtureDir + name), not
// through QDir::filePath.
const QString FixtureDir = QStringLiteral(TEST_DATA_DIR "/build/fpc322/");

// Gives a one-letter prefix to each listed item, so that the realOutput rows check the kind and
// the text in one string. For example, a warning becomes "W|>   [Alerta] ...".
QChar KindLetter(TMessageKind kind) {
  switch (kind) {
  case TMessageKind::Hint:
    return QLatin1Char('H');
  case TMessageKind::Warning:
    return QLatin1Char('W');
  case TMessageKind::Error:
    return QLatin1Char('E');
  case TMessageKind::None:
    // None falls through to '-'. Listed skips None lines before calling this, so its items never
    // carry the dash.
    break;
  }
  return QLatin1Char('-');
}

// What the compile driver lists for a whole output with warnings and hints shown: the kind
// and the item, one entry per listed line.
QStringList Listed(const QString &output, const QString &pageName) {
  // Items come in the order of the output lines. A line becomes an item only when
  // ClassifyCompilerLine gives a kind other than None.
  QStringList items;
  for (const QString &line : SplitLines(output)) {
    const TMessageKind kind = ClassifyCompilerLine(line);
    // Only lines that are kept are translated. pageName reaches the translator, which puts it in
    // place of the file name in the error count, as in "[Fatal] idnf: Existe 1 erro ...".
    if (kind != TMessageKind::None)
      items << KindLetter(kind) + QLatin1Char('|') +
                   CompilerMessageItem(TranslateCompilerMessage(line, pageName));
  }
  return items;
}

// Returns an empty string when the fixture cannot be opened. realOutput relies on that to report a
// missing fixture by name instead of comparing an empty list.
QString ReadFixture(const QString &name) {
  QFile f(FixtureDir + name);
  if (!f.open(QIODevice::ReadOnly))
    return QString();
  return DecodeCompilerOutput(f.readAll());
}

} // namespace

// Each private slot is a QtTest case. Each slot ending in _data fills the rows for the slot of the
// same name without the suffix, which reads them back with QFETCH.
class TstCompilerMessages : public QObject {
  Q_OBJECT

private slots:
  void classify_data();
  void classify();
  void translate_data();
  void translate();
  void itemFormats();
  void realOutput_data();
  void realOutput();
  void liveCompilerMatchesFixtures();
  void fuzz();
};

// Fatal lines classify as Error, since TMessageKind has only None, Hint, Warning and Error. Rows
// are grouped by whether the line has the compiler's "file(pos) Class:" shape.
void TstCompilerMessages::classify_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<TMessageKind>("kind");
  // Shorthand so that each row is a name, a line and a kind, without repeating QTest::newRow and
  // the stream operators.
  const auto row = [](const char *name, const QString &line, TMessageKind kind) {
    QTest::newRow(name) << line << kind;
  };
  row("error", "hello.pas(5,3) Error: Identifier not found WRITELNX", TMessageKind::Error);
  row("fatal is an error", "hello.pas(7,20) Fatal: String exceeds line", TMessageKind::Error);
  row("warning", "hello.pas(12,3) Warning: Variable X does not seem to be initialized",
      TMessageKind::Warning);
  row("hint", "hello.pas(2,10) Hint: Unit CRT not used in hello", TMessageKind::Hint);
  // Lines without the compiler's shape: the words decide, in their order.
  row("any case, no colon", "there was an ERROR somewhere", TMessageKind::Error);
  // Without the shape, position in the text does not decide. "x Error: y Hint z" gives Hint
  // although Error comes first, and the ERROR row above shows that the words match in any case.
  row("hint before error", "x Error: y Hint z", TMessageKind::Hint);
  // The "/usr/bin/ld:" prefix breaks the shape, so the word rule applies and warning outranks
  // error. Compare the row with "Error: a warning" below, which begins with the class word and
  // gives Error.
  row("warning before error", "/usr/bin/ld: Error: a warning", TMessageKind::Warning);
  // Lines of the compiler's shape: the class word at its place decides, whatever a file name
  // or the message text holds.
  row("hint in a file name", "hints.pas(3,3) Error: Identifier not found \"x\"",
      TMessageKind::Error);
  // With the shape present, only the class word after the position counts. A file named hints.pas,
  // or a quoted identifier "hint" in the message text, does not change the kind.
  row("identifier named hint", "hintname.pas(3,3) Error: Identifier not found \"hint\"",
      TMessageKind::Error);
  // The count line of a page named hint still classifies as Error, because its class word is
  // Fatal.
  row("count of a page named hint",
      "hint.pas(5) Fatal: There were 1 errors compiling module, "
      "stopping",
      TMessageKind::Error);
  row("warning word in an error's text", "Error: a warning", TMessageKind::Error);
  row("error word in a warning's text", "a.pas(2,2) Warning: User defined: error here",
      TMessageKind::Warning);
  // The position group must be found after "exercicio (2).tpr", not at the first parenthesis.
  // Otherwise "2" would be taken as the position and the class word would be missed.
  row("parentheses in the file name", "exercicio (2).tpr(5,3) Error: Identifier not found \"x\"",
      TMessageKind::Error);
  // Notes are never listed, even when the path holds a class word such as "hints".
  row("note in a folder named hints", "hints/unusedv.pas(4,5) Note: Local variable \"v\" not used",
      TMessageKind::None);
  // The conditional line is dropped whatever its case and even when it starts with "Error:", as
  // the next row shows.
  row("conditional line dropped", "Conditional I386 was not set at startup in last compilation",
      TMessageKind::None);
  row("conditional line dropped whatever it holds",
      "Error: conditional i386 WAS NOT SET AT STARTUP IN LAST COMPILATION", TMessageKind::None);
  // The config file notes begin with "Hint:" but are not listed.
  row("config start", "Hint: Start of reading config file /etc/fpc.cfg", TMessageKind::None);
  row("config end", "Hint: End of reading config file /etc/fpc.cfg", TMessageKind::None);
  // The closing counts hold the words warning, hint and note, yet they classify as None.
  row("closing warning count", "1 warning(s) issued", TMessageKind::None);
  row("closing hint count", "12 hint(s) issued", TMessageKind::None);
  row("closing note count", "2 note(s) issued", TMessageKind::None);
  // The progress lines Compiling, Linking and Assembling are dropped even when the path after them
  // holds "Errors" or "hints". The row "progress word later in a line" shows this holds only at
  // the start of the line.
  row("compiling a page named errors", "Compiling /home/ana/Errors/fatal.pas", TMessageKind::None);
  row("linking a page named hints", "Linking /home/ana/hints", TMessageKind::None);
  row("assembling", "Assembling warnings", TMessageKind::None);
  row("progress word later in a line still counts", "x.pas(1,1) Error: Compiling failed",
      TMessageKind::Error);
  row("linker error", "Error: Error while linking", TMessageKind::Error);
  // The linker's own line has no class word, so it is not listed.
  row("linker's own line", "/usr/bin/ld.bfd: cannot find -lfoo: No such file or directory",
      TMessageKind::None);
  // The runner's start-failure text is classified as None, so it never becomes an item.
  row("failed start", CompilerStartFailedText, TMessageKind::None);
  row("note", "unusedv.pas(4,5) Note: Local variable \"v\" not used", TMessageKind::None);
  row("empty", QString(), TMessageKind::None);
}

void TstCompilerMessages::classify() {
  QFETCH(QString, line);
  QFETCH(TMessageKind, kind);
  QCOMPARE(ClassifyCompilerLine(line), kind);
}

// translate passes the page name "hello". The Portuguese tags are Erro for Error, Fatal for Fatal,
// Alerta for Warning and Aviso for Hint. The position is kept and followed by ": ".
void TstCompilerMessages::translate_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("body");
  const auto row = [](const char *name, const QString &line, const QString &body) {
    QTest::newRow(name) << line << body;
  };
  // The classic wording.
  row("identifier", "hello.pas(5,3) Error: Identifier not found WRITELNX",
      "[Erro] hello.pas(5,3): Identificador WRITELNX não encontrado");
  // "String exceeds line" is replaced whole, and the file and position before it stay.
  row("string", "hello.pas(7,20) Fatal: String exceeds line",
      "[Fatal] hello.pas(7,20): String não terminada");
  // One blank between words: a name cut out of the line brings none of its own.
  row("uninitialised", "hello.pas(12,3) Warning: Variable X does not seem to be initialized",
      "[Alerta] hello.pas(12,3): A variável X não foi inicializada");
  row("unit not found", "hello.pas(3,8) Fatal: Can't find unit CRTX",
      "[Fatal] hello.pas(3,8): Não foi possível encontrar a unit: CRTX");
  // The syntax phrase is cut at "expected but" and at "found". The token before and the token
  // after are copied, and the text around them is replaced.
  row("syntax", "hello.pas(6,1) Fatal: Syntax error, ; expected but BEGIN found",
      "[Fatal] hello.pas(6,1): Erro de sintaxe, ; esperado porém BEGIN foi encontrado.");
  // The position stays, so the hint leads to the uses clause.
  row("unit not used", "hello.pas(2,10) Hint: Unit CRT not used in hello",
      "[Aviso] hello.pas(2,10): Unit CRT não usada em hello");
  // In the error count, the file and line are replaced by the page name. "hello.pas(12)" becomes
  // "hello" because the page is named hello, not because of the file name, as the "x(1)" rows
  // show.
  row("error count", "hello.pas(12) Fatal: There were 2 errors compiling module, stopping",
      "[Fatal] hello: Existem 2 erros na compilação do módulo.");
  // A line matching no phrase comes back unchanged, with no bracketed tag added.
  row("no pattern", "hello.pas(5,3) Error: Operator is not overloaded",
      "hello.pas(5,3) Error: Operator is not overloaded");
  row("illegal expression", "hello.pas(5,3) Error: Illegal expression",
      "[Erro] hello.pas(5,3): Expressão ilegal");
  row("illegal unit name", "hello.pas(1,6) Error: Illegal unit name: CRT2",
      "[Erro] hello.pas(1,6): Nome de unit inválida: CRT2");
  // Edge cases of the rules.
  row("no source file", "Fatal: No source file name in command line",
      "hello: O arquivo não pôde ser compilado, salve-o antes de compilar.");
  // The verb and noun follow the count: a count of one gives "Existe 1 erro", and any other count
  // gives "Existem ... erros".
  row("one error", "hello.pas(12) Fatal: There were 1 errors compiling module, stopping",
      "[Fatal] hello: Existe 1 erro na compilação do módulo.");
  // The digits are copied as written. "007" stays "007" and is plural, while "01" in the next row
  // is singular, so the choice goes by value and not by the text "1".
  row("leading zeros kept, plural", "x(1) Fatal: There were 007 errors compiling module, stopping",
      "[Fatal] hello: Existem 007 erros na compilação do módulo.");
  row("leading zeros kept, singular", "x(1) Fatal: There were 01 errors compiling module, stopping",
      "[Fatal] hello: Existe 01 erro na compilação do módulo.");
  // Thirty digits come through verbatim and plural. The count is never narrowed to a machine
  // integer for display.
  row("count beyond any integer",
      "x(1) Fatal: There were 123456789012345678901234567890 errors compiling module, stopping",
      "[Fatal] hello: Existem 123456789012345678901234567890 erros na compilação do módulo.");
  // Every digit after "There were" is gathered, including the "2" after "stopping". So "1 ...
  // stopping 2" reads as 12.
  row("digits gathered from the whole rest",
      "x(1) Fatal: There were 1 errors compiling module, stopping 2",
      "[Fatal] hello: Existem 12 erros na compilação do módulo.");
  // Without any digit, the count line stays in English, and so does a line that lacks "There were"
  // (next row).
  row("count without digits stays", "x(1) Fatal: There were no errors compiling module, stopping",
      "x(1) Fatal: There were no errors compiling module, stopping");
  row("count needs there were", "x(1) Fatal: 3 errors compiling module, stopping",
      "x(1) Fatal: 3 errors compiling module, stopping");
  // The line matches both "Illegal expression" and the syntax phrase. The syntax translation is
  // the one used.
  row("later row wins",
      "hello.pas(4,1) Error: Illegal expression, syntax error, ; expected but END found",
      "[Erro] hello.pas(4,1): Erro de sintaxe, ; esperado porém END foi encontrado.");
  // Cuts stay inside the message text: the line's own prefix never becomes a name.
  row("missing error, cut from the text's start",
      "hello.pas(4,1) Error: Illegal expression, expected but END found",
      "[Erro] hello.pas(4,1): Erro de sintaxe, Illegal expression, esperado porém END foi "
      "encontrado.");
  // Phrases match in any case, but the cut name keeps its own letters: WRITELNX and Foo are copied
  // as written.
  row("capitals still cut right", "hello.pas(5,3) Error: IDENTIFIER NOT FOUND WRITELNX",
      "[Erro] hello.pas(5,3): Identificador WRITELNX não encontrado");
  row("name: in capitals", "hello.pas(1,1) Error: ILLEGAL UNIT NAME: Foo",
      "[Erro] hello.pas(1,1): Nome de unit inválida: Foo");
  row("unit in capitals", "x.pas(3,8) Fatal: Can't find UNIT CRTX",
      "[Fatal] x.pas(3,8): Não foi possível encontrar a unit: CRTX");
  // The tag follows the class word at its place; other lines keep the last class word.
  row("tag of the class word", "hello.pas(5,3) Warning: Error: Illegal expression",
      "[Alerta] hello.pas(5,3): Expressão ilegal");
  // A colon right after the position breaks the shape. The last class word, Error, then sets the
  // tag, while the row above, which has the shape, takes Warning.
  row("last tag wins without the shape", "hello.pas(5,3): Warning: Error: Illegal expression",
      "[Erro] hello.pas(5,3): Expressão ilegal");
  // Fatal outranks every other class word, whatever their order. The result keeps the empty text
  // before the class words, followed by ": ".
  row("fatal tag wins over all", "hint: warning: error: fatal: Illegal expression",
      "[Fatal] : Expressão ilegal");
  // Without a position, the tag is followed directly by the Portuguese text.
  row("no position", "Error: Illegal expression", "[Erro] Expressão ilegal");
  // Without a class word, no tag is written, but the position and ": " still come first.
  row("no tag", "hello.pas(5,3) Illegal expression", "hello.pas(5,3): Expressão ilegal");
  row("variable not used", "hello.pas(3,5) Hint: Local variable X not used in P",
      "[Aviso] hello.pas(3,5): Variável X não usada em P");
  // "not used in" alone is not enough: only Unit and Local variable subjects are translated, and
  // Parameter lines stay in English.
  row("neither unit nor variable", "hello.pas(3,5) Hint: Parameter Q not used in P",
      "hello.pas(3,5) Hint: Parameter Q not used in P");
  // Without the word Variable, the text between the class word and "does not seem" is taken as the
  // name.
  row("missing Variable: the subject is the name", "Warning: X does not seem to be initialized",
      "[Alerta] A variável X não foi inicializada");
  row("missing Variable without the shape", "a.pas(1,1): X does not seem to be initialized",
      "a.pas(1,1): A variável ,1): X não foi inicializada");
  // The accented letters in the file name and in the identifier must not shift the cut, so ÇÃO
  // comes out whole.
  row("non-ASCII letters keep positions", "ação.pas(5,3) Error: Identifier not found ÇÃO",
      "[Erro] ação.pas(5,3): Identificador ÇÃO não encontrado");
  // Without a closing "found", everything after "expected but" is taken as the found token.
  row("missing end word: the rest is what was found",
      "x.pas(1,1) Fatal: Syntax error, ; expected but BEGIN",
      "[Fatal] x.pas(1,1): Erro de sintaxe, ; esperado porém BEGIN foi encontrado.");
  // Real lines of the native compiler (ppcx64 3.2.2).
  row("parentheses in the file name", "exercicio (2).tpr(5,3) Error: Identifier not found \"x\"",
      "[Erro] exercicio (2).tpr(5,3): Identificador \"x\" não encontrado");
  // The count keeps the page name even when the file name holds parentheses.
  row("count with parentheses in the file name",
      "exercicio (2).tpr(7) Fatal: There were 1 errors compiling module, stopping",
      "[Fatal] hello: Existe 1 erro na compilação do módulo.");
  // The file name "identifier_not_found.pas" holds "found", and others below hold "expected" or
  // "unit". Cuts are made only inside the message text, so the file name is never split.
  row("found in the file name",
      "identifier_not_found.pas(3,3) Error: Identifier not found "
      "\"writelnx\"",
      "[Erro] identifier_not_found.pas(3,3): Identificador \"writelnx\" não encontrado");
  row("expected in the file name",
      "begin_expected.pas(3,3) Fatal: Syntax error, \":\" expected "
      "but \":=\" found",
      "[Fatal] begin_expected.pas(3,3): Erro de sintaxe, \":\" esperado porém \":=\" foi "
      "encontrado.");
  row("unit in the file name", "unit_not_used.pas(2,6) Hint: Unit \"StrUtils\" not used in p",
      "[Aviso] unit_not_used.pas(2,6): Unit \"StrUtils\" não usada em p");
  row("local variable not initialised",
      "rog.pas(8,8) Warning: Local variable \"b\" does not seem to be initialized",
      "[Alerta] rog.pas(8,8): A variável local \"b\" não foi inicializada");
  // The managed type wording gets its own phrasing, with the name set apart by commas.
  row("managed type not initialised",
      "managed_uninitialized.pas(6,12) Warning: Local variable \"s\" of a managed type does not "
      "seem to be initialized",
      "[Alerta] managed_uninitialized.pas(6,12): A variável local \"s\", de tipo gerenciado, não "
      "foi inicializada");
  row("function result not initialised",
      "f.pas(2,10) Warning: Function result variable does not seem to be initialized",
      "[Alerta] f.pas(2,10): O resultado da função não foi inicializado");
  row("unit used by", "usaunit.pas(2,6) Fatal: Can't find unit minhaunit used by usaunit",
      "[Fatal] usaunit.pas(2,6): Não foi possível encontrar a unit: minhaunit (usada por "
      "usaunit)");
  row("unit name expecting",
      "unit_name_mismatch.pas(1,15) Error: Illegal unit name: outronome "
      "(expecting PROGRAM)",
      "[Erro] unit_name_mismatch.pas(1,15): Nome de unit inválida: outronome (esperado PROGRAM)");
  // Known token descriptions inside the quotes are translated too: "identifier", "ordinal const",
  // "end of file", "const string", "const real" and "const char".
  row("identifier expected",
      "ident.pas(2,5) Fatal: Syntax error, \"identifier\" expected but \"ordinal const\" found",
      "[Fatal] ident.pas(2,5): Erro de sintaxe, \"identificador\" esperado porém \"constante "
      "ordinal\" foi encontrado.");
  row("identifier found",
      "nothen.pas(6,5) Fatal: Syntax error, \"THEN\" expected but \"identifier WRITELN\" found",
      "[Fatal] nothen.pas(6,5): Erro de sintaxe, \"THEN\" esperado porém \"identificador "
      "WRITELN\" foi encontrado.");
  row("end of file", "noend.pas(5) Fatal: Syntax error, \".\" expected but \"end of file\" found",
      "[Fatal] noend.pas(5): Erro de sintaxe, \".\" esperado porém \"fim do arquivo\" foi "
      "encontrado.");
  row("string constant",
      "a1.pas(3,1) Fatal: Syntax error, \";\" expected but \"const string\" "
      "found",
      "[Fatal] a1.pas(3,1): Erro de sintaxe, \";\" esperado porém \"constante string\" foi "
      "encontrado.");
  row("real constant", "a2.pas(3,1) Fatal: Syntax error, \";\" expected but \"const real\" found",
      "[Fatal] a2.pas(3,1): Erro de sintaxe, \";\" esperado porém \"constante real\" foi "
      "encontrado.");
  row("char constant", "a3.pas(3,1) Fatal: Syntax error, \";\" expected but \"const char\" found",
      "[Fatal] a3.pas(3,1): Erro de sintaxe, \";\" esperado porém \"constante caractere\" foi "
      "encontrado.");
  // An empty line translates to an empty string.
  row("empty line", QString(), QString());
}

void TstCompilerMessages::translate() {
  QFETCH(QString, line);
  QFETCH(QString, body);
  QCOMPARE(TranslateCompilerMessage(line, QStringLiteral("hello")), body);
}

// Each item starts with ">" and three blanks. A search result shows the page, the line in
// parentheses and the quoted source text.
void TstCompilerMessages::itemFormats() {
  QCOMPARE(CompilerMessageItem("[Erro] hello.pas(5,3): Expressão ilegal"),
           QStringLiteral(">   [Erro] hello.pas(5,3): Expressão ilegal"));
  QCOMPARE(SearchResultItem("hello", 12, "  writeln(x);"),
           QStringLiteral(">   [Procura] hello(12): \"  writeln(x);\""));
  QCOMPARE(CompileCancelledNote, QStringLiteral("Compilação encerrada pelo usuário"));
  QCOMPARE(SyntaxCheckCancelledNote, QStringLiteral("Verificação encerrada pelo usuário"));
}

// Output captured from Free Pascal 3.2.2 (ppcx64, LC_ALL=C) with a new installation's options.
void TstCompilerMessages::realOutput_data() {
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QStringList>("listed");
  // Every line of the "hints" fixture classifies as None, so nothing is listed.
  QTest::newRow("hints") << "hints" << QStringList{};
  // "Fatal: Compilation aborted" matches no phrase, so it is listed in English, though as an
  // error.
  QTest::newRow("idnf")
      << "idnf"
      << QStringList{"E|>   [Erro] idnf.pas(3,3): Identificador \"writelnx\" não encontrado",
                     "E|>   [Fatal] idnf: Existe 1 erro na compilação do módulo.",
                     "E|>   Fatal: Compilation aborted"};
  QTest::newRow("illunit")
      << "illunit"
      << QStringList{
             "E|>   [Erro] illunit.pas(1,11): Nome de unit inválida: other (esperado PROGRAM)",
             "E|>   [Fatal] illunit: Existe 1 erro na compilação do módulo.",
             "E|>   Fatal: Compilation aborted"};
  QTest::newRow("illx") << "illx"
                        << QStringList{"E|>   [Erro] illx.pas(4,8): Expressão ilegal",
                                       "E|>   [Fatal] illx.pas(5,3): Erro de sintaxe, \";\" "
                                       "esperado porém \"constante ordinal\" foi encontrado.",
                                       "E|>   Fatal: Compilation aborted"};
  // The linker error has no position and no phrase, so it is listed unchanged.
  QTest::newRow("linkerr") << "linkerr"
                           << QStringList{
                                  "E|>   Error: Error while linking",
                                  "E|>   [Fatal] linkerr: Existe 1 erro na compilação do módulo.",
                                  "E|>   Fatal: Compilation aborted"};
  QTest::newRow("nosource")
      << "nosource"
      << QStringList{"E|>   nosource: O arquivo não pôde ser compilado, salve-o antes de compilar.",
                     "E|>   Fatal: Compilation aborted"};
  QTest::newRow("nounit") << "nounit"
                          << QStringList{"E|>   [Fatal] nounit.pas(2,6): Não foi possível "
                                         "encontrar a unit: crtx (usada por nounit)",
                                         "E|>   Fatal: Compilation aborted"};
  // The warning keeps the W kind. "Operator is not overloaded" has no pattern and stays in English
  // with its position.
  QTest::newRow("opov")
      << "opov"
      << QStringList{"W|>   [Alerta] opov.pas(4,8): A variável \"s\" não foi inicializada",
                     "E|>   opov.pas(4,10) Error: Operator is not overloaded: \"ShortString\" * "
                     "\"ShortInt\"",
                     "E|>   [Fatal] opov: Existe 1 erro na compilação do módulo.",
                     "E|>   Fatal: Compilation aborted"};
  QTest::newRow("strx") << "strx"
                        << QStringList{"E|>   [Fatal] strx.pas(3,11): String não terminada",
                                       "E|>   Fatal: Compilation aborted"};
  QTest::newRow("synt") << "synt"
                        << QStringList{"E|>   [Fatal] synt.pas(2,1): Erro de sintaxe, \";\" "
                                       "esperado porém \"BEGIN\" foi encontrado.",
                                       "E|>   Fatal: Compilation aborted"};
  QTest::newRow("twoerr")
      << "twoerr"
      << QStringList{"E|>   [Erro] twoerr.pas(3,3): Identificador \"foo1\" não encontrado",
                     "E|>   [Erro] twoerr.pas(4,3): Identificador \"foo2\" não encontrado",
                     "E|>   [Fatal] twoerr: Existem 2 erros na compilação do módulo.",
                     "E|>   Fatal: Compilation aborted"};
  QTest::newRow("uninit")
      << "uninit"
      << QStringList{"W|>   [Alerta] uninit.pas(4,8): A variável \"x\" não foi inicializada"};
  QTest::newRow("unusedu") << "unusedu"
                           << QStringList{
                                  "H|>   [Aviso] unusedu.pas(2,6): Unit \"Strings\" não usada em "
                                  "unusedu"};
  // The parameter hint is listed, as H, but not translated.
  QTest::newRow("unusedv") << "unusedv"
                           << QStringList{"H|>   unusedv.pas(3,13) Hint: Parameter \"q\" not used"};
}

// The fixture's base name is also the page name, which is why the count lines read "idnf:",
// "twoerr:" and so on.
void TstCompilerMessages::realOutput() {
  QFETCH(QString, fixture);
  QFETCH(QStringList, listed);
  const QString output = ReadFixture(fixture + ".out");
  // This catches a missing or unreadable fixture before the list comparison, since ReadFixture
  // gives an empty string for both.
  QVERIFY2(!output.isEmpty(), qPrintable(fixture));
  QCOMPARE(Listed(output, fixture), listed);
}

// The fixtures are what this machine's compiler says today: compile each program again through
// the command line builder and the runner, and list the same items.
void TstCompilerMessages::liveCompilerMatchesFixtures() {
  const QString installDir = QStringLiteral(TEST_INSTALL_DIR);
  // Skips rather than fails where no native compiler is installed, so the fixture-based tests
  // still run.
  if (!QFileInfo(CompilerPath(installDir, TCompilerProfile::native())).isExecutable())
    QSKIP("the native compiler is not installed");
  TSettings s;
  // Starts from the defaults of a new installation, the options the fixtures were captured with.
  GravaDefault(DefaultScopeAll, s);
  // The fixtures were recorded with the assembler file kept (the external assembler then runs,
  // and the link error line has no position).
  s.compiler.keepAssembler = true;
  // Each program is compiled from a copy in a temporary folder, so compiler output files never
  // land in the fixture folder.
  QTemporaryDir tmp;
  QVERIFY(tmp.isValid());
  // Sorting by name keeps the order of runs and of failure reports stable.
  const QStringList sources = QDir(FixtureDir).entryList({"*.pas"}, QDir::Files, QDir::Name);
  QVERIFY(sources.size() >= 13);
  for (const QString &source : sources) {
    // The same base name is the page name on both sides of the comparison, so count lines depend
    // neither on the temporary path nor on the ".pas" suffix.
    const QString name = QFileInfo(source).completeBaseName();
    const QString copy = tmp.filePath(source);
    QVERIFY(QFile::copy(FixtureDir + source, copy));
    const TCompilerCommand c =
        BuildCompilerCommandLine(s.compiler, copy, PageKindProgram, false, installDir);
    const TCompilerRun run = RunCompile(c, CompilerDir(installDir, TCompilerProfile::native()));
    // A run that did not finish would leave partial output, so the status is checked before the
    // items are compared.
    QCOMPARE(run.status, TCompilerRun::Status::Finished);
    QCOMPARE(Listed(run.output, name), Listed(ReadFixture(name + ".out"), name));
  }
}

// Random and mutated real lines through both functions and on to the item readers. The checks hold
// for every line: same answer twice, a line with none of the phrases comes back unchanged, a
// changed line carries one of the Portuguese texts, and the body stays within three times the
// line's size.
void TstCompilerMessages::fuzz() {
  // The seed can be set from the environment to replay a failing run. Otherwise a fixed default
  // keeps the random sequence the same from run to run.
  const quint32 seed = qEnvironmentVariableIsSet("TARVELO_FUZZ_SEED")
                           ? quint32(qEnvironmentVariableIntValue("TARVELO_FUZZ_SEED"))
                           : 20240611u;
  // The run is bounded by time, not by count, so the number of lines tried varies with the
  // machine.
  const int seconds = qEnvironmentVariableIsSet("TARVELO_FUZZ_SECONDS")
                          ? qEnvironmentVariableIntValue("TARVELO_FUZZ_SECONDS")
                          : 2;
  QRandomGenerator rng(seed);

  // Every line of every fixture is collected as raw material for mutation.
  QStringList real;
  for (const QString &name : QDir(FixtureDir).entryList({"*.out"}, QDir::Files))
    real += SplitLines(ReadFixture(name));
  QVERIFY(real.size() > 50);
  // The pieces include parts of the phrases, class words, separators, digits, an oversized count,
  // non-ASCII text, a NUL, a lone surrogate, control characters, the item prefix and progress
  // words.
  const QStringList pieces{"Identifier not found",
                           "FOUND",
                           "found",
                           "String exceeds line",
                           "Illegal expression",
                           "Illegal unit name",
                           "name:",
                           "No source file name in command line",
                           "does not seem to be initialized",
                           "Variable",
                           "variable ",
                           "does",
                           "t find unit",
                           "unit ",
                           "Unit",
                           "expected but",
                           "error,",
                           "expected",
                           "but",
                           "not used in",
                           "not",
                           "in ",
                           "errors compiling module, stopping",
                           "there were",
                           "Hint:",
                           "Warning:",
                           "Error:",
                           "Fatal:",
                           "Hint",
                           "Conditional I386 was not set at startup in last compilation",
                           "(",
                           ")",
                           ",",
                           ":",
                           " ",
                           "  ",
                           "0",
                           "1",
                           "99999999999999999999",
                           "ção",
                           "ß",
                           "ı",
                           "\xF0\x9F\x98\x80",
                           QString(QChar(0)),
                           QString(QChar(0xD800)),
                           "\r",
                           "\t",
                           ">   ",
                           "hint(s) issued",
                           "Compiling "};
  // Upper-case forms of the phrases the translator reacts to. A line containing none of them, once
  // raised to upper case, must come back unchanged.
  const QStringList phrases{"IDENTIFIER NOT FOUND",
                            "STRING EXCEEDS LINE",
                            "ILLEGAL EXPRESSION",
                            "ILLEGAL UNIT NAME",
                            "NO SOURCE FILE NAME IN COMMAND LINE",
                            "DOES NOT SEEM TO BE INITIALIZED",
                            "T FIND UNIT",
                            "EXPECTED BUT",
                            "NOT USED IN",
                            "ERRORS COMPILING MODULE, STOPPING"};
  // One Portuguese fragment per phrase, in the same order. "não foi inicializad" covers both the
  // feminine and the masculine endings.
  const QStringList portuguese{"Identificador",
                               "String não terminada",
                               "Expressão ilegal",
                               "Nome de unit inválida",
                               "O arquivo não pôde",
                               "não foi inicializad",
                               "Não foi possível encontrar",
                               "Erro de sintaxe",
                               "não usada em",
                               "na compilação do módulo"};

  // Builds 0 to maxPieces parts. A third of them are a random UTF-16 unit from 32 up to just below
  // 0x3000, and the rest are drawn from the pieces.
  const auto randomText = [&](int maxPieces) {
    QString s;
    const int n = rng.bounded(maxPieces + 1);
    for (int i = 0; i < n; ++i) {
      if (rng.bounded(3) == 0)
        s += QChar(char16_t(rng.bounded(32, 0x3000)));
      else
        s += pieces.at(rng.bounded(int(pieces.size())));
    }
    return s;
  };
  // Applies one to four edits at positions from 0 to the string's length. Each edit is an insert,
  // a removal of up to 11 units, a replacement, a cut or a self-duplication.
  const auto mutate = [&](QString s) {
    const int edits = 1 + rng.bounded(4);
    for (int e = 0; e < edits; ++e) {
      const int at = s.isEmpty() ? 0 : rng.bounded(int(s.size()) + 1);
      switch (rng.bounded(5)) {
      case 0:
        s.insert(at, pieces.at(rng.bounded(int(pieces.size()))));
        break;
      case 1:
        s.remove(at, rng.bounded(12));
        break;
      case 2:
        // at can equal the length, where there is no unit to replace.
        if (at < s.size())
          s[at] = QChar(char16_t(rng.bounded(1, 0xFFFF)));
        break;
      case 3:
        s.truncate(at);
        break;
      default:
        // Copies up to 29 units from a random place in the string into the string itself, which
        // repeats phrases and parentheses.
        s.insert(at, s.mid(rng.bounded(int(s.size()) + 1), rng.bounded(30)));
        break;
      }
    }
    return s;
  };

  // Failure messages show NUL characters instead of ending at them.
  const auto shown = [](QString s) { return s.replace(QChar(0), QLatin1String("\\0")); };

  QElapsedTimer timer;
  timer.start();
  qint64 lines = 0;
  // The limit is built with a long long multiplier, so a large seconds value does not overflow
  // int.
  while (timer.elapsed() < seconds * 1000LL) {
    // The line comes from three sources with equal chance: pure random text, a real line with one
    // round of edits, or a real line with two rounds.
    const int choice = rng.bounded(3);
    const QString line = choice == 0   ? randomText(12)
                         : choice == 1 ? mutate(real.at(rng.bounded(int(real.size()))))
                                       : mutate(mutate(real.at(rng.bounded(int(real.size())))));
    // The page name is random too, because it is copied into count and no-source bodies.
    const QString page = randomText(2);
    const TMessageKind kind = ClassifyCompilerLine(line);
    // Catches any value outside the four enumerators.
    QVERIFY(kind == TMessageKind::None || kind == TMessageKind::Hint ||
            kind == TMessageKind::Warning || kind == TMessageKind::Error);
    const QString body = TranslateCompilerMessage(line, page);
    // Translating the same line twice must give the same body, with no state carried between
    // calls.
    QCOMPARE(TranslateCompilerMessage(line, page), body);
    QString upper = line;
    for (QChar &c : upper)
      if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        c = QChar(c.unicode() - 32);
    const bool anyPhrase = std::any_of(phrases.begin(), phrases.end(),
                                       [&](const QString &p) { return upper.contains(p); });
    // This bounds what the translator may touch: with no phrase in the line, the body must equal
    // it exactly.
    if (!anyPhrase)
      QCOMPARE(body, line);
    // A changed body must hold at least one known Portuguese fragment.
    if (body != line) {
      QVERIFY2(std::any_of(portuguese.begin(), portuguese.end(),
                           [&](const QString &p) { return body.contains(p); }),
               qPrintable(shown(line)));
    }
    // The position part and the two cuts of the syntax phrase may each be nearly the whole line.
    QVERIFY2(body.size() <= 3 * line.size() + page.size() + 120, qPrintable(shown(line)));
    // The listed item goes on to the message list's own readers.
    const QString item = CompilerMessageItem(body);
    QVERIFY(MessageFileName(item).size() <= item.size());
    if (const std::optional<TMessagePosition> p = MessagePosition(item))
      QVERIFY2(p->line >= 0 && p->column >= 0, qPrintable(shown(line)));
    ++lines;
  }
  // The seed is reported so that a failing run can be replayed through TARVELO_FUZZ_SEED.
  qInfo("fuzz: seed %u, %lld lines in %lld ms, no fault", seed, lines, timer.elapsed());
}

// Provides a main that runs the test class under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TstCompilerMessages)
#include "tst_compilermessages.moc"
