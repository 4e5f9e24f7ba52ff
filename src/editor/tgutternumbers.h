// The line-number gutter of an editor: offset, width, numbering from zero and leading zeros.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QsciScintilla;

struct TGutterOptions {
  bool visible = true;
  bool lineNumbers = false;
  bool zeroStart = false;    // the first line is numbered 0
  bool leadingZeros = false; // numbers padded with zeros to the gutter's digit count
  bool autoSize = false;     // the digit count follows the number of lines
  int leftOffset = 0;        // blank pixels left of the numbers

  bool operator==(const TGutterOptions &) const = default;
};

// Margin 0 of the editor is the gutter. Scintilla's own number margin can neither start at zero
// nor pad with zeros, so for those two options the numbers are written as right-justified margin
// text; only the visible lines are written, again after every scroll or edit, because margin
// texts move with their lines. Margins 1 and up (bookmarks, line marks) are left to their owners.
// Owned by the editor (a Qt child); one per editor, made on first use.
class TGutterNumbers : public QObject {
  Q_OBJECT

public:
  static TGutterNumbers *of(QsciScintilla *editor);

  void setOptions(const TGutterOptions &options);
  TGutterOptions options() const { return m_options; }

  // The number shown for a 0-based line, as the gutter prints it.
  QString numberText(int line) const;
  // How many digits the numbers take: four, or with automatic width the digits of the largest.
  int digitCount() const;

private:
  explicit TGutterNumbers(QsciScintilla *editor);
  bool usesMarginText() const;
  void refresh();
  void fillVisibleLines();

  QPointer<QsciScintilla> m_editor;
  TGutterOptions m_options;
  int m_width = -1;
  bool m_textMode = false;
};
