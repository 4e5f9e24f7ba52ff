// The command registry: builds the copies of every command from the table and runs one handler
// for all copies of a command.
#include "common/commands.h"

#include "common/look.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

using namespace CommandFlag;

// A function-local static, so there is one registry for the whole program, built on first use; the
// private constructor keeps callers from making another.
TCommands &TCommands::instance() {
  static TCommands commands;
  return commands;
}

// Builds one on-screen action from a row. Only a row with a non-empty command is recorded and
// wired to dispatch; one without a command becomes an action no handler reaches.
QAction *TCommands::makeCopy(const TCommandRow &row, QObject *parent) {
  auto *action = new QAction(row.caption, parent);
  action->setObjectName(row.command);
  if (!row.hint.isEmpty()) {
    action->setStatusTip(row.hint);
    action->setToolTip(row.hint);
  }
  if (!row.shortcut.isEmpty())
    action->setShortcut(QKeySequence(row.shortcut));
  if (!row.picture.isEmpty())
    action->setIcon(Look::Picture(row.picture));
  // setCheckable comes before setChecked, because Qt ignores a check on an action that is not
  // checkable.
  action->setCheckable(row.has(Checkable));
  action->setChecked(row.has(Checked));
  action->setVisible(!row.has(Hidden));
  if (!row.command.isEmpty()) {
    const QString command = row.command;
    // The container and enable condition are kept with the action so that copy(command, container)
    // and refresh() can find them later.
    m_copies[command].append({action, row.container, row.flags, row.enabledWhen});
    connect(action, &QAction::triggered, this,
            [this, action, command](bool checked) { dispatch(action, command, checked); });
    // The project window's copies come and go with it; the screen refresh walks the list.
    connect(action, &QObject::destroyed, this, [this, command] {
      // By the time destroyed fires, the QPointer is already null, so removeIf drops this copy; an
      // emptied command is erased so that m_copies holds only live commands.
      auto it = m_copies.find(command);
      if (it == m_copies.end())
        return;
      it->removeIf([](const Copy &c) { return c.action.isNull(); });
      if (it->isEmpty())
        m_copies.erase(it);
    });
  }
  return action;
}

