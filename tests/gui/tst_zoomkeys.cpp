// The zoom keys pressed through the X server with a window manager, as a user presses them, while
// an editor has the focus: every editor follows, not only the focused one, and nothing is typed.
// Run by run-under-x.sh.
#include "app/tfrm_tarveloprincipal.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "realkeys.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "settings/settings.h"

#include <QProcess>
#include <QtTest>

namespace {
long Zoom(int page) {
  return PageTable[page].editor->SendScintilla(QsciScintillaBase::SCI_GETZOOM);
}
} // namespace

class TstZoomKeys : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display with a window manager (run-under-x.sh)");
  }

  void zoomKeys() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    QCOMPARE(PageTable.count(), 2);
    Tfrm_TarveloPrincipal *w = f.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    TPageEditor *editor = PageTable[2].editor;
    const QString text = editor->text();
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());

    // "plus" is Shift+= on most keyboards; the keypad's plus and minus work too.
    const struct {
      const char *keys;
      long expected;
    } steps[] = {{"ctrl+plus", 1},        {"ctrl+KP_Add", 2}, {"ctrl+minus", 1},
                 {"ctrl+KP_Subtract", 0}, {"ctrl+plus", 1},   {"ctrl+slash", 0}};
    for (const auto &step : steps) {
      QVERIFY(Press(QLatin1String(step.keys)));
      QTRY_COMPARE(Zoom(2), step.expected);
      QCOMPARE(Zoom(1), step.expected);
      QCOMPARE(long(Preferences.zoom), step.expected);
    }
    QCOMPARE(editor->text(), text);
  }
};

QTEST_MAIN(TstZoomKeys)
#include "tst_zoomkeys.moc"
