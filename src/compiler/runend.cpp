// The end-of-run lines. A small exit code is as often the program's own Halt(n) as a runtime
// error, so it is named as an error only when the runtime's report says so.
#include "compiler/runend.h"

#include "toolchain/runtimeerrors.h"

#include <cstring>

namespace {

// sigabbrev_np gives the name without its "SIG" prefix, or null for a number it does not know;
// signal 11 becomes "SIGSEGV", an unknown one stays a bare number.
QString SignalName(int signal) {
  const char *abbrev = ::sigabbrev_np(signal);
  return abbrev ? QStringLiteral("SIG") + QString::fromLatin1(abbrev) : QString::number(signal);
}

// The runtime error the run ended with, or 0.
int RuntimeErrorCode(const TRunEnd &end) {
  // A run ended by a signal or with exit code 0 is never a runtime error.
  if (end.signal != 0 || end.exitCode == 0)
    return 0;
  const TRuntimeReport report = ParseRuntimeReport(end.output);
  // A report in the output whose code matches the exit code settles it.
  if (report.found && report.code == end.exitCode)
    return report.code;
  // Without a matching report, only codes of 100 and above with a known meaning count; exit code 3
  // with no report gives 0, so it is shown as a plain exit code.
  if (end.exitCode >= 100 && !RuntimeErrorMeaning(end.exitCode).isEmpty())
    return end.exitCode;
  return 0;
}

} // namespace

// The milliseconds are padded to three digits: 1234 gives "1,234 s" and 12 gives "0,012 s".
QString RunTimeText(qint64 milliseconds) {
  return QStringLiteral("%1,%2 s")
      .arg(milliseconds / 1000)
      .arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
}

// Signal 11 gives 139.
int ShellStyleExitCode(const TRunEnd &end) {
  return end.signal != 0 ? 128 + end.signal : end.exitCode;
}

// The checks run in order. A runtime error is tested before 127 and 126, the codes the pty child
// exits with when the program is missing or cannot be started.
QStringList RunEndLines(const TRunEnd &end) {
  QStringList lines;
  if (end.stoppedByUser) {
    lines << QStringLiteral("Programa interrompido pelo usuário");
  } else if (end.signal != 0) {
    lines << QStringLiteral("O programa foi interrompido pelo sinal %1 (%2).")
                 .arg(end.signal)
                 .arg(SignalName(end.signal));
  } else if (end.exitCode == 0) {
    lines << QStringLiteral("O programa terminou normalmente (código de saída 0).");
  } else if (const int code = RuntimeErrorCode(end)) {
    QString text = QStringLiteral("O programa terminou com o erro de execução %1 (%2)")
                       .arg(code)
                       .arg(RuntimeErrorMeaning(code));
    if (end.errorLine > 0)
      text += QStringLiteral(" na linha %1 de %2").arg(end.errorLine).arg(end.errorFile);
    lines << text + QLatin1Char('.');
  } else if (end.exitCode == 127) {
    lines << QStringLiteral("O programa não foi encontrado (código de saída 127).");
  } else if (end.exitCode == 126) {
    lines << QStringLiteral("O programa não pôde ser iniciado (código de saída 126).");
  } else {
    lines << QStringLiteral("O programa terminou com o código de saída %1.").arg(end.exitCode);
  }
  // The run time is always the last line.
  lines << QStringLiteral("Tempo de execução: %1").arg(RunTimeText(end.milliseconds));
  return lines;
}

// Exit codes 0, 126 and 127 share the generic last form here.
QString RunEndStatus(const TRunEnd &end) {
  if (end.stoppedByUser)
    return QStringLiteral("Interrompido (%1)").arg(RunTimeText(end.milliseconds));
  if (end.signal != 0)
    return QStringLiteral("Terminou pelo sinal %1 (%2)")
        .arg(SignalName(end.signal))
        .arg(RunTimeText(end.milliseconds));
  if (const int code = RuntimeErrorCode(end))
    return QStringLiteral("Erro de execução %1 (%2)").arg(code).arg(RunTimeText(end.milliseconds));
  return QStringLiteral("Terminou (código %1, %2)")
      .arg(end.exitCode)
      .arg(RunTimeText(end.milliseconds));
}
