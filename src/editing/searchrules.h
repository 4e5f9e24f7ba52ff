// The rules of searching that need no window: the history of the search and replace boxes, the
// line test and the result line of the search across pages, and where the replace confirmation
// goes beside its occurrence.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// The most texts a history keeps.
constexpr int SearchHistoryLimit = 10;

// `text` moved to the top of a box's list: an entry equal to it without regard to letter case
// leaves the list and the text, as typed, goes first. An empty text changes nothing.
QStringList MoveToTopOfHistory(QStringList list, const QString &text);
// The stored form of a list: its first ten entries joined with CR LF, no break after the last.
QString HistoryText(const QStringList &list);
// The entries of a stored history, most recent first.
QStringList HistoryEntries(const QString &history);

// Whether a line of a page holds `text` for the search across pages. Without match case only the
// ASCII letters a to z are folded: "ação" does not find "AÇÃO". An empty text matches nothing.
bool PageLineMatches(const QString &line, const QString &text, bool matchCase);
// The same for many lines: `foldedText` is the text already folded with AsciiUpper when the
// search ignores case, `line` is folded here.
bool PageLineMatchesFolded(const QString &line, const QString &foldedText, bool matchCase);

// The message-list line of one result: ">   [Procura] name(index): \"line\"", the line index
// counted from 0.
QString SearchResultLine(const QString &pageName, int lineIndex, const QString &lineText);

// A window rectangle with Windows' exclusive right and bottom edges.
struct TWindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The top-left corner of the replace confirmation (`dialog` its size) for an occurrence whose
// line starts at (x, yTop) and whose next line starts at yBelow, all in screen pixels, inside the
// project window `window`. A window narrower than the dialog gets it centred over it; otherwise
// it starts at x, pulled back to end at the window's right edge. In the lower third of the window
// it sits 4 pixels above the line, elsewhere 4 pixels below.
QPoint ConfirmationPlace(const TWindowRect &window, int x, int yTop, int yBelow, QSize dialog);
