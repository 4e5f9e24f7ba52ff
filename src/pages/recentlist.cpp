// The rule of the recent-file list.
#include "pages/recentlist.h"

TRecentChange AddRecentPath(const QStringList &entries, const QString &path, int maxEntries,
                            bool fileExists) {
  TRecentChange change{entries, false};
  if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
    return change;
  if (!path.isEmpty() && !entries.isEmpty() && fileExists &&
      entries.contains(path, Qt::CaseInsensitive))
    return change;
  // The list is oldest first, so removeLast drops the newest entry. Example: max 3, [a,b,c] plus d
  // gives [a,b,d]. A maxEntries below 1 never trims.
  if (maxEntries >= 1 && change.entries.size() == maxEntries)
    change.entries.removeLast();
  change.entries.append(path);
  change.write = true;
  return change;
}
