// Main window: its layout, the docks that hold the subsystems' tool windows, and the shell
// interface.
#include "app/tfrm_tarveloprincipal.h"

#include "app/globals.h"
#include "app/subsystems.h"
#include "build/messagelistwidget.h"
#include "common/commands.h"
#include "common/look.h"
#include "common/prompts.h"
#include "pages/filelist.h"
#include "scanner/scannerview.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

Tfrm_TarveloPrincipal *frm_TarveloPrincipal = nullptr;

Tfrm_TarveloPrincipal::Tfrm_TarveloPrincipal(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frm_TarveloPrincipal"));
  setWindowTitle(QStringLiteral("Tarvelo"));
  setWindowIcon(Look::Picture(QStringLiteral("tarvelo")));
  resize(869, 689);
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(869 / 2, 689 / 2));
  setMouseTracking(true);
  Prompts::setDialogParent(this);
  SetShell(this);

  buildLayout();
  Commands().buildMainWindow(this);
  buildTray();
  watchHints();
  RegisterAllCommands(*this);
  ConnectScanner(*this);
  defineStartupSteps();
  defineCloseSteps();

  m_autoSaveTimer = new QTimer(this);
  m_autoSaveTimer->setInterval(1000);
  connect(m_autoSaveTimer, &QTimer::timeout, this, &Tfrm_TarveloPrincipal::AutoSaveTick);
  m_autoSaveTimer->start();

  ReadIniSettings();
}

Tfrm_TarveloPrincipal::~Tfrm_TarveloPrincipal() {
  // The destroy handler: the tray icon goes, the placement stays for the next run.
  delete m_trayIcon;
  m_trayIcon = nullptr;
  WriteIniSettings();
  if (frm_TarveloPrincipal == this)
    frm_TarveloPrincipal = nullptr;
  if (Prompts::dialogParent() == this)
    Prompts::setDialogParent(nullptr);
  if (&Shell() == this)
    SetShell(nullptr);
}

void Tfrm_TarveloPrincipal::buildLayout() {
  m_workspace = new QMdiArea(this);
  m_workspace->setObjectName(QStringLiteral("workspace"));
  m_workspace->setBackground(Look::WorkspaceBlue);
  setCentralWidget(m_workspace);

  // Browse Inspector: the pages' file list and the scanner's view, each owned by its subsystem.
  LB_Arquivos = new TFileList;
  m_scannerView = new TScannerView;
  m_inspectorTabs = new QTabWidget;
  m_inspectorTabs->setObjectName(QStringLiteral("inspectorTabs"));
  m_inspectorTabs->addTab(LB_Arquivos, QStringLiteral("Arquivos"));
  m_inspectorTabs->addTab(m_scannerView, QStringLiteral("Scanner"));
  m_browseDock = new QDockWidget(QStringLiteral("Browse Inspector"), this);
  m_browseDock->setObjectName(QStringLiteral("BrowseInspector"));
  m_browseDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  m_browseDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  m_browseDock->setWidget(Look::SkyBluePanel(m_inspectorTabs));
  addDockWidget(Qt::LeftDockWidgetArea, m_browseDock);
  resizeDocks({m_browseDock}, {190}, Qt::Horizontal);

  // Mensagens: the build's message list.
  LB_Mensagens = new TMessageList;
  m_messagesDock = new QDockWidget(QStringLiteral("Mensagens"), this);
  m_messagesDock->setObjectName(QStringLiteral("Mensagens"));
  m_messagesDock->setAllowedAreas(Qt::BottomDockWidgetArea);
  m_messagesDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  m_messagesDock->setWidget(Look::SkyBluePanel(LB_Mensagens));
  addDockWidget(Qt::BottomDockWidgetArea, m_messagesDock);
  resizeDocks({m_messagesDock}, {120}, Qt::Vertical);
  // The bottom dock spans the full width, so the status bar always sits below it.
  setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

  statusBar()->setObjectName(QStringLiteral("statusBar"));
  statusBar()->setSizeGripEnabled(true);
}

void Tfrm_TarveloPrincipal::showStatusText(const QString &text) {
  statusBar()->showMessage(text);
}

void Tfrm_TarveloPrincipal::showToolWindow(ToolWindow which) {
  QDockWidget *dock = which == ToolWindow::Messages ? m_messagesDock : m_browseDock;
  dock->show();
  dock->raise();
}
