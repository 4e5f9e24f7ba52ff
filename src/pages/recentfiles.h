// The recent-file list: the list file in the data folder and the two menus built from it.
#pragma once

#include <QString>

#include <functional>

// recentes.txt in the data folder.
QString RecentFilesPath();
// Adds a saved path to the list and rebuilds the menus.
void GravaRecentes(const QString &path);
// Rebuilds both menus from the list file.
void LeRecentes();
// Empties both menus and deletes the list file.
void LimparRecentes();
// Opens the file of a chosen entry; a file that is gone is reported and stays listed.
void ClickRecente(const QString &path);
// What opens a chosen file (the page commands' open, set when they install).
void SetRecentFileOpener(std::function<void(const QString &)> open);
