// The teacher's command-line tools: compile a folder of programs, or compile them and run each
// one against test cases, and write the report next to them.
#pragma once

#include "toolchain/compileoutput.h"
#include "platform/installation.h"
#include "settings/settings.h"

#include <QString>
#include <QStringList>

#include <cstdio>

struct TFolderOptions {
  QString folder;
  QString casesFolder; // empty: compile only
  int tasks = 2;       // compiles or runs at once
  int compileLimitSeconds = 30;
  int runLimitMs = 5000; // per case run
  // Learners' code compiled and run without the sandbox, with only the older confinement;
  // refused to the superuser.
  bool unconfined = false;
  bool exitCodeCounts = false; // a right output with a non-zero exit code fails the case
};

// Compiles every .tpr and .pas of the folder (and with cases runs each program on each of them),
// prints a progress line per file and writes relatorio.csv and relatorio.html into the folder.
// Every compile and run happens in a sandbox of its own (see sandbox.h); where none can be
// made, nothing is compiled unless `unconfined`. SIGINT, SIGTERM and SIGHUP stop every compile
// and run and remove the temporary folders before it returns 128 + the signal.
// Returns 0 when every file compiled (and passed every case), 1 when not, 2 when the folder or
// the cases cannot be read, no sandbox can be made or the report cannot be written. Needs a
// QCoreApplication.
int RunFolder(const TFolderOptions &options);

// Compiles the file like --compilar and, when it compiled, runs the program with this process's
// standard input and output and the given arguments, then tells a runtime error in Portuguese
// with the line it happened on. Returns the program's exit code (128 + the signal when a signal
// ended it), or --compilar's code when it did not compile. Needs a QCoreApplication.
int RunProgram(const QString &file, const QStringList &arguments);

// Shared by the batch commands.

// The installation beside the running program.
TInstallation ThisInstallation();
// The user's settings, as the IDE would compile with them; fresh defaults for a user who never
// started the IDE. Nothing is written.
TSettings UserSettings(const TInstallation &installation);

struct TOneCompile {
  int code = 0; // as --compilar exits: 0 compiled, 1 errors, 2 unreadable file or no compiler
  TCompileListing listing;
  QString path; // absolute
};
// Compiles one file exactly as --compilar does (lineInfo adds the line information switch even
// when the settings leave it out); a file that cannot be read is told on stderr. A compiler
// still running after limitSeconds is stopped and the compile listed as failed.
TOneCompile CompileOne(const QString &fileArgument, bool syntaxCheck,
                       const TInstallation &installation, const TSettings &settings,
                       bool lineInfo = false,
                       int limitSeconds = TFolderOptions{}.compileLimitSeconds);

// Writes text as UTF-8 to stream at once (the teacher's modes print line by line as they go).
void Print(FILE *stream, const QString &text);
