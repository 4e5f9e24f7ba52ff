// The main window's menus and toolbars: every entry with its caption, hint and shortcut, found
// again by a stable id.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

class TCommandMap {
public:
  // Builds the menu bar and the four toolbars of `window`; actions are parented to it.
  void build(QMainWindow *window);

  QAction *action(const QString &id) const; // nullptr for an unknown id
  QMenu *menu(const QString &id) const;
  QToolBar *toolbar(const QString &id) const; // "Principal", "Editar", "Compilação", "Opções"
  QList<QToolBar *> toolbars() const { return m_toolbarOrder; }

  // Ids of the commands that only make sense while pages are open.
  static const QStringList &PageCommandIds();
  // Ids of the run commands that a unit page disables.
  static const QStringList &RunCommandIds();

private:
  QAction *add(QMenu *menu, const QString &id, const QString &caption, const QString &hint = {},
               const QString &shortcut = {});
  QMenu *addMenu(QMenu *parent, const QString &id, const QString &caption,
                 const QString &hint = {});

  QMainWindow *m_window = nullptr;
  QHash<QString, QAction *> m_actions;
  QHash<QString, QMenu *> m_menus;
  QHash<QString, QToolBar *> m_toolbars;
  QList<QToolBar *> m_toolbarOrder;
};
