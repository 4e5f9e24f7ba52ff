// Running many compiles and many program runs for a folder of programs: a few at a time, each
// with a time limit, the learner's programs in a private working folder with no shell, a
// cleared environment and resource limits.
#pragma once

#include "grading/batchreport.h"
#include "grading/exercise.h"
#include "grading/sandbox.h"
#include "toolchain/commandline.h"
#include "toolchain/compilerprocess.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Runs `count` jobs, at most `tasks` at once, in a local event loop: start(i, done) starts job i
// and calls done() exactly once when it has ended (also at once, when it cannot start).
void RunInPool(int count, int tasks, const std::function<void(int, std::function<void()>)> &start);

struct TBatchCompile {
  TCompilerRun run;
  bool timedOut = false; // stopped at the limit, with the assembler or linker it had started
};

// Compiles with each command, at most `tasks` at once, each in a fresh private working folder
// (relative folder switches resolved against compilerDir) and stopped when it runs for more than
// limitMs. ended(i, compile) follows each one as it ends.
// With `box`, each command runs inside a box as that plan says (the plan's command is replaced
// by the command's program and arguments) and no working folder is made here.
struct TCompileBoxing {
  QList<TSandboxPlan> plans; // one per command
  TSandboxUser user;
};
QList<TBatchCompile> CompileAll(const QList<TCompilerCommand> &commands, const QString &compilerDir,
                                int tasks, int limitMs,
                                const std::function<void(int, const TBatchCompile &)> &ended = {},
                                const TCompileBoxing *box = nullptr);

// The same command writing its program and its compiled units into outDir only, so files
// compiled side by side never write to one place.
TCompilerCommand WithOutputFolder(const TCompilerCommand &command, const QString &outDir);

// One run of a learner's program on one input.
struct TConfinedRun {
  enum class Status { Finished, TimedOut, FailedToStart, Stopped };
  Status status = Status::FailedToStart;
  QByteArray output;      // standard output, at most OutputLimit bytes
  QByteArray errorOutput; // standard error, at most OutputLimit bytes
  bool outputCut = false; // the program printed more than the limit and was stopped
  int exitCode = 0;
  bool crashed = false; // ended by a signal; exitCode is the signal
};

// What a learner's program may use in one run.
struct TRunLimits {
  static constexpr qsizetype OutputLimit = 8 * 1024 * 1024;
  int wallMs = 5000;                        // stopped (with its children) after this
  qint64 memoryBytes = 512LL * 1024 * 1024; // address space
  qint64 fileBytes = 16LL * 1024 * 1024;    // largest file it may write
  int processes = 8;                        // in the box, the program itself included
};

struct TCaseRun {
  QString program; // the compiled program; a copy of it runs
  QString input;   // the file its standard input reads
};

// Runs each program on its input, at most `tasks` at once. Each run gets a fresh private
// working folder holding only a copy of the program, which it is started from directly (no
// shell); HOME and TMPDIR point there and nothing else of the environment is kept but PATH
// and the locale; its input is the case file and its outputs are captured; it runs in its own
// process group, so the limit stops whatever it started, with CPU time, address space, file
// size and core files limited, no new processes for an unprivileged user, file descriptors of
// ours closed, and, where the kernel lets an unprivileged user make namespaces, no network and
// the user's home folders and the folders named in `hidden` covered by empty ones.
QList<TConfinedRun> RunConfined(const QList<TCaseRun> &runs, const TRunLimits &limits, int tasks,
                                const QStringList &hidden,
                                const std::function<void(int, const TConfinedRun &)> &ended = {});

// Runs each program on its input, at most `tasks` at once, each in a box of its own (as
// `user`): it sees the system's programs and libraries, its own executable read-only and fresh,
// empty /tmp, /dev/shm and HOME (its working folder); nothing of the teacher's, of the other
// submissions or of the cases but its input on standard input; no network; the limits hold
// its CPU time, address space, file size and number of processes; past the wall time or the
// output limit the box is stopped with everything in it.
QList<TConfinedRun> RunBoxed(const QList<TCaseRun> &runs, const TRunLimits &limits, int tasks,
                             const TSandboxUser &user,
                             const std::function<void(int, const TConfinedRun &)> &ended = {});

// Ctrl+C and the like: every compile and run started by the functions above is stopped at
// once, and none is started after (their results say Stopped / Cancelled).
void StopEveryBatchProcess();
bool BatchStopRequested();
// Back to normal (tests).
void ResetBatchStop();

// The outcome of one case: timed out, a runtime error (its number, or the signal; out of
// memory is the memory limit), stopped at the output limit (unless what it printed until then
// already differs), else passed or different according to the output. A right output with a
// non-zero exit code passes unless exitCodeCounts; the code is kept in the outcome either way.
// The output is compared by the case's rule (exact unless the exercise says otherwise).
TCaseOutcome JudgeCase(const TConfinedRun &run, const QByteArray &expectedOutput,
                       bool exitCodeCounts = false, const TCaseComparison &comparison = {});
