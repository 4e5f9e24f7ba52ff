// Real keys for the tests that run on a private X display with a window manager: xdotool sends
// them to the active window, as a keyboard would.
#pragma once

#include <QString>

class MainWindowFixture;

// Presses a key combination ("ctrl+F5", "alt+l"); false when xdotool failed.
bool Press(const QString &keys);
// Types text a key at a time.
bool Type(const QString &text);
// Starts the main window with the file at `path` as its only page, no outside terminal and no
// scripted dialogs, active and with the keyboard in the page's editor. False when a step failed.
bool StartActiveWithPage(MainWindowFixture &f, const QString &path);
