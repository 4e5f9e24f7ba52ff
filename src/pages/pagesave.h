// Opening through the dialog, saving (one page, under a new name, all, the checked ones, the
// auto-save) and rewriting the program header.
#pragma once

#include <QString>

class TPageEditor;

// Saves the page of `editor` (the current page's); `saveAs` asks for a new name. True when the
// file holds the page: written now, or an unmodified page whose file is still there (nothing is
// written then). A page whose file was removed offers to save it again at its own path. Nothing
// changes when the user cancels, declines or the write fails: the page keeps its name, path,
// state and text, and a failure is reported in a message naming the file.
// The folder of the file last opened or saved through a dialog; where the next dialog starts.
// Defined with the pages' state (pages.cpp), which resets it.
extern QString LastDialogFolder;
// Where the next "Abrir" or "Salvar como" dialog starts (DialogStartFolder of the settings).
QString NextDialogFolder();
// Notes the folder of a file the user picked in a dialog.
void NoteDialogFile(const QString &path);

bool Salvar(TPageEditor *editor, bool saveAs);
// Each page in turn, made current while it saves.
void SalvarTodos();
// The pages whose file-list entries are checked.
void SalvarSelecionadas();
// The main window's auto-save of the current page. It never opens a dialog nor asks: it writes
// only a modified page that has a file, and skips a page never saved, a page whose file was
// removed or changed by another program meanwhile, and one it cannot write; the page's status
// panel says why (AutoSaveNote) until the page is saved.
void SaveCurrentPageForAutoSave();
// Rewrites the current page's program header; a page that is not a program stays as it is.
void RenomearProjeto(const QString &newName);

// Remembers the size and time of the page's file, so a later save can tell that another program
// changed it meanwhile.
void RememberDiskState(TPageEditor *editor, const QString &path);
// The file's size and time as the page last knew them (empty when it knows none), and the same
// put back, for a page whose text comes back after a crash.
QString KnownDiskState(const TPageEditor *editor);
// What a save would change in the file's own bytes beyond the user's edits (TTextFile's
// saveChanges): the first save over the file asks, the auto-save leaves it to the user.
void SetSaveChangesNote(TPageEditor *editor, const QString &changes);
void SetKnownDiskState(TPageEditor *editor, const QString &state);

// Binds open, the save commands and "Renomear projeto".
void RegisterSaveCommands();
// The save dialog's filter back to the one of a fresh run.
void ResetSaveState();
