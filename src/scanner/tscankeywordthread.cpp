// The scanner thread: sleeps until woken, waits for the requests to pause, snapshots the page on
// the user-interface thread, counts, and publishes on the user-interface thread only scans that
// ran to their end.
#include "scanner/tscankeywordthread.h"

#include "scanner/keywordscan.h"

#include <QMetaObject>

// One step handed to the user-interface thread. Shared between the scanner and the queued call,
// so a call that runs after the scanner gave up on it finds `abandoned` and does nothing.
struct TScanKeywordThread::UiCall {
  std::mutex mutex;
  std::condition_variable finished;
  bool running = false;
  bool done = false;
  bool abandoned = false;
};

TScanKeywordThread::TScanKeywordThread(TScanSteps steps, QObject *parent, int quietMs)
    : QThread(parent), m_steps(std::move(steps)), m_quietMs(quietMs) {}

TScanKeywordThread::~TScanKeywordThread() {
  StopScanning();
  wait();
}

void TScanKeywordThread::RequestRescan() {
  m_restart = true;
  {
    std::lock_guard lock(m_mutex);
    m_signalled = true;
    ++m_requests;
  }
  m_wake.notify_all();
}

void TScanKeywordThread::StopScanning() {
  m_terminated = true;
  m_restart = true; // also ends a count in progress
  std::shared_ptr<UiCall> call;
  {
    std::lock_guard lock(m_mutex);
    m_signalled = true;
    call = m_call;
  }
  m_wake.notify_all();
  if (call) {
    // Taking the call's lock orders this after the scanner's check of m_terminated.
    std::lock_guard lock(call->mutex);
    call->finished.notify_all();
  }
}

bool TScanKeywordThread::waitForWake() {
  std::unique_lock lock(m_mutex);
  m_wake.wait(lock, [this] { return m_signalled || m_terminated.load(); });
  m_signalled = false; // auto-reset
  return !m_terminated;
}

bool TScanKeywordThread::waitForQuiet() {
  std::unique_lock lock(m_mutex);
  unsigned seen = m_requests;
  while (m_wake.wait_for(lock, std::chrono::milliseconds(m_quietMs),
                         [&] { return m_terminated.load() || m_requests != seen; })) {
    if (m_terminated)
      return false;
    seen = m_requests;
  }
  return !m_terminated;
}

void TScanKeywordThread::resetWake() {
  std::lock_guard lock(m_mutex);
  m_signalled = false;
}

bool TScanKeywordThread::runOnUiThread(std::function<void()> step) {
  auto call = std::make_shared<UiCall>();
  {
    std::lock_guard lock(m_mutex);
    m_call = call;
  }
  // Queued, not blocking-queued: the user-interface thread may be waiting for this thread to
  // end, and a blocking call would then wait for it for ever.
  QMetaObject::invokeMethod(
      this,
      [call, step] {
        {
          std::lock_guard lock(call->mutex);
          if (call->abandoned)
            return;
          call->running = true;
        }
        step();
        std::lock_guard lock(call->mutex);
        call->running = false;
        call->done = true;
        call->finished.notify_all();
      },
      Qt::QueuedConnection);
  emit waitingForUiThread();

  bool done = false;
  {
    std::unique_lock lock(call->mutex);
    // Once the step has started it is let finish: it may be using this thread's locals.
    call->finished.wait(lock, [&] { return call->done || (m_terminated && !call->running); });
    done = call->done;
    if (!done)
      call->abandoned = true;
  }
  std::lock_guard lock(m_mutex);
  m_call.reset();
  return done;
}

void TScanKeywordThread::run() {
  while (waitForWake()) {
    std::optional<QList<TKeywordCount>> counts;
    // A pass abandoned by a new request starts again from a new snapshot once the requests
    // pause.
    while (!counts) {
      if (m_terminated || !waitForQuiet())
        return;
      resetWake();
      QByteArray text;
      // Cleared before the snapshot: a request made while it is taken belongs to the next one.
      if (!runOnUiThread([this, &text] {
            m_restart = false;
            text = m_steps.fetchPageText ? m_steps.fetchPageText() : QByteArray();
          }))
        return;
      if (m_terminated)
        return;
      counts = CountReservedWords(text, &m_restart);
    }
    if (m_terminated)
      return;
    // The request came after the pass ended; the wake event is already signalled, and the next
    // pass waits for the requests to pause.
    if (m_restart)
      continue;
    const QStringList entries = FormatKeywordCounts(*counts);
    if (!runOnUiThread([this, &entries] {
          if (m_steps.publishKeywords)
            m_steps.publishKeywords(entries);
        }))
      return;
  }
}

TKeywordScanner::TKeywordScanner(TScanSteps steps, std::function<void()> clearView)
    : m_steps(std::move(steps)), m_clearView(std::move(clearView)) {}

TKeywordScanner::~TKeywordScanner() {
  m_thread.reset();
}

void TKeywordScanner::CriarT() {
  // One thread at a time: a second project window replaces the first one's thread.
  m_thread.reset();
  m_thread = std::make_unique<TScanKeywordThread>(m_steps);
  m_thread->start();
  m_thread->RequestRescan();
}

void TKeywordScanner::DestruirT() {
  if (m_thread) {
    m_thread->StopScanning();
    m_thread->wait();
    m_thread.reset();
  }
  if (m_clearView)
    m_clearView();
}

void TKeywordScanner::ChgSynEdit() {
  if (m_clearView)
    m_clearView();
  if (m_thread)
    m_thread->RequestRescan();
}
