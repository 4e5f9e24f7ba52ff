// The matching rules of the page editor's search and replace, on the text as the editor holds it
// decoded: match case, whole words, direction, the part of the text a search covers, and the
// replacement of every occurrence in one pass. Positions are UTF-16 indexes into the text; the
// editor converts them to and from its UTF-8 byte positions, so no occurrence starts or ends
// inside an accented letter.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The choices a search or replace run is made with.
namespace SearchOption {
enum : unsigned {
  MatchCase = 1u << 0,
  WholeWord = 1u << 1,
  Backwards = 1u << 2,
  EntireScope = 1u << 3,  // the whole text (or the whole selection), not from the caret
  SelectedOnly = 1u << 4, // only inside the selection
  Replace = 1u << 5,
  ReplaceAll = 1u << 6,
  Prompt = 1u << 7, // every occurrence is offered to the caller before it is replaced
};
}
using TSearchOptions = unsigned;

// A word is a run of letters (accented ones included), digits, combining marks and underscores;
// anything else separates words.
bool IsSearchWordChar(QChar c);

// [start, end) of the text that a run looks at.
struct TSearchRange {
  qsizetype start = 0;
  qsizetype end = 0;
  bool operator==(const TSearchRange &) const = default;
};

// The part of a text of `length` characters a run covers. SelectedOnly with a selection limits it
// to the selection. Without EntireScope it starts at the caret: a forward search from the end of
// the selection (the caret itself with SelectedOnly) on, a backward search up to its start.
TSearchRange SearchRangeFor(qsizetype length, qsizetype selectionStart, qsizetype selectionEnd,
                            qsizetype caret, TSearchOptions options);

// The first occurrence inside `range` (the last one when searching Backwards), or -1. An empty
// pattern finds nothing.
qsizetype FindOccurrence(QStringView text, QStringView pattern, TSearchRange range,
                         TSearchOptions options);

// Every occurrence inside `range`, in text order, as a forward (or, with Backwards, a backward)
// run would meet them one after the other.
QList<qsizetype> FindAllOccurrences(QStringView text, QStringView pattern, TSearchRange range,
                                    TSearchOptions options);

// Every occurrence replaced in one pass. Only the stretch from the first occurrence to the end of
// the last changes: `replaced` is what takes the place of text[changedStart, changedEnd).
struct TReplaceAllResult {
  int count = 0;
  qsizetype changedStart = -1;
  qsizetype changedEnd = -1;
  QString replaced;
};
TReplaceAllResult ReplaceAllIn(QStringView text, QStringView pattern, QStringView replacement,
                               TSearchRange range, TSearchOptions options);

// UTF-8 sizes of UTF-16 text, so byte positions of the editor and character indexes meet.
qsizetype Utf8Size(QStringView text);
// The index of the character that starts at byte `bytes` of the UTF-8 form of `text` (a byte
// inside a character counts as that character's end).
qsizetype IndexOfUtf8Offset(QStringView text, qsizetype bytes);
