// Starting the built program for the user, in a terminal emulator window.
#pragma once

#include <QString>

// Starts exePath with no parameters. With the "minimise on run" preference the IDE minimises
// itself and waits until the program ends; otherwise it returns at once. False (after telling
// the user) when no terminal could be started.
bool LaunchProgram(const QString &exePath);

// The same with the user's parameter text, split into words like a shell would split it, but
// never expanded or run through a shell.
bool LaunchProgramWithParams(const QString &exePath, const QString &params);

// Whether the program at exePath, started by the last launch without waiting, still runs.
bool ProgramStillRunning(const QString &exePath);
// Stops watching the last program started (it keeps running).
void ForgetLastRun();
