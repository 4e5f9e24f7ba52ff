// The commands the shell answers itself: the tool-window toggles, the visual styles, the notification
// area, exit and the "Novo" key.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/toolwindows.h"
#include "settings/settings.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

void Tfrm_TarveloPrincipal::registerShellCommands() {
  TCommands &commands = Commands();
  commands.onTriggered(QLatin1String(Cmd::Sair), [this] { close(); });
  commands.onTriggered(QLatin1String(Cmd::SysTray), [this] { SysTray(); });
  // Ctrl+N belongs to the "Novo" submenu, which has no command of its own: the key opens it so
  // the user picks a program or a unit.
  commands.onTriggered(QLatin1String(Cmd::Novo), [this] {
    QMenu *arquivo = Commands().menu(QStringLiteral("arquivo"));
    QMenu *novo = Commands().menu(QStringLiteral("arquivo.novo"));
    if (!arquivo || !novo)
      return;
    const QRect entry = menuBar()->actionGeometry(arquivo->menuAction());
    novo->popup(menuBar()->mapToGlobal(entry.bottomLeft()));
  });

  // Each tool window's toggle follows the window's own close button, and the other way round;
  // what the user chose is kept for the next run.
  for (const TToolWindowInfo &window : ToolWindows().windows()) {
    QDockWidget *dock = m_docks.value(window.id);
    if (!dock || window.toggleCommand.isEmpty())
      continue;
    const auto setWanted = window.setWanted;
    commands.onToggled(window.toggleCommand, [dock, setWanted](bool checked) {
      if (setWanted)
        setWanted(checked);
      dock->setVisible(checked);
    });
    const QString toggle = window.toggleCommand;
    connect(dock->toggleViewAction(), &QAction::toggled, this, [this, toggle, setWanted](bool shown) {
      Commands().setChecked(toggle, shown);
      if (!shown && isVisible() && setWanted)
        setWanted(false);
    });
  }
  commands.onToggled(QLatin1String(Cmd::BarraStatus), [this](bool checked) {
    Preferences.statusBarVisible = checked;
    statusBar()->setVisible(checked);
  });

  const char *const styles[] = {Cmd::EstiloWindowsXP, Cmd::EstiloOfficeXP, Cmd::EstiloNormal};
  for (int i = 0; i < 3; ++i)
    commands.onToggled(QLatin1String(styles[i]),
                       [this, i](bool checked) { onVisualStyleTriggered(i, checked); });
}
