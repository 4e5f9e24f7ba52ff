// The console in the main window, offscreen: the program starts on a terminal of the console's
// real size even when F9 shows the console for the first time, and the first thing a run draws
// is painted at once, not held back by the paint of the blank screen it started on.
#include "app/tfrm_tarveloprincipal.h"
#include "compiler/consolerun.h"
#include "compiler/consoleview.h"
#include "mainwindowfixture.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QDockWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TstConsole : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QString compile(const QString &name, const QByteArray &source) {
    const QString path = Write(m_dir.filePath(name + QStringLiteral(".pas")), source);
    QProcess fpc;
    fpc.setProcessChannelMode(QProcess::MergedChannels);
    fpc.start(QStringLiteral("fpc"),
              {QStringLiteral("-v0"), QStringLiteral("-FE") + m_dir.path(), path});
    if (!fpc.waitForFinished(120000) || fpc.exitCode() != 0) {
      qWarning("%s", fpc.readAll().constData());
      return QString();
    }
    return m_dir.filePath(name);
  }

private slots:
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  // crt reads the terminal's size once, as it starts: a console laid out only after the start
  // leaves the program drawing in a corner (a few rows on the first run of a session).
  void firstRunGetsTheConsoleSize() {
    const QString program =
        compile(QStringLiteral("tamanho"), "program tamanho;\nuses crt;\nbegin\n"
                                           "  write(ScreenWidth, 'x', ScreenHeight);\nend.\n");
    QVERIFY(!program.isEmpty());
    MainWindowFixture f;
    f.start();
    Preferences.externalTerminal = false;
    QDockWidget *dock = f.window()->findChild<QDockWidget *>(QStringLiteral("Console"));
    QVERIFY(dock && !dock->isVisible());
    TConsolePane *pane = TConsolePane::instance();
    QVERIFY(pane);
    QSignalSpy ended(pane, &TConsolePane::runFinished);
    QVERIFY(RunInConsole(program, {}));
    QVERIFY(ended.wait(20000));
    TConsoleView *view = pane->view();
    QVERIFY(dock->isVisible());
    QCOMPARE(view->model().rowText(0),
             QStringLiteral("%1x%2").arg(view->screenColumns()).arg(view->screenRows()));
  }

  void firstOutputIsPaintedAtOnce() {
    TConsoleView view;
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy shown(&view, &TConsoleView::outputShown);
    view.clearForRun();
    // The blank screen of the new run is on the window, just now.
    view.viewport()->repaint();
    // crt's question shows nothing; its screen follows at once.
    view.feed("\x1b[6n");
    view.feed("\x1b[m\x1b[H\x1b[2Jpronto\r\n");
    // Only what is due now runs: no waiting for a frame interval to pass.
    for (int i = 0; i < 5 && shown.isEmpty(); ++i)
      QCoreApplication::processEvents();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(view.model().rowText(0), QStringLiteral("pronto"));
  }
};

QTEST_MAIN(TstConsole)
#include "tst_console.moc"
