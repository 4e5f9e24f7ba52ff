// Runs a folder's compiles and its programs' test runs a few at a time, each within its limits.
#include "grading/batchrun.h"
#include "grading/sandbox.h"

#include "toolchain/runtimeerrors.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

void KillGroup(qint64 pid) {
  if (pid > 0)
    ::kill(-pid_t(pid), SIGKILL);
}

// Everything the child needs, prepared before the fork: after it only async-signal-safe calls.
struct ChildSetup {
  QByteArray workDir;
  QList<QByteArray> hidden;
  QByteArray uidMap;
  QByteArray gidMap;
  rlim_t cpuSeconds = 0;
  rlim_t memoryBytes = 0;
  rlim_t fileBytes = 0;
};

void WriteFile(const char *path, const QByteArray &text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    return;
  [[maybe_unused]] const ssize_t written = ::write(fd, text.constData(), size_t(text.size()));
  ::close(fd);
}

// Runs in the child between fork and exec.
void ConfineChild(const ChildSetup &s) {
  ::setpgid(0, 0);
  // A user namespace of our own (an unprivileged user may make one where the kernel allows)
  // brings a network namespace with no interface but loopback, and a mount namespace in which
  // the teacher's folders are covered by empty ones. Mapping our user to "nobody" inside means
  // the capabilities the namespace grants are gone once the program starts. Where the kernel
  // refuses, the program runs without them and the rest still holds.
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) == 0) {
    WriteFile("/proc/self/setgroups", QByteArrayLiteral("deny"));
    WriteFile("/proc/self/uid_map", s.uidMap);
    WriteFile("/proc/self/gid_map", s.gidMap);
    ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    for (const QByteArray &dir : s.hidden)
      ::mount("tmpfs", dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
              "size=64k,mode=555");
  }
  [[maybe_unused]] const int cd = ::chdir(s.workDir.constData());
  SetProcessLimit(RLIMIT_CPU, s.cpuSeconds);
  SetProcessLimit(RLIMIT_AS, s.memoryBytes);
  SetProcessLimit(RLIMIT_FSIZE, s.fileBytes);
  SetProcessLimit(RLIMIT_CORE, 0);
  // Fails every fork of the program (the limit is on the user's process count); the
  // superuser is not held by it.
  SetProcessLimit(RLIMIT_NPROC, 0);
#ifdef SYS_close_range
  // Nothing we hold open reaches the program (4 = CLOSE_RANGE_CLOEXEC: closed at its exec).
  ::syscall(SYS_close_range, 3U, ~0U, 4U);
#endif
}

// Every running compile and run, so a stop request reaches them all.
bool g_stopRequested = false;
QHash<quintptr, std::function<void()>> &Stoppers() {
  static QHash<quintptr, std::function<void()>> stoppers;
  return stoppers;
}

// Registered while it lives.
struct TStopperEntry {
  quintptr key;
  TStopperEntry(const void *owner, std::function<void()> stop) : key(quintptr(owner)) {
    Stoppers().insert(key, std::move(stop));
  }
  ~TStopperEntry() { Stoppers().remove(key); }
  TStopperEntry(const TStopperEntry &) = delete;
  TStopperEntry &operator=(const TStopperEntry &) = delete;
};

} // namespace

void StopEveryBatchProcess() {
  g_stopRequested = true;
  const auto stoppers = Stoppers();
  for (const auto &stop : stoppers)
    stop();
}

bool BatchStopRequested() {
  return g_stopRequested;
}

void ResetBatchStop() {
  g_stopRequested = false;
}

void RunInPool(int count, int tasks, const std::function<void(int, std::function<void()>)> &start) {
  if (count <= 0)
    return;
  tasks = std::max(1, tasks);
  QEventLoop loop;
  int next = 0;
  int running = 0;
  int ended = 0;
  bool pumping = false;
  bool inLoop = false;
  std::function<void()> pump;
  const std::function<void()> done = [&] {
    --running;
    ++ended;
    if (ended == count) {
      if (inLoop)
        loop.quit();
      return;
    }
    pump();
  };
  pump = [&] {
    if (pumping)
      return; // a job that ended at once: the loop below starts the next
    pumping = true;
    while (running < tasks && next < count) {
      ++running;
      start(next++, done);
    }
    pumping = false;
  };
  pump();
  if (ended < count) {
    inLoop = true;
    loop.exec();
  }
}

TCompilerCommand WithOutputFolder(const TCompilerCommand &command, const QString &outDir) {
  TCompilerCommand result = command;
  const QString dir = QDir::cleanPath(outDir);
  // The last of repeated switches counts, so these win over a configured output folder.
  result.arguments << QStringLiteral("-FE") + dir << QStringLiteral("-FU") + dir;
  result.text += QStringLiteral(" -FE") + dir + QStringLiteral(" -FU") + dir;
  return result;
}

