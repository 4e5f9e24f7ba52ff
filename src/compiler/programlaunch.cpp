// Runs the built program in a terminal window, in the program's own folder (where a learner's
// program looks for its data files), and reports a missing terminal in Portuguese.
#include "compiler/programlaunch.h"

#include "compiler/consolerun.h"
#include "compiler/runexplainwatch.h"
#include "compiler/terminalfont.h"
#include "compiler/terminalrun.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "settings/settings.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace {

// The last program started without waiting, watched through the wrapper's files.
struct TLastRun {
  QString exePath;
  std::unique_ptr<QTemporaryDir> files;
  QElapsedTimer started;
};
TLastRun g_lastRun;

bool StartWatched(const TTerminal &terminal, const QString &exePath, const QStringList &arguments,
                  const QString &folder) {
  auto files = std::make_unique<QTemporaryDir>();
  if (!files->isValid())
    return StartInTerminal(terminal, exePath, arguments, folder);
  const QString status = files->filePath(QStringLiteral("status"));
  const QString copy = files->filePath(QStringLiteral("saida"));
  if (!StartInTerminal(terminal, exePath, arguments, folder, status,
                       files->filePath(QStringLiteral("pid")), copy))
    return false;
  // A runtime error is listed with its line once the program has ended.
  WatchRunForErrors(status, copy, folder);
  g_lastRun.exePath = exePath;
  g_lastRun.files = std::move(files);
  g_lastRun.started.start();
  return true;
}

bool Launch(const QString &exePath, const QStringList &arguments) {
  // The console inside the IDE unless the user asked for a terminal window.
  if (!Preferences.externalTerminal)
    return RunInConsole(exePath, arguments);
  TTerminal terminal = FindTerminal();
  // The classroom zoom: the run window's text as large as the pages'.
  if (Preferences.zoom != 0)
    terminal.commandPrefix =
        TerminalFontArguments(terminal.program, EditorSettings.fontSize + Preferences.zoom) +
        terminal.commandPrefix;
  if (!terminal.isValid()) {
    Prompts::instance().message(NoTerminalMessage());
    return false;
  }
  const QString folder = QFileInfo(exePath).absolutePath();
  if (!Preferences.minimizeOnRun) {
    if (StartWatched(terminal, exePath, arguments, folder))
      return true;
    Prompts::instance().message(
        QStringLiteral("Não foi possível abrir o terminal %1.").arg(terminal.program));
    return false;
  }

  QWidget *window = Shell().workspace() ? Shell().workspace()->window() : nullptr;
  const Qt::WindowStates before = window ? window->windowState() : Qt::WindowNoState;
  // The IDE waits for the program: nothing of it may be used meanwhile.
  Shell().HabilitaTela(false);
  if (window)
    window->showMinimized();
  QString output;
  const int code = RunAndWait(terminal, exePath, arguments, folder, &output);
  if (window) {
    window->setWindowState(before & ~Qt::WindowMinimized);
    window->show();
    window->raise();
  }
  Shell().HabilitaTela(true);
  if (code == -1) {
    Prompts::instance().message(
        QStringLiteral("Não foi possível abrir o terminal %1.").arg(terminal.program));
    return false;
  }
  PublishRunErrors(code, output, folder);
  return true;
}

} // namespace

bool ProgramStillRunning(const QString &exePath) {
  if (ConsoleProgramRunning())
    return true;
  if (!g_lastRun.files || g_lastRun.exePath != exePath)
    return false;
  return RunStillGoing(g_lastRun.files->filePath(QStringLiteral("status")),
                       g_lastRun.files->filePath(QStringLiteral("pid")),
                       g_lastRun.started.elapsed());
}

void ForgetLastRun() {
  StopWatchingRun();
  g_lastRun.exePath.clear();
  g_lastRun.files.reset();
}

bool LaunchProgram(const QString &exePath) {
  return Launch(exePath, {});
}

bool LaunchProgramWithParams(const QString &exePath, const QString &params) {
  return Launch(exePath, SplitParameters(params));
}
