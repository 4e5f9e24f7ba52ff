// Starts the compiler with merged output, collects what it prints and stops it on request.
#include "toolchain/compilerprocess.h"

#include "platform/textfile.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The compiler, the assembler and the linker it starts all belong to one process group, so
// a cancel reaches the one that happens to be running.
void KillGroup(QProcess *process) {
  // processId() is 0 once the child is gone, and kill(0) would signal this program's own group, so
  // the group kill needs a real pid.
  const qint64 pid = process->processId();
  if (pid > 0)
    ::kill(-pid_t(pid), SIGKILL);
  process->kill();
}

} // namespace

TCompilerProcess::TCompilerProcess(QObject *parent) : QObject(parent) {}

TCompilerProcess::~TCompilerProcess() {
  if (m_process) {
    // Disconnecting first keeps the dying process from calling finish() and emitting finished()
    // from inside the destructor.
    m_process->disconnect(this);
    KillGroup(m_process);
    m_process->waitForFinished(2000);
  }
}

bool TCompilerProcess::start(const TCompilerCommand &command, const QString &workingDir) {
  // Only one run at a time: a second start leaves the running one and every field untouched.
  if (m_process)
    return false;
  // Clears what the previous run left, so output, truncation and the cancel flag belong to this
  // run alone.
  m_bytes.clear();
  m_truncated = false;
  m_cancelled = false;
  m_result = TCompilerRun{};

  m_process = new QProcess(this);
  m_process->setProcessChannelMode(QProcess::MergedChannels);
  // Nothing is ever typed to the compiler; a closed input ends any prompt at once.
  m_process->setStandardInputFile(QProcess::nullDevice());
  m_process->setWorkingDirectory(workingDir);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  m_process->setProcessEnvironment(env);
  if (m_childSetup)
    m_process->setChildProcessModifier(m_childSetup);
  else
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
  m_process->setProgram(command.program);
  m_process->setArguments(command.arguments);

  connect(m_process, &QProcess::readyReadStandardOutput, this, &TCompilerProcess::readOutput);
  connect(m_process, &QProcess::finished, this, [this] {
    // m_cancelled is set before the kill in cancel(), so the finished signal that follows a cancel
    // reports Cancelled.
    finish(m_cancelled ? TCompilerRun::Status::Cancelled : TCompilerRun::Status::Finished);
  });
  connect(m_process, &QProcess::started, this,
          [this] { emit started(m_process ? m_process->processId() : 0); });
  connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // Only a failed start is handled here; other error kinds are not acted on by this handler.
    if (error == QProcess::FailedToStart)
      finish(TCompilerRun::Status::FailedToStart);
  });
  m_process->start(QIODevice::ReadOnly);
  return true;
}

void TCompilerProcess::cancel() {
  if (!m_process)
    return;
  m_cancelled = true;
  KillGroup(m_process);
}

TCompilerRun TCompilerProcess::run(const TCompilerCommand &command, const QString &workingDir) {
  QEventLoop loop;
  bool done = false;
  // Connected before start() because a failed start can emit finished() synchronously; `done`
  // records it, since quit() before exec() would not stop the loop.
  const QMetaObject::Connection c = connect(this, &TCompilerProcess::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  // start() refuses only while a run is going; that refusal is reported like a failed start.
  if (!start(command, workingDir)) {
    disconnect(c);
    TCompilerRun busy;
    busy.status = TCompilerRun::Status::FailedToStart;
    busy.output = CompilerStartFailedText;
    return busy;
  }
  // A start that fails at once reports before the loop would begin.
  if (!done)
    loop.exec();
  disconnect(c);
  return m_result;
}

TCompilerRun TCompilerProcess::runCompile(const TCompilerCommand &command,
                                          const QString &compilerDir) {
  // The folder and everything left in it are removed when `work` is destroyed, after run() has
  // returned.
  const QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tarvelo-compila-XXXXXX"));
  if (!work.isValid()) {
    TCompilerRun failed;
    failed.status = TCompilerRun::Status::FailedToStart;
    failed.output = CompilerStartFailedText;
    return failed;
  }
  return run(WithAbsoluteDirs(command, compilerDir), work.path());
}

void TCompilerProcess::readOutput() {
  keep(m_process->readAllStandardOutput());
}

void TCompilerProcess::keep(const QByteArray &chunk) {
  const qsizetype room = m_limit - m_bytes.size();
  // Example: limit 10, 8 bytes kept, a 5-byte chunk keeps 2 more and sets truncated; room can be
  // negative after setOutputLimit lowers the limit, and then nothing is appended.
  if (chunk.size() > room) {
    m_truncated = true;
    if (room > 0)
      m_bytes.append(chunk.left(room));
  } else {
    m_bytes.append(chunk);
  }
}

void TCompilerProcess::finish(TCompilerRun::Status status) {
  // A second finish for the same run finds m_process already null and does nothing.
  if (!m_process)
    return;
  QProcess *process = m_process;
  // Cleared before finished() is emitted, so isRunning() is false and a handler may start the next
  // run at once.
  m_process = nullptr;
  process->disconnect(this);
  TCompilerRun result;
  result.status = status;
  if (status == TCompilerRun::Status::FailedToStart) {
    result.output = CompilerStartFailedText;
  } else {
    // Whatever arrived after the last readyRead is still in the buffer.
    keep(process->readAllStandardOutput());
    result.output = DecodeCompilerOutput(m_bytes);
    result.truncated = m_truncated;
    result.crashed = process->exitStatus() == QProcess::CrashExit;
    // For a crash Qt reports the signal's number as the exit code.
    result.exitCode = process->exitCode();
  }
  m_bytes.clear();
  // deleteLater because finish() usually runs inside one of the process's own signals.
  process->deleteLater();
  m_result = result;
  emit finished();
}

TCompilerRun RunCompiler(const TCompilerCommand &command, const QString &workingDir) {
  TCompilerProcess process;
  return process.run(command, workingDir);
}

TCompilerRun RunCompile(const TCompilerCommand &command, const QString &compilerDir) {
  TCompilerProcess process;
  return process.runCompile(command, compilerDir);
}

QString DecodeCompilerOutput(const QByteArray &bytes) {
  QString text;
  text.reserve(bytes.size());
  qsizetype from = 0;
  while (from < bytes.size()) {
    // Each slice keeps its '\n'; a last line without one runs to the end, so "a\nb" decodes as
    // "a\n" then "b".
    qsizetype end = bytes.indexOf('\n', from);
    end = end < 0 ? bytes.size() : end + 1;
    text += DecodeText(QByteArrayView(bytes).sliced(from, end - from).toByteArray()).text;
    from = end;
  }
  return text;
}