QList<TBatchCompile> CompileAll(const QList<TCompilerCommand> &commands, const QString &compilerDir,
                                int tasks, int limitMs,
                                const std::function<void(int, const TBatchCompile &)> &ended,
                                const TCompileBoxing *box) {
  const qsizetype count = commands.size();
  QList<TBatchCompile> results(count);
  // Owned here, not left to deleteLater: no event loop may run again to delete them, and each
  // working folder must go as soon as its compile has ended.
  std::vector<std::unique_ptr<TCompilerProcess>> processes(static_cast<size_t>(count));
  std::vector<std::unique_ptr<TStopperEntry>> stoppers(static_cast<size_t>(count));
  std::vector<std::unique_ptr<QTemporaryDir>> works(static_cast<size_t>(count));
  const QString bwrap = box ? SandboxProgram() : QString();
  RunInPool(int(count), tasks, [&](int i, std::function<void()> done) {
    auto &work = works[size_t(i)];
    if (!box)
      work = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                             QStringLiteral("/tarvelo-compila-XXXXXX"));
    if (g_stopRequested || (!box && !work->isValid())) {
      results[i].run.status = TCompilerRun::Status::FailedToStart;
      results[i].run.output = CompilerStartFailedText;
      if (ended)
        ended(i, results[i]);
      done();
      return;
    }
    processes[size_t(i)] = std::make_unique<TCompilerProcess>();
    TCompilerProcess *process = processes[size_t(i)].get();
    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, process, [&results, i, process] {
      results[i].timedOut = true;
      process->cancel();
    });
    QObject::connect(process, &TCompilerProcess::finished, process,
                     [&results, &ended, &work, &stoppers, i, process, timer, done] {
                       timer->stop();
                       stoppers[size_t(i)].reset();
                       work.reset();
                       results[i].run = process->result();
                       if (results[i].timedOut)
                         results[i].run.status = TCompilerRun::Status::Cancelled;
                       if (ended)
                         ended(i, results[i]);
                       done();
                     });
    timer->start(limitMs);
    stoppers[size_t(i)] = std::make_unique<TStopperEntry>(process, [process] { process->cancel(); });
    if (!box) {
      process->start(WithAbsoluteDirs(commands.at(i), compilerDir), work->path());
      return;
    }
    // The command was made for the box: its folders are the box's own.
    const TCompilerCommand &inside = commands.at(i);
    TSandboxPlan plan = box->plans.at(i);
    plan.command = QStringList{inside.program} + inside.arguments;
    TCompilerCommand boxed = inside;
    boxed.program = bwrap;
    boxed.arguments = SandboxArguments(plan);
    process->setChildSetup(TSandboxChild{box->user, plan.limits});
    process->start(boxed, QStringLiteral("/"));
  });
  return results;
}

