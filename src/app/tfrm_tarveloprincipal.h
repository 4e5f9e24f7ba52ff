// The main window: the frame around the workspace, the tool windows and the status bar, and the
// shell that the rest of the program talks to. Its topics live in their own files: screen state
// (screenstate.cpp), notification area (tray.cpp), placement (placement.cpp), start-up and close
// (startup.cpp), the shell's own commands (shellcommands.cpp).
#pragma once

#include "common/sequence.h"
#include "common/shell.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

class QDockWidget;
class QMdiArea;
class QMenu;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;

class Tfrm_TarveloPrincipal : public QMainWindow, public IShell {
  Q_OBJECT
public:
  explicit Tfrm_TarveloPrincipal(QWidget *parent = nullptr);
  ~Tfrm_TarveloPrincipal() override;

  // IShell
  void HabilitaTela(bool on) override;
  void AtualizaTela() override;
  void showStatusText(const QString &text) override;
  QMdiArea *workspace() const override { return m_workspace; }
  void showToolWindow(const QString &id) override;
  bool programEnded() const override { return m_ended; }

  void AtualizaHint(bool on);

  // Notification area
  void SysTray();
  void RestoreFromTray();
  QMenu *trayMenu() const { return PM_Tray; }
  bool trayIconShown() const;
  // The desktop may have no notification area; then the window is minimised instead.
  static void setTrayAvailableOverride(int available); // -1 asks the desktop, 0 no, 1 yes

  // Placement file
  void ReadIniSettings();
  void WriteIniSettings();
  QString placementFile() const;

  // Start-up and close: ordered lists of named steps; a feature adds its step in its place.
  TSequence &startupSequence() { return m_startup; }
  TSequence &closeSequence() { return m_close; }
  TSequence &autoSaveSequence() { return m_autoSave; }
  void RunStartupSequence();
  void VerificaParametros();
  void setCommandLineFile(const QString &path) { m_commandLineFile = path; }

  // Binds the commands the shell answers itself: tool-window toggles, looks, tray, exit.
  void registerShellCommands();

  // Auto-save: one tick of the one-second timer.
  void AutoSaveTick();
  int autoSaveSeconds() const { return m_autoSaveSeconds; }

  // Ends the program at once, without the close sequence (missing files, the tray's "Fechar").
  void EndProgram(int exitCode = 0);

  // The docked tool windows, by the id they were registered with, and the tabs of one that
  // holds several panes.
  QDockWidget *toolWindow(const QString &id) const { return m_docks.value(id); }
  QTabWidget *paneTabs(const QString &id) const { return m_paneTabs.value(id); }
  // Shorthands the tests use.
  QDockWidget *browseInspector() const;
  QDockWidget *messagesWindow() const;
  QTabWidget *inspectorTabs() const;

signals:
  // The auto-save interval has run out with the project window open: save the current page.
  void autoSaveDue();

protected:
  void mouseMoveEvent(QMouseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void buildLayout();
  void dockToolWindows();
  void installFeatures();
  void buildTray();
  void watchHints();
  void setScreenWidgetsEnabled(bool on);
  void defineStartupSteps();
  void defineCloseSteps();
  void onVisualStyleTriggered(int style, bool checked);
  void onTrayActivated(int reason);

  QMdiArea *m_workspace = nullptr;
  QHash<QString, QDockWidget *> m_docks;
  QHash<QString, QTabWidget *> m_paneTabs;
  QMenu *PM_Tray = nullptr;
  QSystemTrayIcon *m_trayIcon = nullptr; // parented to this window while it exists
  QTimer *m_autoSaveTimer = nullptr;
  TSequence m_startup;
  TSequence m_close;
  TSequence m_autoSave;

  QString m_commandLineFile;
  int m_autoSaveSeconds = 0;
  bool m_hintsOn = true;
  bool m_startupStarted = false;
  bool m_ended = false;
  bool m_skipCloseSequence = false;
  bool m_screenEnabled = true;
  // What the menus, toolbars and lists show; they follow m_screenEnabled once per event-loop turn.
  bool m_screenWidgetsEnabled = true;
  bool m_screenEnablePending = false;
};

extern Tfrm_TarveloPrincipal *frm_TarveloPrincipal;
