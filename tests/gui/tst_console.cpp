// The console in the main window, offscreen: the program starts on a terminal of the console's
// real size even when F9 shows the console for the first time, the first thing a run draws is
// painted at once, not held back by the paint of the blank screen it started on, and text
// selected with the mouse is copied with Ctrl+Shift+C or the context menu's "Copiar".
#include "app/tfrm_tarveloprincipal.h"
#include "compiler/consolerun.h"
#include "compiler/consoleview.h"
#include "mainwindowfixture.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QClipboard>
#include <QDockWidget>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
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

  // A learner drags over two lines of the output and copies them, while the program still
  // runs: the program gets no Ctrl+C, the clipboard gets the text.
  void selectAndCopy_data() {
    QTest::addColumn<bool>("withMenu");
    QTest::newRow("Ctrl+Shift+C") << false;
    QTest::newRow("context menu") << true;
  }
  void selectAndCopy() {
    QFETCH(bool, withMenu);
    TConsoleView view;
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.clearForRun();
    view.setAcceptsInput(true);
    // More lines than the window holds: the text selected has scrolled past the scroll-back.
    QByteArray output;
    for (int i = 1; i <= 30; ++i)
      output += "linha " + QByteArray::number(i) + "\r\n";
    output += "Resultado: 42   \r\nFim.\r\n";
    QSignalSpy shown(&view, &TConsoleView::outputShown);
    view.feed(output);
    QVERIFY(shown.wait(5000));
    QSignalSpy sent(&view, &TConsoleView::input);
    QGuiApplication::clipboard()->clear();

    const QFontMetrics metrics(view.font());
    const int w = metrics.horizontalAdvance(QLatin1Char('M'));
    const int h = metrics.height();
    // "Resultado" sits two rows above the cursor's row; from its 'R' to past the end of "Fim.".
    const int row = view.model().cursorRow() - 2;
    QCOMPARE(view.model().rowText(row), QStringLiteral("Resultado: 42"));
    QWidget *port = view.viewport();
    const QPoint from(w / 4, row * h + h / 2);
    const QPoint to(20 * w + w / 4, (row + 1) * h + h / 2);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(view.selectedText(), QStringLiteral("Resultado: 42\nFim."));

    if (withMenu) {
      QTimer::singleShot(0, this, [] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *copy =
            menu ? menu->findChild<QAction *>(QStringLiteral("consoleCopiar")) : nullptr;
        if (copy && copy->isEnabled())
          copy->trigger();
        if (menu)
          menu->close();
      });
      QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, to, port->mapToGlobal(to));
      QApplication::sendEvent(port, &menuEvent);
    } else {
      QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Resultado: 42\nFim."));
    QCOMPARE(sent.size(), 0);

    // The selection stays on its text while more output scrolls it up.
    view.feed("mais\r\n");
    QCOMPARE(view.selectedText(), QStringLiteral("Resultado: 42\nFim."));
    // A double click takes one word: the result alone, where the window shows it now.
    QTRY_COMPARE(view.verticalScrollBar()->value(), view.model().scrollbackSize());
    const int resultRow = view.model().cursorRow() - 3;
    QCOMPARE(view.model().rowText(resultRow), QStringLiteral("Resultado: 42"));
    // As the window system delivers it: press, release, then a double click for the second press.
    const QPoint word(11 * w + w / 2, resultRow * h + h / 2);
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, word);
    QMouseEvent twice(QEvent::MouseButtonDblClick, word, port->mapToGlobal(word), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &twice);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, word);
    QCOMPARE(view.selectedText(), QStringLiteral("42"));
    // A plain Ctrl+C still interrupts the program.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().first().toByteArray(), QByteArray("\x03"));
  }
};

QTEST_MAIN(TstConsole)
#include "tst_console.moc"
