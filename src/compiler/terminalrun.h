// Running a built program in a terminal emulator window: which terminal, how it is told what to
// run, the wrapper that reports how the program ended, and splitting the user's parameters.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A terminal emulator and the arguments that go before the command it runs.
struct TTerminal {
  QString program; // full path; empty when no terminal was found
  QStringList commandPrefix;

  bool isValid() const { return !program.isEmpty(); }
};

// Finds the terminal: $TERMINAL (given as terminalVariable), then x-terminal-emulator, then the
// terminals we know by name. findExecutable answers a full path for a program name or "".
// Terminals return at once or wait, depending on the kind; callers never rely on either.
TTerminal FindTerminal(const QString &terminalVariable,
                       const std::function<QString(const QString &)> &findExecutable);
// The same with the real PATH.
TTerminal FindTerminal();

// The message shown when no terminal emulator is installed.
QString NoTerminalMessage();

// The wrapper, a fixed /bin/sh script: it runs the program with its arguments exactly as given,
// then tells in Portuguese how the program ended (exit code, runtime error, signal) and how long
// it ran, writes the exit code to the status file and, when asked, waits for Enter. No text of
// the user's ever becomes part of the script.
QString RunWrapperScript();

// What the terminal gets to run the program through the wrapper. statusFile and pidFile may be
// empty (nobody waits for the program); pause keeps the window open until Enter. outputCopy,
// when given, receives the end of what the program showed (its last 256 KiB, terminal line ends
// included), complete before the status file appears; the program still runs on the terminal
// itself, so its output is buffered and coloured as in any terminal.
QStringList RunWrapperCommand(const QString &statusFile, const QString &pidFile, bool pause,
                              const QString &program, const QStringList &arguments,
                              const QString &outputCopy = QString());

// Reads the copy a run left (as UTF-8) and removes it; "" for an empty path or no copy.
QString ReadRunOutput(const QString &outputCopy);

// Splits a parameter text the way a shell splits words, without expanding anything: blanks
// separate; '…' keeps everything literally; "…" keeps blanks, with \" \\ \$ \` as escapes; a
// backslash outside quotes keeps the next character. A quote left open runs to the end. "" and
// '' give an empty argument.
QStringList SplitParameters(const QString &text);

// One run in a terminal, waited for: starts the terminal with the wrapper, waits in a local event
// loop (the caller's windows keep painting) until the wrapper writes the exit code, and returns
// it. -1 when the terminal could not be started or ended without the program having run.
// output, when given, receives what the program showed (see RunWrapperCommand).
int RunAndWait(const TTerminal &terminal, const QString &program, const QStringList &arguments,
               const QString &workingDir, QString *output = nullptr);

// Starts the program in a terminal and returns at once; false when the terminal cannot start.
bool StartInTerminal(const TTerminal &terminal, const QString &program,
                     const QStringList &arguments, const QString &workingDir);

// The same, and the wrapper writes its process id to pidFile and, when the program has ended,
// its exit code to statusFile, so the caller can tell whether the program still runs.
bool StartInTerminal(const TTerminal &terminal, const QString &program,
                     const QStringList &arguments, const QString &workingDir,
                     const QString &statusFile, const QString &pidFile,
                     const QString &outputCopy = QString());

// Whether a program started with the files above still runs: the wrapper is alive and has not
// written the status yet. Before the wrapper wrote its id, startedMs ago at most startGraceMs,
// it counts as running (a terminal may take a moment to open its window).
bool RunStillGoing(const QString &statusFile, const QString &pidFile, qint64 startedMs,
                   qint64 startGraceMs = 10000);
