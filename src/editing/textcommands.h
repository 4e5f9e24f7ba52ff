// The text commands that act on the current page's editor: undo, redo, the clipboard, select
// all, read-only, the date and time lines, case conversion and go to line.
#pragma once

class TPageEditor;

// The editor of the current page, or null without pages.
TPageEditor *CurrentEditor();

void RegisterTextCommands();
