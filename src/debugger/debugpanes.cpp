// The panes show what the debug session read; they keep nothing of the program themselves but
// the keys of the rows the learner opened, so that a step does not fold them again.
#include "debugger/debugpanes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Each pane's constructor sets these, so instance() returns the last pane made. A QPointer becomes
// null once its widget is destroyed.
QPointer<TVariablesPane> g_variables;
QPointer<TCallsPane> g_calls;

const QColor ChangedBackground(255, 232, 140);

// This title is also the key prefix of the section's rows, so Values and showScope must build it
// the same way for their keys to match.
QString SectionOf(const QString &routine) {
  return QStringLiteral("Variáveis de %1").arg(routine);
}

// Each row of a scope with its key: the section and the path in it.
void CollectValues(QHash<QString, QString> &out, const QString &section,
                   const QList<TDebugValue> &rows) {
  for (const TDebugValue &row : rows) {
    // The key joins section and path with '|', the same form addRows stores under KeyRole.
    // Children keep the parent's section, so an element's key is the section plus its own path.
    out.insert(section + QLatin1Char('|') + row.path, row.value);
    CollectValues(out, section, row.children);
  }
}

QString LocalsTitle(const TDebugScope &scope) {
  return QStringLiteral("Locais de %1").arg(scope.function);
}
} // namespace

TVariablesPane::TVariablesPane(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("debugVariables"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  m_state = new QLabel(this);
  m_state->setObjectName(QStringLiteral("debugState"));
  m_state->setWordWrap(true);
  m_state->setContentsMargins(4, 2, 4, 0);
  layout->addWidget(m_state);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("debugVariablesTree"));
  m_tree->setColumnCount(3);
  m_tree->setHeaderLabels(
      {QStringLiteral("Nome"), QStringLiteral("Tipo"), QStringLiteral("Valor")});
  m_tree->header()->setStretchLastSection(true);
  m_tree->setColumnWidth(0, 140);
  m_tree->setColumnWidth(1, 120);
  m_tree->setUniformRowHeights(true);
  layout->addWidget(m_tree, 1);
  setState(QStringLiteral("Use Projeto > Depurar para executar o programa linha por linha."));
  g_variables = this;

  // Open rows are remembered by key, not by item, because showScope rebuilds every item at each
  // stop. addRows expands again each item whose key is in m_open.
  connect(m_tree, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem *item) { m_open.insert(item->data(0, KeyRole).toString()); });
  connect(m_tree, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem *item) { m_open.remove(item->data(0, KeyRole).toString()); });
  // A value cut with "…" is shown whole on demand, and cut again the same way; the "…" row of
  // a long array asks for its next elements.
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) {
    // An ellipsis row that has a parent stands for more elements. The loop climbs to the row just
    // below its section header, the variable itself, and sends that variable's name out with
    // moreWanted.
    if (item->text(0) == QStringLiteral("…") && item->parent()) {
      QTreeWidgetItem *variable = item;
      while (variable->parent() && variable->parent()->parent())
        variable = variable->parent();
      emit moreWanted(variable->text(0));
      return;
    }
    const QString full = item->data(2, FullValueRole).toString();
    // Only values that were cut can toggle. For example, a 300-character value switches between
    // its first 120 characters followed by "…" and the whole text.
    if (full.size() <= LongValue)
      return;
    item->setText(2, item->text(2) == full ? full.left(LongValue) + QStringLiteral("…") : full);
  });
}

TVariablesPane *TVariablesPane::instance() {
  return g_variables;
}

void TVariablesPane::setState(const QString &text, bool failure) {
  m_state->setText(text);
  m_state->setStyleSheet(failure ? QStringLiteral("color: #b00000; font-weight: bold") : QString());
}

QString TVariablesPane::state() const {
  return m_state->text();
}

QHash<QString, QString> TVariablesPane::Values(const TDebugScope &scope) {
  QHash<QString, QString> out;
  // The sections are the same as showScope's and in the same order, so these keys match the ones
  // addRows compares at the next stop.
  if (!scope.function.isEmpty())
    CollectValues(out, LocalsTitle(scope), scope.locals);
  for (const TDebugScope::Enclosing &outer : scope.enclosing)
    CollectValues(out, SectionOf(outer.routine), outer.variables);
  CollectValues(out, QStringLiteral("Globais"), scope.globals);
  return out;
}

