// "Utilizar unit": the chosen unit joins the current page's uses clause; its folder joins the
// unit search folders, which are written to the settings at once.
#include "pages/externalunit.h"

#include "common/commands.h"
#include "common/prompts.h"
#include "editor/tpageeditor.h"
#include "pages/pagefilerules.h"
#include "pages/pages.h"
#include "pages/pagetextedit.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"
#include "settings/settingsfile.h"

namespace {
void AddUnitFolder(const QString &folder) {
  CompilerOptions.unitDirs.append(folder);
  const TSettingsFileResult written = GravaINI(Settings, PagesDataDir());
  if (!written.ok)
    Prompts::instance().message(written.error);
}
} // namespace

void UtilizarUnit() {
  if (!frm_Child || CurrentPage < 1 || CurrentPage > MaxPages || !PageTable[CurrentPage].editor)
    return;
  TPageEditor *editor = PageTable[CurrentPage].editor;
  const QString path = Prompts::instance().openFileName(QStringLiteral("Utilizar unit"), QString(),
                                                        QtFilter(UnitDialogFilter()));
  if (path.isEmpty())
    return;

  const QString folder = FolderOf(path);
  if (CompilerOptions.unitDirs.isEmpty()) {
    AddUnitFolder(folder);
  } else if (!ContainsFolder(CompilerOptions.unitDirs, folder) &&
             Prompts::instance().question(
                 QStringLiteral("Atenção"),
                 QStringLiteral("O diretório desta unit não foi encontrado no seu de procura de "
                                "units,\ndeseja adicionar este diretório nos diretórios de "
                                "procura?"))) {
    AddUnitFolder(folder);
  }

  // The page may have closed while the dialogs were open.
  if (!frm_Child || PageTable[CurrentPage].editor != editor)
    return;
  ReplacePageText(editor, InsertUsesUnit(editor->pageText(), PageNameFromPath(path)));
}

void RegisterExternalUnitCommands() {
  Commands().onTriggered(QLatin1String(Cmd::UtilizarUnit), [] { UtilizarUnit(); });
}
