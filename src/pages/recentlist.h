// The rule of the recent-file list: where a newly saved path goes and what falls out.
#pragma once

#include <QString>
#include <QStringList>

struct TRecentChange {
  QStringList entries; // oldest first
  bool write = false;  // false: the list file stays as it is
};

// Adds a saved path to the list read from the list file (`fileExists` says whether there was
// one). A path already listed (letter case ignored) changes nothing. A list holding exactly
// `maxEntries` loses its newest entry first; a longer one, left from a larger maximum, is never
// cut and grows by one. The new path goes to the end. A path with a line break is not listed:
// the list file holds one path a line, and such a name would become two bogus entries.
TRecentChange AddRecentPath(const QStringList &entries, const QString &path, int maxEntries,
                            bool fileExists);
