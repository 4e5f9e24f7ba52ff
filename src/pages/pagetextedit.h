// Text changes that commands (not the user's typing) make to a page: one undo step each, and only
// the part of the text that differs is touched, so the caret and the marks stay where they were.
#pragma once

#include <QString>

class TPageEditor;

// Makes the editor's text `newText`. Emits the editor's change, so the page becomes modified.
void ReplacePageText(TPageEditor *editor, const QString &newText);
