// The font size the run window's terminal is started with, so the classroom zoom reaches it.
#pragma once

#include <QString>
#include <QStringList>

// The arguments, placed before the command, that start an xterm-like terminal (xterm, uxterm,
// lxterm, also behind a link such as x-terminal-emulator) in a monospaced font of pointSize
// points. Other terminals take their font from their own profile and get none, and so does a
// size below 1.
QStringList TerminalFontArguments(const QString &terminalProgram, int pointSize);
