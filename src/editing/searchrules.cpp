// The rules of searching that need no window; see searchrules.h.
#include "editing/searchrules.h"

#include "editing/textrules.h"

#include <cmath>

QStringList MoveToTopOfHistory(QStringList list, const QString &text) {
  if (text.isEmpty())
    return list;
  // Only the first entry equal without regard to case is removed, so ["texto", "abc"] with "Texto"
  // becomes ["Texto", "abc"]; the list grows only when nothing matched, and HistoryText trims it
  // to ten.
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (list.at(i).compare(text, Qt::CaseInsensitive) == 0) {
      list.removeAt(i);
      break;
    }
  }
  list.prepend(text);
  return list;
}

QString HistoryText(const QStringList &list) {
  return list.mid(0, SearchHistoryLimit).join(QStringLiteral("\r\n"));
}

QStringList HistoryEntries(const QString &history) {
  // Splitting an empty string would give one empty entry, which would show as a blank item in the
  // box.
  if (history.isEmpty())
    return {};
  return history.split(QStringLiteral("\r\n"));
}

bool PageLineMatchesFolded(const QString &line, const QString &foldedText, bool matchCase) {
  // Without this an empty text would match, since every line contains the empty string.
  if (foldedText.isEmpty())
    return false;
  if (matchCase)
    return line.contains(foldedText);
  return AsciiUpper(line).contains(foldedText);
}

bool PageLineMatches(const QString &line, const QString &text, bool matchCase) {
  return PageLineMatchesFolded(line, matchCase ? text : AsciiUpper(text), matchCase);
}

QString SearchResultLine(const QString &pageName, int lineIndex, const QString &lineText) {
  return QStringLiteral(">   [Procura] ") + pageName + QLatin1Char('(') +
         QString::number(lineIndex) + QStringLiteral("): \"") + lineText + QLatin1Char('"');
}

QPoint ConfirmationPlace(const TWindowRect &window, int x, int yTop, int yBelow, QSize dialog) {
  const int w = window.right - window.left;
  const int h = window.bottom - window.top;
  int left = 0;
  // With a 300-pixel window and a 337-pixel dialog, left is window.left - 18: the 37 extra pixels
  // halved and truncated.
  if (w <= dialog.width()) {
    // C++ division truncates toward zero, as the placement wants.
    left = window.left - (dialog.width() - w) / 2;
  } else {
    left = x;
    if (x + dialog.width() > window.right)
      left = window.right - dialog.width();
  }
  // Two thirds of a whole number is never half-way between two, so rounding has no tie to break.
  const int lowerThird = window.top + int(std::lround(2.0 * h / 3.0));
  // With top 0 and bottom 600, lowerThird is 400, so a yBelow of 450 puts the dialog above the
  // line, at yTop minus its height minus 4.
  const int top = yBelow > lowerThird ? yTop - dialog.height() - 4 : yBelow + 4;
  return {left, top};
}
