// Main window: layout, screen state, tool windows, tray icon, auto-save timer, placement file,
// and the start-up and close sequences.
#include "app/tfrm_tarveloprincipal.h"

#include "app/globals.h"
#include "app/prompts.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

Tfrm_TarveloPrincipal *frm_TarveloPrincipal = nullptr;

namespace {
const QColor WorkspaceBlue(164, 200, 240); // the workspace's light blue
const QColor DockSkyBlue(166, 202, 240);
int TrayAvailableOverride = -1;

// The four settings lists live for the whole run; start-up and exit only empty them.
void ClearSettingsLists() {
  EditorSettings.completionList.clear();
  CompilerOptions.includeDirs.clear();
  CompilerOptions.objectDirs.clear();
  CompilerOptions.unitDirs.clear();
}

// Menu entries of the three looks, by style number.
const QStringList &StyleIds() {
  static const QStringList ids = {QStringLiteral("opcoes.estilo.windowsXP"),
                                  QStringLiteral("opcoes.estilo.officeXP"),
                                  QStringLiteral("opcoes.estilo.normal")};
  return ids;
}

QWidget *SkyBluePanel(QWidget *child) {
  auto *panel = new QWidget;
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, DockSkyBlue);
  panel->setPalette(p);
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(child);
  return panel;
}

// The three looks of the program, made of the styles every Qt installation has.
QPalette WindowsXPPalette() {
  QPalette p = QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
  p.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
  p.setColor(QPalette::Button, QColor(0xEC, 0xE9, 0xD8));
  p.setColor(QPalette::Highlight, QColor(0x31, 0x6A, 0xC5));
  p.setColor(QPalette::HighlightedText, Qt::white);
  return p;
}
} // namespace

Tfrm_TarveloPrincipal::Tfrm_TarveloPrincipal(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frm_TarveloPrincipal"));
  setWindowTitle(QStringLiteral("Tarvelo"));
  setWindowIcon(QIcon(QStringLiteral(":/tii/tarvelo.png")));
  resize(869, 689);
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(869 / 2, 689 / 2));
  setMouseTracking(true);
  Prompts::setDialogParent(this);

  buildLayout();
  m_commands.build(this);
  for (QToolBar *bar : m_commands.toolbars())
    bar->installEventFilter(this);
  menuBar()->installEventFilter(this);
  LB_Arquivos->installEventFilter(this);
  connectCommands();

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
}