// Recursive: submenus and drop-downs call fill again with the container they open. Each call walks
// the whole ordered table, and a target that is neither a QMenu nor a QToolBar gets actions
// created but never added.
void TCommands::fill(QWidget *target, const QString &container, QObject *parent) {
  auto *asMenu = qobject_cast<QMenu *>(target);
  auto *asBar = qobject_cast<QToolBar *>(target);
  for (const TCommandRow &row : table()) {
    if (row.container != container)
      continue;
    if (row.has(Separator)) {
      if (asMenu)
        asMenu->addSeparator();
      else if (asBar)
        asBar->addSeparator();
      continue;
    }
    // A Submenu row only nests inside a menu; in a toolbar it falls through to makeCopy and
    // becomes a plain button.
    if (row.has(Submenu) && asMenu) {
      QMenu *sub = asMenu->addMenu(row.caption);
      sub->setObjectName(row.opens);
      QAction *entry = sub->menuAction();
      entry->setObjectName(row.opens);
      if (!row.hint.isEmpty())
        entry->setStatusTip(row.hint);
      if (!row.picture.isEmpty())
        entry->setIcon(Look::Picture(row.picture));
      if (!row.shortcut.isEmpty())
        entry->setShortcut(QKeySequence(row.shortcut));
      if (!row.command.isEmpty()) {
        const QString command = row.command;
        m_copies[command].append({entry, row.container, row.flags, row.enabledWhen});
        connect(entry, &QAction::triggered, this,
                [this, entry, command](bool checked) { dispatch(entry, command, checked); });
      }
      // The "menu:" key, for example "menu:editar.marcas", lets refresh() apply the row's enable
      // condition to the submenu entry even when it has no command.
      m_copies[QStringLiteral("menu:") + row.opens].append(
          {entry, row.container, row.flags, row.enabledWhen});
      // A later container with the same name replaces the earlier one in m_menus.
      m_menus.insert(row.opens, sub);
      fill(sub, row.opens, parent);
      continue;
    }
    QAction *action = makeCopy(row, parent);
    if (asMenu)
      asMenu->addAction(action);
    else if (asBar)
      asBar->addAction(action);
    // The button keeps its own command and gets a menu filled from `opens`; MenuButtonPopup makes
    // a click run the command and the arrow open the menu.
    if (row.has(DropDown) && asBar) {
      auto *drop = new QMenu(asBar);
      drop->setObjectName(row.opens);
      m_menus.insert(row.opens, drop);
      fill(drop, row.opens, parent);
      action->setMenu(drop);
      // widgetForAction finds the tool button only after addAction, so this must follow it.
      if (auto *tool = qobject_cast<QToolButton *>(asBar->widgetForAction(action)))
        tool->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
}

void TCommands::buildMainWindow(QMainWindow *window) {
  m_window = window;
  m_menus.clear();
  m_toolbars.clear();
  // Copies of an earlier main window are gone; forget them.
  for (auto it = m_copies.begin(); it != m_copies.end();) {
    it->removeIf([](const Copy &c) { return c.action.isNull(); });
    it = it->isEmpty() ? m_copies.erase(it) : std::next(it);
  }
  // Top-level menus come as submenus of the bar; QMenuBar is not a QMenu, so add them here.
  for (const TCommandRow &row : table()) {
    // Only the Submenu rows that sit directly in the menu bar become top-level menus; fill builds
    // everything beneath them.
    if (row.container != QLatin1String(Where::MenuBar) || !row.has(Submenu))
      continue;
    auto *menu = new QMenu(row.caption, window->menuBar());
    menu->setObjectName(row.opens);
    menu->menuAction()->setObjectName(row.opens);
    window->menuBar()->addMenu(menu);
    m_menus.insert(row.opens, menu);
    m_copies[QStringLiteral("menu:") + row.opens].append(
        {menu->menuAction(), row.container, row.flags, row.enabledWhen});
    fill(menu, row.opens, window);
  }

  // The menu loop above has already registered "exibir.barras", if the table declares it; without
  // it the toolbar toggles are made but listed nowhere.
  QMenu *barras = menu(QStringLiteral("exibir.barras"));
  for (const TCommandRow &row : table()) {
    if (row.container != QLatin1String(Where::TopDock) || !row.has(Toolbar))
      continue;
    auto *bar = new QToolBar(row.caption, window);
    bar->setObjectName(QStringLiteral("TB_") + row.caption);
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setIconSize(QSize(24, 24));
    window->addToolBar(Qt::TopToolBarArea, bar);
    m_toolbars.append(bar);
    fill(bar, row.opens, window);
    QAction *toggle = bar->toggleViewAction();
    toggle->setText(row.caption);
    // A Toolbar row's shortcut goes to its show/hide toggle, not to a command.
    toggle->setShortcut(QKeySequence(row.shortcut));
    toggle->setObjectName(QStringLiteral("barra.") + row.caption);
    if (barras)
      barras->addAction(toggle);
  }
}

void TCommands::populate(QMenu *menu, const QString &container) {
  fill(menu, container, menu);
}

void TCommands::populate(QToolBar *bar, const QString &container) {
  fill(bar, container, bar);
}

// The triggered signal fires before any handler. A checkable copy goes only to a toggled handler;
// any other copy, or a null one from trigger(), goes only to a triggered handler.
void TCommands::dispatch(QAction *copy, const QString &command, bool checked) {
  emit triggered(command);
  if (copy && copy->isCheckable()) {
    if (auto handler = m_toggled.value(command)) {
      // All copies take the new state, with their signals blocked, before the handler runs, so the
      // handler and every menu or button agree.
      setChecked(command, checked);
      handler(checked);
    } else {
      // Nothing acts on this entry yet, so its mark must not pretend otherwise.
      const QSignalBlocker block(copy);
      copy->setChecked(!checked);
    }
    return;
  }
  if (auto handler = m_triggered.value(command))
    handler();
}

void TCommands::onTriggered(const QString &command, std::function<void()> handler) {
  m_triggered.insert(command, std::move(handler));
}

void TCommands::onToggled(const QString &command, std::function<void(bool)> handler) {
  m_toggled.insert(command, std::move(handler));
}

bool TCommands::hasHandler(const QString &command) const {
  return m_triggered.contains(command) || m_toggled.contains(command);
}

// Passing a null copy skips the checkable branch, so a command bound only through onToggled just
// emits triggered here.
void TCommands::trigger(const QString &command) {
  // Straight to the handler: a command run by another command does not depend on whether one of
  // its on-screen copies happens to be enabled.
  dispatch(nullptr, command, false);
}

QList<QAction *> TCommands::copies(const QString &command) const {
  QList<QAction *> result;
  for (const Copy &c : m_copies.value(command)) {
    if (c.action)
      result.append(c.action);
  }
  return result;
}

// Returns the first live match in the order the copies were built.
QAction *TCommands::copy(const QString &command, const QString &container) const {
  for (const Copy &c : m_copies.value(command)) {
    if (c.action && c.container == container)
      return c.action;
  }
  return nullptr;
}

QMenu *TCommands::menu(const QString &container) const {
  return m_menus.value(container);
}

// Matched by window title, which buildMainWindow takes from the row's caption.
QToolBar *TCommands::toolbar(const QString &title) const {
  for (const QPointer<QToolBar> &bar : m_toolbars) {
    if (bar && bar->windowTitle() == title)
      return bar;
  }
  return nullptr;
}

QList<QToolBar *> TCommands::toolbars() const {
  QList<QToolBar *> result;
  for (const QPointer<QToolBar> &bar : m_toolbars) {
    if (bar)
      result.append(bar);
  }
  return result;
}

void TCommands::setEnabled(const QString &command, bool on) {
  for (QAction *a : copies(command))
    a->setEnabled(on);
}

// Signals are blocked so that setting the state does not re-enter dispatch through triggered.
void TCommands::setChecked(const QString &command, bool on) {
  for (QAction *a : copies(command)) {
    const QSignalBlocker block(a);
    a->setChecked(on);
  }
}

// Any change to rows or layouts drops the cached order; table() rebuilds it on its next call.
void TCommands::defineContainer(const QString &container, const QStringList &groups) {
  m_layouts.insert(container, groups);
  m_orderedValid = false;
}

TRowWriter TCommands::rows(const QString &container, const QString &group) {
  return TRowWriter(*this, container, group);
}

void TCommands::addRow(TCommandRow row) {
  m_rows.push_back(std::move(row));
  m_orderedValid = false;
}

// Example: with layout {"a", "|", "b"} and rows added in groups b, c, a, the order is a's rows, a
// separator, b's rows, then c's rows.
const std::vector<TCommandRow> &TCommands::table() const {
  if (m_orderedValid)
    return m_ordered;
  // Containers in the order their first row came; inside one, the groups of its layout, then
  // any group the layout does not name, each in the order its rows were added.
  m_ordered.clear();
  QStringList containers;
  for (const TCommandRow &row : m_rows) {
    if (!containers.contains(row.container))
      containers.append(row.container);
  }
  for (const QString &container : containers) {
    QStringList groups = m_layouts.value(container);
    for (const TCommandRow &row : m_rows) {
      if (row.container == container && !groups.contains(row.group))
        groups.append(row.group);
    }
    for (const QString &group : groups) {
      // Each "|" in a layout makes a fresh separator row with no command and no caption.
      if (group == QLatin1String("|")) {
        TCommandRow separator;
        separator.container = container;
        separator.flags = Separator;
        m_ordered.push_back(separator);
        continue;
      }
      for (const TCommandRow &row : m_rows) {
        if (row.container == container && row.group == group)
          m_ordered.push_back(row);
      }
    }
  }
  m_orderedValid = true;
  return m_ordered;
}

// Only the declarations and handlers go; copies already on screen and m_copies stay until their
// actions are destroyed or buildMainWindow prunes them.
void TCommands::clearAll() {
  m_rows.clear();
  m_layouts.clear();
  m_ordered.clear();
  m_orderedValid = false;
  m_refreshSteps.clear();
  clearHandlers();
}

void TCommands::onRefresh(std::function<void()> step) {
  m_refreshSteps.push_back(std::move(step));
}

// Copies without a condition keep whatever enabled state they were last given, for example by
// setEnabled.
void TCommands::refresh() {
  for (auto it = m_copies.cbegin(); it != m_copies.cend(); ++it) {
    for (const Copy &c : it.value()) {
      if (c.action && c.enabledWhen)
        c.action->setEnabled(c.enabledWhen());
    }
  }
  for (const auto &step : m_refreshSteps)
    step();
}

void TCommands::clearHandlers() {
  m_triggered.clear();
  m_toggled.clear();
}
