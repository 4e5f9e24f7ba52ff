// The main window's screen state: enabling around long commands, the screen refresh that walks
// the command flags, and the hints.
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/look.h"
#include "common/toolwindows.h"
#include "common/turnend.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

void Tfrm_TarveloPrincipal::HabilitaTela(bool on) {
  m_screenEnabled = on;
  if (!on) {
    // Still off when the command before ended in this same turn of the event loop: nothing to do.
    setScreenWidgetsEnabled(false);
    return;
  }
  AtualizaTela();
  // The menus, toolbars and lists come back once the event loop runs again, or before any input
  // if that comes first. Commands that follow one another without it (a thousand pages created
  // in a row) then do not each lay the menu bar out twice, which cost more than the command.
  if (!m_screenWidgetsEnabled && !m_screenEnablePending) {
    m_screenEnablePending = true;
    AtTurnEnd(this, [this] {
      m_screenEnablePending = false;
      if (!m_screenEnabled)
        return;
      setScreenWidgetsEnabled(true);
      // A menu that comes back enabled enables its entry in the menu above; the conditions
      // decide again.
      AtualizaTela();
    });
  }
}

void Tfrm_TarveloPrincipal::setScreenWidgetsEnabled(bool on) {
  if (on == m_screenWidgetsEnabled)
    return;
  m_screenWidgetsEnabled = on;
  if (on)
    QApplication::restoreOverrideCursor();
  else
    QApplication::setOverrideCursor(Qt::WaitCursor);
  menuBar()->setEnabled(on);
  for (QToolBar *bar : Commands().toolbars())
    bar->setEnabled(on);
  for (const TToolPane &pane : ToolWindows().allPanes()) {
    if (pane.disabledWhileBusy && pane.widget)
      pane.widget->setEnabled(on);
  }
}

void Tfrm_TarveloPrincipal::AtualizaTela() {
  TCommands &commands = Commands();
  // Every copy's enable condition, then the features' own refresh (captions naming the page,
  // the marks).
  commands.refresh();

  for (const TToolWindowInfo &window : ToolWindows().windows()) {
    if (QDockWidget *dock = m_docks.value(window.id); dock && window.wanted)
      dock->setVisible(window.wanted());
  }
  for (const TToolPane &pane : ToolWindows().allPanes()) {
    QTabWidget *tabs = m_paneTabs.value(pane.window);
    if (tabs && pane.widget && pane.visibleWhen)
      tabs->setTabVisible(tabs->indexOf(pane.widget), pane.visibleWhen());
  }
  const QList<QAction *> statusToggle = commands.copies(QLatin1String(Cmd::BarraStatus));
  statusBar()->setVisible(statusToggle.isEmpty() || statusToggle.first()->isChecked());

  if (Preferences.visualStyle >= 0 && Preferences.visualStyle <= 2) {
    onVisualStyleTriggered(Preferences.visualStyle, true);
  }

  AtualizaHint(Preferences.showControlHints);

  if (frm_Child)
    frm_Child->AtualizaStatus();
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
  for (const TToolPane &pane : ToolWindows().allPanes()) {
    if (pane.disabledWhileBusy && pane.widget)
      watch(pane.widget);
  }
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
