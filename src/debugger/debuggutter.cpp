// Breakpoints are Scintilla markers, so they stay on their statement while lines are typed above
// them; the current line is a background marker (the whole width of the line, as the error line)
// with a text-colour indicator over it, since a marker alone keeps the syntax colours.
#include "debugger/debuggutter.h"

#include "common/editorslots.h"
#include "editor/editorlook.h"
#include "editor/tpageeditor.h"
#include "settings/settings.h"

#include <QVariant>

namespace {
// The editor property under which attach and of find the gutter. Because attach looks here before
// it builds one, an editor gets at most one gutter through attach.
const char *const GutterProperty = "tarveloDebugGutter";
constexpr int GutterWidth = 16;
using namespace EditorSlot;
} // namespace

TDebugGutter::TDebugGutter(TPageEditor *editor) : QObject(editor), m_editor(editor) {
  // The gutter is registered before anything else, so that of(editor) finds it from here on and a
  // later attach returns it instead of making a second one.
  editor->setProperty(GutterProperty, QVariant::fromValue<QObject *>(this));
  // This only raises the margin count, to make BreakpointMargin a valid index. Margins the editor
  // already has are kept.
  if (editor->margins() <= BreakpointMargin)
    editor->setMargins(BreakpointMargin + 1);
  editor->markerDefine(QsciScintilla::Circle, BreakpointMarker);
  editor->setMarkerBackgroundColor(QColor(200, 0, 0), BreakpointMarker);
  editor->setMarkerForegroundColor(QColor(120, 0, 0), BreakpointMarker);
  editor->markerDefine(QsciScintilla::RightArrow, CurrentLineArrowMarker);
  editor->setMarkerBackgroundColor(QColor(0, 110, 0), CurrentLineArrowMarker);
  editor->setMarkerForegroundColor(QColor(0, 60, 0), CurrentLineArrowMarker);
  editor->markerDefine(QsciScintilla::Background, CurrentLineMarker);
  editor->setMarginType(BreakpointMargin, QsciScintilla::SymbolMargin);
  // The mask lets only the circle and the arrow draw in this column. The background marker is
  // outside the mask and shows only as the colour of the whole line.
  editor->setMarginMarkerMask(BreakpointMargin,
                              (1 << BreakpointMarker) | (1 << CurrentLineArrowMarker));
  editor->setMarginWidth(BreakpointMargin, GutterWidth);
  editor->setMarginSensitivity(BreakpointMargin, true);
  // INDIC_TEXTFORE recolours the text itself, which a background marker cannot do. applyColours
  // gives the indicator its colour.
  editor->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, CurrentLineIndicator,
                        QsciScintillaBase::INDIC_TEXTFORE);
  applyColours();
  // Clicks arrive only because the margin was made sensitive. Clicks on any other margin are
  // ignored.
  connect(editor, &QsciScintilla::marginClicked, this,
          [this](int margin, int line, Qt::KeyboardModifiers) {
            if (margin == BreakpointMargin)
              toggle(line);
          });
}

TDebugGutter *TDebugGutter::attach(TPageEditor *editor) {
  if (!editor)
    return nullptr;
  if (TDebugGutter *gutter = of(editor))
    return gutter;
  return new TDebugGutter(editor);
}

TDebugGutter *TDebugGutter::of(const TPageEditor *editor) {
  return editor ? qobject_cast<TDebugGutter *>(editor->property(GutterProperty).value<QObject *>())
                : nullptr;
}

bool TDebugGutter::toggle(int line) {
  // A line out of range gives false and emits no toggled signal.
  if (!m_editor || line < 0 || line >= m_editor->lines())
    return false;
  const bool on = !hasBreakpoint(line);
  if (on)
    m_editor->markerAdd(line, BreakpointMarker);
  else
    m_editor->markerDelete(line, BreakpointMarker);
  emit toggled(line + 1, on);
  return on;
}

bool TDebugGutter::hasBreakpoint(int line) const {
  // markersAtLine returns a bit set of marker numbers. Only the breakpoint bit is tested, so the
  // current-line markers on the same line do not count.
  return m_editor && line >= 0 && (m_editor->markersAtLine(line) & (1 << BreakpointMarker));
}

QList<int> TDebugGutter::breakpointLines() const {
  QList<int> lines;
  if (!m_editor)
    return lines;
  // markerFindNext returns the first line at or after its start that holds a marker in the mask,
  // or -1. Starting each search at line + 1 visits every marked line once, in ascending order.
  for (int line = m_editor->markerFindNext(0, 1 << BreakpointMarker); line >= 0;
       line = m_editor->markerFindNext(line + 1, 1 << BreakpointMarker))
    lines << line + 1;
  return lines;
}

int TDebugGutter::currentLine() const {
  // setCurrentLine leaves at most one line with this marker, so the result is the painted line or
  // -1.
  return m_editor ? m_editor->markerFindNext(0, 1 << CurrentLineMarker) : -1;
}

void TDebugGutter::paintLineText(int line, bool on) {
  const long start = m_editor->positionFromLineIndex(line, 0);
  // The range runs to the start of the next line, so it takes the line end with it. The last line
  // has no next line, so the document length ends its range.
  const long end = line + 1 < m_editor->lines()
                       ? m_editor->positionFromLineIndex(line + 1, 0)
                       : m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  m_editor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, CurrentLineIndicator);
  m_editor->SendScintilla(on ? QsciScintillaBase::SCI_INDICATORFILLRANGE
                             : QsciScintillaBase::SCI_INDICATORCLEARRANGE,
                          static_cast<unsigned long>(start), end - start);
}

void TDebugGutter::setCurrentLine(int line) {
  if (!m_editor)
    return;
  // The old line's text colour is cleared before its markers go, because once they are gone
  // currentLine can no longer find that line.
  const int before = currentLine();
  if (before >= 0)
    paintLineText(before, false);
  m_editor->markerDeleteAll(CurrentLineMarker);
  m_editor->markerDeleteAll(CurrentLineArrowMarker);
  // An out-of-range line, -1 included, leaves nothing painted.
  if (line < 0 || line >= m_editor->lines())
    return;
  m_editor->markerAdd(line, CurrentLineMarker);
  m_editor->markerAdd(line, CurrentLineArrowMarker);
  paintLineText(line, true);
  // In view with a few lines of context, without moving what the learner is looking at when
  // the line is already well inside the window.
  const int first = int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
  const int shown = int(m_editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  if (line < first + 2 || line > first + shown - 3)
    m_editor->setFirstVisibleLine(std::max(0, line - shown / 3));
}

void TDebugGutter::applyColours() {
  if (!m_editor)
    return;
  // The marker takes the item's background and the indicator takes its foreground, both converted
  // by ColourFromWindows.
  const TColourItem &item = EditorSettings.colours.at(CurrentLineColourItem);
  m_editor->setMarkerBackgroundColor(ColourFromWindows(item.background), CurrentLineMarker);
  m_editor->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, CurrentLineIndicator,
                          ColourFromWindows(item.foreground));
}
