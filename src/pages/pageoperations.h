// Creating and closing pages, as the commands and the start-up ask for them.
#pragma once

#include <QString>

// Adds a page: a blank program (kind 0), a blank unit (any other kind), or the existing file
// `fileName` in a new tab. A file that is already open (same path, same case) adds nothing.
// Only regular text files up to MaxSourceFileBytes are opened; anything else is refused with a
// message and makes no page.
void CriarProjeto(const QString &fileName, int kind);

// Adds a never-saved program page called `name` that holds `text` (a program started from a
// template, such as an exercise's); its first save asks where, as for any new page.
void CriarProgramaDeModelo(const QString &name, const QString &text);

// Closes the current page (`all` false) or every page, asking about each modified one (the last
// page first). `keepWindow` is set when the project window is closing itself and must not be
// closed a second time. Cancel (Escape, the question's close box), or a Yes whose save does not
// happen (dialog cancelled, write failed), keeps that page open and stops the close there: the
// pages after it that were answered are closed, the page and the ones before it stay, and nothing
// more is asked. True when every page asked for was closed.
bool FecharTab(bool all, bool keepWindow);

// Binds the page commands (new, close, the window menu's project-window entries).
void RegisterPageCommands();
