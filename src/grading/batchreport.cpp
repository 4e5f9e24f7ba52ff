// Writes the folder report as CSV and HTML and compares program output with the expected one.
#include "grading/batchreport.h"

#include "toolchain/compilermessages.h"
#include "toolchain/runtimeerrors.h"

#include <QRegularExpression>

#include <cmath>

#include <csignal>

namespace {

// Normalises program output for comparison. It decodes UTF-8, turns CRLF and lone CR into LF,
// strips trailing spaces and tabs from each line and drops trailing empty lines. For example, "a
// \r\nb\r\n\r\n" yields {"a", "b"}, and empty output yields an empty list. Leading whitespace and
// blank lines between other lines still count.
QStringList OutputLines(const QByteArray &bytes) {
  QString text = QString::fromUtf8(bytes);
  // CRLF must be replaced before lone CR; otherwise each CRLF would become two line breaks and add
  // empty lines.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString &line : lines) {
    qsizetype end = line.size();
    while (end > 0 &&
           (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t')))
      --end;
    line.truncate(end);
  }
  // Empty lines at the end are removed after trimming, so a final line holding only spaces is
  // dropped as well.
  while (!lines.isEmpty() && lines.constLast().isEmpty())
    lines.removeLast();
  return lines;
}

// Names and outputs come from learners: what reaches the page is written out first.
QString Escaped(const QString &text) {
  // Control and direction-changing characters are made visible before HTML escaping, so such text
  // cannot blank out or reorder what the page shows.
  return PrintableText(text).toHtmlEscaped();
}

// The page's stylesheet. The classes ok, falha and tempo are the ones CellClass and CaseClass
// return. The print rules repeat the table header on every page and keep the cell colours when the
// page is printed.
const char *const PageStyle = R"(
body { font-family: "Liberation Sans", Arial, sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; margin-bottom: 0.2em; }
p.meta { color: #555; margin-top: 0; }
table { border-collapse: collapse; width: 100%; font-size: 0.92em; }
th, td { border: 1px solid #999; padding: 0.3em 0.5em; text-align: left; vertical-align: top;
  overflow-wrap: anywhere; }
th { background: #e8e8e8; }
td.num { text-align: right; }
.ok { background: #dff3df; }
.falha { background: #f8dcdc; }
.tempo { background: #fbeec8; }
h2 { font-size: 1.15em; margin-top: 1.5em; }
div.falha-caso { border: 1px solid #bbb; margin: 0.6em 0; padding: 0.4em 0.6em; page-break-inside: avoid; }
pre { white-space: pre-wrap; overflow-wrap: anywhere; margin: 0.2em 0;
  font-family: "Liberation Mono", monospace; }
@media print {
  body { margin: 0; font-size: 10pt; }
  thead { display: table-header-group; }
  tr, td, th { page-break-inside: avoid; }
  .ok, .falha, .tempo, th { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

// Compiled maps to green and TimedOut to yellow. Failed and NotStarted both fall to the red falha
// class.
QString CellClass(TBatchRow::Status status) {
  switch (status) {
  case TBatchRow::Status::Compiled:
    return QStringLiteral("ok");
  case TBatchRow::Status::TimedOut:
    return QStringLiteral("tempo");
  default:
    return QStringLiteral("falha");
  }
}

// NotRun gets no class, so its cell stays uncoloured. Every failure kind other than TimedOut is
// red.
QString CaseClass(const TCaseOutcome &outcome) {
  switch (outcome.kind) {
  case TCaseOutcome::Kind::Passed:
    return QStringLiteral("ok");
  case TCaseOutcome::Kind::TimedOut:
    return QStringLiteral("tempo");
  case TCaseOutcome::Kind::NotRun:
    return QString();
  default:
    return QStringLiteral("falha");
  }
}

// An absent line shows as "(nenhuma linha)", so it can be told apart from an empty line, which
// shows as «». Present lines are shortened by Excerpt's default limit.
QString ShownLine(const QString &line, bool missing) {
  return missing ? QStringLiteral("(nenhuma linha)") : QStringLiteral("«%1»").arg(Excerpt(line));
}

// The non-zero exit codes of a row's runs that ended by themselves: "caso: N; ...".
QString ExitCodes(const TBatchReport &report, const TBatchRow &row) {
  QStringList codes;
  // Bounded by both lists, so a row with fewer or more outcomes than cases stays within range. For
  // example, cases a and b with exit codes 0 and 3 give "b: 3".
  for (qsizetype i = 0; i < row.cases.size() && i < report.caseNames.size(); ++i) {
    const TCaseOutcome &outcome = row.cases.at(i);
    if (outcome.exitCode != 0)
      codes << report.caseNames.at(i) + QStringLiteral(": ") + QString::number(outcome.exitCode);
  }
  return codes.join(QStringLiteral("; "));
}

} // namespace

TOutputComparison CompareOutputs(const QByteArray &expected, const QByteArray &actual) {
  const QStringList want = OutputLines(expected);
  const QStringList got = OutputLines(actual);
  TOutputComparison result;
  const qsizetype lines = std::max(want.size(), got.size());
  for (qsizetype i = 0; i < lines; ++i) {
    const bool wantMissing = i >= want.size();
    const bool gotMissing = i >= got.size();
    if (!wantMissing && !gotMissing && want.at(i) == got.at(i))
      continue;
    result.equal = false;
    // Line numbers are 1-based, as the report shows them.
    result.line = int(i + 1);
    result.expectedMissing = wantMissing;
    result.actualMissing = gotMissing;
    result.expected = wantMissing ? QString() : want.at(i);
    result.actual = gotMissing ? QString() : got.at(i);
    break;
  }
  return result;
}

// For RuntimeError, code is a signal number when signal is set and a runtime error number
// otherwise; the ExitCode kind reports exitCode instead. NotRun falls out of the switch to "não
// executado".
QString CaseOutcomeText(const TCaseOutcome &outcome) {
  switch (outcome.kind) {
  case TCaseOutcome::Kind::Passed:
    return QStringLiteral("passou");
  case TCaseOutcome::Kind::Different:
    return QStringLiteral("saída diferente");
  case TCaseOutcome::Kind::RuntimeError:
    return outcome.signal ? QStringLiteral("erro de execução (sinal %1)").arg(outcome.code)
                          : QStringLiteral("erro de execução %1").arg(outcome.code);
  case TCaseOutcome::Kind::TimedOut:
    return QStringLiteral("tempo esgotado");
  case TCaseOutcome::Kind::OutputLimit:
    return QStringLiteral("limite de saída");
  case TCaseOutcome::Kind::MemoryLimit:
    return QStringLiteral("limite de memória");
  case TCaseOutcome::Kind::ExitCode:
    return QStringLiteral("código de saída %1").arg(outcome.exitCode);
  case TCaseOutcome::Kind::NotAProgram:
    return QStringLiteral("não é um programa");
  case TCaseOutcome::Kind::NotRun:
    break;
  }
  return QStringLiteral("não executado");
}

// The table is indexed by signal number, with slot 0 empty. Numbers past the table but inside the
// real-time range become "SIGRTMIN+n", and anything else becomes "sinal N".
QString SignalName(int signal) {
  static const char *const names[] = {
      nullptr,   "SIGHUP",  "SIGINT",    "SIGQUIT", "SIGILL",  "SIGTRAP",   "SIGABRT",
      "SIGBUS",  "SIGFPE",  "SIGKILL",   "SIGUSR1", "SIGSEGV", "SIGUSR2",   "SIGPIPE",
      "SIGALRM", "SIGTERM", "SIGSTKFLT", "SIGCHLD", "SIGCONT", "SIGSTOP",   "SIGTSTP",
      "SIGTTIN", "SIGTTOU", "SIGURG",    "SIGXCPU", "SIGXFSZ", "SIGVTALRM", "SIGPROF",
      "SIGWINCH", "SIGIO",  "SIGPWR",    "SIGSYS"};
  if (signal >= 1 && signal < int(std::size(names)))
    return QString::fromLatin1(names[signal]);
  if (signal >= SIGRTMIN && signal <= SIGRTMAX)
    return QStringLiteral("SIGRTMIN+%1").arg(signal - SIGRTMIN);
  return QStringLiteral("sinal %1").arg(signal);
}

// The Portuguese meaning shown in the report's list of runtime errors. Signals that end a program
// only when one is sent share a single sentence, and any other signal gets the generic one.
QString SignalExplanation(int signal) {
  switch (signal) {
  case SIGSEGV:
    return QStringLiteral("acesso inválido à memória (um ponteiro ou índice fora do lugar)");
  case SIGBUS:
    return QStringLiteral("acesso à memória em endereço impossível");
  case SIGFPE:
    return QStringLiteral("erro aritmético, como divisão inteira por zero");
  case SIGILL:
    return QStringLiteral("instrução inválida: o programa executou dados como código");
  case SIGABRT:
    return QStringLiteral("o próprio programa abortou");
  case SIGKILL:
    return QStringLiteral("encerrado à força, pelo corretor ou por falta de memória");
  case SIGXCPU:
    return QStringLiteral("passou do limite de tempo de processador");
  case SIGXFSZ:
    return QStringLiteral("passou do limite de tamanho de arquivo");
  case SIGPIPE:
    return QStringLiteral("escreveu num canal que ninguém lia");
  case SIGSYS:
    return QStringLiteral("chamada de sistema proibida");
  case SIGTRAP:
    return QStringLiteral("parou num ponto de depuração");
  case SIGHUP:
  case SIGINT:
  case SIGQUIT:
  case SIGTERM:
  case SIGUSR1:
  case SIGUSR2:
  case SIGALRM:
  case SIGVTALRM:
  case SIGPROF:
  case SIGIO:
  case SIGPWR:
  case SIGSTKFLT:
    return QStringLiteral("o programa recebeu um sinal que o encerra (enviado por ele mesmo "
                          "ou por um processo que ele criou)");
  default:
    return QStringLiteral("o programa foi encerrado por um sinal");
  }
}

QString PrintableText(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == 0x1B)
      out += QStringLiteral("\\e");
    else if (u == '\n')
      out += QStringLiteral("\\n");
    else if (u == '\r')
      out += QStringLiteral("\\r");
    else if (u == '\t')
      out += QStringLiteral("\\t");
    else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
      out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
    else if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
             u == 0x200F || u == 0x061C)
      out += QStringLiteral("\\u") +
             QString::number(uint(u), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

// Escapes at most limit*4 input characters, then cuts the result to limit characters plus "…" when
// the escaped text is too long. For example, with limit 10 and a 50-character input, the first 40
// characters are escaped and the result is 10 characters followed by "…".
QString Excerpt(const QString &text, qsizetype limit) {
  const QString shown = PrintableText(text.size() > limit * 4 ? text.left(limit * 4) : text);
  if (shown.size() <= limit && text.size() <= limit * 4)
    return shown;
  return shown.left(limit) + QStringLiteral("…");
}

// NotStarted falls out of the switch to "não iniciado".
QString CompileStatusText(TBatchRow::Status status) {
  switch (status) {
  case TBatchRow::Status::Compiled:
    return QStringLiteral("sim");
  case TBatchRow::Status::Failed:
    return QStringLiteral("não");
  case TBatchRow::Status::TimedOut:
    return QStringLiteral("tempo esgotado");
  case TBatchRow::Status::NotStarted:
    break;
  }
  return QStringLiteral("não iniciado");
}

void FirstErrorOf(const QStringList &items, QString *text, int *line) {
  text->clear();
  *line = 0;
  static const QStringList tags = {QStringLiteral("[Erro] "), QStringLiteral("[Fatal] ")};
  // "name(l,c): " or "name(l): " right after the tag; the name may hold parentheses itself.
  static const QRegularExpression position(QStringLiteral(R"(^.*?\((\d+)(?:,\d+)?\): )"));
  for (const QString &item : items) {
    QString body = item.startsWith(MessageItemPrefix) ? item.mid(MessageItemPrefix.size()) : item;
    const auto tag = std::find_if(tags.begin(), tags.end(),
                                  [&](const QString &t) { return body.startsWith(t); });
    if (tag == tags.end())
      continue;
    body = body.mid(tag->size());
    const QRegularExpressionMatch m = position.match(body);
    if (m.hasMatch()) {
      *line = m.captured(1).toInt();
      body = body.mid(m.capturedLength());
    } else if (body.contains(QStringLiteral(": "))) {
      // "name: text" for lines that name only the module.
      const qsizetype colon = body.indexOf(QStringLiteral(": "));
      // Strips the prefix only when the part before ": " has no space, so a module name is dropped
      // but a sentence that happens to contain ": " is kept whole.
      if (!body.left(colon).contains(QLatin1Char(' ')))
        body = body.mid(colon + 2);
    }
    *text = body;
    return;
  }
}

// A field starting with =, +, -, @, tab or CR gets a leading apostrophe, so spreadsheets read it
// as text rather than as a formula. A field holding ; or , or a quote or a line break is wrapped
// in quotes, with inner quotes doubled. For example, -1;x becomes "'-1;x" including the quotes.
QString CsvField(const QString &text) {
  QString field = text;
  static const QString formulaStarts = QStringLiteral("=+-@\t\r");
  if (!field.isEmpty() && formulaStarts.contains(field.at(0)))
    field.prepend(QLatin1Char('\''));
  if (field.contains(QLatin1Char(';')) || field.contains(QLatin1Char(',')) ||
      field.contains(QLatin1Char('"')) ||
      field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    field = QLatin1Char('"') + field + QLatin1Char('"');
  }
  return field;
}

// score is a fraction from 0 to 1. It is rounded to tenths of a percent, but a value that rounds
// to 1000 while still below a full score is pulled down to 999. A decimal is shown only when it is
// not zero, and it uses a comma. For example, 0.5 gives 50%, 0.12345 gives 12,3%, and 0.9996 gives
// 99,9%.
QString ScoreText(double score) {
  // To the nearest tenth, except that only a full score reads as 100%.
  double tenths = std::round(score * 1000);
  if (tenths >= 1000 && score < 1)
    tenths = 999;
  QString text = QString::number(tenths / 10, 'f', std::fmod(tenths, 10) == 0 ? 0 : 1);
  text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text + QLatin1Char('%');
}

// A missing weight counts as 1, and a case with no outcome counts as not passed. For example,
// weights 2, 1 and 1 with only the first case passed give 2/4 = 0.5. A total weight of 0 gives 0.
double RowScore(const TBatchReport &report, const TBatchRow &row) {
  double total = 0;
  double earned = 0;
  for (qsizetype i = 0; i < report.caseNames.size(); ++i) {
    const double weight = i < report.caseWeights.size() ? report.caseWeights.at(i) : 1.0;
    total += weight;
    if (i < row.cases.size() && row.cases.at(i).kind == TCaseOutcome::Kind::Passed)
      earned += weight;
  }
  return total > 0 ? earned / total : 0;
}

// Notes are added only in weighted reports, and a weight of 1 is not mentioned. For example, a
// hidden case c3 with weight 0.5 is titled "c3 (oculto, peso 0,5)".
QString CaseColumnTitle(const TBatchReport &report, qsizetype i) {
  QString title = report.caseNames.at(i);
  if (!report.weighted)
    return title;
  QStringList notes;
  if (i < report.caseHidden.size() && report.caseHidden.at(i))
    notes << QStringLiteral("oculto");
  const double weight = i < report.caseWeights.size() ? report.caseWeights.at(i) : 1.0;
  if (weight != 1.0)
    notes << QStringLiteral("peso ") +
                 QString::number(weight).replace(QLatin1Char('.'), QLatin1Char(','));
  if (!notes.isEmpty())
    title += QStringLiteral(" (") + notes.join(QStringLiteral(", ")) + QLatin1Char(')');
  return title;
}

// Semicolon-separated with CRLF line ends, and every field goes through PrintableText and then
// CsvField. The header and each row add the per-case, Nota and exit-code columns under the same
// conditions, so the columns stay aligned.
QByteArray ReportCsv(const TBatchReport &report) {
  QStringList header = {QStringLiteral("Arquivo"), QStringLiteral("Compilado"),
                        QStringLiteral("Erros"),   QStringLiteral("Avisos"),
                        QStringLiteral("Linha"),   QStringLiteral("Primeiro erro")};
  for (qsizetype i = 0; i < report.caseNames.size(); ++i)
    header << QStringLiteral("Caso ") + CaseColumnTitle(report, i);
  if (report.weighted)
    header << QStringLiteral("Nota");
  if (!report.caseNames.isEmpty())
    header << QStringLiteral("Códigos de saída");
  QString text;
  const auto addRow = [&text](const QStringList &fields) {
    QStringList quoted;
    for (const QString &f : fields)
      quoted << CsvField(PrintableText(f));
    text += quoted.join(QLatin1Char(';')) + QStringLiteral("\r\n");
  };
  addRow(header);
  for (const TBatchRow &row : report.rows) {
    QStringList fields = {row.file,
                          CompileStatusText(row.status),
                          QString::number(row.errors),
                          QString::number(row.warnings),
                          row.firstErrorLine > 0 ? QString::number(row.firstErrorLine) : QString(),
                          row.firstError};
    for (qsizetype i = 0; i < report.caseNames.size(); ++i)
      fields << (i < row.cases.size() ? CaseOutcomeText(row.cases.at(i)) : QString());
    if (report.weighted)
      fields << ScoreText(RowScore(report, row));
    if (!report.caseNames.isEmpty())
      fields << ExitCodes(report, row);
    addRow(fields);
  }
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Builds one self-contained page: a summary line, then a table whose optional columns follow the
// same conditions as the CSV. After it come sections for output differences, runtime and
// memory-limit errors, error output, and the time limits. Each section appears only when it has
// entries. Learner strings pass through Escaped, or through Excerpt and toHtmlEscaped, before they
// are inserted.
QString ReportHtml(const TBatchReport &report) {
  QString h;
  h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<title>Relatório: %1</title>\n<style>%2</style>\n</head>\n<body>\n")
           .arg(Escaped(report.folder), QString::fromUtf8(PageStyle));
  h += QStringLiteral("<h1>Relatório da pasta %1</h1>\n").arg(Escaped(report.folder));
  int compiled = 0;
  for (const TBatchRow &row : report.rows)
    compiled += row.status == TBatchRow::Status::Compiled ? 1 : 0;
  QString meta =
      QStringLiteral("%1 arquivo(s), %2 compilado(s)").arg(report.rows.size()).arg(compiled);
  if (!report.caseNames.isEmpty())
    meta += QStringLiteral(", %1 caso(s) de teste").arg(report.caseNames.size());
  if (!report.generated.isEmpty())
    meta += QStringLiteral(" · gerado em ") + Escaped(report.generated);
  h += QStringLiteral("<p class=\"meta\">%1</p>\n").arg(meta);

  h += QStringLiteral("<table>\n<thead><tr><th>Arquivo</th><th>Compilado</th><th>Erros</th>"
                      "<th>Avisos</th><th>Primeiro erro</th>");
  for (qsizetype i = 0; i < report.caseNames.size(); ++i)
    h += QStringLiteral("<th>") + Escaped(CaseColumnTitle(report, i)) + QStringLiteral("</th>");
  if (report.weighted)
    h += QStringLiteral("<th>Nota</th>");
  if (!report.caseNames.isEmpty())
    h += QStringLiteral("<th>Códigos de saída</th>");
  h += QStringLiteral("</tr></thead>\n<tbody>\n");
  for (const TBatchRow &row : report.rows) {
    // Excerpt has already made control characters visible, so only HTML escaping is left to do.
    // The "linha N: " prefix is added afterwards and holds only digits.
    QString firstError = Excerpt(row.firstError).toHtmlEscaped();
    if (row.firstErrorLine > 0)
      firstError.prepend(QStringLiteral("linha ") + QString::number(row.firstErrorLine) +
                         QStringLiteral(": "));
    h += QStringLiteral("<tr><td>%1</td><td class=\"%2\">%3</td><td class=\"num\">%4</td>"
                        "<td class=\"num\">%5</td><td>%6</td>")
             .arg(Escaped(row.file), CellClass(row.status), CompileStatusText(row.status),
                  QString::number(row.errors), QString::number(row.warnings), firstError);
    for (qsizetype i = 0; i < report.caseNames.size(); ++i) {
      // A case the row has no outcome for is shown as a default-constructed outcome, so the cell
      // still appears.
      const TCaseOutcome outcome = i < row.cases.size() ? row.cases.at(i) : TCaseOutcome{};
      const QString cssClass = CaseClass(outcome);
      h +=
          (cssClass.isEmpty() ? QStringLiteral("<td>")
                              : QStringLiteral("<td class=\"") + cssClass + QStringLiteral("\">")) +
          Escaped(CaseOutcomeText(outcome)) + QStringLiteral("</td>");
    }
    if (report.weighted)
      h += QStringLiteral("<td class=\"num\">") + ScoreText(RowScore(report, row)) +
           QStringLiteral("</td>");
    if (!report.caseNames.isEmpty())
      h += QStringLiteral("<td>") + Escaped(ExitCodes(report, row)) + QStringLiteral("</td>");
    h += QStringLiteral("</tr>\n");
  }
  h += QStringLiteral("</tbody>\n</table>\n");

  QString failures;
  for (const TBatchRow &row : report.rows) {
    // Only outputs that differ are detailed here, with the first differing line on each side. Both
    // bounds keep the case index valid for the outcomes and the names alike.
    for (qsizetype i = 0; i < row.cases.size() && i < report.caseNames.size(); ++i) {
      const TCaseOutcome &outcome = row.cases.at(i);
      if (outcome.kind != TCaseOutcome::Kind::Different)
        continue;
      const TOutputComparison &d = outcome.difference;
      failures +=
          QStringLiteral("<div class=\"falha-caso\"><strong>%1</strong>, caso "
                         "<strong>%2</strong>: primeira diferença na linha %3\n"
                         "<pre>esperado: %4\nobtido:   %5</pre></div>\n")
              .arg(Escaped(row.file), Escaped(report.caseNames.at(i)), QString::number(d.line),
                   Escaped(ShownLine(d.expected, d.expectedMissing)),
                   Escaped(ShownLine(d.actual, d.actualMissing)));
    }
  }
  if (!failures.isEmpty())
    h += QStringLiteral("<h2>Saídas diferentes</h2>\n") + failures;
  QString runtimeErrors;
  for (const TBatchRow &row : report.rows) {
    for (qsizetype i = 0; i < row.cases.size() && i < report.caseNames.size(); ++i) {
      const TCaseOutcome &outcome = row.cases.at(i);
      if (outcome.kind != TCaseOutcome::Kind::RuntimeError &&
          outcome.kind != TCaseOutcome::Kind::MemoryLimit)
        continue;
      QString what = CaseOutcomeText(outcome);
      // A memory limit also carries a code, which is appended like a runtime error number.
      if (outcome.kind == TCaseOutcome::Kind::MemoryLimit)
        what += QStringLiteral(" (erro de execução %1)").arg(outcome.code);
      // code is read as a signal when signal is set; otherwise it goes to RuntimeErrorMeaning. An
      // empty meaning adds nothing to the entry.
      const QString meaning = outcome.signal ? SignalName(outcome.code) + QStringLiteral(", ") +
                                                   SignalExplanation(outcome.code)
                                             : RuntimeErrorMeaning(outcome.code);
      if (!meaning.isEmpty())
        what += QStringLiteral(": ") + meaning;
      // The source name and line are added only when a line is known. They go into what, so they
      // are escaped together with the rest.
      if (outcome.line > 0)
        what += QStringLiteral(", na linha ") + QString::number(outcome.line) +
                QStringLiteral(" de ") + outcome.source;
      runtimeErrors +=
          QStringLiteral("<li><strong>%1</strong>, caso <strong>%2</strong>: %3</li>\n")
              .arg(Escaped(row.file), Escaped(report.caseNames.at(i)), Escaped(what));
    }
  }
  if (!runtimeErrors.isEmpty())
    h += QStringLiteral("<h2>Erros de execução</h2>\n<ul>\n") + runtimeErrors +
         QStringLiteral("</ul>\n");
  // Apart from the output that was compared: what each run wrote on its error output.
  QString errorOutputs;
  for (const TBatchRow &row : report.rows) {
    for (qsizetype i = 0; i < row.cases.size() && i < report.caseNames.size(); ++i) {
      const TCaseOutcome &outcome = row.cases.at(i);
      // Runs that wrote nothing to their error output are skipped. The rest is decoded from UTF-8
      // and shortened by Excerpt before escaping.
      if (outcome.errorOutput.isEmpty())
        continue;
      errorOutputs += QStringLiteral("<div class=\"falha-caso\"><strong>%1</strong>, caso "
                                     "<strong>%2</strong>\n<pre>%3</pre></div>\n")
                          .arg(Escaped(row.file), Escaped(report.caseNames.at(i)),
                               Excerpt(QString::fromUtf8(outcome.errorOutput)).toHtmlEscaped());
    }
  }
  if (!errorOutputs.isEmpty())
    h += QStringLiteral("<h2>Saída de erro</h2>\n") + errorOutputs;
  QStringList limits;
  // A limit of zero or less is left out. The run limit is shown in seconds, so 5000 ms reads "5 s"
  // and 2500 ms reads "2.5 s".
  if (report.timeLimitSeconds > 0)
    limits << QStringLiteral("compilação: %1 s").arg(report.timeLimitSeconds);
  if (report.runLimitMs > 0)
    limits << QStringLiteral("cada execução: %1 s").arg(report.runLimitMs / 1000.0);
  if (!limits.isEmpty())
    h += QStringLiteral("<p class=\"meta\">Tempo limite: %1.</p>\n")
             .arg(limits.join(QStringLiteral("; ")));
  h += QStringLiteral("</body>\n</html>\n");
  return h;
}
