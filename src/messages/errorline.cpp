// Painting the error line: a background marker gives the whole line its background, and a text
// colour indicator over the line its foreground (a marker alone leaves the syntax colours).
#include "messages/errorline.h"

#include "common/editorslots.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "editor/implantarconfigs.h"
#include "settings/settings.h"

#include <QVariant>

namespace {
constexpr int ErrorMarker = EditorSlot::ErrorLineMarker;
constexpr int ErrorIndicator = EditorSlot::ErrorLineIndicator;
const char *const WatchedProperty = "tarveloErrorLineWatched";

// The indicator is made current before the clear because SCI_INDICATORCLEARRANGE acts only on the
// current indicator.
void Clear(TPageEditor *editor) {
  editor->markerDeleteAll(ErrorMarker);
  const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  editor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, ErrorIndicator);
  editor->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, length);
}
} // namespace

int ErrorLine = -1;

// Every page's editor is cleared, not just the current one, so a line painted on another page does
// not stay behind.
void LimparErros() {
  ErrorLine = -1;
  for (const PageSlot &page : Pages().pages()) {
    if (page.editor)
      Clear(page.editor);
  }
}

void SetErrorLine(TPageEditor *editor, int line) {
  // ErrorLine is recorded before the range check, so a line outside the text (0, say) is still
  // stored though nothing is painted.
  ErrorLine = line;
  if (!editor || line < 1 || line > editor->lines())
    return;
  const TColourItem &item = EditorSettings.colours.at(ErrorLineColourItem);
  const QColor foreground = ColourFromWindows(item.foreground);
  const QColor background = ColourFromWindows(item.background);

  // Clearing first keeps at most one painted line per editor.
  Clear(editor);
  editor->markerDefine(QsciScintilla::Background, ErrorMarker);
  editor->setMarkerBackgroundColor(background, ErrorMarker);
  editor->markerAdd(line - 1, ErrorMarker);

  editor->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, ErrorIndicator,
                        QsciScintillaBase::INDIC_TEXTFORE);
  editor->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, ErrorIndicator, foreground);
  // The range runs to the next line's start so the line end is coloured too; on the last line (10
  // of 10) it runs to the text's end.
  const long start = editor->positionFromLineIndex(line - 1, 0);
  const long end = line < editor->lines() ? editor->positionFromLineIndex(line, 0)
                                          : editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  editor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, ErrorIndicator);
  editor->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE,
                        static_cast<unsigned long>(start), end - start);
}

bool PaintsErrorLine(const TPageEditor *editor, int line) {
  if (!editor || line < 1)
    return false;
  // markersAtLine takes a 0-based line and returns a bit mask with one bit per marker number.
  return (editor->markersAtLine(line - 1) & (1 << ErrorMarker)) != 0;
}

void WatchEditorForErrorLine(TPageEditor *editor) {
  if (!editor || editor->property(WatchedProperty).toBool())
    return;
  editor->setProperty(WatchedProperty, true);
  // The editor is the connection's context, so it ends with the editor; the check skips walking
  // every page on each key when nothing is painted.
  QObject::connect(editor, &TPageEditor::changed, editor, [] {
    if (ErrorLine != -1)
      LimparErros();
  });
}
