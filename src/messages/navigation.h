// The jump from a compiler message to the place it names.
#pragma once

#include <QString>

class TPageEditor;

// Brings up the page of the file named fileName (an open page, else a file in the current
// page's folder, the program folder or a unit folder, opened as a new page) and puts its caret on
// line and column (1-based). Returns the editor the caret was put in, or null when the file was
// found nowhere or could not be opened: then no caret moves. compiledPath, the full path of the
// file whose compile named fileName, decides first: the file of that name in its folder (an open
// page with that path, else the file), so a page of the same name in another folder is never
// taken for it.
TPageEditor *PosicionarCursor(const QString &fileName, int line, int column,
                              const QString &compiledPath = QString());
