// The one place a learner's program runs inside the IDE: the "Console" pane docked beside
// "Mensagens", its pseudo-terminal, Stop, and what the end of a run says. A debugger that drives
// the program later attaches it to this same terminal (consolePty()).
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QToolButton;
class TConsoleView;
class TPtyProcess;
struct TFeatureHost;

namespace ConsoleCmd {
inline constexpr char Parar[] = "pararPrograma";
} // namespace ConsoleCmd

namespace ConsoleWindow {
inline constexpr char Id[] = "Console";
inline constexpr char Title[] = "Console";
} // namespace ConsoleWindow

// The pane: a line with the run's state and Stop, and the console below.
class TConsolePane : public QWidget {
  Q_OBJECT
public:
  explicit TConsolePane(QWidget *parent = nullptr);
  ~TConsolePane() override;

  static TConsolePane *instance();

  // Runs program in its folder; any program still running here is ended first (the caller
  // asked). False, with a message, when it could not start.
  bool run(const QString &program, const QStringList &arguments);
  bool isRunning() const;
  QString runningName() const { return m_name; }
  // Stop: the whole process group, SIGINT then SIGKILL.
  void stop();
  // Ends the program at once (the IDE is closing and the user agreed).
  void kill();

  // The terminal lent to a program another process starts (the debugger's): the console is
  // cleared and takes keys; "" when a program of ours runs or no terminal could be made.
  QString lendTerminal(const QString &programName);
  // That program is over: `lines` below its output, `status` on the state line.
  void takeTerminalBack(const QStringList &lines, const QString &status);
  bool isLent() const;

  TConsoleView *view() const { return m_view; }
  TPtyProcess *pty() const { return m_pty; }
  QString statusText() const;
  QToolButton *stopButton() const { return m_stop; }

signals:
  void runFinished();

private:
  void finished(int exitCode, int signal);

  TConsoleView *m_view = nullptr;
  TPtyProcess *m_pty = nullptr;
  QLabel *m_status = nullptr;
  QToolButton *m_stop = nullptr;
  QString m_name;
  QString m_folder;
  QByteArray m_tail; // the end of the program's output, where the runtime writes its report
  bool m_stoppedByUser = false;
};

// Registers the pane, the Stop command and the close step.
void InstallConsole(TFeatureHost &host);

// The console lent to the debugger: shown, with its font, and a terminal; "" when busy.
QString LendConsole(const QString &programName);
void ReturnConsole(const QStringList &lines, const QString &status);

// Runs a built program in the console, showing the pane.
bool RunInConsole(const QString &exePath, const QStringList &arguments);
// Whether a program runs in the console now, and its name.
bool ConsoleProgramRunning();
// The console hidden again until the next run (the feature's reset).
void ResetConsole();
QString ConsoleProgramName();
