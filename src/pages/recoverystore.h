// The recovery store: the text of every modified page kept in the user's data folder, so a
// crash or a power cut loses at most the last few seconds of typing.
#pragma once

#include "platform/textfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// How the page's lines end when it is written to its file.
enum class RecoveryLineEnd { CrLf, Lf, Cr };

// One page as a save would need it: where it goes, how it is encoded, and the editor's text.
struct TRecoveryRecord {
  QString filePath; // empty for a page that was never saved
  QString name;
  qint16 kind = -1;
  TextEncoding encoding = TextEncoding::Utf8;
  bool byteOrderMark = false;
  RecoveryLineEnd lineEnd = RecoveryLineEnd::CrLf;
  QByteArray text; // UTF-8, exactly as the editor holds it
  // The file's size and time the page knew when the text was kept, so a change another program
  // makes later is not overwritten by the recovered page. Empty: not known.
  QString diskState;

  bool operator==(const TRecoveryRecord &) const = default;
};

// A short text header (one "key: value" line each, values percent-encoded) followed by the text
// itself; the header states the text's length, so a cut-off record is refused.
QByteArray EncodeRecoveryRecord(const TRecoveryRecord &record);
std::optional<TRecoveryRecord> DecodeRecoveryRecord(const QByteArray &bytes);

// A text left behind by an instance that no longer runs.
struct TRecoveredText {
  QString file; // the record's own file, removed once the text is recovered or discarded
  QDateTime written;
  TRecoveryRecord record;
};

// The store of one running instance. Each instance writes into a folder of its own under the
// root, guarded by a lock file it holds while it runs: a second instance never offers (or
// removes) the texts of one that is still running, and a folder whose lock is stale belongs to
// an instance that crashed or was killed.
class TRecoveryStore {
public:
  explicit TRecoveryStore(const QString &root);
  // An orderly end: every page was saved, closed or discarded on the user's answer, so this
  // instance's folder goes with whatever it still holds; every lock is released.
  ~TRecoveryStore();
  TRecoveryStore(const TRecoveryStore &) = delete;
  TRecoveryStore &operator=(const TRecoveryStore &) = delete;

  // Creates this instance's folder and takes its lock; false when the root cannot be written.
  bool open();
  bool isOpen() const { return !m_folder.isEmpty(); }
  // Why open() failed, in Portuguese, for the user.
  QString openError() const { return m_openError; }
  QString root() const { return m_root; }
  QString folder() const { return m_folder; }

  // Replaces the record `id` atomically: a reader sees the old record or the new one, whole.
  // write() and remove() touch only files of this instance's folder and no member that changes
  // after open(), so a worker thread may call them while the interface thread goes on.
  bool write(const QString &id, const TRecoveryRecord &record) const;
  bool remove(const QString &id) const;
  QString fileFor(const QString &id) const;

  // The readable texts of instances that no longer run, oldest first. Their folders stay locked
  // by this store until releaseOrphans(), so another instance starting now leaves them alone.
  // A record that cannot be read is left where it is.
  QList<TRecoveredText> takeOrphans();
  // Unlocks the folders takeOrphans() locked; a folder left empty is removed.
  void releaseOrphans();

private:
  QString m_root;
  QString m_folder;
  QString m_openError;
  std::unique_ptr<QLockFile> m_lock;
  std::vector<std::pair<QString, std::unique_ptr<QLockFile>>> m_orphans;
};
