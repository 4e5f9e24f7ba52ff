// Adding and removing pages: the operations that keep the page table, the tabs and the file list
// in step.
#pragma once

#include <QString>

// Adds a page: a blank program (kind 0), a blank unit (any other kind), or the existing file
// `fileName` in a new tab. A file that is already open (same path, same case) adds nothing.
void CriarProjeto(const QString &fileName, int kind);

// Closes the current page (`all` false) or every page. `keepWindow` is set when the project
// window is closing itself and must not be closed a second time.
void FecharTab(bool all, bool keepWindow);

// Frees the slot of the page whose tab was just removed and closes the gap behind it. `pos` is
// the removed page's number, or 0 when it was the last tab.
void AtualizarVetores(class Tfrm_Child *window, int pos);

// Icon of a file-list entry by page kind (program, unit, anything else).
QString FileListIconName(int kind);
