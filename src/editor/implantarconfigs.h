// Applying the editor settings to the page editors, the completion list and the highlighter.
#pragma once

#include "editor/editorlook.h"
#include "settings/settings.h"

#include <QColor>
#include <QFont>
#include <QList>

#include <array>
#include <functional>

class QsciScintilla;
class TCompletionPopup;
class TPageEditor;

// The syntax colours go to the one highlighter the editors share. It is handed the scheme (items
// 0-5 and 7-12 are its token kinds; 3 takes colours only) and the editor font, once per call.
using TSyntaxColoursHook =
    std::function<void(const std::array<TColourItem, ColourItemCount> &colours, const QFont &font)>;

// What ImplantarConfigs brings up to date: the project window's editors in page order, its
// completion list and its highlighter. A target that is missing is skipped.
struct TImplantTargets {
  QList<TPageEditor *> editors;
  TCompletionPopup *completion = nullptr;
  TSyntaxColoursHook applyColours;
};

// The one place settings reach the editors: called after the settings dialog closes or applies,
// and after a page's editor is created, so a new page shows the current settings at once.
// Pending events are processed after each editor, so a window with many pages keeps painting;
// the caller keeps the main window disabled meanwhile (HabilitaTela).
void ImplantarConfigs(const TEditorSettings &settings, const TImplantTargets &targets);

// One editor: background, font, selection colours, right edge, gutter, auto-indent, smart tabs,
// tab width. Also used for the settings dialog's example editor. Every other option is left as
// the editor has it. The undo limit is not applied: Scintilla keeps its whole undo history and
// offers no limit.
void ApplyEditorSettings(QsciScintilla *editor, const TEditorSettings &settings);

