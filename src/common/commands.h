// Every command of the program as data: one row per on-screen copy (menu entry, toolbar button,
// drop-down item, project-window button, tab-menu entry), and the registry that builds the copies
// from the rows and binds each command's handler to all of its copies at once.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "common/commandids.h"

#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace CommandFlag {
enum : unsigned {
  Checkable = 1u << 2,
  Checked = 1u << 3, // checked when created
  Hidden = 1u << 4,
  Separator = 1u << 5,
  Submenu = 1u << 6,  // opens the container named in `opens`
  DropDown = 1u << 7, // a toolbar button whose drop-down is the container in `opens`
  Toolbar = 1u << 8,  // a toolbar of the top dock; its shortcut belongs to its toggle
};
}

struct TCommandRow {
  QString container;
  QString group; // the place inside the container; its order is the container's
  QString command; // empty for separators and for submenus without a key of their own
  QString caption; // with the access letter
  QString hint;
  QString shortcut;
  QString picture;
  unsigned flags = 0;
  QString opens; // Submenu, DropDown, Toolbar: the container it opens or holds
  // When the copy is enabled; re-evaluated by every screen refresh. None: always.
  std::function<bool()> enabledWhen;

  bool has(unsigned flag) const { return (flags & flag) != 0; }
};

// Every row the installed features declared, in the order the copies appear on screen.
const std::vector<TCommandRow> &CommandTable();

class TCommands;

// Adds rows to one group of one container, in the order they are written. Captions keep their
// access letters; a shortcut sits on one copy only.
class TRowWriter {
public:
  TRowWriter(TCommands &commands, const QString &container, const QString &group);

  TRowWriter &add(const QString &command, const char *caption, const char *hint = "",
                  const char *shortcut = "", const char *picture = "", unsigned flags = 0);
  TRowWriter &submenu(const char *opens, const char *caption, const char *hint = "",
                      unsigned flags = 0, const QString &command = QString(),
                      const char *shortcut = "", const char *picture = "");
  TRowWriter &button(const QString &command, const char *caption, const char *hint,
                     const char *picture, unsigned flags = 0, const char *dropDown = nullptr);
  TRowWriter &toolbar(const char *opens, const char *title, const char *toggleKey);
  TRowWriter &separator();
  // The enable condition of the rows written from here on (until the next call).
  TRowWriter &enabledWhen(std::function<bool()> condition);

private:
  void push(TCommandRow row);

  TCommands &m_commands;
  QString m_container;
  QString m_group;
  std::function<bool()> m_condition;
};

// Every key combination the command table binds; editors give these up so that the command
// always wins.
QList<QKeySequence> CommandShortcuts();

class TCommands : public QObject {
  Q_OBJECT
public:
  static TCommands &instance();

  // Declaring what is on screen. The shell lays out its containers as ordered groups ("|" is a
  // separator between groups); features add their rows to a group. A container nobody lays out
  // keeps its rows in the order they were added. Rows are declared before the copies are built.
  void defineContainer(const QString &container, const QStringList &groups);
  TRowWriter rows(const QString &container, const QString &group = QString());
  void addRow(TCommandRow row);
  // Every row in screen order.
  const std::vector<TCommandRow> &table() const;
  // Forgets every row, layout and handler: a new main window installs its features again.
  void clearAll();

  // Extra work of the screen refresh that belongs to a feature (captions that name the current
  // page, check marks that follow the caret), run after the enable conditions.
  void onRefresh(std::function<void()> step);
  // The screen refresh's part for commands: every copy's enable condition, then the features'
  // refresh steps.
  void refresh();

  // Builds the menu bar, the four toolbars with their drop-downs and the "Barras" entries of a
  // main window. Copies are parented to the window.
  void buildMainWindow(QMainWindow *window);
  // Fills a menu or toolbar with the rows of `container` (the project window's toolbar and tab
  // menu); the copies are parented to it.
  void populate(QMenu *menu, const QString &container);
  void populate(QToolBar *bar, const QString &container);

  // Binds the handler of a command to every copy it has now or gets later. One handler per
  // command; binding again replaces it. A checkable command's handler gets the new check state,
  // and every copy follows it.
  void onTriggered(const QString &command, std::function<void()> handler);
  void onToggled(const QString &command, std::function<void(bool)> handler);
  bool hasHandler(const QString &command) const;
  // Runs a command's handler as a click would (for commands without a check mark), whatever the
  // enabled state of its copies.
  void trigger(const QString &command);

  QList<QAction *> copies(const QString &command) const;
  // The copy of `command` inside `container`, or null.
  QAction *copy(const QString &command, const QString &container) const;
  QMenu *menu(const QString &container) const;
  QToolBar *toolbar(const QString &title) const;
  QList<QToolBar *> toolbars() const;

  void setEnabled(const QString &command, bool on);
  void setChecked(const QString &command, bool on);

  // Forgets the handlers (tests and a new main window start from none).
  void clearHandlers();

signals:
  // Every copy that runs, whether a handler is bound yet or not.
  void triggered(const QString &command);

private:
  TCommands() = default;
  QAction *makeCopy(const TCommandRow &row, QObject *parent);
  void dispatch(QAction *copy, const QString &command, bool checked);
  void fill(QWidget *target, const QString &container, QObject *parent);

  struct Copy {
    QPointer<QAction> action;
    QString container;
    unsigned flags = 0;
    std::function<bool()> enabledWhen;
  };
  std::vector<TCommandRow> m_rows; // in the order added
  QHash<QString, QStringList> m_layouts;
  mutable std::vector<TCommandRow> m_ordered;
  mutable bool m_orderedValid = false;
  std::vector<std::function<void()>> m_refreshSteps;
  QHash<QString, QList<Copy>> m_copies; // by command
  QHash<QString, QPointer<QMenu>> m_menus;
  QList<QPointer<QToolBar>> m_toolbars;
  QHash<QString, std::function<void()>> m_triggered;
  QHash<QString, std::function<void(bool)>> m_toggled;
  QMainWindow *m_window = nullptr;
};

inline TCommands &Commands() {
  return TCommands::instance();
}
