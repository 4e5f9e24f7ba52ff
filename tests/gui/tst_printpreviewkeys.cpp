// The preview window's keys, pressed through the X server with a window manager the way a user
// presses them. Run by run-under-x.sh.
#include "common/commands.h"
#include "mainwindowfixture.h"
#include "realkeys.h"
#include "pages/pageoperations.h"
#include "printing/printdialogs.h"
#include "printing/tfrm_printpreview.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Shows the preview without its modal loop, so the test goes on while it is open.
class ShowingDialogs : public TPrintDialogs {
public:
  // Because show() returns at once, the command that opens the preview also returns, and the test
  // can press keys while the window stays open.
  void runPreview(QDialog *preview) override { preview->show(); }
};

} // namespace

class TstPrintPreviewKeys : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

private slots:
  void initTestCase() {
    // Keys are pressed through the X server, so on any other platform the whole test case is
    // skipped instead of failing.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display with a window manager (run-under-x.sh)");
  }

  void keysMoveZoomAndClose() {
    MainWindowFixture f;
    f.start();
    const QString path = m_dir.filePath(QStringLiteral("teclas.pas"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three hundred lines make the preview run over several pages; the checks below need at least
    // four.
    for (int i = 0; i < 300; ++i)
      file.write("  writeln('linha');\n");
    file.close();
    CriarProjeto(path, 2);
    // Installed before the command fires, so the preview opens through ShowingDialogs and not a
    // blocking loop.
    TPrintDialogs::install(std::make_unique<ShowingDialogs>());
    Commands().trigger(QString::fromLatin1(Cmd::VisualizarImpressao));
    TFrm_PrintPreview *window = PrintPreviewWindow();
    window->activateWindow();
    // Real key presses reach only the active window, so the test waits until the window manager
    // has activated it.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QPrintPreviewWidget *preview = window->SynEditPrintPreview();
    QTRY_VERIFY(preview->pageCount() >= 4);
    // The label text expected on the last page; with five pages it is " Page: 5".
    const QString last = QStringLiteral(" Page: %1").arg(preview->pageCount());

    QVERIFY(Press(QStringLiteral("alt+l")));
    QTRY_COMPARE(window->pagePanel()->text(), last);
    QVERIFY(Press(QStringLiteral("alt+p")));
    // Pages count from 1, so one step back from the last page is pageCount() - 1, and after alt+f
    // and alt+n it is 2.
    QTRY_COMPARE(preview->currentPage(), preview->pageCount() - 1);
    QVERIFY(Press(QStringLiteral("alt+f")));
    QTRY_COMPARE(window->pagePanel()->text(), QStringLiteral(" Page: 1"));
    QVERIFY(Press(QStringLiteral("alt+n")));
    QTRY_COMPARE(preview->currentPage(), 2);

    // Setting 200% first means the wholePage check proves that alt+z changed the view, rather than
    // finding it already set.
    window->setScalePercent(200);
    QVERIFY(Press(QStringLiteral("alt+z")));
    QTRY_VERIFY(window->wholePage());
    QVERIFY(Press(QStringLiteral("alt+c")));
    QTRY_VERIFY(!window->isVisible());
  }
};

QTEST_MAIN(TstPrintPreviewKeys)
#include "tst_printpreviewkeys.moc"