void Tfrm_TarveloPrincipal::buildLayout() {
  m_workspace = new QMdiArea(this);
  m_workspace->setObjectName(QStringLiteral("workspace"));
  m_workspace->setBackground(WorkspaceBlue);
  setCentralWidget(m_workspace);

  // Browse Inspector: the file list and the scanner's text.
  LB_Arquivos = new QListWidget;
  LB_Arquivos->setObjectName(QStringLiteral("LB_Arquivos"));
  LB_Arquivos->setToolTip(QStringLiteral("Duplo clique para ativar a página selecionada."));
  LB_Arquivos->setIconSize(QSize(16, 16));
  LB_Arquivos->setUniformItemSizes(true);
  m_scannerText = new QPlainTextEdit;
  m_scannerText->setObjectName(QStringLiteral("scannerText"));
  m_scannerText->setReadOnly(true);
  m_inspectorTabs = new QTabWidget;
  m_inspectorTabs->setObjectName(QStringLiteral("inspectorTabs"));
  m_filesTab = LB_Arquivos;
  m_scannerTab = m_scannerText;
  m_inspectorTabs->addTab(m_filesTab, QStringLiteral("Arquivos"));
  m_inspectorTabs->addTab(m_scannerTab, QStringLiteral("Scanner"));
  m_browseDock = new QDockWidget(QStringLiteral("Browse Inspector"), this);
  m_browseDock->setObjectName(QStringLiteral("BrowseInspector"));
  m_browseDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  m_browseDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  m_browseDock->setWidget(SkyBluePanel(m_inspectorTabs));
  addDockWidget(Qt::LeftDockWidgetArea, m_browseDock);
  resizeDocks({m_browseDock}, {190}, Qt::Horizontal);

  // Mensagens: the compiler's messages.
  LB_Mensagens = new QListWidget;
  LB_Mensagens->setObjectName(QStringLiteral("LB_Mensagens"));
  m_messagesDock = new QDockWidget(QStringLiteral("Mensagens"), this);
  m_messagesDock->setObjectName(QStringLiteral("Mensagens"));
  m_messagesDock->setAllowedAreas(Qt::BottomDockWidgetArea);
  m_messagesDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  m_messagesDock->setWidget(SkyBluePanel(LB_Mensagens));
  addDockWidget(Qt::BottomDockWidgetArea, m_messagesDock);
  resizeDocks({m_messagesDock}, {120}, Qt::Vertical);
  // The bottom dock spans the full width, so the status bar always sits below it.
  setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

  statusBar()->setObjectName(QStringLiteral("statusBar"));
  statusBar()->setSizeGripEnabled(true);

  PM_Tray = new QMenu(this);
  PM_Tray->setObjectName(QStringLiteral("PM_Tray"));
  QAction *exibir = PM_Tray->addAction(QStringLiteral("Exibir Tarvelo..."));
  exibir->setObjectName(QStringLiteral("tray.exibir"));
  exibir->setStatusTip(QStringLiteral("Restaura a tela do Tarvelo"));
  connect(exibir, &QAction::triggered, this, &Tfrm_TarveloPrincipal::RestoreFromTray);
  QAction *sobre = PM_Tray->addAction(QStringLiteral("&Sobre..."));
  sobre->setObjectName(QStringLiteral("tray.sobre"));
  PM_Tray->addSeparator();
  QAction *fechar = PM_Tray->addAction(QStringLiteral("Fechar"));
  fechar->setObjectName(QStringLiteral("tray.fechar"));
  fechar->setStatusTip(QStringLiteral("Fecha o Tarvelo"));
  connect(fechar, &QAction::triggered, this, [this] { EndProgram(0); });
}

void Tfrm_TarveloPrincipal::connectCommands() {
  auto on = [this](const QString &id, auto &&slot) {
    if (QAction *a = action(id))
      connect(a, &QAction::triggered, this, slot);
  };
  auto newProgram = [this] {
    HabilitaTela(false);
    CriarProjeto(QString(), 0);
    HabilitaTela(true);
  };
  auto newUnit = [this] {
    HabilitaTela(false);
    CriarProjeto(QString(), 1);
    HabilitaTela(true);
  };
  on(QStringLiteral("arquivo.novo.projeto"), newProgram);
  on(QStringLiteral("tb.novo"), newProgram);
  on(QStringLiteral("tb.novo.projeto"), newProgram);
  on(QStringLiteral("arquivo.novo.unit"), newUnit);
  on(QStringLiteral("tb.novo.unit"), newUnit);
  auto closeOne = [] { FecharTab(false, false); };
  auto closeAll = [] { FecharTab(true, false); };
  on(QStringLiteral("arquivo.fechar"), closeOne);
  on(QStringLiteral("tb.fechar"), closeOne);
  on(QStringLiteral("arquivo.fecharTodos"), closeAll);
  on(QStringLiteral("arquivo.sair"), [this] { close(); });

  // View toggles follow the tool windows' own close buttons through their toggle actions.
  QAction *browse = action(QStringLiteral("exibir.browse"));
  connect(browse, &QAction::triggered, this, [this](bool checked) {
    Preferences.browserVisible = checked;
    m_browseDock->setVisible(checked);
  });
  connect(m_browseDock->toggleViewAction(), &QAction::toggled, this, [this, browse](bool shown) {
    browse->setChecked(shown);
    if (!shown && isVisible())
      Preferences.browserVisible = false;
  });
  QAction *messages = action(QStringLiteral("exibir.mensagens"));
  connect(messages, &QAction::triggered, this, [this](bool checked) {
    Preferences.messagesVisible = checked;
    m_messagesDock->setVisible(checked);
  });
  connect(m_messagesDock->toggleViewAction(), &QAction::toggled, this,
          [this, messages](bool shown) {
            messages->setChecked(shown);
            if (!shown && isVisible())
              Preferences.messagesVisible = false;
          });
  connect(action(QStringLiteral("exibir.statusBar")), &QAction::triggered, this,
          [this](bool checked) {
            Preferences.statusBarVisible = checked;
            statusBar()->setVisible(checked);
          });
  for (int i = 0; i < StyleIds().size(); ++i)
    connect(action(StyleIds()[i]), &QAction::triggered, this,
            [this, i](bool checked) { onVisualStyleTriggered(i, checked); });

  on(QStringLiteral("janela.systray"), [this] { SysTray(); });
  // The window menu acts on the project window inside the workspace.
  auto onProjectWindow = [&](const QString &id, void (QMdiSubWindow::*act)()) {
    on(id, [act] {
      if (frm_Child)
        (frm_Child->subWindow()->*act)();
    });
  };
  onProjectWindow(QStringLiteral("janela.maximizar"), &QMdiSubWindow::showMaximized);
  onProjectWindow(QStringLiteral("janela.restaurar"), &QMdiSubWindow::showNormal);
  onProjectWindow(QStringLiteral("janela.minimizar"), &QMdiSubWindow::showMinimized);
  on(QStringLiteral("janela.fechar"), [] {
    if (frm_Child)
      frm_Child->subWindow()->close();
  });
}

