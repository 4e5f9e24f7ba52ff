// The keyword scanner's worker thread: counts the reserved words of the current page off the
// user-interface thread and hands the counts back to it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The two steps that run on the user-interface thread while the scanner waits. They are the only
// places where the scanner meets the pages and the view, so nothing else needs a lock.
struct TScanSteps {
  // The whole text of the current page in UTF-8, as the editor holds it, or an empty text when
  // no project window is open.
  std::function<QByteArray()> fetchPageText;
  // The counts of a complete scan as "keyword: count" entries, sorted ignoring case.
  // ScannerListing() turns them into the lines the view shows.
  std::function<void(const QStringList &entries)> publishKeywords;
};

// Owned by whoever creates it (TKeywordScanner); its destructor stops the thread and waits.
class TScanKeywordThread : public QThread {
  Q_OBJECT

public:
  // How long requests must pause before a snapshot is taken. Every key asks for a scan, and a
  // snapshot copies the whole page on the user-interface thread: taken at every key, it made
  // typing in a large page cost a copy of the page per key.
  static constexpr int QuietMs = 250;

  // quietMs replaces QuietMs (tests that must not depend on the machine's speed).
  explicit TScanKeywordThread(TScanSteps steps, QObject *parent = nullptr, int quietMs = QuietMs);
  ~TScanKeywordThread() override;

  // A new scan from a fresh snapshot; a scan in progress is abandoned. Any thread.
  void RequestRescan();
  // Ends the thread at its next check; a step waiting for the user-interface thread is
  // abandoned and never runs. Any thread.
  void StopScanning();

signals:
  // Sent from the scanner thread once it has handed a step to the user-interface thread and
  // waits for it.
  void waitingForUiThread();

protected:
  void run() override;

private:
  struct UiCall;

  bool waitForWake();
  // Waits until no request has come for QuietMs; false when the thread was stopped.
  bool waitForQuiet();
  void resetWake();
  // Runs `step` on the thread this object lives in and waits for it; false when the thread
  // was stopped first (the step then never runs).
  bool runOnUiThread(std::function<void()> step);

  const TScanSteps m_steps;
  const int m_quietMs;
  std::atomic<bool> m_restart{false};
  std::atomic<bool> m_terminated{false};

  std::mutex m_mutex; // guards m_signalled, m_requests and m_call
  std::condition_variable m_wake;
  bool m_signalled = false; // the wake "event", reset by the scanner
  unsigned m_requests = 0;  // requests so far, to tell a pause from a burst
  std::shared_ptr<UiCall> m_call;
};

// The main window's side of the scanner: creates and ends the thread and clears the view.
class TKeywordScanner {
public:
  // clearView empties the scanner view; it runs on the user-interface thread.
  TKeywordScanner(TScanSteps steps, std::function<void()> clearView);
  ~TKeywordScanner();

  // Creates the thread and asks for a first scan (the project window was shown).
  void CriarT();
  // Stops the thread, waits for it to end, and clears the view (the project window closes).
  void DestruirT();
  // Clears the view and asks for a rescan (text, caret or page changed).
  void ChgSynEdit();

  bool running() const { return m_thread != nullptr; }

private:
  TScanSteps m_steps;
  std::function<void()> m_clearView;
  std::unique_ptr<TScanKeywordThread> m_thread;
};
