// Starts the main window the way the program does, in a throw-away installation, with scripted
// dialogs; tears it down again as the program would at exit.
#pragma once

#include "scriptedprompts.h"
#include "testinstallation.h"

#include <QStringList>

#include <functional>
#include <memory>

class TFileList;
class TMessageList;
class TScannerView;
class Tfrm_TarveloPrincipal;

// The names of the open pages, slot by slot.
QStringList PageNames();

// The main window's panes, found by their titles; null while there is none.
TFileList *ShellFileList();
TMessageList *ShellMessageList();
TScannerView *ShellScannerView();

class MainWindowFixture {
public:
  MainWindowFixture();
  ~MainWindowFixture();

  // `prepare` runs on the fresh installation before the window exists. Returns once the
  // start-up sequence has finished or ended the program.
  void start(const std::function<void(TestInstallation &)> &prepare = {},
             const QString &commandLineFile = {});
  // Deletes the window (its destroy handler runs) but keeps the installation for a next start.
  void stop();

  TestInstallation &installation() { return *m_installation; }
  ScriptedPrompts &prompts() { return *m_prompts; }
  Tfrm_TarveloPrincipal *window() const { return m_window; }

private:
  std::unique_ptr<TestInstallation> m_installation;
  ScriptedPrompts *m_prompts = nullptr;
  Tfrm_TarveloPrincipal *m_window = nullptr;
};
