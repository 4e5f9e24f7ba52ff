// Finds menu entries and toolbar buttons the way a user does: by their captions on screen, never
// through the program's own command ids.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

// An entry by its caption path, " > " between levels: "&Arquivo > &Novo > Projeto". The caption
// of each level must match exactly (access letters included). Null when there is none.
QAction *MenuEntry(QMainWindow *window, const QString &path);
// The entries of a menu with a separator as "-".
QStringList MenuCaptions(QMenu *menu);
// A top-dock toolbar by its title.
QToolBar *Toolbar(QMainWindow *window, const QString &title);
// A button of a toolbar by its caption.
QAction *ToolbarButton(QToolBar *bar, const QString &caption);
