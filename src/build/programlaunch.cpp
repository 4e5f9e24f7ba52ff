// Runs the built program in a terminal window, in the program's own folder (where a learner's
// program looks for its data files), and reports a missing terminal in Portuguese.
#include "build/programlaunch.h"

#include "build/terminalrun.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "settings/settings.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QWidget>

namespace {

bool Launch(const QString &exePath, const QStringList &arguments) {
  const TTerminal terminal = FindTerminal();
  if (!terminal.isValid()) {
    Prompts::instance().message(NoTerminalMessage());
    return false;
  }
  const QString folder = QFileInfo(exePath).absolutePath();
  if (!Preferences.minimizeOnRun) {
    if (StartInTerminal(terminal, exePath, arguments, folder))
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
  const int code = RunAndWait(terminal, exePath, arguments, folder);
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
  return true;
}

} // namespace

bool LaunchProgram(const QString &exePath) {
  return Launch(exePath, {});
}

bool LaunchProgramWithParams(const QString &exePath, const QString &params) {
  return Launch(exePath, SplitParameters(params));
}
