// The text commands that act on the current page's editor: undo, redo, the clipboard, select
// all and read-only.
#pragma once

class TPageEditor;

// The editor of the current page, or null without pages.
TPageEditor *CurrentEditor();

void RegisterTextCommands();
