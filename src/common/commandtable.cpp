// The row writer the features declare their commands with, the table they make together, and
// the keys it binds.
#include "common/commands.h"

#include <QKeySequence>

namespace Cmd {
// Appends the number in decimal with no range check, so Marcador(3) gives "marcador3" and a
// negative number keeps its minus sign; IrMarcador and Marca follow the same pattern.
QString Marcador(int digit) {
  return QStringLiteral("marcador%1").arg(digit);
}
QString IrMarcador(int digit) {
  return QStringLiteral("irMarcador%1").arg(digit);
}
QString Marca(int number) {
  return QStringLiteral("marca%1").arg(number);
}
} // namespace Cmd

using namespace CommandFlag;

namespace {
// Turns the UTF-8 texts into QStrings and leaves container, group and enabledWhen at their
// defaults, because push fills those from the writer.
TCommandRow MakeRow(const QString &command, const char *caption, const char *hint,
                    const char *shortcut, const char *picture, unsigned flags) {
  TCommandRow row;
  row.command = command;
  row.caption = QString::fromUtf8(caption);
  row.hint = QString::fromUtf8(hint);
  row.shortcut = QString::fromUtf8(shortcut);
  row.picture = QString::fromUtf8(picture);
  row.flags = flags;
  return row;
}
} // namespace

TRowWriter::TRowWriter(TCommands &commands, const QString &container, const QString &group)
    : m_commands(commands), m_container(container), m_group(group) {}

// Every row gets the writer's container, group and current condition here, so a condition set once
// applies to all rows pushed after it.
void TRowWriter::push(TCommandRow row) {
  row.container = m_container;
  row.group = m_group;
  row.enabledWhen = m_condition;
  m_commands.addRow(std::move(row));
}

TRowWriter &TRowWriter::add(const QString &command, const char *caption, const char *hint,
                            const char *shortcut, const char *picture, unsigned flags) {
  push(MakeRow(command, caption, hint, shortcut, picture, flags));
  return *this;
}

TRowWriter &TRowWriter::submenu(const char *opens, const char *caption, const char *hint,
                                unsigned flags, const QString &command, const char *shortcut,
                                const char *picture) {
  // Submenu is added on top of the caller's flags rather than replacing them, and opens names what
  // the row opens.
  TCommandRow row = MakeRow(command, caption, hint, shortcut, picture, flags | Submenu);
  row.opens = QString::fromUtf8(opens);
  push(std::move(row));
  return *this;
}

TRowWriter &TRowWriter::button(const QString &command, const char *caption, const char *hint,
                               const char *picture, unsigned flags, const char *dropDown) {
  // DropDown is set and opens filled only when a drop-down name is given; a button row never
  // carries a shortcut.
  TCommandRow row =
      MakeRow(command, caption, hint, "", picture, flags | (dropDown ? DropDown : 0u));
  if (dropDown)
    row.opens = QString::fromUtf8(dropDown);
  push(std::move(row));
  return *this;
}

// A toolbar row has no command, and its flags are exactly Toolbar, with the caller given no flags;
// shortcut holds the key that toggles it.
TRowWriter &TRowWriter::toolbar(const char *opens, const char *title, const char *toggleKey) {
  TCommandRow row;
  row.caption = QString::fromUtf8(title);
  row.shortcut = QString::fromUtf8(toggleKey);
  row.flags = Toolbar;
  row.opens = QString::fromUtf8(opens);
  push(std::move(row));
  return *this;
}

// Even a separator goes through push, so it takes the writer's container, group and condition.
TRowWriter &TRowWriter::separator() {
  TCommandRow row;
  row.flags = Separator;
  push(std::move(row));
  return *this;
}

// Affects only rows pushed later; rows already added keep the condition they were stamped with.
TRowWriter &TRowWriter::enabledWhen(std::function<bool()> condition) {
  m_condition = std::move(condition);
  return *this;
}

const std::vector<TCommandRow> &CommandTable() {
  return Commands().table();
}

// The static texts and keys persist across calls; keys come out in table order, with rows without
// a shortcut skipped and duplicates kept.
QList<QKeySequence> CommandShortcuts() {
  // Every new page asks; the texts are read again each time, but parsed only when they changed.
  static QStringList texts;
  static QList<QKeySequence> keys;
  QStringList now;
  for (const TCommandRow &row : CommandTable()) {
    if (!row.shortcut.isEmpty())
      now.append(row.shortcut);
  }
  // The comparison is order-sensitive: if one row gains "Ctrl+S", or two rows swap, every text is
  // parsed again, not just the changed one.
  if (now != texts) {
    keys.clear();
    for (const QString &text : now)
      keys.append(QKeySequence(text));
    texts = now;
  }
  return keys;
}
