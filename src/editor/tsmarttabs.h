// Smart tabs: Tab moves to the start of the next word of the line above.
#pragma once

#include <QObject>
#include <QPointer>

class QsciScintilla;

// Scintilla has no such option (its "tab indents" and "backspace unindents" are about the
// indentation of the current line), so Tab is taken here before the editor sees it: with no
// selection, it inserts the blanks that bring the caret under the next word start of the
// nearest line above that reaches past the caret. With no such word, Tab does what it always
// does. Owned by the editor (a Qt child); one per editor, made on first use.
class TSmartTabs : public QObject {
  Q_OBJECT

public:
  static TSmartTabs *of(QsciScintilla *editor);

  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }

  // The column (0-based, tabs expanded) the Tab key moves to from column, or -1 for none.
  int targetColumn(int line, int column) const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit TSmartTabs(QsciScintilla *editor);

  QPointer<QsciScintilla> m_editor;
  bool m_enabled = false;
};
