// The source editor of one page: QScintilla with the options, events and caret reports pages use.
#pragma once

#include <Qsci/qsciscintilla.h>

#include "platform/textfile.h"

#include <QKeySequence>
#include <QList>
#include <QString>

class QKeyEvent;
class QMouseEvent;

// Owned by its Qt parent (the page's tab).
class TPageEditor : public QsciScintilla {
  Q_OBJECT

public:
  explicit TPageEditor(QWidget *parent = nullptr);

  // The project window's first editor is built with these; editors of later pages keep the
  // component's defaults until the user's settings are applied to all of them.
  void applyDesignOptions();

  // Loads a page: replaces all text, forgets undo, leaves the editor unmodified with the caret
  // at 1:1, and emits no changed().
  void setPageText(const QString &text);
  QString pageText() const;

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

signals:
  void changed(); // text changed by the user or by a command, never by setPageText()
  void keyReleased();
  void mouseReleased();
  void insertModeChanged(bool insert); // the Insert key or setInsertMode() changed the mode

protected:
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent *e) override;
  void keyReleaseEvent(QKeyEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  void onTextChanged();

  TextEncoding m_sourceEncoding = TextEncoding::Utf8;
  bool m_byteOrderMark = false;
  bool m_loading = false;

  bool m_trimTrailingBlanks = false;
  bool m_altColumnSelection = false;
  bool m_wantTabs = false;
};
