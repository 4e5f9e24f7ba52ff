// The source editor of one page: QScintilla with the options, events and caret reports pages use.
#pragma once

#include <Qsci/qsciscintilla.h>

#include "platform/textfile.h"

#include <QAccessible>
#include <QKeySequence>
#include <QList>
#include <QString>

class QKeyEvent;
class QMouseEvent;

// Owned by its Qt parent (the page's tab).
//
// Text changes are reported by the editor itself: QScintilla answers Scintilla's notice of every
// insertion and deletion by counting the characters from the start of the document up to the
// change (for assistive technology), so in a large file each keystroke walked the whole text.
// While no assistive technology is active the editor asks Scintilla only for the notices sent
// before a change, which QScintilla passes on without counting, and emits textChanged() and
// linesChanged() itself once the change is made: at the end of the event that made it, at the
// end of the editing slots below, or at the latest when control returns to the event loop. Code
// that edits through SendScintilla() and needs its listeners told at once calls
// reportPendingChange(). With assistive technology active, QScintilla reports as it always did.
class TPageEditor : public QsciScintilla, private QAccessible::ActivationObserver {
  Q_OBJECT

public:
  explicit TPageEditor(QWidget *parent = nullptr);
  ~TPageEditor() override;

  // The project window's first editor is built with these; editors of later pages keep the
  // component's defaults until the user's settings are applied to all of them.
  void applyDesignOptions();

  // Loads a page: replaces all text, forgets undo, leaves the editor unmodified with the caret
  // at 1:1, and emits no changed().
  void setPageText(const QString &text);
  // The same from a file as read: its UTF-8 bytes taken as they are (or its decoded text), and
  // its encoding and byte-order mark remembered for saving.
  void loadPage(const TTextFile &source);
  QString pageText() const;
  // The text as the editor holds it, in UTF-8: one copy, no conversion.
  QByteArray pageBytes() const;

  int caretLine() const;   // 1-based
  int caretColumn() const; // 1-based, in characters, counting virtual space past the line end

  bool isInsertMode() const;
  void setInsertMode(bool insert);

  // Honoured by the code that saves the page; the editor itself never rewrites lines.
  bool trimTrailingBlanks() const { return m_trimTrailingBlanks; }
  void setTrimTrailingBlanks(bool trim) { m_trimTrailingBlanks = trim; }

  // The encoding the page's file was read in, so a save writes it back the same way.
  TextEncoding sourceEncoding() const { return m_sourceEncoding; }
  void setSourceEncoding(TextEncoding encoding) { m_sourceEncoding = encoding; }
  bool byteOrderMark() const { return m_byteOrderMark; }
  void setByteOrderMark(bool mark) { m_byteOrderMark = mark; }

  // Gives up the editor's own bindings of these keys, so the commands bound to them win while
  // the editor has the focus.
  void yieldKeys(const QList<QKeySequence> &keys);

  // Emits textChanged() (and linesChanged() when lines came or went) for a change made since
  // the last report; does nothing when there was none.
  void reportPendingChange();

  // The editing slots report their change before they return.
  void append(const QString &text) override;
  void clear() override;
  void cut() override;
  void insert(const QString &text) override;
  void insertAt(const QString &text, int line, int index) override;
  void paste() override;
  void redo() override;
  void removeSelectedText() override;
  void replace(const QString &replaceStr) override;
  void replaceSelectedText(const QString &text) override;
  void setText(const QString &text) override;
  void undo() override;

signals:
  void changed(); // text changed by the user or by a command, never by setPageText()
  void keyReleased();
  void mouseReleased();
  void insertModeChanged(bool insert); // the Insert key or setInsertMode() changed the mode

protected:
  bool event(QEvent *e) override;
  bool viewportEvent(QEvent *e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent *e) override;
  void keyReleaseEvent(QKeyEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  void onTextChanged();
  void loadBytes(const QByteArray &utf8);
  void onModified(int modificationType);
  void noteLineCount();
  void chooseChangeNotices();
  void accessibilityActiveChanged(bool active) override;

  TextEncoding m_sourceEncoding = TextEncoding::Utf8;
  bool m_byteOrderMark = false;
  bool m_loading = false;
  bool m_reportsChanges = false; // the editor, not QScintilla, reports text changes
  bool m_changePending = false;
  bool m_linesPending = false;
  long m_lineCount = 1;

  bool m_trimTrailingBlanks = false;
  bool m_altColumnSelection = false;
  bool m_wantTabs = false;
};
