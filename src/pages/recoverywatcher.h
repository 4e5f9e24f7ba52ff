// Follows the open pages and keeps the text of each modified one in the recovery store, a few
// seconds after its last change; offers the texts of a crashed session at start-up.
#pragma once

#include "pages/recoverystore.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;
class QTimer;
class TPageEditor;

// The user's answer about the texts found at start-up: for each, in the order offered, true to
// recover it and false to discard it; nullopt leaves them all for the next start.
using RecoveryChooser =
    std::function<std::optional<QList<bool>>(const QList<TRecoveredText> &texts)>;

class TRecoveryWatcher : public QObject {
  Q_OBJECT
public:
  // The folder under the user's own data folder ($XDG_DATA_HOME/tarvelo/recuperacao), never
  // the program's: a system-wide install shares that between users.
  static QString defaultRoot();

  // One per main window (its parent); the last one made is the one instance() returns.
  explicit TRecoveryWatcher(const QString &root, QObject *parent = nullptr);
  // Waits for the writes under way, then removes this session's texts: an orderly end has
  // answered for every page.
  ~TRecoveryWatcher() override;
  static TRecoveryWatcher *instance();

  // Milliseconds of quiet after a page's last change before its text is written.
  void setDelay(int ms) { m_delay = ms; }
  int delay() const { return m_delay; }
  const TRecoveryStore &store() const { return *m_store; }

  // Offers the texts of instances that no longer run (through `chooser`, else the dialog) and
  // opens each recovered one as a modified page; discarded ones are deleted.
  void offerRecoveredTexts();
  // Tests answer for the dialog; an empty chooser brings the dialog back.
  static void setChooser(RecoveryChooser chooser);

  // Work handed to the writer thread and not yet done, for tests and the benchmark.
  void waitForWrites();

private:
  struct Entry {
    QString id;
    QTimer *timer = nullptr;
    bool written = false; // a record of this page may exist
  };

  void follow(TPageEditor *editor);
  void onChanged(TPageEditor *editor);
  void writeNow(TPageEditor *editor);
  void forget(TPageEditor *editor, bool removeRecord);
  void dropGonePages();
  void dropSavedPages();

  std::shared_ptr<TRecoveryStore> m_store;
  std::unique_ptr<QThreadPool> m_writer;
  QHash<TPageEditor *, Entry> m_pages; // pages changed since their last save
  QSet<TPageEditor *> m_followed;
  int m_delay = 3000;
  int m_nextId = 0;
  bool m_toldUnavailable = false;
};
