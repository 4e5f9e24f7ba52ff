// The debugger's marks on a page editor: the breakpoints in a gutter column of their own (a click
// there toggles one), and the line the debugged program stands on, painted with its colour item
// and an arrow in the same column.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class TPageEditor;

// Owned by its editor (a Qt child); one per editor.
class TDebugGutter : public QObject {
  Q_OBJECT
public:
  static TDebugGutter *attach(TPageEditor *editor);
  static TDebugGutter *of(const TPageEditor *editor);

  // Puts a breakpoint on 0-based `line`, or takes it away; true when the line has one now.
  bool toggle(int line);
  bool hasBreakpoint(int line) const;
  // The 1-based lines that hold a breakpoint now (the marks move with the text).
  QList<int> breakpointLines() const;

  // The 0-based line the program stands on, painted and kept in view; -1 paints none.
  void setCurrentLine(int line);
  int currentLine() const;
  // Reads the colour item again (after the settings changed).
  void applyColours();

signals:
  // A breakpoint was put (on) or taken away on 1-based `line`.
  void toggled(int line, bool on);

private:
  explicit TDebugGutter(TPageEditor *editor);
  void paintLineText(int line, bool on);

  QPointer<TPageEditor> m_editor;
};
