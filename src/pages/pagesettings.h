// The editor settings reaching the pages: every page's editor, its lexer and the project
// window's completion list.
#pragma once

class TPageEditor;

// Applies the current editor settings to every open page (the settings dialog's "Aplicar" and its
// close). The screen is disabled meanwhile.
void ImplantarConfigs();
// Applies them to one editor, a page's that was just created: the other pages have them already,
// and touching all of them for every new page would make opening n pages cost n² steps.
void ApplySettingsToEditor(TPageEditor *editor);
