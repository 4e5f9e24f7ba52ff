// The matching rules of search and replace; see textsearch.h.
#include "editor/textsearch.h"

#include <algorithm>

// Surrogate halves count as word characters, so a letter outside the BMP is never split by a word
// boundary. Marks keep combining accents inside their word.
bool IsSearchWordChar(QChar c) {
  return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_') || c.isSurrogate();
}

TSearchRange SearchRangeFor(qsizetype length, qsizetype selectionStart, qsizetype selectionEnd,
                            qsizetype caret, TSearchOptions options) {
  // The selection may come in either order and is clamped to the text.
  const qsizetype selStart =
      std::clamp<qsizetype>(std::min(selectionStart, selectionEnd), 0, length);
  const qsizetype selEnd = std::clamp<qsizetype>(std::max(selectionStart, selectionEnd), 0, length);
  TSearchRange range{0, length};
  // An empty selection searches the whole text even when SelectedOnly is set.
  const bool selected = (options & SearchOption::SelectedOnly) && selStart < selEnd;
  if (selected)
    range = {selStart, selEnd};
  if (!(options & SearchOption::EntireScope)) {
    // A forward run continues after what is selected (the last occurrence found), a backward one
    // before it; inside a selection the caret itself is the starting point.
    const bool backwards = options & SearchOption::Backwards;
    // For example, with length 20, no selected-only search and a selection of 5..8, a forward run
    // gets {8, 20} and a backward run gets {0, 5}.
    const qsizetype point = std::clamp<qsizetype>(
        selected ? caret : (backwards ? selStart : selEnd), range.start, range.end);
    if (backwards)
      range.end = point;
    else
      range.start = point;
  }
  return range;
}

namespace {
bool IsWholeWord(QStringView text, qsizetype at, qsizetype length) {
  // A boundary fails only when the characters on both sides of it are word characters. So "bar" in
  // "foobar" is rejected, while a pattern that begins with "." can match right after a letter.
  if (at > 0 && IsSearchWordChar(text[at - 1]) && IsSearchWordChar(text[at]))
    return false;
  const qsizetype end = at + length;
  if (end < text.size() && IsSearchWordChar(text[end]) && IsSearchWordChar(text[end - 1]))
    return false;
  return true;
}

bool Accept(QStringView text, qsizetype at, qsizetype length, TSearchOptions options) {
  return !(options & SearchOption::WholeWord) || IsWholeWord(text, at, length);
}

Qt::CaseSensitivity Sensitivity(TSearchOptions options) {
  return (options & SearchOption::MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
}
} // namespace

qsizetype FindOccurrence(QStringView text, QStringView pattern, TSearchRange range,
                         TSearchOptions options) {
  const qsizetype n = pattern.size();
  range.start = std::clamp<qsizetype>(range.start, 0, text.size());
  // The end is clamped to at least the start, so the range is never negative.
  range.end = std::clamp<qsizetype>(range.end, range.start, text.size());
  if (n == 0 || range.end - range.start < n)
    return -1;
  const Qt::CaseSensitivity cs = Sensitivity(options);
  // Searching a view of the range keeps an occurrence from reaching past its end.
  const QStringView scope = text.mid(range.start, range.end - range.start);
  if (options & SearchOption::Backwards) {
    // A backward search starts at the last position where the pattern fits and, after a rejected
    // match, retries one unit earlier.
    qsizetype from = scope.size() - n;
    while (from >= 0) {
      const qsizetype at = scope.lastIndexOf(pattern, from, cs);
      if (at < 0)
        return -1;
      if (Accept(text, range.start + at, n, options))
        return range.start + at;
      from = at - 1;
    }
    return -1;
  }
  qsizetype from = 0;
  while (from <= scope.size() - n) {
    const qsizetype at = scope.indexOf(pattern, from, cs);
    if (at < 0)
      return -1;
    if (Accept(text, range.start + at, n, options))
      return range.start + at;
    // Moving on by one unit lets a rejected match be followed by an overlapping candidate.
    from = at + 1;
  }
  return -1;
}

QList<qsizetype> FindAllOccurrences(QStringView text, QStringView pattern, TSearchRange range,
                                    TSearchOptions options) {
  QList<qsizetype> found;
  const qsizetype n = pattern.size();
  if (n == 0)
    return found;
  TSearchRange rest = range;
  for (;;) {
    const qsizetype at = FindOccurrence(text, pattern, rest, options);
    if (at < 0)
      break;
    found.append(at);
    // Each occurrence found narrows the rest past it, so the occurrences never overlap.
    if (options & SearchOption::Backwards)
      rest.end = at;
    else
      rest.start = at + n;
  }
  // The positions are returned in ascending order, which ReplaceAllIn relies on to copy the gaps
  // from left to right.
  if (options & SearchOption::Backwards)
    std::reverse(found.begin(), found.end());
  return found;
}

TReplaceAllResult ReplaceAllIn(QStringView text, QStringView pattern, QStringView replacement,
                               TSearchRange range, TSearchOptions options) {
  TReplaceAllResult result;
  const QList<qsizetype> found = FindAllOccurrences(text, pattern, range, options);
  if (found.isEmpty())
    return result;
  const qsizetype n = pattern.size();
  // Only the stretch from the first occurrence to the end of the last one is rebuilt. For example,
  // "xaxa" with "a" replaced by "bb" finds {1, 3} and builds "bb" + "x" + "bb" for [1, 4).
  result.count = int(found.size());
  result.changedStart = found.first();
  result.changedEnd = found.last() + n;
  const qsizetype length = result.changedEnd - result.changedStart;
  result.replaced.reserve(length + (replacement.size() - n) * found.size());
  qsizetype copied = result.changedStart;
  for (const qsizetype at : found) {
    result.replaced.append(text.mid(copied, at - copied));
    result.replaced.append(replacement);
    copied = at + n;
  }
  return result;
}

// Each UTF-16 unit is counted as its UTF-8 length. For example, "aé€" gives 1 + 2 + 3 = 6.
qsizetype Utf8Size(QStringView text) {
  qsizetype bytes = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80)
      bytes += 1;
    else if (u < 0x800)
      bytes += 2;
    else if (QChar::isSurrogate(u))
      bytes += 2; // each half of a pair: four bytes for the pair
    else
      bytes += 3;
  }
  return bytes;
}

qsizetype IndexOfUtf8Offset(QStringView text, qsizetype bytes) {
  qsizetype seen = 0;
  qsizetype i = 0;
  while (i < text.size() && seen < bytes) {
    const char16_t u = text[i].unicode();
    // A high surrogate followed by another unit is taken as one four-byte pair spanning two
    // indexes.
    if (QChar::isHighSurrogate(u) && i + 1 < text.size()) {
      seen += 4;
      i += 2;
      continue;
    }
    seen += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    ++i;
  }
  // An offset past the text returns its size.
  return i;
}
