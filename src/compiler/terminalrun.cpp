// Built programs run in a terminal emulator window, through a fixed wrapper script that takes the
// program and its arguments as positional parameters, so nothing the user typed ever passes
// through a shell. Waiting watches the wrapper's exit-status file rather than the terminal,
// because some terminals hand the window to a server and return at once.
#include "compiler/terminalrun.h"

#include "toolchain/runtimeerrors.h"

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
  // $1 status file, $2 pid file, $3 pause (1/0), $4 the file that receives a copy of what the
  // program shows (empty: none), then the program and its arguments.
  // The FPC runtime ends a failing program with the runtime error's number as exit code.
  //
  // The copy: the program must keep a real terminal (a pipe would change how its output is
  // buffered, and prompts, colours and cursor keys need a terminal), so `script` gives it a
  // pseudo-terminal and logs what passes. The log goes through a FIFO into `tail`, which keeps
  // only the end (where the runtime prints its report), so a program that writes without end
  // cannot fill the disk. script takes a command text only; that text is the fixed one in
  // `inner`, which rebuilds the program's argument list from the environment, where the values
  // travel as plain data.
  return QStringLiteral(R"SH(st=$1; pf=$2; p=$3; log=$4; shift 4
[ -n "$pf" ] && echo $$ 2>/dev/null >"$pf"
inner='n=$TARVELO_ARGC; i=1; set --
while [ "$i" -le "$n" ]; do eval "set -- \"\$@\" \"\$TARVELO_ARG_$i\"; unset TARVELO_ARG_$i"; i=$((i + 1)); done
unset TARVELO_ARGC
[ -n "$TARVELO_STTY" ] && stty $TARVELO_STTY 2>/dev/null; unset TARVELO_STTY
[ -n "$TARVELO_STARTED" ] && rm -f "$TARVELO_STARTED"; unset TARVELO_STARTED
if [ -n "$TARVELO_SHELL" ]; then SHELL=$TARVELO_SHELL; else unset SHELL; fi; unset TARVELO_SHELL
exec "$@"'
t0=$(date +%s%N)
if [ -n "$log" ] && command -v script >/dev/null 2>&1 && mkfifo "$log.fifo" 2>/dev/null; then
  exec 3<>"$log.fifo"
  tail -c 262144 <"$log.fifo" >"$log" 3>&- &
  tp=$!
  n=0
  for a in "$@"; do n=$((n + 1)); export "TARVELO_ARG_$n=$a"; done
  # Without a terminal around (output kept in a file, input from one) the pseudo-terminal
  # neither echoes the input nor turns line ends into CR LF, so what arrives is what the
  # program wrote; in a terminal window it behaves as the window would.
  plain=; [ -t 0 ] || plain="$plain -echo"; [ -t 1 ] || plain="$plain -onlcr"
  export TARVELO_ARGC=$n TARVELO_SHELL="${SHELL-}" TARVELO_STTY="$plain"
  # The mark that the program has not started yet is the wrapper's own file, outside the run's
  # folder (which goes when the IDE closes), and the program's start removes it: only a mark
  # still there proves the program never ran, so nothing else can make it run twice.
  mk=$(mktemp "${TMPDIR:-/tmp}/tarvelo-run.XXXXXX" 2>/dev/null) || mk=
  export TARVELO_STARTED="$mk"
  SHELL=/bin/sh script -qec "$inner" "$log.fifo" 3>&-
  rc=$?
  # script that could not give the program a terminal never started it: run it plainly.
  if [ -n "$mk" ] && [ -e "$mk" ]; then
    rm -f "$mk"
    i=1; while [ "$i" -le "$n" ]; do unset "TARVELO_ARG_$i"; i=$((i + 1)); done
    unset TARVELO_ARGC TARVELO_SHELL TARVELO_STTY TARVELO_STARTED
    "$@"
    rc=$?
  fi
  t1=$(date +%s%N)
  exec 3>&-
  wait $tp
  rm -f "$log.fifo"
else
  "$@"
  rc=$?
  t1=$(date +%s%N)
fi
ms=$(( (t1 - t0) / 1000000 ))
tempo=$(printf '%d,%03d s' $((ms / 1000)) $((ms % 1000)))
case $rc in
@CODES@  *) d= ;;
esac
# Small codes are as often the program's own Halt(n): named only when the runtime said so.
# Read before the status is written: whoever waits for it takes the copy away.
if [ "$rc" -lt 100 ] && ! grep -q "Runtime error $rc at" "$log" 2>/dev/null; then d=; fi
[ -n "$st" ] && { echo $rc >"$st.tmp" && mv "$st.tmp" "$st"; } 2>/dev/null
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
                              const QString &program, const QStringList &arguments,
                              const QString &outputCopy) {
  QStringList command = {QStringLiteral("/bin/sh"),
                         QStringLiteral("-c"),
                         RunWrapperScript(),
                         QStringLiteral("tarvelo-run"),
                         statusFile,
                         pidFile,
                         pause ? QStringLiteral("1") : QStringLiteral("0"),
                         outputCopy,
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
                     const QString &statusFile, const QString &pidFile, const QString &outputCopy) {
  if (!terminal.isValid())
    return false;
  return QProcess::startDetached(terminal.program,
                                 terminal.commandPrefix + RunWrapperCommand(statusFile, pidFile,
                                                                            true, program,
                                                                            arguments, outputCopy),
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
               const QString &workingDir, QString *output) {
  if (!terminal.isValid())
    return -1;
  QTemporaryDir files;
  if (!files.isValid())
    return -1;
  const QString status = files.filePath(QStringLiteral("status"));
  const QString pidFile = files.filePath(QStringLiteral("pid"));
  const QString copy = output ? files.filePath(QStringLiteral("saida")) : QString();
  qint64 terminalPid = 0;
  if (!QProcess::startDetached(terminal.program,
                               terminal.commandPrefix + RunWrapperCommand(status, pidFile, true,
                                                                          program, arguments, copy),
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
  if (output)
    *output = ReadRunOutput(copy);
  return result;
}

QString ReadRunOutput(const QString &outputCopy) {
  if (outputCopy.isEmpty())
    return QString();
  QFile file(outputCopy);
  QString text;
  if (file.open(QIODevice::ReadOnly))
    text = QString::fromUtf8(file.readAll());
  file.close();
  QFile::remove(outputCopy);
  return text;
}
