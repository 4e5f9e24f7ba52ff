// A learner's program on a pseudo-terminal of ours: it gets a real terminal (line editing, echo,
// Ctrl+C, a window size) while the IDE reads everything it shows and types for the user.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

class QSocketNotifier;
class QTimer;

class TPtyProcess : public QObject {
  Q_OBJECT
public:
  explicit TPtyProcess(QObject *parent = nullptr);
  // A program still running is ended with its whole process group: nothing outlives its owner.
  ~TPtyProcess() override;

  // Starts program (a path; never run through a shell) with its arguments in workingDir, on a
  // terminal of columns x rows, in a session and process group of its own. environment is the
  // whole environment it gets; TERM is set to what the console understands. False, with
  // errorString(), when no terminal could be made or the program could not be started.
  bool start(const QString &program, const QStringList &arguments, const QString &workingDir,
             int columns, int rows, const QStringList &environment);
  QString errorString() const { return m_error; }

  // A terminal with no program of ours on it, for a program another process starts there (gdb
  // starts the debugged program on it): its path ("/dev/pts/N"), or "" with errorString().
  // Output, input and the window size work as for start(); we hold its other side open, so the
  // terminal outlives each program started on it until closeTerminal().
  QString openTerminal(int columns, int rows);
  void closeTerminal();
  bool hasLentTerminal() const { return m_slave >= 0; }

  bool isRunning() const { return m_pid > 0; }
  qint64 pid() const { return m_pid; }
  // Milliseconds since the start, frozen at the end.
  qint64 elapsedMs() const;

  // What the user typed (the terminal echoes and edits it as any terminal would).
  void write(const QByteArray &bytes);
  // The window's new size; the program gets SIGWINCH from the terminal.
  void setWindowSize(int columns, int rows);
  // Ends the whole process group: SIGINT now, and SIGKILL after graceMs to whatever of it is
  // still there (a program that ignores or handles SIGINT, or its children).
  void stop(int graceMs = 500);
  // Ends it at once and waits for it (the IDE is closing).
  void kill();

  // How the last run ended: exit code, or the signal that ended it (0 when it exited).
  int exitCode() const { return m_exitCode; }
  int exitSignal() const { return m_exitSignal; }

signals:
  void started();
  void output(const QByteArray &bytes);
  // The program has ended and everything it wrote before has been delivered through output.
  void finished(int exitCode, int exitSignal);

private:
  void readOutput();
  void flushInput();
  void checkEnded();
  void closeMaster();
  void drain();

  int m_master = -1;
  int m_slave = -1; // held open while the terminal is lent
  qint64 m_pid = 0;
  QSocketNotifier *m_readNotifier = nullptr;
  QSocketNotifier *m_writeNotifier = nullptr;
  QTimer *m_reaper = nullptr;
  QByteArray m_pendingInput;
  QString m_error;
  QElapsedTimer m_clock;
  qint64 m_endedMs = -1;
  int m_exitCode = 0;
  int m_exitSignal = 0;
};
