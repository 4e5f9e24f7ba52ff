// Watching a program started from the IDE until it ends, then listing in the message list where
// it failed, when it failed.
#pragma once

#include "common/messagemodel.h"

#include <QList>
#include <QString>

#include <functional>

// Waits (without blocking: a light timer checks the wrapper's status file) for the run whose
// wrapper writes statusFile and outputCopy to end, then publishes what RunErrorRecords makes of
// it. baseDir is where the runtime's file names are looked for first (the program's folder). A
// new watch replaces the one before; a run whose files are gone (the run was forgotten) is no
// longer watched.
void WatchRunForErrors(const QString &statusFile, const QString &outputCopy,
                       const QString &baseDir);

// Lists the records of a run that ended with exitCode after showing output: the earlier run's
// records go, the new ones are published, and the listener set below hears of them.
void PublishRunErrors(int exitCode, const QString &output, const QString &baseDir);

// What happens once a run's records are listed (the compiler feature shows the message window
// and the first place); set by the feature's install, since the list lives above this file.
void SetRunErrorsListed(std::function<void(const QList<TMessageRecord> &)> listed);

// Stops watching (the program keeps running).
void StopWatchingRun();
