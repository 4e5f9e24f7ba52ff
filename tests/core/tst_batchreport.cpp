// Tests of the folder report: comparing outputs, judging a case run, the first error of a
// listing, CSV fields and the CSV and HTML files.
#include "grading/batchreport.h"
#include "grading/batchrun.h"
#include "testfiles.h"

#include <QTest>

#include <csignal>

// Lets TCaseOutcome::Kind be a column type in the judgeCase table, so QTest::addColumn and QFETCH
// can carry it like an int or a QString.
Q_DECLARE_METATYPE(TCaseOutcome::Kind)

namespace {

// Sets only kind and code and leaves every other field at its default. For example,
// Outcome(RuntimeError, 201) is the case that the CSV shows as "erro de execução 201".
TCaseOutcome Outcome(TCaseOutcome::Kind kind, int code = 0) {
  TCaseOutcome outcome;
  outcome.kind = kind;
  outcome.code = code;
  return outcome;
}

} // namespace

// Each private slot is a QtTest function. A slot ending in _data fills a table, and the slot of
// the same name without the suffix runs once per row of that table.
class TstBatchReport : public QObject {
  Q_OBJECT
private slots:
  // "line" is the 1-based number of the first differing line, or 0 when the outputs match.
  // expectedLine and actualLine hold the texts at that line, and actualMissing says whether the
  // actual output ran out before it. Trailing blanks and tabs, the kind of line end, empty lines
  // at the end and a missing final line end are all ignored. Leading blanks and empty lines inside
  // the text are not.
  void compareOutputs_data() {
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<int>("line"); // 0: equal
    QTest::addColumn<QString>("expectedLine");
    QTest::addColumn<QString>("actualLine");
    QTest::addColumn<bool>("actualMissing");
    QTest::newRow("same") << QByteArray("3\n4\n") << QByteArray("3\n4\n") << 0 << ""
                          << "" << false;
    QTest::newRow("trailing blanks and tabs")
        << QByteArray("soma: 3\n") << QByteArray("soma: 3 \t\n") << 0 << ""
        << "" << false;
    QTest::newRow("CR LF against LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n") << 0 << ""
                                      << "" << false;
    // A CR on its own acts as a line end, so "a\rb" splits into the lines "a" and "b".
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\nb\n") << 0 << ""
                             << "" << false;
    QTest::newRow("empty lines at the end") << QByteArray("a\n") << QByteArray("a\n\n\n") << 0 << ""
                                            << "" << false;
    QTest::newRow("no line end at all") << QByteArray("a") << QByteArray("a\n") << 0 << ""
                                        << "" << false;
    QTest::newRow("leading blanks count")
        << QByteArray("x\n 3\n") << QByteArray("x\n3\n") << 2 << " 3"
        << "3" << false;
    QTest::newRow("empty line inside counts")
        << QByteArray("a\n\nb\n") << QByteArray("a\nb\n") << 2 << ""
        << "b" << false;
    QTest::newRow("second line differs")
        << QByteArray("olá\n7\n9\n") << QByteArray("olá\n8\n9\n") << 2 << "7"
        << "8" << false;
    QTest::newRow("output too short") << QByteArray("1\n2\n") << QByteArray("1\n") << 2 << "2"
                                      << "" << true;
    QTest::newRow("output too long") << QByteArray("1\n") << QByteArray("1\n2\n") << 2 << ""
                                     << "2" << false;
    QTest::newRow("nothing printed") << QByteArray("1\n") << QByteArray() << 1 << "1"
                                     << "" << true;
  }
  void compareOutputs() {
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, actual);
    QFETCH(int, line);
    QFETCH(QString, expectedLine);
    QFETCH(QString, actualLine);
    QFETCH(bool, actualMissing);
    // The table's 0 in "line" doubles as the "equal" flag, so equal must be true exactly when line
    // is 0.
    const TOutputComparison c = CompareOutputs(expected, actual);
    QCOMPARE(c.equal, line == 0);
    QCOMPARE(c.line, line);
    QCOMPARE(c.expected, expectedLine);
    QCOMPARE(c.actual, actualLine);
    QCOMPARE(c.actualMissing, actualMissing);
  }

  // How a run is judged: time, runtime errors in both forms the runtime tells them, signals,
  // output cut at the limit, then the output itself.
  void judgeCase_data() {
    // The status is stored as an int and cast back to TConfinedRun::Status in judgeCase. judgeCase
    // always compares against the expected output "3\n". exitCodeCounts is the third argument of
    // JudgeCase.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errors");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("crashed");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<TCaseOutcome::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exitCodeCounts");
    const int finished = int(TConfinedRun::Status::Finished);
    // "3\r\n" passes against "3\n" because line ends are normalised, as compareOutputs shows.
    QTest::newRow("passed") << finished << QByteArray("3\r\n") << QByteArray() << 0 << false
                            << false << TCaseOutcome::Kind::Passed << "passou" << false;
    QTest::newRow("different") << finished << QByteArray("4\n") << QByteArray() << 0 << false
                               << false << TCaseOutcome::Kind::Different << "saída diferente" << false;
    // A non-zero exit without a runtime report is the program's own choice: the output decides.
    QTest::newRow("halt with right output")
        << finished << QByteArray("3\n") << QByteArray() << 3 << false << false
        << TCaseOutcome::Kind::Passed << "passou" << false;
    QTest::newRow("runtime error")
        << finished << QByteArray("3\n")
        << QByteArray("Runtime error 200 at $0000000000401122\n"
                      "  $0000000000401122  main,  line 7 of ../x/p.pas\n")
        << 200 << false << false << TCaseOutcome::Kind::RuntimeError << "erro de execução 200" << false;
    // The exit code here is 217, yet the expected text says 200, so the number shown is not always
    // the exit code.
    QTest::newRow("uncaught exception")
        << finished << QByteArray()
        << QByteArray("An unhandled exception occurred at $0000000000401122:\n"
                      "EDivByZero: Division by zero\n  $0000000000401122\n")
        << 217 << false << false << TCaseOutcome::Kind::RuntimeError << "erro de execução 200" << false;
    // With crashed set, exitCode holds the signal number, and the expected text names it.
    QTest::newRow("killed by a signal")
        << finished << QByteArray() << QByteArray() << SIGSEGV << true << false
        << TCaseOutcome::Kind::RuntimeError
        << QStringLiteral("erro de execução (sinal %1)").arg(SIGSEGV) << false;
    // SIGXCPU counts as running out of time, while SIGXFSZ in "file size limit" stays a runtime
    // error.
    QTest::newRow("CPU time used up") << finished << QByteArray() << QByteArray() << SIGXCPU << true
                                      << false << TCaseOutcome::Kind::TimedOut << "tempo esgotado" << false;
    // The TimedOut status decides the outcome even though the output was right.
    QTest::newRow("wall time") << int(TConfinedRun::Status::TimedOut) << QByteArray("3\n")
                               << QByteArray() << SIGKILL << true << false
                               << TCaseOutcome::Kind::TimedOut << "tempo esgotado" << false;
    // The output was cut at the limit and is also wrong, so the result is Different. Compare the
    // row where the right output is followed by blank lines, which gives OutputLimit.
    QTest::newRow("printed without end")
        << finished << QByteArray("3\n3\n3\n") << QByteArray() << SIGKILL << true << true
        << TCaseOutcome::Kind::Different << "saída diferente" << false;
    QTest::newRow("could not start")
        << int(TConfinedRun::Status::FailedToStart) << QByteArray() << QByteArray() << 0 << false
        << false << TCaseOutcome::Kind::NotRun << "não executado" << false;
    // The teacher's option: a right output with a non-zero code fails the case.
    QTest::newRow("halt counted") << finished << QByteArray("3\n") << QByteArray() << 3 << false
                                  << false << TCaseOutcome::Kind::ExitCode << "código de saída 3"
                                  << true;
    // Even with exit codes counted, a wrong output reports Different rather than ExitCode. The
    // output check therefore takes precedence over the exit code.
    QTest::newRow("halt counted, wrong output")
        << finished << QByteArray("4\n") << QByteArray() << 3 << false << false
        << TCaseOutcome::Kind::Different << "saída diferente" << true;
    // The right output and then blank lines until stopped: only the amount was wrong.
    QTest::newRow("right, then blank lines without end")
        << finished << QByteArray("3\n\n\n\n") << QByteArray() << SIGKILL << true << true
        << TCaseOutcome::Kind::OutputLimit << "limite de saída" << false;
    // Runtime error 203 is reported as the memory limit, not as a plain runtime error.
    QTest::newRow("heap could not grow")
        << finished << QByteArray()
        << QByteArray("Runtime error 203 at $0000000000401122\n  $0000000000401122\n") << 203
        << false << false << TCaseOutcome::Kind::MemoryLimit << "limite de memória" << false;
    QTest::newRow("file size limit")
        << finished << QByteArray() << QByteArray() << SIGXFSZ << true << false
        << TCaseOutcome::Kind::RuntimeError << QStringLiteral("erro de execução (sinal %1)").arg(SIGXFSZ)
        << false;
    // A run stopped by the user counts as not run, whatever it had printed.
    QTest::newRow("stopped by Ctrl+C")
        << int(TConfinedRun::Status::Stopped) << QByteArray("3\n") << QByteArray() << SIGKILL
        << true << false << TCaseOutcome::Kind::NotRun << "não executado" << false;
  }
  void judgeCase() {
    QFETCH(int, status);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);
    QFETCH(int, exitCode);
    QFETCH(bool, crashed);
    QFETCH(bool, cut);
    QFETCH(TCaseOutcome::Kind, kind);
    QFETCH(QString, text);
    QFETCH(bool, exitCodeCounts);
    TConfinedRun run;
    run.status = TConfinedRun::Status(status);
    run.output = output;
    run.errorOutput = errors;
    run.exitCode = exitCode;
    run.crashed = crashed;
    run.outputCut = cut;
    // Every row is judged against the same expected output "3\n".
    const TCaseOutcome outcome = JudgeCase(run, QByteArray("3\n"), exitCodeCounts);
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(CaseOutcomeText(outcome), text);
    QCOMPARE(outcome.line, errors.contains("line 7 of") ? 7 : 0);
  }

  // Each item is a listing line with a bracketed tag. FirstErrorOf must skip the earlier [Aviso]
  // and return the first [Erro]'s message and line number, ignoring the later error.
  void firstError_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("error with line and column")
        << QStringList{">   [Aviso] p.tpr(2,5): Variável \"x\" não inicializada",
                       ">   [Erro] p.tpr(5,3): Identificador \"writelnx\" não encontrado",
                       ">   [Erro] p.tpr(6,3): outro"}
        << "Identificador \"writelnx\" não encontrado" << 5;
    // The parentheses in the file name must not be taken for the position. With no column given,
    // the line is 9.
    QTest::newRow("name with parentheses")
        << QStringList{">   [Erro] exercicio (2).tpr(9): Erro de sintaxe"} << "Erro de sintaxe"
        << 9;
    QTest::newRow("fatal naming the module")
        << QStringList{">   [Fatal] erros: Existe 1 erro na compilação do módulo."}
        << "Existe 1 erro na compilação do módulo." << 0;
    QTest::newRow("no error") << QStringList{">   [Alerta] p.tpr(1,1): dica"} << "" << 0;
  }
  void firstError() {
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(int, line);
    QString gotText;
    // Starting at -1 proves that FirstErrorOf writes 0 itself when nothing is found.
    int gotLine = -1;
    FirstErrorOf(items, &gotText, &gotLine);
    QCOMPARE(gotText, text);
    QCOMPARE(gotLine, line);
  }

  // A field is quoted when it holds a comma, a quote or a line end, and inner quotes are doubled.
  // A leading =, +, -, @ or tab gets an apostrophe in front. The "formula with comma" row shows
  // the apostrophe going in before quoting, so it sits inside the quotes. A sign that is not
  // leading is left alone.
  void csvField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "prova1.tpr"
                           << "prova1.tpr";
    QTest::newRow("accents") << "ação.tpr"
                             << "ação.tpr";
    QTest::newRow("comma") << "a,b.tpr"
                           << "\"a,b.tpr\"";
    QTest::newRow("quote") << "o \"x\".pas"
                           << "\"o \"\"x\"\".pas\"";
    QTest::newRow("line end") << "a\nb"
                              << "\"a\nb\"";
    QTest::newRow("formula =") << "=1+1.pas"
                               << "'=1+1.pas";
    QTest::newRow("formula +") << "+soma.pas"
                               << "'+soma.pas";
    QTest::newRow("formula -") << "-x.pas"
                               << "'-x.pas";
    QTest::newRow("formula @") << "@sum.pas"
                               << "'@sum.pas";
    QTest::newRow("formula tab") << "\tx"
                                 << "'\tx";
    QTest::newRow("formula with comma") << "=HYPERLINK(\"h\",\"x\")"
                                        << "\"'=HYPERLINK(\"\"h\"\",\"\"x\"\")\"";
    QTest::newRow("sign inside") << "a=b.pas"
                                 << "a=b.pas";
  }
  void csvField() {
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(CsvField(text), field);
  }

  // The whole file: BOM, header, one row per file, every name read back as written.
  void csvFile() {
    // The two case names become the header columns "Caso um" and "Caso dois".
    TBatchReport report;
    report.caseNames = {QStringLiteral("um"), QStringLiteral("dois")};
    TBatchRow ok;
    // This name holds a comma and quotes, and must read back unchanged through ParseCsv.
    ok.file = QStringLiteral("média, \"final\".tpr");
    ok.status = TBatchRow::Status::Compiled;
    ok.warnings = 2;
    ok.cases = {Outcome(TCaseOutcome::Kind::Passed),
                Outcome(TCaseOutcome::Kind::RuntimeError, 201)};
    // The exit code of case "um" appears in the last column as "um: 3". This is apart from code
    // 201 of case two, which goes into that case's own text.
    ok.cases[0].exitCode = 3;
    TBatchRow bad;
    bad.file = QStringLiteral("=cmd.pas");
    // A failed compile shows "não", the error count, the line and the first error. Its two default
    // outcomes read "não executado".
    bad.status = TBatchRow::Status::Failed;
    bad.errors = 3;
    bad.firstErrorLine = 5;
    bad.firstError = QStringLiteral("Identificador \"x\" não encontrado");
    bad.cases.resize(2);
    TBatchRow slow;
    slow.file = QStringLiteral("lento.pas");
    // A TimedOut row puts "tempo esgotado" in the "Compilado" column instead of sim or não.
    slow.status = TBatchRow::Status::TimedOut;
    slow.cases.resize(2);
    report.rows = {ok, bad, slow};

    const QByteArray bytes = ReportCsv(report);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    // The first three bytes are the BOM checked above. The fields are separated by semicolons.
    const QList<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)), QLatin1Char(';'));
    // The header plus one row per file: ok, bad and slow.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0), QStringList({"Arquivo", "Compilado", "Erros", "Avisos", "Linha",
                                      "Primeiro erro", "Caso um", "Caso dois",
                                      "Códigos de saída"}));
    QCOMPARE(rows.at(1), QStringList({"média, \"final\".tpr", "sim", "0", "2", "", "", "passou",
                                      "erro de execução 201", "um: 3"}));
    // The apostrophe guarding "=cmd.pas" is still there after parsing.
    QCOMPARE(rows.at(2),
             QStringList({"'=cmd.pas", "não", "3", "0", "5", "Identificador \"x\" não encontrado",
                          "não executado", "não executado", ""}));
    QCOMPARE(rows.at(3).at(1), QStringLiteral("tempo esgotado"));
  }

  // Names and messages are escaped, whatever they hold; the page needs nothing from outside;
  // the failed case shows its first differing line.
  void htmlFile() {
    TBatchReport report;
    // Folder, case name, file name and error message all carry markup characters, so that each
    // place where text is escaped is exercised.
    report.folder = QStringLiteral("turma <A> & B");
    report.caseNames = {QStringLiteral("c<1>")};
    TBatchRow row;
    row.file = QStringLiteral("<script>alert(1)</script> %2.pas");
    row.status = TBatchRow::Status::Failed;
    row.errors = 1;
    row.firstErrorLine = 4;
    row.firstError = QStringLiteral("\"end\" esperado & <b> encontrado");
    TCaseOutcome different = Outcome(TCaseOutcome::Kind::Different);
    different.difference = CompareOutputs("total: 10\n<fim>\n", "total: 10\n<fin>\n");
    TCaseOutcome crashed = Outcome(TCaseOutcome::Kind::RuntimeError, 201);
    crashed.line = 12;
    crashed.source = QStringLiteral("<p>.pas");
    // A second name is added so that the header has one column for each of the two cases in the
    // row.
    report.caseNames << QStringLiteral("c2");
    row.cases = {different, crashed};
    report.rows = {row};
    const QString html = ReportHtml(report);
    QVERIFY(!html.contains(QStringLiteral("<script>")));
    // The row as a whole: a name holding "%2" is not taken for a place of the row's numbers.
    QVERIFY2(html.contains(QStringLiteral(
                 "<tr><td>&lt;script&gt;alert(1)&lt;/script&gt; %2.pas</td><td class=\"falha\">não"
                 "</td><td class=\"num\">1</td><td class=\"num\">0</td>")),
             qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("turma &lt;A&gt; &amp; B")));
    QVERIFY(html.contains(QStringLiteral("<th>c&lt;1&gt;</th>")));
    QVERIFY(html.contains(
        QStringLiteral("linha 4: &quot;end&quot; esperado &amp; &lt;b&gt; encontrado")));
    QVERIFY(html.contains(QStringLiteral("primeira diferença na linha 2")));
    QVERIFY(html.contains(QStringLiteral("esperado: «&lt;fim&gt;»")));
    QVERIFY(html.contains(QStringLiteral("obtido:   «&lt;fin&gt;»")));
    QVERIFY(html.contains(QStringLiteral("caso <strong>c2</strong>: erro de execução 201: valor "
                                         "fora do intervalo, na linha 12 de &lt;p&gt;.pas</li>")));
    QVERIFY(html.contains(QStringLiteral("@media print")));
    QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // The page must not load anything: no link tags, src attributes, http or https addresses, or
    // @import rules.
    for (const char *outside : {"<link", "src=", "http:", "https:", "@import"})
      QVERIFY2(!html.contains(QLatin1String(outside)), outside);
  }

  // What a learner put in a name or an output reaches the teacher written out.
  void printableText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain, accents") << "média final.pas" << "média final.pas";
    QTest::newRow("terminal colours") << "\x1b[32mtudo certo\x1b[0m" << "\\e[32mtudo certo\\e[0m";
    QTest::newRow("line ends and tab") << "a\nb\r\tc" << "a\\nb\\r\\tc";
    QTest::newRow("other controls") << QStringLiteral("a\x07" "b\x7f") << "a\\x07b\\x7f";
    QTest::newRow("writing direction turned")
        << QStringLiteral("exe.\u202Etxt") << QStringLiteral("exe.\\u202Etxt");
  }
  void printableText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(PrintableText(text), shown);
  }

  // Excerpt keeps up to 300 characters. Longer text is cut to 300, followed by "…".
  void excerpt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << "abc" << "abc";
    QTest::newRow("at the limit") << QString(300, QLatin1Char('x')) << QString(300, QLatin1Char('x'));
    QTest::newRow("over the limit")
        << QString(301, QLatin1Char('x')) << QString(300, QLatin1Char('x')) + QStringLiteral("…");
    // Escaping comes before cutting. The newline becomes the two characters "\n", making 301, so
    // the cut leaves 299 x's plus the backslash, and then "…".
    QTest::newRow("escapes count")
        << QString(299, QLatin1Char('x')) + QStringLiteral("\n")
        << QString(299, QLatin1Char('x')) + QStringLiteral("\\…");
  }
  void excerpt() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Excerpt(text), shown);
  }

  // A 7 MB line and a name of any length: the page stays small and the table wraps; the
  // error output is shown apart; a signal is named and explained.
  void htmlOfHostileOutputs() {
    TBatchReport report;
    report.caseNames = {QStringLiteral("c")};
    TBatchRow row;
    // A 240-character name with a terminal escape: the page must show the escape written out as \e
    // and keep the name wrappable.
    row.file = QString(240, QLatin1Char('n')) + QStringLiteral("\x1b[2J.pas");
    row.status = TBatchRow::Status::Compiled;
    TCaseOutcome different = Outcome(TCaseOutcome::Kind::Different);
    // A 7 MiB line against "3\n". The page shows only the 300-character excerpt of the actual
    // line, which is what keeps it under 20000 characters.
    different.difference = CompareOutputs("3\n", QByteArray(7 * 1024 * 1024, 'x'));
    // Error output with an escape of its own, shown under a separate heading and written out.
    different.errorOutput = "aviso\x1b[31m no erro";
    TCaseOutcome killed = Outcome(TCaseOutcome::Kind::RuntimeError, SIGXFSZ);
    // With signal set, the code SIGXFSZ (25 here) is named and explained instead of being shown as
    // a number alone.
    killed.signal = true;
    report.caseNames << QStringLiteral("d");
    row.cases = {different, killed};
    report.rows = {row};
    const QString html = ReportHtml(report);
    QVERIFY2(html.size() < 20000, qPrintable(QString::number(html.size())));
    QVERIFY(html.contains(QStringLiteral("obtido:   «") + QString(300, QLatin1Char('x')) +
                          QStringLiteral("…»")));
    QVERIFY(!html.contains(QLatin1Char('\x1b')));
    QVERIFY(html.contains(QStringLiteral("nnn\\e[2J.pas")));
    // A CSS rule that lets long unbroken names wrap inside the table.
    QVERIFY(html.contains(QStringLiteral("overflow-wrap: anywhere")));
    QVERIFY(html.contains(QStringLiteral("<h2>Saída de erro</h2>")));
    QVERIFY(html.contains(QStringLiteral("aviso\\e[31m no erro")));
    QVERIFY(html.contains(QStringLiteral("erro de execução (sinal 25): SIGXFSZ, passou do limite "
                                         "de tamanho de arquivo")));
  }
};

// Builds a main() with a non-GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TstBatchReport)
#include "tst_batchreport.moc"
