// How the editor settings look on screen: Windows colour values as colours and the editor font.
// The editors, the highlighter, the printer and the marks all draw with these.
#pragma once

#include "settings/settings.h"

#include <QColor>
#include <QFont>

// A Windows colour value 0x00BBGGRR as a colour.
QColor ColourFromWindows(int value);
// The editor font of the settings (Courier New 10 when they hold none); a face that is not
// installed is left to the platform.
QFont EditorFont(const TEditorSettings &settings);
