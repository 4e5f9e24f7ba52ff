// The main window's screen state: enabling around long commands, the screen refresh that walks
// the command flags, and the hints.
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/look.h"
#include "pages/filelist.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "build/messagelistwidget.h"
#include "scanner/scannerview.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

using namespace CommandFlag;

void Tfrm_TarveloPrincipal::HabilitaTela(bool on) {
  if (!on && m_screenEnabled)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (on && !m_screenEnabled)
    QApplication::restoreOverrideCursor();
  m_screenEnabled = on;
  menuBar()->setEnabled(on);
  for (QToolBar *bar : Commands().toolbars())
    bar->setEnabled(on);
  LB_Mensagens->setEnabled(on);
  LB_Arquivos->setEnabled(on);
  if (on)
    AtualizaTela();
}

void Tfrm_TarveloPrincipal::AtualizaTela() {
  TCommands &commands = Commands();
  const bool hasPages = !frm_Child.isNull();
  commands.setEnabledWhere(NeedsPages, hasPages);

  m_messagesDock->setVisible(Preferences.messagesVisible);
  m_browseDock->setVisible(Preferences.browserVisible);
  m_inspectorTabs->setTabVisible(m_inspectorTabs->indexOf(LB_Arquivos), Preferences.showFileList);
  m_inspectorTabs->setTabVisible(m_inspectorTabs->indexOf(m_scannerView),
                                 Preferences.showScanner);
  const QList<QAction *> statusToggle = commands.copies(QLatin1String(Cmd::BarraStatus));
  statusBar()->setVisible(statusToggle.isEmpty() || statusToggle.first()->isChecked());

  if (Preferences.visualStyle >= 0 && Preferences.visualStyle <= 2) {
    onVisualStyleTriggered(Preferences.visualStyle, true);
  }

  AtualizaHint(Preferences.showControlHints);

  QMenu *marcas = commands.menu(QLatin1String(Where::Marcas));
  QAction *compilar = commands.copy(QLatin1String(Cmd::Compilar), QLatin1String(Where::Projeto));
  QAction *executar = commands.copy(QLatin1String(Cmd::Executar), QLatin1String(Where::Projeto));
  if (!hasPages) {
    for (int i = 1; i <= 5; ++i)
      commands.setChecked(Cmd::Marca(i), false);
    marcas->menuAction()->setEnabled(false);
    compilar->setText(QStringLiteral("Compilar"));
    executar->setText(QStringLiteral("Executar"));
    return;
  }

  const PageSlot &page = PageTable[qBound(1, CurrentPage, MaxPages)];
  if (page.kind == 0 || page.kind == 1 || page.kind == 2)
    commands.setEnabledWhere(RunCommand, page.kind != 1);
  frm_Child->AtualizaStatus();
  marcas->menuAction()->setEnabled(true);
  compilar->setText(QStringLiteral("Compilar ") + page.name);
  executar->setText(QStringLiteral("Executar ") + page.name);
}

void Tfrm_TarveloPrincipal::AtualizaHint(bool on) {
  // Tool tips are held back by the event filter while hints are off.
  m_hintsOn = on;
}

void Tfrm_TarveloPrincipal::watchHints() {
  // Tool tips go to the buttons inside the toolbars, not to the toolbars, so the filter sits on
  // every button as well.
  auto watch = [this](QWidget *widget) {
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
      child->installEventFilter(this);
  };
  for (QToolBar *bar : Commands().toolbars())
    watch(bar);
  watch(menuBar());
  watch(LB_Arquivos);
}

bool Tfrm_TarveloPrincipal::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::ToolTip && !m_hintsOn)
    return true;
  return QMainWindow::eventFilter(watched, event);
}

void Tfrm_TarveloPrincipal::onVisualStyleTriggered(int style, bool checked) {
  static const char *const entries[] = {Cmd::EstiloWindowsXP, Cmd::EstiloOfficeXP,
                                        Cmd::EstiloNormal};
  if (!checked) {
    // The selected look was clicked again: it stays selected.
    Commands().setChecked(QLatin1String(entries[style]), true);
    return;
  }
  Preferences.visualStyle = style;
  for (int i = 0; i < 3; ++i)
    Commands().setChecked(QLatin1String(entries[i]), i == style);
  Look::ApplyVisualStyle(style);
}
