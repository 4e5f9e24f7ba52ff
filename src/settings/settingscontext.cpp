/*
 * Holds the installation and the dialog parent as file-level globals set at start-up; an unset
 * installation reads as a default-constructed one, and the parent reads null once its window is
 * destroyed.
 */
#include "settings/settingscontext.h"

#include "platform/installation.h"

#include <QPointer>
#include <QWidget>

namespace {
const TInstallation *g_installation = nullptr;
QPointer<QWidget> g_parent;
} // namespace

void SetSettingsInstallation(const TInstallation *installation) {
  g_installation = installation;
}

const TInstallation &SettingsInstallation() {
  static const TInstallation none;
  return g_installation ? *g_installation : none;
}

void SetSettingsDialogParent(QWidget *parent) {
  g_parent = parent;
}

QWidget *SettingsDialogParent() {
  return g_parent;
}
