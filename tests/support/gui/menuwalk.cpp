// Walking menus and toolbars by caption.
#include "menuwalk.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

QAction *MenuEntry(QMainWindow *window, const QString &path) {
  // "&Arquivo > &Novo > Projeto" splits into three captions. The first is looked up on the menu
  // bar, and each next one in the submenu of the entry found before it.
  const QStringList parts = path.split(QStringLiteral(" > "));
  QList<QAction *> level = window->menuBar()->actions();
  QAction *found = nullptr;
  for (const QString &part : parts) {
    found = nullptr;
    for (QAction *a : level) {
      if (a->text() == part) {
        found = a;
        break;
      }
    }
    if (!found)
      return nullptr;
    // An entry without a submenu leaves an empty level, so any further caption matches nothing and
    // the result is null.
    level = found->menu() ? found->menu()->actions() : QList<QAction *>();
  }
  return found;
}

QStringList MenuCaptions(QMenu *menu) {
  QStringList captions;
  for (QAction *a : menu->actions())
    captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return captions;
}

QToolBar *Toolbar(QMainWindow *window, const QString &title) {
  for (QToolBar *bar : window->findChildren<QToolBar *>()) {
    // Only toolbars docked at the top count. A toolbar with the same title in another area is
    // passed over.
    if (bar->windowTitle() == title && window->toolBarArea(bar) == Qt::TopToolBarArea)
      return bar;
  }
  return nullptr;
}

QAction *ToolbarButton(QToolBar *bar, const QString &caption) {
  // A null bar gives null, so the result of Toolbar() can be passed in unchecked.
  if (!bar)
    return nullptr;
  for (QAction *a : bar->actions()) {
    if (a->text() == caption)
      return a;
  }
  return nullptr;
}