// ---------------------------------------------------------------------------------------------
// Screen state

void Tfrm_TarveloPrincipal::HabilitaTela(bool on) {
  if (!on && m_screenEnabled)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (on && !m_screenEnabled)
    QApplication::restoreOverrideCursor();
  m_screenEnabled = on;
  menuBar()->setEnabled(on);
  for (QToolBar *bar : m_commands.toolbars())
    bar->setEnabled(on);
  LB_Mensagens->setEnabled(on);
  LB_Arquivos->setEnabled(on);
  if (on)
    AtualizaTela();
}

void Tfrm_TarveloPrincipal::AtualizaTela() {
  const bool hasPages = !frm_Child.isNull();
  for (const QString &id : TCommandMap::PageCommandIds()) {
    if (QAction *a = action(id))
      a->setEnabled(hasPages);
  }

  m_messagesDock->setVisible(Preferences.messagesVisible);
  m_browseDock->setVisible(Preferences.browserVisible);
  m_inspectorTabs->setTabVisible(m_inspectorTabs->indexOf(m_filesTab), Preferences.showFileList);
  m_inspectorTabs->setTabVisible(m_inspectorTabs->indexOf(m_scannerTab), Preferences.showScanner);
  statusBar()->setVisible(action(QStringLiteral("exibir.statusBar"))->isChecked());

  if (Preferences.visualStyle >= 0 && Preferences.visualStyle <= 2) {
    ApplyVisualStyle(Preferences.visualStyle);
  }

  AtualizaHint(Preferences.showControlHints);

  QMenu *marcas = menu(QStringLiteral("editar.marcas"));
  QAction *compilar = action(QStringLiteral("projeto.compilar"));
  QAction *executar = action(QStringLiteral("projeto.executar"));
  if (!hasPages) {
    for (int i = 1; i <= 5; ++i)
      action(QStringLiteral("editar.marcas.%1").arg(i))->setChecked(false);
    marcas->menuAction()->setEnabled(false);
    compilar->setText(QStringLiteral("Compilar"));
    executar->setText(QStringLiteral("Executar"));
    return;
  }

  const PageSlot &page = PageTable[qBound(1, CurrentPage, MaxPages)];
  if (page.kind == 0 || page.kind == 1 || page.kind == 2) {
    const bool runnable = page.kind != 1;
    for (const QString &id : TCommandMap::RunCommandIds())
      action(id)->setEnabled(runnable);
    frm_Child->setRunCommandsEnabled(runnable);
  }
  frm_Child->AtualizaStatus();
  marcas->menuAction()->setEnabled(true);
  compilar->setText(QStringLiteral("Compilar ") + page.name);
  executar->setText(QStringLiteral("Executar ") + page.name);
}

