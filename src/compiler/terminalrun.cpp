// Built programs run in a terminal emulator window, through a fixed wrapper script that takes the
// program and its arguments as positional parameters, so nothing the user typed ever passes
// through a shell. Waiting watches the wrapper's exit-status file rather than the terminal,
// because some terminals hand the window to a server and return at once.
#include "compiler/terminalrun.h"

#include "compiler/runtimeerrors.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace {

struct KnownTerminal {
  const char *name;
  QStringList prefix;
};

// How each terminal is told to run a program with its own arguments (not one command text).
const QList<KnownTerminal> &KnownTerminals() {
  static const QList<KnownTerminal> terminals = {
      {"xterm", {QStringLiteral("-e")}},
      {"gnome-terminal", {QStringLiteral("--wait"), QStringLiteral("--")}},
      {"konsole", {QStringLiteral("-e")}},
      {"xfce4-terminal", {QStringLiteral("--disable-server"), QStringLiteral("-x")}},
      {"mate-terminal", {QStringLiteral("-x")}},
      {"terminator", {QStringLiteral("-x")}},
      {"alacritty", {QStringLiteral("-e")}},
      {"kitty", {}},
      {"foot", {}},
      {"zutty", {QStringLiteral("-e")}},
      {"urxvt", {QStringLiteral("-e")}},
      {"st", {QStringLiteral("-e")}},
  };
  return terminals;
}

QStringList PrefixFor(const QString &program) {
  const QString name = QFileInfo(program).fileName();
  for (const KnownTerminal &t : KnownTerminals()) {
    if (name == QLatin1String(t.name))
      return t.prefix;
  }
  // The convention xterm set and Debian asks of every x-terminal-emulator.
  return {QStringLiteral("-e")};
}

bool Alive(qint64 pid) {
  return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

TTerminal FindTerminal(const QString &terminalVariable,
                       const std::function<QString(const QString &)> &findExecutable) {
  TTerminal terminal;
  QStringList names;
  if (!terminalVariable.trimmed().isEmpty())
    names << terminalVariable.trimmed();
  names << QStringLiteral("x-terminal-emulator");
  for (const KnownTerminal &t : KnownTerminals())
    names << QLatin1String(t.name);
  for (const QString &name : std::as_const(names)) {
    const QString path = findExecutable(name);
    if (path.isEmpty())
      continue;
    terminal.program = path;
    terminal.commandPrefix = PrefixFor(name);
    return terminal;
  }
  return terminal;
}

TTerminal FindTerminal() {
  return FindTerminal(qEnvironmentVariable("TERMINAL"), [](const QString &name) {
    if (QFileInfo(name).isAbsolute())
      return QFileInfo(name).isExecutable() && QFileInfo(name).isFile() ? name : QString();
    return QStandardPaths::findExecutable(name);
  });
}

QString NoTerminalMessage() {
  return QStringLiteral("Nenhum emulador de terminal foi encontrado, por isso o programa não pode "
                        "ser executado.\nInstale um terminal (por exemplo, o pacote xterm) e tente "
                        "novamente.");
}

QString RunWrapperScript() {
  // $1 status file, $2 pid file, $3 pause (1/0), then the program and its arguments.
  // The FPC runtime ends a failing program with the runtime error's number as exit code.
  return QStringLiteral(R"SH(st=$1; pf=$2; p=$3; shift 3
[ -n "$pf" ] && echo $$ 2>/dev/null >"$pf"
t0=$(date +%s%N)
"$@"
rc=$?
t1=$(date +%s%N)
[ -n "$st" ] && { echo $rc >"$st.tmp" && mv "$st.tmp" "$st"; } 2>/dev/null
ms=$(( (t1 - t0) / 1000000 ))
tempo=$(printf '%d,%03d s' $((ms / 1000)) $((ms % 1000)))
case $rc in
@CODES@  *) d= ;;
esac
# Small codes are as often the program's own Halt(n); those are named only as exit codes.
[ "$rc" -lt 100 ] && d=
echo
echo '----------------------------------------'
if [ "$rc" -eq 0 ]; then
  echo "O programa terminou normalmente (código de saída 0)."
elif [ -n "$d" ]; then
  echo "O programa terminou com o erro de execução $rc ($d)."
elif [ "$rc" -eq 127 ]; then
  echo "O programa não foi encontrado (código de saída 127)."
elif [ "$rc" -eq 126 ]; then
  echo "O programa não pôde ser iniciado (código de saída 126)."
elif [ "$rc" -gt 128 ] && [ "$rc" -le 192 ]; then
  s=$((rc - 128))
  echo "O programa foi interrompido pelo sinal $s (SIG$(kill -l $s 2>/dev/null))."
else
  echo "O programa terminou com o código de saída $rc."
fi
echo "Tempo de execução: $tempo"
if [ "$p" = 1 ]; then printf '\nPressione Enter para fechar...'; read x; fi
exit 0
)SH")
      .replace(QStringLiteral("@CODES@"), RuntimeErrorShellCases());
}

