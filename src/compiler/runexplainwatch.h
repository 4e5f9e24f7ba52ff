// Watching a program started from the IDE until it ends, then listing in the message list where
// it failed, when it failed.
#pragma once

#include <QString>

// Waits (without blocking: a light timer checks the wrapper's status file) for the run whose
// wrapper writes statusFile and outputCopy to end, then publishes what RunErrorRecords makes of
// it. baseDir is where the runtime's file names are looked for first (the program's folder). A
// new watch replaces the one before; a run whose files are gone (the run was forgotten) is no
// longer watched.
void WatchRunForErrors(const QString &statusFile, const QString &outputCopy,
                       const QString &baseDir);

// Lists the records of a run that ended with exitCode after showing output: the earlier run's
// records go, the new ones come at the end of the list, the message window is shown (as the
// preference asks for compile messages) and the first record with a line is selected, its page
// brought up and its line painted like a compile error's.
void PublishRunErrors(int exitCode, const QString &output, const QString &baseDir);

// Stops watching (the program keeps running).
void StopWatchingRun();
