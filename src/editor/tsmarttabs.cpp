// Smart tabs: Tab moves to the start of the next word of the line above.
#include "editor/tsmarttabs.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>

#include <algorithm>

namespace {

// The line's characters with the visual column each one starts at.
QList<int> columnsOf(const QString &text, int tabWidth) {
  QList<int> columns;
  columns.reserve(text.size());
  int column = 0;
  for (const QChar c : text) {
    columns.append(column);
    column = c == QLatin1Char('\t') ? (column / tabWidth + 1) * tabWidth : column + 1;
  }
  return columns;
}

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

TSmartTabs *TSmartTabs::of(QsciScintilla *editor) {
  if (auto *existing = editor->findChild<TSmartTabs *>(QString(), Qt::FindDirectChildrenOnly))
    return existing;
  return new TSmartTabs(editor);
}

TSmartTabs::TSmartTabs(QsciScintilla *editor) : QObject(editor), m_editor(editor) {
  editor->installEventFilter(this);
}

int TSmartTabs::targetColumn(int line, int column) const {
  if (!m_editor)
    return -1;
  const int tabWidth = std::max(1, m_editor->tabWidth());
  for (int above = line - 1; above >= 0; --above) {
    QString text = m_editor->text(above);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
      text.chop(1);
    const QList<int> columns = columnsOf(text, tabWidth);
    int i = 0;
    while (i < text.size() && columns[i] < column)
      ++i;
    if (i >= text.size())
      continue; // this line ends before the caret: look further up
    // From the caret's column: past the rest of the word there, then past the blanks.
    while (i < text.size() && !isBlank(text[i]))
      ++i;
    while (i < text.size() && isBlank(text[i]))
      ++i;
    return i < text.size() ? columns[i] : -1;
  }
  return -1;
}

bool TSmartTabs::eventFilter(QObject *watched, QEvent *event) {
  if (!m_enabled || !m_editor || watched != m_editor || event->type() != QEvent::KeyPress)
    return false;
  const auto *key = static_cast<QKeyEvent *>(event);
  if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier)
    return false;
  QsciScintilla *ed = m_editor;
  if (ed->isReadOnly() || ed->hasSelectedText() || ed->isListActive())
    return false;

  const long pos = ed->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  const int line = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos));
  const long virtualSpace = ed->SendScintilla(
      QsciScintilla::SCI_GETSELECTIONNCARETVIRTUALSPACE,
      static_cast<unsigned long>(ed->SendScintilla(QsciScintilla::SCI_GETMAINSELECTION)));
  const int column =
      static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_GETCOLUMN, pos) + virtualSpace);
  const int target = targetColumn(line, column);
  if (target <= column)
    return false;
  // Inserted at the real caret position: past the line end the virtual space is filled too.
  const int blanks = target - column + static_cast<int>(virtualSpace);
  ed->SendScintilla(QsciScintilla::SCI_ADDTEXT, static_cast<unsigned long>(blanks),
                    QByteArray(blanks, ' ').constData());
  return true;
}
