// The narrow face of the main window that every subsystem may use: screen state, status text,
// the workspace and the tool windows. The main window implements it; lower folders never see
// the main window itself.
#pragma once

#include <QString>

class QMdiArea;

class IShell {
public:
  virtual ~IShell() = default;

  // Disables (false) or enables (true) the menus, toolbars and lists around a long command;
  // true ends in a screen refresh.
  virtual void HabilitaTela(bool on) = 0;
  // The screen refresh: enabling, check marks and captions of every command.
  virtual void AtualizaTela() = 0;
  virtual void showStatusText(const QString &text) = 0;
  // Where the project window lives; null while there is no main window.
  virtual QMdiArea *workspace() const = 0;
  // Shows and raises the tool window registered under `id`.
  virtual void showToolWindow(const QString &id) = 0;
  // True once the program is ending without its close sequence.
  virtual bool programEnded() const = 0;
};

// The shell of this process. Before the main window exists (and after it is gone) a shell that
// does nothing answers, so callers never test for it.
IShell &Shell();
void SetShell(IShell *shell); // nullptr puts the do-nothing shell back

// The screen disabled for the length of a command and enabled again (with a refresh) at its end,
// however the command ends.
class BusyScreen {
public:
  BusyScreen() { Shell().HabilitaTela(false); }
  ~BusyScreen() { Shell().HabilitaTela(true); }
  BusyScreen(const BusyScreen &) = delete;
  BusyScreen &operator=(const BusyScreen &) = delete;
};