QStringList RunWrapperCommand(const QString &statusFile, const QString &pidFile, bool pause,
                              const QString &program, const QStringList &arguments) {
  QStringList command = {QStringLiteral("/bin/sh"),
                         QStringLiteral("-c"),
                         RunWrapperScript(),
                         QStringLiteral("tarvelo-run"),
                         statusFile,
                         pidFile,
                         pause ? QStringLiteral("1") : QStringLiteral("0"),
                         program};
  command += arguments;
  return command;
}

QStringList SplitParameters(const QString &text) {
  QStringList words;
  QString word;
  bool inWord = false;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const QChar c = text.at(i);
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
      if (inWord) {
        words << word;
        word.clear();
        inWord = false;
      }
      ++i;
      continue;
    }
    inWord = true;
    if (c == QLatin1Char('\'')) {
      const qsizetype close = text.indexOf(QLatin1Char('\''), i + 1);
      const qsizetype end = close < 0 ? n : close;
      word += text.mid(i + 1, end - i - 1);
      i = end + 1;
    } else if (c == QLatin1Char('"')) {
      ++i;
      while (i < n && text.at(i) != QLatin1Char('"')) {
        const QChar d = text.at(i);
        if (d == QLatin1Char('\\') && i + 1 < n &&
            QStringLiteral("\"\\$`").contains(text.at(i + 1))) {
          word += text.at(i + 1);
          i += 2;
        } else {
          word += d;
          ++i;
        }
      }
      ++i; // the closing quote, or past the end
    } else if (c == QLatin1Char('\\')) {
      if (i + 1 < n)
        word += text.at(i + 1);
      i += 2;
    } else {
      word += c;
      ++i;
    }
  }
  if (inWord)
    words << word;
  return words;
}

bool StartInTerminal(const TTerminal &terminal, const QString &program,
                     const QStringList &arguments, const QString &workingDir) {
  return StartInTerminal(terminal, program, arguments, workingDir, QString(), QString());
}

bool StartInTerminal(const TTerminal &terminal, const QString &program,
                     const QStringList &arguments, const QString &workingDir,
                     const QString &statusFile, const QString &pidFile) {
  if (!terminal.isValid())
    return false;
  return QProcess::startDetached(
      terminal.program,
      terminal.commandPrefix + RunWrapperCommand(statusFile, pidFile, true, program, arguments),
      workingDir);
}

bool RunStillGoing(const QString &statusFile, const QString &pidFile, qint64 startedMs,
                   qint64 startGraceMs) {
  if (QFileInfo::exists(statusFile))
    return false;
  QFile pid(pidFile);
  if (!pid.open(QIODevice::ReadOnly))
    return startedMs <= startGraceMs;
  const qint64 wrapperPid = pid.readAll().trimmed().toLongLong();
  // An empty file: the wrapper is writing its id this very moment.
  if (wrapperPid <= 0)
    return startedMs <= startGraceMs;
  return Alive(wrapperPid);
}

int RunAndWait(const TTerminal &terminal, const QString &program, const QStringList &arguments,
               const QString &workingDir) {
  if (!terminal.isValid())
    return -1;
  QTemporaryDir files;
  if (!files.isValid())
    return -1;
  const QString status = files.filePath(QStringLiteral("status"));
  const QString pidFile = files.filePath(QStringLiteral("pid"));
  qint64 terminalPid = 0;
  if (!QProcess::startDetached(terminal.program,
                               terminal.commandPrefix +
                                   RunWrapperCommand(status, pidFile, true, program, arguments),
                               workingDir, &terminalPid))
    return -1;

  // The wrapper may start late (a terminal server opening a window) but not never: a terminal
  // that has gone without ever starting it failed.
  QDeadlineTimer startGrace(10000);
  qint64 wrapperPid = 0;
  int result = -1;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(50);
  const auto readStatus = [&] {
    QFile statusFile(status);
    if (!statusFile.open(QIODevice::ReadOnly))
      return false;
    bool ok = false;
    const int code = statusFile.readAll().trimmed().toInt(&ok);
    result = ok ? code : -1;
    return true;
  };
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (readStatus()) {
      loop.quit();
      return;
    }
    if (wrapperPid == 0) {
      QFile pid(pidFile);
      if (pid.open(QIODevice::ReadOnly))
        wrapperPid = pid.readAll().trimmed().toLongLong();
    }
    const bool gone =
        wrapperPid > 0 ? !Alive(wrapperPid) : (!Alive(terminalPid) && startGrace.hasExpired());
    // The wrapper may have written its status just before it ended.
    if (gone) {
      readStatus();
      loop.quit();
    }
  });
  poll.start();
  loop.exec();
  return result;
}
