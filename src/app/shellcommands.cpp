// The commands the shell answers itself: the view toggles, the visual styles, the notification
// area, exit and the "Novo" key.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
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

  // View toggles follow the tool windows' own close buttons through their toggle actions.
  commands.onToggled(QLatin1String(Cmd::BrowseInspector), [this](bool checked) {
    Preferences.browserVisible = checked;
    m_browseDock->setVisible(checked);
  });
  connect(m_browseDock->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
    Commands().setChecked(QLatin1String(Cmd::BrowseInspector), shown);
    if (!shown && isVisible())
      Preferences.browserVisible = false;
  });
  commands.onToggled(QLatin1String(Cmd::ListaMensagens), [this](bool checked) {
    Preferences.messagesVisible = checked;
    m_messagesDock->setVisible(checked);
  });
  connect(m_messagesDock->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
    Commands().setChecked(QLatin1String(Cmd::ListaMensagens), shown);
    if (!shown && isVisible())
      Preferences.messagesVisible = false;
  });
  commands.onToggled(QLatin1String(Cmd::BarraStatus), [this](bool checked) {
    Preferences.statusBarVisible = checked;
    statusBar()->setVisible(checked);
  });

  const char *const styles[] = {Cmd::EstiloWindowsXP, Cmd::EstiloOfficeXP, Cmd::EstiloNormal};
  for (int i = 0; i < 3; ++i)
    commands.onToggled(QLatin1String(styles[i]),
                       [this, i](bool checked) { onVisualStyleTriggered(i, checked); });
}
