// Launchers of the program on the desktop and in the applications menu.
#pragma once

#include <QString>

enum class TShortcutPlace { Desktop, StartMenu, QuickLaunch };

// The folder a launcher goes to: the desktop folder of the user's XDG user dirs (only when it
// exists), the per-user applications folder, and none for quick launch, which this system does
// not have. Empty means no launcher is made there.
QString ShortcutFolder(TShortcutPlace where);
// The launcher's file in that folder; empty when there is no folder.
QString ShortcutPath(TShortcutPlace where);

// Makes a launcher that starts `target` in `where`, replacing one made before. Nothing is
// reported: false only tells tests that no launcher was written.
bool CreateShortcut(const QString &target, TShortcutPlace where);
