// Settings to the pages' editors, their lexers and the completion list.
#include "pages/pagesettings.h"

#include "common/shell.h"
#include "editor/implantarconfigs.h"
#include "editor/tcompletionpopup.h"
#include "editor/tpageeditor.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

namespace {
TImplantTargets TargetsFor(const QList<TPageEditor *> &editors) {
  TImplantTargets targets;
  targets.editors = editors;
  // Each editor's lexer takes the colours and the font with the rest of its editor's settings.
  targets.completion = frm_Child ? frm_Child->completion() : nullptr;
  return targets;
}
} // namespace

void ImplantarConfigs() {
  Shell().HabilitaTela(false);
  if (frm_Child) {
    QList<TPageEditor *> editors;
    for (int i = 1; i <= MaxPages && !PageTable[i].isFree(); ++i) {
      if (PageTable[i].editor)
        editors.append(PageTable[i].editor);
    }
    ::ImplantarConfigs(EditorSettings, TargetsFor(editors));
  }
  Shell().HabilitaTela(true);
}

void ApplySettingsToEditor(TPageEditor *editor) {
  // Directly, without the event processing between editors: the page is still being added.
  if (editor)
    ApplyEditorSettings(editor, EditorSettings);
}
