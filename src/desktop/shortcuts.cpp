// Launchers are desktop entries; the program's icon goes into the user's icon theme beside
// them, since a program run from its build or program folder has none installed.
#include "desktop/shortcuts.h"

#include "desktop/desktopentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString UserDataHome() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void InstallProgramIcon() {
  const QString path = UserDataHome() + QStringLiteral("/icons/hicolor/48x48/apps/tarvelo.png");
  QFile picture(QStringLiteral(":/tii/tarvelo.png"));
  if (QFileInfo::exists(path) || !picture.open(QIODevice::ReadOnly))
    return;
  WriteDesktopFile(path, picture.readAll(), false);
}
} // namespace

QString ShortcutFolder(TShortcutPlace where) {
  switch (where) {
  case TShortcutPlace::Desktop: {
    // Qt reads the desktop folder from user-dirs.dirs, falling back to ~/Desktop; a folder the
    // user does not have is no place for a launcher, as a missing value was on Windows.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(folder).isDir() ? folder : QString();
  }
  case TShortcutPlace::StartMenu:
    return UserDataHome().isEmpty() ? QString() : UserDataHome() + QStringLiteral("/applications");
  case TShortcutPlace::QuickLaunch:
    break;
  }
  return QString();
}

QString ShortcutPath(TShortcutPlace where) {
  const QString folder = ShortcutFolder(where);
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/tarvelo.desktop");
}

bool CreateShortcut(const QString &target, TShortcutPlace where) {
  const QString path = ShortcutPath(where);
  if (path.isEmpty())
    return false;
  InstallProgramIcon();
  // Executable: file managers showing the desktop start only launchers marked so.
  return WriteDesktopFile(path, DesktopLauncher(target, QStringLiteral("%F")), true).isEmpty();
}
