// The open pages' process-wide state and the installation the page commands use.
#include "pages/pages.h"

#include "editor/tpageeditor.h"
#include "platform/installation.h"

TPageTable PageTable;
int CurrentPage = 0;
int ProjectCounter = 0;
int UnitCounter = 0;
QString PrintTitle;
// Declared in pagesave.h, where the dialogs use it; kept here to be reset with the pages.
QString LastDialogFolder;

namespace {
const TInstallation *PagesInstallation = nullptr;
const char AutoSaveNoteProperty[] = "tarveloAutoSaveNote";
} // namespace

void ResetPagesState() {
  PageTable.clearAll();
  CurrentPage = 0;
  ProjectCounter = 0;
  UnitCounter = 0;
  PrintTitle.clear();
  LastDialogFolder.clear();
}

void SetPagesInstallation(const TInstallation *installation) {
  PagesInstallation = installation;
}

QString PagesProgramDir() {
  return PagesInstallation ? PagesInstallation->programDir : QString();
}

QString PagesDataDir() {
  return PagesInstallation ? PagesInstallation->dataDir : QString();
}

QString AutoSaveNote(const TPageEditor *editor) {
  return editor ? editor->property(AutoSaveNoteProperty).toString() : QString();
}

bool StoreAutoSaveNote(TPageEditor *editor, const QString &note) {
  if (!editor || editor->property(AutoSaveNoteProperty).toString() == note)
    return false;
  editor->setProperty(AutoSaveNoteProperty, note);
  return true;
}
