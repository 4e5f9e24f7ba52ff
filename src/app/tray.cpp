// Hiding the main window to the notification area and bringing it back.
#include "app/tfrm_tarveloprincipal.h"
#include "common/look.h"
#include "pages/pageoperations.h"
#include "pages/tfrm_child.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {
// -1 asks the desktop, 0 forces no notification area and 1 forces one. It is shared by every main
// window in the process and is read only in SysTray.
int TrayAvailableOverride = -1;
}

void Tfrm_TarveloPrincipal::buildTray() {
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
  // Modified pages are asked about first; a Yes whose save did not happen keeps the program.
  connect(fechar, &QAction::triggered, this, [this] {
    if (frm_Child && !FecharTab(true, false))
      return;
    // EndProgram skips the close sequence, so the question in FecharTab is the only one the user
    // gets before the exit.
    EndProgram(0);
  });
}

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
  // The icon is built on the first trip to the tray and destroyed on restore, so each hide makes a
  // fresh icon carrying PM_Tray.
  if (!m_trayIcon) {
    m_trayIcon = new QSystemTrayIcon(Look::Picture(QStringLiteral("trayicon1")), this);
    m_trayIcon->setToolTip(QStringLiteral("Tarvelo..."));
    m_trayIcon->setContextMenu(PM_Tray);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onTrayActivated(reason); });
  }
  m_trayIcon->show();
}

void Tfrm_TarveloPrincipal::onTrayActivated(int reason) {
  // Activations are ignored while the window is shown. Once it is hidden, only a double click
  // restores it, and the context menu handles right clicks.
  if (isVisible())
    return;
  if (reason == QSystemTrayIcon::DoubleClick)
    RestoreFromTray();
}

void Tfrm_TarveloPrincipal::RestoreFromTray() {
  // In the fallback path SysTray only minimised the window, so showNormal brings it back to its
  // normal state before show and raise.
  if (isMinimized())
    showNormal();
  show();
  raise();
  activateWindow();
  if (m_trayIcon) {
    m_trayIcon->hide();
    // This can run from the icon's own activated signal, so the icon is deleted later. Clearing
    // the pointer lets the next SysTray build a new icon, and trayIconShown then reports false.
    m_trayIcon->deleteLater();
    m_trayIcon = nullptr;
  }
}
