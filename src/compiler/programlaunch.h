// Starting the built program for the user, in a terminal emulator window.
#pragma once

#include <QString>

// Starts exePath with no parameters in the console inside the IDE and returns at once; with the
// outside-terminal setting, in a terminal window instead: there the "minimise on run" preference
// makes the IDE minimise itself and wait until the program ends. False (after telling the user)
// when the program or the terminal could not be started.
bool LaunchProgram(const QString &exePath);

// The same with the user's parameter text, split into words like a shell would split it, but
// never expanded or run through a shell.
bool LaunchProgramWithParams(const QString &exePath, const QString &params);

// Whether a program runs in the console, or the program at exePath, started by the last launch
// in a terminal window without waiting, still runs.
bool ProgramStillRunning(const QString &exePath);
// Stops watching the last program started (it keeps running).
void ForgetLastRun();
