// The teacher's report on a folder of programs: one row per file (compiled or not, counts, the
// first error, the outcome of each test case), written as a CSV table and as one HTML page, and
// the comparison of a program's output with the expected output.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Where two outputs part.
struct TOutputComparison {
  bool equal = true;
  int line = 0;     // 1-based number of the first line that differs; 0 when equal
  QString expected; // that line on each side, without its line end
  QString actual;
  bool expectedMissing = false; // the expected output has no such line
  bool actualMissing = false;   // the program's output has no such line
};

// Compares two outputs line by line. CR LF, CR and LF end a line alike, blanks and tabs at the
// end of a line do not count, and neither do empty lines at the very end: a learner's program
// is judged by what it prints, not by how the teacher's editor saved the expected file.
TOutputComparison CompareOutputs(const QByteArray &expected, const QByteArray &actual);

// How one program did on one case.
struct TCaseOutcome {
  enum class Kind {
    NotRun,
    Passed,
    Different,
    RuntimeError,
    TimedOut,
    OutputLimit, // stopped at the output limit, having printed the expected output and more
    MemoryLimit, // the heap could not grow within the memory limit
    ExitCode,    // the right output, a non-zero exit code, and the teacher counts the code
    NotAProgram, // the submission compiled to a unit: there is nothing to run
  };
  Kind kind = Kind::NotRun;
  int code = 0; // RuntimeError: the runtime error's number, or the signal that ended the program
  bool signal = false;          // code is a signal's number
  TOutputComparison difference; // Different: where the output parts from the expected one
  int line = 0;   // RuntimeError: the line it happened on, when the program has line information
  QString source; // and the file of that line
  int exitCode = 0;       // how the program ended, when it ended by itself
  QByteArray errorOutput; // what it wrote on its error output (at most the output limit)
};

// "passou", "saída diferente", "erro de execução N", "erro de execução (sinal N)", "tempo
// esgotado", "limite de saída", "limite de memória", "código de saída N", "não é um
// programa", "não executado".
QString CaseOutcomeText(const TCaseOutcome &outcome);

// A signal's name ("SIGXFSZ") and what it means for a learner's program, in Portuguese.
QString SignalName(int signal);
QString SignalExplanation(int signal);

// A text as shown to the teacher: control characters written out (\e, \n, \r, \t, \xHH) and
// the marks that reverse the writing direction as \u202E, so a name can neither move the
// terminal's cursor, colour its text nor break a line of the console, the CSV or the page.
QString PrintableText(const QString &text);
// PrintableText cut to at most `limit` characters, with "…" where it was cut.
QString Excerpt(const QString &text, qsizetype limit = 300);

struct TBatchRow {
  enum class Status { Compiled, Failed, TimedOut, NotStarted };
  QString file; // the file's name inside the folder
  Status status = Status::NotStarted;
  int errors = 0;
  int warnings = 0;
  int firstErrorLine = 0;    // 0: the first error names no line
  QString firstError;        // the first error's Portuguese text, without its tag and position
  QList<TCaseOutcome> cases; // one per case of the report, in its order
};

// "sim", "não", "tempo esgotado", "não iniciado".
QString CompileStatusText(TBatchRow::Status status);

struct TBatchReport {
  QString folder;           // as the teacher named it, shown in the title
  QString generated;        // when the report was made, as shown
  int timeLimitSeconds = 0; // the compile limit
  int runLimitMs = 0;       // the limit per case run; 0: no cases
  QStringList caseNames;    // one column per case
  QList<TBatchRow> rows;
  // The cases came with an exercise's settings (exercicio.ini): each case's weight and whether
  // learners see it, one per case name; the reports then show them and a weighted score.
  bool weighted = false;
  QList<double> caseWeights;
  QList<bool> caseHidden;
};

// A score (0..1) as the teacher and the learner read it: "87,5%" (a decimal only when needed;
// 100% only when nothing failed).
QString ScoreText(double score);
// A row's weighted score (0..1) by the report's weights (1 for a case without one).
double RowScore(const TBatchReport &report, const TBatchRow &row);
// A case's column title: "Caso 3", with "(oculto, peso 2)" in a weighted report.
QString CaseColumnTitle(const TBatchReport &report, qsizetype i);

// The first error among a compile's listed items (">   [Erro] file(l,c): text"): its text without
// tag and position, and its line (0 when it names none). Empty when no item is an error.
void FirstErrorOf(const QStringList &items, QString *text, int *line);

// One CSV field: quoted when it holds a semicolon, comma, quote or line end (quotes doubled),
// and a text
// that a spreadsheet would take for a formula (it begins with = + - @, a tab or a carriage
// return) gets a leading apostrophe, so a file named "=HYPERLINK(...)" stays a name.
QString CsvField(const QString &text);

// The table as CSV: UTF-8 with a byte-order mark (LibreOffice and Excel then read the accents
// right without asking), fields separated by semicolons (what a spreadsheet set to Brazilian
// Portuguese expects, since its decimal mark is the comma; LibreOffice's import detects it),
// CR LF line ends, a header row, one row per file; with cases, a last column lists the
// non-zero exit codes per case.
QByteArray ReportCsv(const TBatchReport &report);

// The same as one self-contained HTML page (inline styles, print styles, every name and message
// escaped), with the first differing line of each failed case, and the meaning and line of each
// runtime error, under the table.
QString ReportHtml(const TBatchReport &report);
