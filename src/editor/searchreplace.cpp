// Search and replace on a page editor. The matching works on the decoded text (textsearch.h);
// the editor counts UTF-8 bytes, so every index is converted at the border and an occurrence
// never starts or ends inside an accented letter.
#include "editor/searchreplace.h"

#include <Qsci/qsciscintilla.h>

#include <QList>
#include <QPair>

namespace {
using Sci = QsciScintillaBase;

// The editor's text and the byte/index conversions around it, kept in step with the changes a
// run makes.
class TEditorText {
public:
  // The whole document is decoded once. From then on every index refers to this copy, and
  // replace() keeps the copy identical to the editor so that byte and index conversions stay valid
  // after each change.
  explicit TEditorText(QsciScintilla *editor) : m_editor(editor) {
    const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
    const auto *bytes =
        reinterpret_cast<const char *>(editor->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    m_text = QString::fromUtf8(bytes, length);
  }
  const QString &text() const { return m_text; }
  // This re-encodes the prefix on every call, so its cost grows with the index. For example, in
  // "ção" the index 3 gives 2 + 2 + 1 = 5 bytes.
  long bytesOf(qsizetype index) const { return long(Utf8Size(QStringView(m_text).left(index))); }
  // A byte offset that falls inside a multibyte letter rounds up to the index after that letter.
  // For example, byte 1 of "ç" gives index 1.
  qsizetype indexOf(long bytes) const { return IndexOfUtf8Offset(m_text, bytes); }

  // Replaces text[start, end) by `with` in the editor and in the copy.
  void replace(qsizetype start, qsizetype end, const QString &with) {
    const long from = bytesOf(start);
    // The end byte is measured by encoding only the replaced span and adding it to `from`, so the
    // prefix is not encoded a second time.
    const long to = from + long(Utf8Size(QStringView(m_text).mid(start, end - start)));
    const QByteArray utf8 = with.toUtf8();
    // Setting the target and then replacing it with an explicit byte length swaps exactly [from,
    // to), and the replacement needs no terminator.
    m_editor->SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    m_editor->SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(to));
    m_editor->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()),
                            utf8.constData());
    // The copy is updated after the editor. Leaving it stale would shift every later bytesOf() and
    // indexOf().
    m_text.replace(start, end - start, with);
  }

private:
  QsciScintilla *m_editor;
  QString m_text;
};

// Scintilla keeps the caret at `caret`, so passing the end first leaves the caret at the start,
// which is what a backward search needs.
void Select(QsciScintilla *editor, long anchor, long caret) {
  editor->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
  editor->SendScintilla(Sci::SCI_SCROLLCARET);
}

// Rewrites text[start, end) at once. Scintilla folds the marks of deleted lines into the first
// one, so the marks of the lines in between are noted first and put back on the same lines.
void ReplaceStretch(QsciScintilla *editor, TEditorText &text, qsizetype start, qsizetype end,
                    const QString &with) {
  const long fromByte = text.bytesOf(start);
  const long toByte = fromByte + long(Utf8Size(QStringView(text.text()).mid(start, end - start)));
  // The last line comes from the end byte, so a stretch that ends right after a line break also
  // covers the next line.
  const int firstLine = int(editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, fromByte));
  const int lastLine = int(editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, toByte));
  const int linesBefore = editor->lines();
  QList<QPair<int, unsigned>> marks;
  // The all-ones mask finds the next line holding any marker, starting at firstLine. The loop
  // stops at -1 or past lastLine.
  for (int line = int(editor->SendScintilla(Sci::SCI_MARKERNEXT, firstLine, 0xFFFFFFFFul));
       line >= 0 && line <= lastLine;
       line = int(editor->SendScintilla(Sci::SCI_MARKERNEXT, line + 1, 0xFFFFFFFFul)))
    marks.append({line, unsigned(editor->markersAtLine(line))});

  text.replace(start, end, with);

  // Marks are put back only when the line count is unchanged, because only then does each noted
  // line number still name the same line. Otherwise Scintilla's own placement stays.
  if (marks.isEmpty() || editor->lines() != linesBefore)
    return;
  // Passing -1 clears every marker on the stretch's lines first, so a mark that Scintilla folded
  // onto firstLine is not added twice.
  for (int line = firstLine; line <= lastLine; ++line)
    editor->markerDelete(line, -1);
  for (const auto &[line, mask] : marks) {
    // The mask from markersAtLine has one bit for each of Scintilla's 32 marker numbers.
    for (int marker = 0; marker < 32; ++marker) {
      if (mask & (1u << marker))
        editor->markerAdd(line, marker);
    }
  }
}

