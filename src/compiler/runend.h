// How a program run in the console ended, said in its last lines: exit code or signal, a runtime
// error's meaning with the line it happened on, and how long the program ran.
#pragma once

#include <QString>
#include <QStringList>

struct TRunEnd {
  int exitCode = 0;
  int signal = 0;              // the signal that ended it, 0 when it exited
  bool stoppedByUser = false;  // Stop was pressed
  qint64 milliseconds = 0;
  QString output;              // the end of what it showed, where the runtime writes its report
  int errorLine = 0;           // the runtime error's line in the user's files, 0 when unknown
  QString errorFile;           // that file's name (no folder)
};

// The exit code a shell would report for the run: the signal as 128 + number.
int ShellStyleExitCode(const TRunEnd &end);

// The lines shown after the program's own output, in Portuguese.
QStringList RunEndLines(const TRunEnd &end);

// The short state shown above the console once the run is over: "Terminou (código 0, 0,012 s)"
// and the like.
QString RunEndStatus(const TRunEnd &end);

// "1,234 s": run times as the learner reads them.
QString RunTimeText(qint64 milliseconds);