void Tfrm_TarveloPrincipal::AtualizaHint(bool on) {
  // Tool tips are held back by the event filter while hints are off.
  m_hintsOn = on;
}

bool Tfrm_TarveloPrincipal::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::ToolTip && !m_hintsOn)
    return true;
  return QMainWindow::eventFilter(watched, event);
}

void Tfrm_TarveloPrincipal::onVisualStyleTriggered(int style, bool checked) {
  if (!checked) {
    // The selected look was clicked again: it stays selected.
    action(StyleIds()[style])->setChecked(true);
    return;
  }
  Preferences.visualStyle = style;
  ApplyVisualStyle(style);
}

void Tfrm_TarveloPrincipal::ApplyVisualStyle(int style) {
  for (int i = 0; i < StyleIds().size(); ++i)
    action(StyleIds()[i])->setChecked(i == style);
  if (style == m_appliedStyle)
    return;
  m_appliedStyle = style;
  switch (style) {
  case 0:
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(WindowsXPPalette());
    break;
  case 1:
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    break;
  default:
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    break;
  }
}

// ---------------------------------------------------------------------------------------------
// Notification area

void Tfrm_TarveloPrincipal::setTrayAvailableOverride(int available) {
  TrayAvailableOverride = available;
}

bool Tfrm_TarveloPrincipal::trayIconShown() const {
  return m_trayIcon && m_trayIcon->isVisible();
}

void Tfrm_TarveloPrincipal::SysTray() {
  const bool trayAvailable = TrayAvailableOverride >= 0 ? TrayAvailableOverride == 1
                                                        : QSystemTrayIcon::isSystemTrayAvailable();
  if (!trayAvailable) {
    // Without a notification area a hidden window could never come back.
    showMinimized();
    return;
  }
  hide();
  if (!m_trayIcon) {
    m_trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/tii/trayicon1.png")), this);
    m_trayIcon->setToolTip(QStringLiteral("Tarvelo..."));
    m_trayIcon->setContextMenu(PM_Tray);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onTrayActivated(reason); });
  }
  m_trayIcon->show();
}

void Tfrm_TarveloPrincipal::onTrayActivated(int reason) {
  if (isVisible())
    return;
  if (reason == QSystemTrayIcon::DoubleClick)
    RestoreFromTray();
}