namespace {

// What starts one run: program, arguments, environment and child set-up; false when it
// cannot start. `work` may be given a private folder that lives as long as the run.
using TRunPreparer = std::function<bool(int, QProcess *, std::unique_ptr<QTemporaryDir> *)>;

// Runs each prepared process with its input, output capture, wall-time limit and output limit.
// boxed: the process is bubblewrap, which tells a signal that ended the program as 128 + the
// signal in its own exit code.
QList<TConfinedRun> RunEach(const QList<TCaseRun> &runs, const TRunLimits &limits, int tasks,
                            bool boxed, const TRunPreparer &prepare,
                            const std::function<void(int, const TConfinedRun &)> &ended) {
  QList<TConfinedRun> results(runs.size());
  // Owned here, not left to deleteLater: no event loop may run again to delete them, and each
  // working folder must go as soon as its run has ended.
  std::vector<std::unique_ptr<QProcess>> processes(static_cast<size_t>(runs.size()));
  std::vector<std::unique_ptr<TStopperEntry>> stoppers(static_cast<size_t>(runs.size()));
  std::vector<std::unique_ptr<QTemporaryDir>> works(static_cast<size_t>(runs.size()));
  RunInPool(int(runs.size()), tasks, [&](int i, std::function<void()> done) {
    TConfinedRun &result = results[i];
    auto &work = works[size_t(i)];
    auto &stopper = stoppers[size_t(i)];
    const auto finish = [&result, &ended, &work, &stopper, i, done] {
      stopper.reset();
      work.reset();
      if (ended)
        ended(i, result);
      done();
    };
    if (g_stopRequested) {
      result.status = TConfinedRun::Status::Stopped;
      finish();
      return;
    }
    processes[size_t(i)] = std::make_unique<QProcess>();
    QProcess *process = processes[size_t(i)].get();
    if (!prepare(i, process, &work)) {
      result.status = TConfinedRun::Status::FailedToStart;
      finish();
      return;
    }
    process->setStandardInputFile(runs.at(i).input);

    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    const auto timedOut = std::make_shared<bool>(false);
    const auto stopped = std::make_shared<bool>(false);
    // The group's number, kept: once the program has ended, processId() no longer tells it.
    const auto group = std::make_shared<qint64>(0);
    QObject::connect(process, &QProcess::started, process,
                     [process, group] { *group = process->processId(); });
    stopper = std::make_unique<TStopperEntry>(process, [process, stopped] {
      *stopped = true;
      KillGroup(process->processId());
      process->kill();
    });
    const auto readSome = [process, &result](QProcess::ProcessChannel channel) {
      process->setReadChannel(channel);
      QByteArray &kept = channel == QProcess::StandardOutput ? result.output : result.errorOutput;
      const QByteArray chunk = process->readAll();
      const qsizetype room = TRunLimits::OutputLimit - kept.size();
      kept.append(chunk.left(std::max<qsizetype>(room, 0)));
      if (chunk.size() > room) {
        result.outputCut = true;
        KillGroup(process->processId());
      }
    };
    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [readSome] { readSome(QProcess::StandardOutput); });
    QObject::connect(process, &QProcess::readyReadStandardError, process,
                     [readSome] { readSome(QProcess::StandardError); });
    QObject::connect(timer, &QTimer::timeout, process, [process, timedOut] {
      *timedOut = true;
      KillGroup(process->processId());
      process->kill();
    });
    QObject::connect(
        process, &QProcess::finished, process,
        [process, timer, &result, readSome, timedOut, stopped, group, finish, boxed] {
          timer->stop();
          readSome(QProcess::StandardOutput);
          readSome(QProcess::StandardError);
          // Whatever it started is stopped with it.
          KillGroup(*group);
          result.status = *stopped    ? TConfinedRun::Status::Stopped
                          : *timedOut ? TConfinedRun::Status::TimedOut
                                      : TConfinedRun::Status::Finished;
          result.crashed = process->exitStatus() == QProcess::CrashExit;
          result.exitCode = process->exitCode();
          if (boxed && !result.crashed && result.exitCode > 128 && result.exitCode <= 128 + 64) {
            result.crashed = true;
            result.exitCode -= 128;
          }
          finish();
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [timer, &result, finish](QProcess::ProcessError error) {
                       if (error != QProcess::FailedToStart)
                         return;
                       timer->stop();
                       result.status = TConfinedRun::Status::FailedToStart;
                       finish();
                     });
    timer->start(limits.wallMs);
    process->start(QIODevice::ReadOnly);
  });
  return results;
}

} // namespace

QList<TConfinedRun> RunConfined(const QList<TCaseRun> &runs, const TRunLimits &limits, int tasks,
                                const QStringList &hidden,
                                const std::function<void(int, const TConfinedRun &)> &ended) {
  const QByteArray uid = QByteArray::number(uint(::getuid()));
  const QByteArray gid = QByteArray::number(uint(::getgid()));
  QStringList covered = hidden;
  covered << QDir::homePath() << QStringLiteral("/home") << QStringLiteral("/root")
          << QStringLiteral("/media") << QStringLiteral("/mnt") << QStringLiteral("/run/media");
  const auto prepare = [&](int i, QProcess *process, std::unique_ptr<QTemporaryDir> *work) {
    *work =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarvelo-caso-XXXXXX"));
    const QString program =
        (*work)->isValid() ? (*work)->filePath(QFileInfo(runs.at(i).program).fileName())
                           : QString();
    if (program.isEmpty() || !QFile::copy(runs.at(i).program, program) ||
        !QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
      return false;
    // The folder's own path and those above it must stay in sight for it to be reached.
    const QString workPath = QDir((*work)->path()).canonicalPath();
    auto setup = std::make_shared<ChildSetup>();
    setup->workDir = QFile::encodeName(workPath);
    for (const QString &dir : covered) {
      const QString canonical = QDir(dir).canonicalPath();
      if (canonical.isEmpty() || canonical == QStringLiteral("/") || workPath == canonical ||
          workPath.startsWith(canonical + QLatin1Char('/')))
        continue;
      setup->hidden << QFile::encodeName(canonical);
    }
    setup->uidMap = "65534 " + uid + " 1";
    setup->gidMap = "65534 " + gid + " 1";
    setup->cpuSeconds = rlim_t(limits.wallMs / 1000 + 1);
    setup->memoryBytes = rlim_t(limits.memoryBytes);
    setup->fileBytes = rlim_t(limits.fileBytes);

    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), workPath);
    env.insert(QStringLiteral("TMPDIR"), workPath);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workPath);
    process->setProgram(QDir(workPath).filePath(QFileInfo(program).fileName()));
    process->setChildProcessModifier([setup] { ConfineChild(*setup); });
    return true;
  };
  return RunEach(runs, limits, tasks, false, prepare, ended);
}

