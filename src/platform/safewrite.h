// Writing a whole file so that it is either the new bytes, on the disk for good, or the old file
// untouched: every write of the program goes through here.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

enum class WriteOutcome {
  Written,
  NotCreated,        // no new file could be made beside the old one (the folder takes none)
  AttributesNotKept, // the new file could not take the old one's mode or group
  Failed,            // writing, syncing or replacing failed; the old file is as it was
};

struct TWriteOptions {
  // A fixed mode for the file (0600 for texts only the user may read). Otherwise an existing
  // file's mode and group are kept, and a new file gets 0666 less the umask.
  std::optional<unsigned> mode;
};

// Writes `bytes` to a new file beside `path`, checks that every byte reached it and that it has
// exactly that size, syncs it to the disk, renames it over `path` and syncs the folder. A
// symbolic link stays a link: its target is replaced. On failure the new file is removed, the old
// one is untouched, and `error` (when given) gets the reason in Portuguese, without the file
// name ("não há espaço livre no disco").
WriteOutcome WriteFileReplacing(const QString &path, const QByteArray &bytes, QString *error,
                                const TWriteOptions &options = {});

// WriteFileReplacing() for callers that only need to know whether it worked.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error,
                         const TWriteOptions &options = {});

// The reason for a system error number, in Portuguese where we know it.
QString SystemErrorReason(int errorNumber);