void Tfrm_TarveloPrincipal::RestoreFromTray() {
  if (isMinimized())
    showNormal();
  show();
  raise();
  activateWindow();
  if (m_trayIcon) {
    m_trayIcon->hide();
    m_trayIcon->deleteLater();
    m_trayIcon = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// Placement file

QString Tfrm_TarveloPrincipal::placementFile() const {
  return Installation.dataDir + QStringLiteral("tarscrcfg.ini");
}

void Tfrm_TarveloPrincipal::ReadIniSettings() {
  if (Installation.dataDir.isEmpty() || !QFileInfo::exists(placementFile()))
    return;
  QSettings ini(placementFile(), QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("Main"));
  const int left = ini.value(QStringLiteral("Left"), 0).toInt();
  const int top = ini.value(QStringLiteral("Top"), 0).toInt();
  const int width = ini.value(QStringLiteral("Width"), 0).toInt();
  const int height = ini.value(QStringLiteral("Height"), 0).toInt();
  const int maximized = ini.value(QStringLiteral("Maximized"), 0).toInt();
  if (width > 0 && height > 0)
    setGeometry(left, top, width, height);
  if (maximized != 0)
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Tfrm_TarveloPrincipal::WriteIniSettings() {
  if (Installation.dataDir.isEmpty() || !QFileInfo(Installation.dataDir).isDir())
    return;
  // The normal rectangle, so a maximised window comes back to the size it had before.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  QSettings ini(placementFile(), QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("Main"));
  ini.setValue(QStringLiteral("Left"), normal.left());
  ini.setValue(QStringLiteral("Top"), normal.top());
  ini.setValue(QStringLiteral("Width"), normal.width());
  ini.setValue(QStringLiteral("Height"), normal.height());
  ini.setValue(QStringLiteral("Maximized"), isMaximized() ? 1 : 0);
  ini.endGroup();
  ini.sync();
}

// ---------------------------------------------------------------------------------------------
// Start-up and close

void Tfrm_TarveloPrincipal::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (!m_startupStarted) {
    m_startupStarted = true;
    // After the window is on screen, so that the messages of the checks have a parent to sit on.
    QTimer::singleShot(0, this, &Tfrm_TarveloPrincipal::RunStartupSequence);
  }
}

void Tfrm_TarveloPrincipal::InitGlobalState() {
  PageTable.clearAll();
  ClearSettingsLists();
}

void Tfrm_TarveloPrincipal::RunStartupSequence() {
  HabilitaTela(false);

  InitGlobalState();

  if (!VerificaDir(Installation.programDir)) {
    Prompts::instance().message(
        QStringLiteral("Faltam 1 ou mais diretórios necessários para o funcionamento do sistema.\n"
                       "reinstale o Tarvelo"));
    EndProgram(1);
    return;
  }
  const QString missing = VerificaArquivos(Installation.programDir);
  if (!missing.isEmpty()) {
    Prompts::instance().message(QStringLiteral("O arquivo ") + missing +
                                QStringLiteral(" não foi encontrado, \nreinstale o Tarvelo"));
    EndProgram(1);
    return;
  }

  if (!FirstRunStore::exists()) {
    // A store that cannot be written only means the next start is a first run again.
    FirstRunStore::create(Installation.programDir);
    DeleteFirstRunFiles(Installation.dataDir);
  }

  GravaDefault(0, Settings);
  action(QStringLiteral("exibir.statusBar"))->setChecked(Preferences.statusBarVisible);

  HabilitaTela(true);
  AtualizaHint(false);
  VerificaParametros();
  StartupDone = true;
}

void Tfrm_TarveloPrincipal::VerificaParametros() {
  if (StartupDone)
    return;
  auto openFile = [this](const QString &path) {
    HabilitaTela(false);
    CriarProjeto(path, 0);
    HabilitaTela(true);
  };
  const QFileInfo argument(m_commandLineFile);
  if (!m_commandLineFile.isEmpty() && argument.exists() && !argument.isDir()) {
    openFile(m_commandLineFile);
    return;
  }
  switch (Preferences.startupMode) {
  case 0:
    HabilitaTela(false);
    CriarProjeto(QString(), 0);
    HabilitaTela(true);
    break;
  case 1: {
    const QFileInfo last(Preferences.lastProject);
    if (!Preferences.lastProject.isEmpty() && last.exists() && !last.isDir())
      openFile(Preferences.lastProject);
    break;
  }
  default:
    break;
  }
}

void Tfrm_TarveloPrincipal::AutoSaveTick() {
  if (Preferences.autoSaveInterval == 0)
    return;
  ++m_autoSaveSeconds;
  if (!frm_Child) {
    m_autoSaveSeconds = 0;
    return;
  }
  // Reaching or passing the interval saves: an interval shortened while counting must not
  // leave the counter running past it forever.
  if (m_autoSaveSeconds >= Preferences.autoSaveInterval) {
    m_autoSaveSeconds = 0;
    emit autoSaveDue();
  }
}

void Tfrm_TarveloPrincipal::EndProgram(int exitCode) {
  m_ended = true;
  m_skipCloseSequence = true;
  hide();
  QCoreApplication::exit(exitCode);
}

void Tfrm_TarveloPrincipal::runCloseSequence() {
  UpdateCheckDone = true;
  try {
    if (frm_Child)
      FecharTab(true, false);
  } catch (...) {
  }
  ClearSettingsLists();
}

void Tfrm_TarveloPrincipal::closeEvent(QCloseEvent *event) {
  if (!m_skipCloseSequence)
    runCloseSequence();
  m_skipCloseSequence = true;
  event->accept();
  QCoreApplication::exit(0);
}

void Tfrm_TarveloPrincipal::mouseMoveEvent(QMouseEvent *event) {
  QMainWindow::mouseMoveEvent(event);
  if (StartupDone)
    AtualizaTela();
}

void Tfrm_TarveloPrincipal::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && StartupDone)
    AtualizaTela();
}
