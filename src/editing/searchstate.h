// Search and replace in the current page: the search state kept for the whole run, the commands
// that open the dialogs and run a search, and the question asked for each occurrence.
#pragma once

#include "editor/searchreplace.h"

#include <QString>

#include <functional>

class QDialog;
class TPageEditor;

// What the dialogs last held. Never written to a file: every run starts with it empty.
struct TSearchState {
  bool backwards = false;
  bool matchCase = false;
  bool fromCaret = false;
  bool selectedOnly = false;
  bool wholeWords = false;
  QString searchText;
  QString searchHistory; // most recent first, CR LF between entries, ten at most
  QString replaceText;
  QString replaceHistory;
  // False until a search started from a dialog has run: until then a search covers the whole
  // text, afterwards it goes on from the caret.
  bool continueFromCaret = false;
};

extern TSearchState SearchState;
void ResetSearchState();

// Opens the search (or replace) dialog and, on OK with a text, runs it.
void ShowSearchDialog(bool replace);
// One search or replace run on the current page with the search state; F3 passes forward and
// Shift+F3 backwards whatever the dialog held.
void ExecuteSearch(bool replace, bool backwards);
// The answer for one occurrence of a replace run in `editor` starting at byte `position`.
TReplaceAnswer SynEditorReplaceText(TPageEditor *editor, const QString &searchText,
                                    const QString &replaceText, long position);

// Test seams. How the search's modal dialogs are run: exec() unless a runner is set, which gets
// the filled dialog and returns its result (the confirmation answers with its Answer codes).
void SetSearchDialogRunner(std::function<int(QDialog &)> runner);
// The sound of a failed search: the system beep unless replaced.
void SetSearchBeep(std::function<void()> beep);
