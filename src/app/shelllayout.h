// The shell's own part of the command rows.
#pragma once

class TCommands;

// Lays out the menu bar, the shared menus' groups and the toolbars, and adds the shell's rows.
void DeclareShellLayout(TCommands &commands);
