// Text changes made by commands, as one undo step over the differing span.
#include "pages/pagetextedit.h"

#include "editor/tpageeditor.h"

void ReplacePageText(TPageEditor *editor, const QString &newText) {
  if (!editor)
    return;
  const QString old = editor->pageText();
  if (old == newText)
    return;
  const qsizetype shortest = qMin(old.size(), newText.size());
  qsizetype prefix = 0;
  while (prefix < shortest && old[prefix] == newText[prefix])
    ++prefix;
  // Never cut a surrogate pair in two: the editor counts in UTF-8 bytes.
  if (prefix > 0 && old[prefix - 1].isHighSurrogate())
    --prefix;
  qsizetype suffix = 0;
  while (suffix < shortest - prefix &&
         old[old.size() - 1 - suffix] == newText[newText.size() - 1 - suffix])
    ++suffix;
  if (suffix > 0 && old[old.size() - suffix].isLowSurrogate())
    --suffix;

  const long start = long(QStringView(old).left(prefix).toUtf8().size());
  const long end = long(QStringView(old).left(old.size() - suffix).toUtf8().size());
  const QByteArray replacement =
      QStringView(newText).mid(prefix, newText.size() - prefix - suffix).toUtf8();
  editor->beginUndoAction();
  editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, static_cast<unsigned long>(start));
  editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, static_cast<unsigned long>(end));
  editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                        static_cast<unsigned long>(replacement.size()), replacement.constData());
  editor->endUndoAction();
  editor->reportPendingChange(); // the page is marked modified before the command returns
}
