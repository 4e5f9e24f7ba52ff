// Process-wide state of the application shell: where the program is installed and how far the
// start-up has come.
#pragma once

#include "platform/installation.h"

extern TInstallation Installation;
extern bool StartupDone;
extern bool UpdateCheckDone;

// The shell's state back to its launch values (the installation stays where it is).
void ResetShellState();
