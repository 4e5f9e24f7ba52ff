// Main window: its layout, the docks that hold the subsystems' tool windows, and the shell
// interface.
#include "app/tfrm_tarveloprincipal.h"

#include "app/globals.h"
#include "app/shelllayout.h"
#include "app/subsystems.h"
#include "common/commands.h"
#include "common/feature.h"
#include "common/look.h"
#include "common/prompts.h"
#include "common/toolwindows.h"
#include "pages/pages.h"
#include "settings/settingsapply.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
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

  installFeatures();
  buildLayout();
  Commands().buildMainWindow(this);
  buildTray();
  watchHints();
  registerShellCommands();

  m_autoSaveTimer = new QTimer(this);
  m_autoSaveTimer->setInterval(1000);
  connect(m_autoSaveTimer, &QTimer::timeout, this, &Tfrm_TarveloPrincipal::AutoSaveTick);
  m_autoSaveTimer->start();
  connect(this, &Tfrm_TarveloPrincipal::autoSaveDue, this, [this] { m_autoSave.run(); });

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

void Tfrm_TarveloPrincipal::installFeatures() {
  // The shell lays out its own part first; the features place their rows, steps and windows
  // relative to it and to the features installed before them.
  Commands().clearAll();
  ToolWindows().clear();
  DeclareShellLayout(Commands());
  defineStartupSteps();
  defineCloseSteps();
  m_autoSave.clear();
  TFeatureHost host{*this,   Commands(), ToolWindows(), m_startup,
                    m_close, m_autoSave, Installation};
  InstallFeatures(host);
  RegisterSettingsApply(SettingApply::MainWindow, [this] { AtualizaTela(); });
}

void Tfrm_TarveloPrincipal::buildLayout() {
  m_workspace = new QMdiArea(this);
  m_workspace->setObjectName(QStringLiteral("workspace"));
  m_workspace->setBackground(Look::WorkspaceBlue);
  setCentralWidget(m_workspace);

  dockToolWindows();
  // The bottom dock spans the full width, so the status bar always sits below it.
  setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

  statusBar()->setObjectName(QStringLiteral("statusBar"));
  statusBar()->setSizeGripEnabled(true);
}

void Tfrm_TarveloPrincipal::dockToolWindows() {
  // Each registered window gets a dock; one pane fills it, several become its tabs. The panes'
  // widgets belong to the features that made them and are parented here.
  for (const TToolWindowInfo &window : ToolWindows().windows()) {
    auto *dock = new QDockWidget(window.title, this);
    dock->setObjectName(window.id);
    dock->setAllowedAreas(window.allowed);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    const std::vector<TToolPane *> panes = ToolWindows().panes(window.id);
    QWidget *content = nullptr;
    if (panes.size() == 1) {
      panes.front()->widget = panes.front()->create();
      content = panes.front()->widget;
    } else if (!panes.empty()) {
      auto *tabs = new QTabWidget;
      tabs->setObjectName(window.id + QStringLiteral(".tabs"));
      for (TToolPane *pane : panes) {
        pane->widget = pane->create();
        tabs->addTab(pane->widget, pane->title);
      }
      m_paneTabs.insert(window.id, tabs);
      content = tabs;
    }
    if (content)
      dock->setWidget(Look::SkyBluePanel(content));
    addDockWidget(window.side, dock);
    const bool across =
        window.side == Qt::BottomDockWidgetArea || window.side == Qt::TopDockWidgetArea;
    const int size = window.size;
    auto place = [this, dock, across, size] {
      if (size > 0)
        resizeDocks({dock}, {size}, across ? Qt::Vertical : Qt::Horizontal);
      // A window that comes up beside another one across the bottom takes half the width, so a
      // console is not left a few columns wide.
      if (across)
        resizeDocks({dock}, {width() / 2}, Qt::Horizontal);
    };
    if (window.wanted && !window.wanted()) {
      // A window the user does not want is hidden before the main window first shows: shown for
      // a moment, it would hold the main window at its size (and a stored placement with it)
      // after it goes. It takes its size as it first comes up.
      dock->hide();
      auto *once = new QObject(dock);
      connect(dock, &QDockWidget::visibilityChanged, once, [once, place](bool visible) {
        if (!visible)
          return;
        once->deleteLater();
        place();
      });
    } else if (size > 0) {
      resizeDocks({dock}, {size}, across ? Qt::Vertical : Qt::Horizontal);
    }
    m_docks.insert(window.id, dock);
  }
}

void Tfrm_TarveloPrincipal::showStatusText(const QString &text) {
  statusBar()->showMessage(text);
}

void Tfrm_TarveloPrincipal::showToolWindow(const QString &id) {
  if (QDockWidget *dock = m_docks.value(id)) {
    dock->show();
    dock->raise();
  }
}

QDockWidget *Tfrm_TarveloPrincipal::browseInspector() const {
  return toolWindow(QLatin1String(ToolWindowId::BrowseInspector));
}

QDockWidget *Tfrm_TarveloPrincipal::messagesWindow() const {
  return toolWindow(QLatin1String(ToolWindowId::Messages));
}

QTabWidget *Tfrm_TarveloPrincipal::inspectorTabs() const {
  return paneTabs(QLatin1String(ToolWindowId::BrowseInspector));
}
