// Runs the compiler as a child process and gathers everything it prints.
#pragma once

#include "toolchain/commandline.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QProcess;

// The one line a compile reports when the compiler could not be started at all.
inline const QString CompilerStartFailedText = QStringLiteral("Erro ao executar o compilador");

struct TCompilerRun {
  enum class Status {
    Finished,      // the compiler ran and ended (its exit status is not judged here)
    FailedToStart, // missing or not executable compiler, bad working folder, no pipes
    Cancelled,     // cancel() stopped it; output holds what arrived until then
  };
  Status status = Status::Finished;
  // Standard output and error merged in the order they were written; each line decoded as
  // UTF-8, or byte by byte as Windows-1252 when it is not valid UTF-8. For FailedToStart it
  // is exactly CompilerStartFailedText.
  QString output;
  // True when the compiler printed more than the output limit; the rest was read and dropped.
  bool truncated = false;
  // How a Finished run ended: its exit status, or, when crashed, the signal that ended it.
  int exitCode = 0;
  bool crashed = false;
};

// One compiler run. The process runs in its own process group with LC_ALL=C, so the compiler
// and the assembler and linker it starts speak the English the message classifier reads,
// and cancel() stops all of them. The caller's event loop keeps running while it works.
class TCompilerProcess : public QObject {
  Q_OBJECT

public:
  // Output kept at most; a compiler in a loop must not take all memory.
  static constexpr qsizetype DefaultOutputLimit = 64 * 1024 * 1024;

  explicit TCompilerProcess(QObject *parent = nullptr);
  ~TCompilerProcess() override;

  void setOutputLimit(qsizetype bytes) { m_limit = bytes; }
  // What the child does before exec instead of only making its own process group; it must
  // make one too (cancel() stops the group). Async-signal-safe calls only.
  void setChildSetup(std::function<void()> setup) { m_childSetup = std::move(setup); }

  // Starts the compiler in workingDir. False when a run is still going (nothing changes);
  // otherwise true, and finished() follows, also when the start fails.
  bool start(const TCompilerCommand &command, const QString &workingDir);
  // Stops a running compiler and everything it started; finished() reports Cancelled.
  void cancel();
  bool isRunning() const { return m_process != nullptr; }

  // Starts and waits in a local event loop, so windows keep painting and a Cancel button
  // handled meanwhile can call cancel(). Needs a QCoreApplication.
  TCompilerRun run(const TCompilerCommand &command, const QString &workingDir);

  // run() in a fresh private working folder, removed with whatever the compiler, assembler and
  // linker left there (link<pid>.res, ppas.sh): the installation's folders may be read-only,
  // and nothing of a compile belongs in them. Relative folder switches are resolved against
  // compilerDir first, where they were meant to be found.
  TCompilerRun runCompile(const TCompilerCommand &command, const QString &compilerDir);

  // The outcome of the last finished run.
  const TCompilerRun &result() const { return m_result; }

signals:
  // The compiler is running (its process id); a start that fails reports only finished().
  void started(qint64 pid);
  void finished();

private:
  void readOutput();
  void keep(const QByteArray &chunk);
  void finish(TCompilerRun::Status status);

  QProcess *m_process = nullptr; // owned; released with deleteLater when the run ends
  QByteArray m_bytes;
  qsizetype m_limit = DefaultOutputLimit;
  bool m_truncated = false;
  bool m_cancelled = false;
  TCompilerRun m_result;
  std::function<void()> m_childSetup;
};

// Runs the compiler and waits for it; the blocking form for callers with nothing to cancel.
TCompilerRun RunCompiler(const TCompilerCommand &command, const QString &workingDir);
// The same through TCompilerProcess::runCompile.
TCompilerRun RunCompile(const TCompilerCommand &command, const QString &compilerDir);

// The compiler's bytes as text: line by line UTF-8, or Windows-1252 for a line that is not
// valid UTF-8, so one stray byte does not spoil the names in every other line.
QString DecodeCompilerOutput(const QByteArray &bytes);
