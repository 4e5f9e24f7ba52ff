// The close question answered with the keys a user presses to get rid of a box (through the X
// server, with a window manager): Escape keeps the page, after Ctrl+F4, Ctrl+Shift+F4 and Alt+F4
// alike. Run by run-under-x.sh.
#include "app/tfrm_tarveloprincipal.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "realkeys.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "pagetestsupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QtTest>

namespace {
// Answers every question box that shows with Escape, pressed once the box is the active window.
class EscapeEveryBox : public QObject {
public:
  EscapeEveryBox() { qApp->installEventFilter(this); }
  ~EscapeEveryBox() override { qApp->removeEventFilter(this); }
  QStringList texts;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    auto *box = qobject_cast<QMessageBox *>(watched);
    if (box && event->type() == QEvent::Show) {
      texts << box->text();
      QPointer<QMessageBox> shown(box);
      QTimer::singleShot(0, this, [shown] {
        if (shown && QTest::qWaitFor([shown] { return !shown || shown->isActiveWindow(); }, 5000) &&
            shown)
          Press(QStringLiteral("Escape"));
      });
    }
    return false;
  }
};
} // namespace

class TstCloseKeys : public QObject {
  Q_OBJECT

  // Two modified pages, Qt's own boxes, the main window active.
  void prepare(MainWindowFixture &f) {
    f.start();
    QVERIFY(frm_Child);
    CriarProjeto(QString(), 0);
    TypeInto(PageTable[1].editor, QStringLiteral("{uma hora de trabalho}"));
    TypeInto(PageTable[2].editor, QStringLiteral("{outra}"));
    Prompts::install(nullptr);
    f.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    PageTable[2].editor->setFocus();
    QTRY_VERIFY(PageTable[2].editor->hasFocus());
  }

private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display with a window manager (run-under-x.sh)");
  }
  void cleanup() { ScriptedPrompts::installNew(); }

  void escapeKeepsThePages_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("Ctrl+F4") << "ctrl+F4";
    QTest::newRow("Ctrl+Shift+F4") << "ctrl+shift+F4";
    QTest::newRow("Alt+F4") << "alt+F4";
  }
  void escapeKeepsThePages() {
    QFETCH(QString, keys);
    MainWindowFixture f;
    prepare(f);
    EscapeEveryBox escape;
    QVERIFY(Press(keys));
    QTRY_COMPARE(escape.texts.size(), 1);
    // The box went, and no second one follows.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(f.window()->isActiveWindow());
    QCOMPARE(escape.texts, QStringList{"O arquivo Project2 foi modificado, deseja salva-lo?"});
    QVERIFY(!f.window()->programEnded());
    QVERIFY(f.window()->isVisible());
    QCOMPARE(PageNames(), QStringList({"Project1", "Project2"}));
    QVERIFY(PageTable[1].editor->pageText().startsWith(QStringLiteral("{uma hora de trabalho}")));
    QVERIFY(PageTable[2].editor->pageText().startsWith(QStringLiteral("{outra}")));
  }
};

QTEST_MAIN(TstCloseKeys)
#include "tst_closekeys.moc"