// The group is opened in the constructor and closed in the destructor, so every return path closes
// it. Copying is deleted because two copies would close it twice.
class TUndoGroup {
public:
  explicit TUndoGroup(QsciScintilla *editor) : m_editor(editor) { editor->beginUndoAction(); }
  ~TUndoGroup() { m_editor->endUndoAction(); }
  TUndoGroup(const TUndoGroup &) = delete;
  TUndoGroup &operator=(const TUndoGroup &) = delete;

private:
  QsciScintilla *m_editor;
};
} // namespace

int SearchReplace(QsciScintilla *editor, const QString &search, const QString &replacement,
                  TSearchOptions options, const TReplaceTextHandler &ask) {
  // An empty search changes nothing, not even the selection.
  if (!editor || search.isEmpty())
    return 0;
  TEditorText text(editor);
  const bool backwards = options & SearchOption::Backwards;
  const long selStart = editor->SendScintilla(Sci::SCI_GETSELECTIONSTART);
  const long selEnd = editor->SendScintilla(Sci::SCI_GETSELECTIONEND);
  const long caret = editor->SendScintilla(Sci::SCI_GETCURRENTPOS);
  // The selection and caret arrive as bytes and are converted to indexes before the range is
  // computed.
  TSearchRange range = SearchRangeFor(text.text().size(), text.indexOf(selStart),
                                      text.indexOf(selEnd), text.indexOf(caret), options);
  const qsizetype n = search.size();

  // The returned start byte becomes the `position` handed to `ask`.
  auto selectOccurrence = [&](qsizetype at) {
    const long start = text.bytesOf(at);
    const long end = text.bytesOf(at + n);
    if (backwards)
      Select(editor, end, start);
    else
      Select(editor, start, end);
    return start;
  };

  if (!(options & SearchOption::Replace)) {
    const qsizetype at = FindOccurrence(text.text(), search, range, options);
    if (at < 0)
      return 0;
    selectOccurrence(at);
    return 1;
  }

  const bool all = options & SearchOption::ReplaceAll;
  const bool prompt = (options & SearchOption::Prompt) && ask;
  // Replacing everything without asking is worked out on the copy and applied as a single stretch.
  // For example, with "xaxa", "a" replaced by "bb" gives the stretch [1, 4) rewritten as "bbxbb".
  if (all && !prompt) {
    const TReplaceAllResult r = ReplaceAllIn(text.text(), search, replacement, range, options);
    if (r.count == 0)
      return 0;
    TUndoGroup undo(editor);
    ReplaceStretch(editor, text, r.changedStart, r.changedEnd, r.replaced);
    const long at = text.bytesOf(backwards ? r.changedStart : r.changedStart + r.replaced.size());
    Select(editor, at, at);
    return r.count;
  }

  int count = 0;
  // One undo group spans the whole loop, so every replacement made during a prompted run is undone
  // together.
  TUndoGroup undo(editor);
  for (;;) {
    const qsizetype at = FindOccurrence(text.text(), search, range, options);
    if (at < 0)
      break;
    // The count goes up before the answer, so an occurrence counts whether it is replaced, skipped
    // or stopped at.
    ++count;
    TReplaceAnswer answer = TReplaceAnswer::Replace;
    if (prompt)
      answer = ask(selectOccurrence(at));
    if (answer == TReplaceAnswer::Stop)
      break;
    // Skipping moves the range past the occurrence so that it is not found again.
    if (answer == TReplaceAnswer::Skip) {
      if (backwards)
        range.end = at;
      else
        range.start = at + n;
    } else if (answer == TReplaceAnswer::Replace) {
      text.replace(at, at + n, replacement);
      const long after = text.bytesOf(at + replacement.size());
      if (backwards) {
        range.end = at;
        Select(editor, text.bytesOf(at), text.bytesOf(at));
      } else {
        // Everything after the replacement moves by the change in length. For example, with "ab"
        // replaced by "xyz" at 4 in the range {0, 10}, the range becomes {7, 11}.
        range.start = at + replacement.size();
        range.end += replacement.size() - n;
        Select(editor, after, after);
      }
    } else { // every remaining occurrence, this one included, without asking again
      // The rest of the run includes the current occurrence: forward from it, or backward up to
      // its end.
      const TSearchRange rest =
          backwards ? TSearchRange{range.start, at + n} : TSearchRange{at, range.end};
      const TReplaceAllResult r = ReplaceAllIn(text.text(), search, replacement, rest, options);
      // The current occurrence was already counted above, hence the minus one.
      count += r.count - 1;
      ReplaceStretch(editor, text, r.changedStart, r.changedEnd, r.replaced);
      const long caretAt =
          text.bytesOf(backwards ? r.changedStart : r.changedStart + r.replaced.size());
      Select(editor, caretAt, caretAt);
      break;
    }
    // A single replace stops after its first answer.
    if (!all)
      break;
  }
  return count;
}
