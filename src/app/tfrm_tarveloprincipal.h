// The main window: menus, toolbars, the workspace with the project window, the tool windows, the
// status bar, and the start-up and close sequences of the program.
#pragma once

#include "app/commandmap.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

class QDockWidget;
class QListWidget;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;

class Tfrm_TarveloPrincipal : public QMainWindow {
  Q_OBJECT
public:
  explicit Tfrm_TarveloPrincipal(QWidget *parent = nullptr);
  ~Tfrm_TarveloPrincipal() override;

  // Screen state
  void HabilitaTela(bool on);
  void AtualizaTela();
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

  // Start-up
  void RunStartupSequence();
  // Every page slot free, the settings lists empty.
  void InitGlobalState();
  void VerificaParametros();
  void setCommandLineFile(const QString &path) { m_commandLineFile = path; }

  // Auto-save: one tick of the one-second timer.
  void AutoSaveTick();
  int autoSaveSeconds() const { return m_autoSaveSeconds; }

  // Visual styles: 0 Windows XP, 1 Office XP, 2 Normal.
  void ApplyVisualStyle(int style);
  int appliedVisualStyle() const { return m_appliedStyle; }

  // Ends the program at once, without the close sequence (missing files, "Sair" at the first
  // run, the tray's "Fechar").
  void EndProgram(int exitCode = 0);
  bool programEnded() const { return m_ended; }

  QAction *action(const QString &id) const { return m_commands.action(id); }
  QMenu *menu(const QString &id) const { return m_commands.menu(id); }
  QToolBar *toolbar(const QString &title) const { return m_commands.toolbar(title); }
  const TCommandMap &commands() const { return m_commands; }

  QMdiArea *workspace() const { return m_workspace; }
  QListWidget *fileList() const { return LB_Arquivos; }
  QListWidget *messageList() const { return LB_Mensagens; }
  QPlainTextEdit *scannerText() const { return m_scannerText; }
  QDockWidget *browseInspector() const { return m_browseDock; }
  QDockWidget *messagesWindow() const { return m_messagesDock; }
  QTabWidget *inspectorTabs() const { return m_inspectorTabs; }

  QString PrintTitle;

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
  void connectCommands();
  void onVisualStyleTriggered(int style, bool checked);
  void runCloseSequence();
  void onTrayActivated(int reason);

  TCommandMap m_commands;
  QMdiArea *m_workspace = nullptr;
  QDockWidget *m_browseDock = nullptr;
  QDockWidget *m_messagesDock = nullptr;
  QTabWidget *m_inspectorTabs = nullptr;
  QWidget *m_filesTab = nullptr;
  QWidget *m_scannerTab = nullptr;
  QListWidget *LB_Arquivos = nullptr;
  QListWidget *LB_Mensagens = nullptr;
  QPlainTextEdit *m_scannerText = nullptr;
  QMenu *PM_Tray = nullptr;
  QSystemTrayIcon *m_trayIcon = nullptr; // parented to this window while it exists
  QTimer *m_autoSaveTimer = nullptr;

  QString m_commandLineFile;
  int m_autoSaveSeconds = 0;
  int m_appliedStyle = -1;
  bool m_hintsOn = true;
  bool m_startupStarted = false;
  bool m_ended = false;
  bool m_skipCloseSequence = false;
  bool m_screenEnabled = true;
};

extern Tfrm_TarveloPrincipal *frm_TarveloPrincipal;
