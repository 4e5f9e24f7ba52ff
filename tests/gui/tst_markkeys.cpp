// The bookmark keys pressed through the X server with a window manager, as a user presses them:
// Ctrl+Shift+digit (which the keyboard reports as Ctrl+Shift and the shifted symbol) toggles a
// bookmark at the caret, Ctrl+digit goes to it, and neither types anything. Run by run-under-x.sh.
#include "app/tfrm_tarveloprincipal.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "realkeys.h"
#include "pages/pages.h"

#include <QProcess>
#include <QtTest>

class TstMarkKeys : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display with a window manager (run-under-x.sh)");
  }

  void bookmarkKeys() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    TPageEditor *editor = PageTable[1].editor;
    editor->setText(QStringLiteral("a\nb\nc\nd\n"));
    const QString text = editor->text();
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());

    for (int digit : {3, 0, 7}) {
      editor->setCursorPosition(digit % 4, 1);
      QVERIFY(Press(QStringLiteral("ctrl+shift+%1").arg(digit)));
      QTRY_COMPARE(editor->markerFindNext(0, 1 << digit), digit % 4);
    }
    editor->setCursorPosition(1, 1);
    QVERIFY(Press(QStringLiteral("ctrl+3")));
    QTRY_COMPARE(editor->caretLine(), 4);
    QCOMPARE(editor->caretColumn(), 1);
    // Toggling again clears it.
    QVERIFY(Press(QStringLiteral("ctrl+shift+3")));
    QTRY_COMPARE(editor->markerFindNext(0, 1 << 3), -1);
    QCOMPARE(editor->text(), text);
  }
};

QTEST_MAIN(TstMarkKeys)
#include "tst_markkeys.moc"