void TVariablesPane::addRows(QTreeWidgetItem *parent, const QString &section,
                             const QList<TDebugValue> &rows,
                             const QHash<QString, QString> &before) {
  for (const TDebugValue &row : rows) {
    auto *item = new QTreeWidgetItem(parent);
    const QString key = section + QLatin1Char('|') + row.path;
    item->setData(0, KeyRole, key);
    item->setText(0, row.name);
    item->setText(1, row.type);
    item->setData(2, FullValueRole, row.value);
    // The cell shows the value cut to LongValue characters, while FullValueRole keeps the whole of
    // it for the double click.
    item->setText(2, row.value.size() > LongValue ? row.value.left(LongValue) + QStringLiteral("…")
                                                  : row.value);
    if (row.value.size() > LongValue)
      item->setToolTip(2, QStringLiteral("Clique duas vezes para ver o valor inteiro"));
    // A row named "…" with an empty path is the continuation row, which the double-click handler
    // turns into moreWanted.
    if (row.name == QStringLiteral("…") && row.path.isEmpty())
      item->setToolTip(2, QStringLiteral("Clique duas vezes para ver mais elementos"));
    const auto was = before.constFind(key);
    // A row counts as changed only when its key was shown before with a different value. A
    // variable that has just come into scope is not highlighted.
    const bool changed = was != before.constEnd() && *was != row.value;
    item->setData(0, ChangedRole, changed);
    if (changed) {
      for (int column = 0; column < 3; ++column)
        item->setBackground(column, ChangedBackground);
      QFont bold = item->font(2);
      bold.setBold(true);
      item->setFont(2, bold);
    }
    // Children are built with the same section and the same before-map, so a changed element deep
    // inside an array or record is highlighted too.
    addRows(item, section, row.children, before);
    if (m_open.contains(key))
      item->setExpanded(true);
  }
}

void TVariablesPane::showScope(const TDebugScope &scope, const QHash<QString, QString> &before) {
  // Keep the learner's place in a long list across the step.
  const int scrolled = m_tree->verticalScrollBar() ? m_tree->verticalScrollBar()->value() : 0;
  // Updates stay off while the rebuild runs, so the tree is not repainted item by item. They are
  // turned on again before the scroll value is restored.
  m_tree->setUpdatesEnabled(false);
  m_tree->clear();
  auto section = [&](const QString &title, const QList<TDebugValue> &rows) {
    auto *top = new QTreeWidgetItem(m_tree);
    top->setText(0, title);
    // A header's key is its title, so item() can find it. Headers are expanded at every rebuild,
    // whatever m_open holds.
    top->setData(0, KeyRole, title);
    top->setFirstColumnSpanned(true);
    QFont bold = top->font(0);
    bold.setBold(true);
    top->setFont(0, bold);
    addRows(top, title, rows, before);
    // An empty section gets a placeholder row. The row has no key, so item() never returns it for
    // a real key.
    if (rows.isEmpty()) {
      auto *none = new QTreeWidgetItem(top);
      none->setText(0, QStringLiteral("(nenhuma)"));
      none->setFirstColumnSpanned(true);
    }
    top->setExpanded(true);
  };
  if (!scope.function.isEmpty())
    section(LocalsTitle(scope), scope.locals);
  for (const TDebugScope::Enclosing &outer : scope.enclosing)
    section(SectionOf(outer.routine), outer.variables);
  // Globais is always shown, and shows "(nenhuma)" when there are no globals.
  section(QStringLiteral("Globais"), scope.globals);
  m_tree->setUpdatesEnabled(true);
  if (m_tree->verticalScrollBar())
    m_tree->verticalScrollBar()->setValue(scrolled);
}

void TVariablesPane::showText(const QString &state) {
  // Only the tree is cleared. m_open stays, so rows the learner opened come back open at the next
  // showScope.
  m_tree->clear();
  setState(state);
}

QTreeWidgetItem *TVariablesPane::item(const QString &key) const {
  QList<QTreeWidgetItem *> stack;
  // A depth-first search over an explicit stack. It returns the first item whose KeyRole equals
  // key, or null.
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    stack << m_tree->topLevelItem(i);
  while (!stack.isEmpty()) {
    QTreeWidgetItem *it = stack.takeLast();
    if (it->data(0, KeyRole).toString() == key)
      return it;
    for (int i = 0; i < it->childCount(); ++i)
      stack << it->child(i);
  }
  return nullptr;
}

TCallsPane::TCallsPane(QWidget *parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("debugCalls"));
  g_calls = this;
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *row) {
    // A click reports the row's frame level and its line. The line is kept under Qt::UserRole + 2,
    // beside LevelRole.
    emit frameChosen(row->data(LevelRole).toInt(), row->data(Qt::UserRole + 2).toInt());
  });
}

TCallsPane *TCallsPane::instance() {
  return g_calls;
}

void TCallsPane::showFrames(const QList<TDebugFrame> &frames) {
  clear();
  for (const TDebugFrame &frame : frames) {
    // The main program row shows no parentheses. Other rows show the routine and its arguments
    // text, e.g. "f(x) — linha 7" when the arguments text is "x".
    const QString call = frame.function == QLatin1String("programa principal")
                             ? frame.function
                             : QStringLiteral("%1(%2)").arg(frame.function, frame.arguments);
    auto *row =
        new QListWidgetItem(QStringLiteral("%1 — linha %2").arg(call).arg(frame.line), this);
    row->setData(LevelRole, frame.level);
    row->setData(Qt::UserRole + 2, frame.line);
  }
  // The first row is selected after each refill.
  if (count() > 0)
    setCurrentRow(0);
}