QList<TConfinedRun> RunBoxed(const QList<TCaseRun> &runs, const TRunLimits &limits, int tasks,
                             const TSandboxUser &user,
                             const std::function<void(int, const TConfinedRun &)> &ended) {
  const QString bwrap = SandboxProgram();
  TSandboxLimits boxLimits;
  boxLimits.cpuSeconds = limits.wallMs / 1000 + 1;
  boxLimits.memoryBytes = limits.memoryBytes;
  boxLimits.fileBytes = limits.fileBytes;
  boxLimits.processes = limits.processes;
  const auto prepare = [&](int i, QProcess *process, std::unique_ptr<QTemporaryDir> *) {
    if (bwrap.isEmpty() || !QFileInfo(runs.at(i).program).isFile())
      return false;
    // The executable goes in under a fixed name: the submission's name, whatever it holds,
    // never reaches the box's command line.
    const QString inside = QStringLiteral("/programa/programa");
    TSandboxPlan plan;
    plan.binds = {{runs.at(i).program, inside, false}};
    plan.command = {inside};
    plan.limits = boxLimits;
    // The box's environment is its own; ours reaches only bubblewrap.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(QStringLiteral("/"));
    process->setProgram(bwrap);
    process->setArguments(SandboxArguments(plan));
    process->setChildProcessModifier(TSandboxChild{user, boxLimits});
    return true;
  };
  return RunEach(runs, limits, tasks, true, prepare, ended);
}

TCaseOutcome JudgeCase(const TConfinedRun &run, const QByteArray &expectedOutput,
                       bool exitCodeCounts, const TCaseComparison &comparison) {
  TCaseOutcome outcome;
  outcome.errorOutput = run.errorOutput;
  switch (run.status) {
  case TConfinedRun::Status::FailedToStart:
  case TConfinedRun::Status::Stopped:
    outcome.kind = TCaseOutcome::Kind::NotRun;
    return outcome;
  case TConfinedRun::Status::TimedOut:
    outcome.kind = TCaseOutcome::Kind::TimedOut;
    return outcome;
  case TConfinedRun::Status::Finished:
    break;
  }
  // Past its CPU time the kernel stops the program with SIGXCPU: its time is up as well.
  if (run.crashed && run.exitCode == SIGXCPU) {
    outcome.kind = TCaseOutcome::Kind::TimedOut;
    return outcome;
  }
  // A program stopped for printing without end printed something else than expected, unless
  // what it printed until the limit reads as the expected output (the rest blanks and empty
  // lines): then only its amount was wrong.
  if (run.outputCut) {
    outcome.difference = CompareCaseOutputs(expectedOutput, run.output, comparison);
    outcome.kind = outcome.difference.equal ? TCaseOutcome::Kind::OutputLimit
                                            : TCaseOutcome::Kind::Different;
    return outcome;
  }
  // The runtime tells its errors (and exceptions nobody caught) on the error output.
  const TRuntimeReport report = ParseRuntimeReport(QString::fromUtf8(run.errorOutput));
  if (report.found || run.crashed) {
    outcome.kind = TCaseOutcome::Kind::RuntimeError;
    outcome.signal = !report.found;
    outcome.code = report.found ? report.code : run.exitCode;
    // 203: the heap could not grow, which under the address-space limit is that limit.
    if (report.found && report.code == 203)
      outcome.kind = TCaseOutcome::Kind::MemoryLimit;
    for (const TRuntimeFrame &frame : report.frames) {
      if (frame.hasLine()) {
        outcome.line = frame.line;
        outcome.source = QFileInfo(frame.file).fileName();
        break;
      }
    }
    return outcome;
  }
  outcome.exitCode = run.exitCode;
  outcome.difference = CompareCaseOutputs(expectedOutput, run.output, comparison);
  if (!outcome.difference.equal)
    outcome.kind = TCaseOutcome::Kind::Different;
  else if (run.exitCode != 0 && exitCodeCounts)
    outcome.kind = TCaseOutcome::Kind::ExitCode;
  else
    outcome.kind = TCaseOutcome::Kind::Passed;
  return outcome;
}
