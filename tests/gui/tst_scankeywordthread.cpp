// The scanner thread: publishing a finished scan, restarting from a new snapshot, and stopping
// while a step waits for the user-interface thread.
#include "scanner/keywordscan.h"
#include "scanner/tscankeywordthread.h"

#include "scannerkinds.h"
#include <QElapsedTimer>
#include <QTimer>

#include <QtTest>

namespace {
const QString kExample =
    QStringLiteral("program P;\nfunction A: integer; begin end;\nfunction B: integer; begin end;\n"
                   "procedure C; begin { while } end;\nbegin\nend.\n");

// What the main window does with the steps: fetch from its page, show the chosen kinds.
struct FakeShell {
  QString page = kExample;
  int fetches = 0;
  int publications = 0;
  int clears = 0;
  QStringList view;
  std::function<void()> onFetch; // runs inside the fetch step, once the snapshot is taken

  TScanSteps steps() {
    return {[this] {
              ++fetches;
              const QByteArray snapshot = page.toUtf8();
              if (onFetch)
                onFetch(); // after the snapshot, as the user's next key would come
              return snapshot;
            },
            [this](const QStringList &entries) {
              ++publications;
              view = ScannerListing(entries, AllKinds());
            }};
  }
};
} // namespace

class TstScanKeywordThread : public QObject {
  Q_OBJECT
private slots:
  void firstScanIsPublished() {
    FakeShell shell;
    TKeywordScanner scanner(shell.steps(), [&] { shell.view.clear(), ++shell.clears; });
    scanner.CriarT();
    QTRY_COMPARE(shell.view, QStringList({"program: 1", "function: 2", "procedure: 1"}));
    QCOMPARE(shell.fetches, 1);

    // A change clears the view at once and a rescan fills it again from the new text.
    shell.page = QStringLiteral("program Q; if a then;");
    scanner.ChgSynEdit();
    QCOMPARE(shell.view, QStringList());
    QTRY_COMPARE(shell.view, QStringList({"program: 1", "if: 1"}));

    scanner.DestruirT();
    QVERIFY(!scanner.running());
    QCOMPARE(shell.view, QStringList());
  }

  // A request that arrives once a snapshot is taken throws that snapshot's count away: only the
  // scan of the new snapshot is ever published.
  void restartTakesANewSnapshot() {
    FakeShell shell;
    shell.page = QStringLiteral("procedure P; begin end;\n").repeated(1000);
    TKeywordScanner scanner(shell.steps(), [&] { shell.view.clear(); });
    shell.onFetch = [&] {
      if (shell.fetches == 1) {
        // Asked from inside the first snapshot's step, so it reaches the scanner before its
        // count can end, whatever the machine's speed.
        shell.page = QStringLiteral("program Novo;");
        scanner.ChgSynEdit();
      }
    };
    scanner.CriarT();
    QTRY_COMPARE(shell.view, QStringList({"program: 1"}));
    QCOMPARE(shell.publications, 1);
    QCOMPARE(shell.fetches, 2);
    scanner.DestruirT();
  }

  // The scanner waits for its fetch step while the user-interface thread, which would run that
  // step, stops the thread instead: the stop must not wait for ever, and the step must never
  // run afterwards.
  void stopWhileAStepWaits() {
    FakeShell shell;
    TScanKeywordThread thread(shell.steps(), nullptr, 0);
    std::atomic<bool> waiting{false};
    QObject::connect(
        &thread, &TScanKeywordThread::waitingForUiThread, &thread, [&] { waiting = true; },
        Qt::DirectConnection);
    thread.start();
    thread.RequestRescan();
    // No event loop runs here, so the queued fetch cannot run.
    while (!waiting)
      QThread::yieldCurrentThread();
    thread.StopScanning();
    QVERIFY(thread.wait(QDeadlineTimer(30000)));
    // The queued step is delivered now, if at all.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(shell.fetches, 0);
    QCOMPARE(shell.publications, 0);
  }

  // Typing asks for a scan at every key; the page is copied once the keys pause, not per key.
  void aBurstOfRequestsTakesOneSnapshot() {
    FakeShell shell;
    TKeywordScanner scanner(shell.steps(), [&] { shell.view.clear(); });
    scanner.CriarT();
    QTRY_COMPARE(shell.publications, 1);
    const int fetchesBefore = shell.fetches;

    int requests = 0;
    qint64 longestGap = 0; // a busy machine may hold the timer back past the pause
    QElapsedTimer sinceLast;
    QTimer keys;
    keys.setInterval(TScanKeywordThread::QuietMs / 10);
    QObject::connect(&keys, &QTimer::timeout, [&] {
      if (requests > 0)
        longestGap = qMax(longestGap, sinceLast.elapsed());
      sinceLast.start();
      shell.page = QStringLiteral("program P%1; if a then;").arg(++requests);
      scanner.ChgSynEdit();
      if (requests == 8)
        keys.stop();
    });
    keys.start();
    QTRY_COMPARE(shell.publications, 2);
    QCOMPARE(requests, 8);
    if (longestGap >= TScanKeywordThread::QuietMs)
      QSKIP("the timer was held back longer than the pause; the burst was not one burst");
    QCOMPARE(shell.fetches - fetchesBefore, 1);
    QCOMPARE(shell.view, QStringList({"program: 1", "if: 1"}));
    scanner.DestruirT();
  }

  void stopWhileIdleAndRecreate() {
    FakeShell shell;
    TKeywordScanner scanner(shell.steps(), [&] { shell.view.clear(); });
    scanner.CriarT();
    QTRY_COMPARE(shell.publications, 1);
    scanner.DestruirT();
    scanner.DestruirT(); // a second close does no harm
    scanner.CriarT();    // a new project window gets a new thread
    QTRY_COMPARE(shell.publications, 2);
  }
};

QTEST_MAIN(TstScanKeywordThread)
#include "tst_scankeywordthread.moc"
