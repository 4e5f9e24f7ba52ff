// Process-wide state of the open pages: the page table, the active page, the name counters and
// the title that printing uses.
#pragma once

#include "pages/pagetable.h"

#include <QString>

struct TInstallation;
class TPageEditor;

extern TPageTable PageTable;
extern int CurrentPage;    // 1-based; 0 until the project window first shows
extern int ProjectCounter; // only grows during a run
extern int UnitCounter;
// The path of the page last activated by a tab change whose file exists.
extern QString PrintTitle;

// Puts the state above back to its launch values.
void ResetPagesState();

// Why the last auto-save of the page of `editor` did not write it; empty once it was saved.
QString AutoSaveNote(const TPageEditor *editor);
// Keeps a new note for the page; false when it already had that note.
bool StoreAutoSaveNote(TPageEditor *editor, const QString &note);

// Where the program is installed, for the folders the page commands use (the save dialog's
// starting folder, the recent-file list, the settings). The shell hands in its process-wide
// record, which outlives every page.
void SetPagesInstallation(const TInstallation *installation);
QString PagesProgramDir();
QString PagesDataDir();
