// The error line: the one line of the current page painted in the error colours after a jump to
// a compiler message, until the text or the page changes.
#pragma once

class TPageEditor;

// 1-based line the current page's editor paints in the error colours; -1 for none.
extern int ErrorLine;

// The colour item of the colour scheme that paints the error line.
inline constexpr int ErrorLineColourItem = 13;

// ErrorLine := -1 and no editor paints it any more.
void LimparErros();

// ErrorLine := line (1-based), painted across the whole line of editor in the error colours.
void SetErrorLine(TPageEditor *editor, int line);

// Whether editor paints line (1-based) as the error line; for tests and the screenshots.
bool PaintsErrorLine(const TPageEditor *editor, int line);

// Makes a page's editor clear the error line when its text changes. Safe to call twice.
void WatchEditorForErrorLine(TPageEditor *editor);
