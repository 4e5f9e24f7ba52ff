// Classroom zoom in the running main window: every page editor and the message list follow the
// Exibir menu's entries and Ctrl+wheel together, within limits, and the step is kept for the
// next run.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/toolwindows.h"
#include "editing/zoom.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "settings/settings.h"

#include <QAbstractScrollArea>
#include <QWheelEvent>
#include <QtTest>

namespace {
using Sci = QsciScintillaBase;

long EditorZoom(int page) {
  return PageTable[page].editor->SendScintilla(Sci::SCI_GETZOOM);
}

QWidget *MessageList() {
  return ToolWindows().paneWidget(QStringLiteral("Mensagens"));
}

void Wheel(QWidget *widget, int delta, Qt::KeyboardModifiers modifiers) {
  auto *area = qobject_cast<QAbstractScrollArea *>(widget);
  QWidget *target = area ? area->viewport() : widget;
  const QPointF at(10, 10);
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &event);
}

// Two pages and the message list, all at step 0; the list's size before any zoom.
int StartWithTwoPages(MainWindowFixture &f) {
  f.start();
  if (PageTable.count() < 1)
    CriarProjeto(QString(), 0);
  CriarProjeto(QString(), 0);
  return MessageList() ? MessageList()->font().pointSize() : -1;
}
} // namespace

class TstZoom : public QObject {
  Q_OBJECT
private slots:
  void entriesZoomEverythingTogether_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("expected");
    QTest::newRow("in twice") << 0 << QStringList{"zoomAmpliar", "zoomAmpliar"} << 2;
    QTest::newRow("out") << 0 << QStringList{"zoomReduzir"} << -1;
    QTest::newRow("normal") << 6 << QStringList{"zoomNormal"} << 0;
    QTest::newRow("not past the largest")
        << ZoomMax - 1 << QStringList{"zoomAmpliar", "zoomAmpliar"} << ZoomMax;
  }

  void entriesZoomEverythingTogether() {
    QFETCH(int, from);
    QFETCH(QStringList, entries);
    QFETCH(int, expected);
    MainWindowFixture f;
    const int base = StartWithTwoPages(f);
    QVERIFY(PageTable.count() >= 2);
    QVERIFY(base > 0);
    SetZoom(from);
    for (const QString &entry : entries) {
      QVERIFY2(!Commands().copies(entry).isEmpty(), qPrintable(entry));
      Commands().copies(entry).first()->trigger();
    }
    QCOMPARE(Preferences.zoom, expected);
    for (int page = 1; page <= PageTable.count(); ++page)
      QCOMPARE(EditorZoom(page), long(expected));
    QCOMPARE(MessageList()->font().pointSize(), ZoomedPointSize(base, expected));
  }

  // "Reduzir" pressed over and over stops where the editors' text is still readable, whatever
  // size the settings give the font; a font already small is not made smaller.
  void zoomOutStopsAtReadableText_data() {
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("floor");
    QTest::newRow("default 10 points") << 10 << -2;
    QTest::newRow("large 16 points") << 16 << ZoomMin;
    QTest::newRow("small 7 points") << 7 << 0;
  }

  void zoomOutStopsAtReadableText() {
    QFETCH(int, fontSize);
    QFETCH(int, floor);
    MainWindowFixture f;
    StartWithTwoPages(f);
    EditorSettings.fontSize = fontSize;
    QAction *out = Commands().copies(QStringLiteral("zoomReduzir")).first();
    for (int press = 0; press < 10; ++press)
      out->trigger();
    QCOMPARE(Preferences.zoom, floor);
    QCOMPARE(EditorZoom(1), long(floor));
    QVERIFY(fontSize + EditorZoom(2) >= qMin(fontSize, ZoomReadablePoints));
    // A step stored below the floor (an older settings file) is shown at the floor.
    Preferences.zoom = ZoomMin;
    ApplyZoom();
    QCOMPARE(EditorZoom(1), long(floor));
  }

  // The entries sit in the Exibir menu with their keys; Ctrl+0 stays the bookmark's.
  void entriesInTheMenu() {
    MainWindowFixture f;
    f.start();
    for (const auto &[command, key] :
         {std::pair{"zoomAmpliar", "Ctrl++"}, std::pair{"zoomReduzir", "Ctrl+-"},
          std::pair{"zoomNormal", "Ctrl+/"}}) {
      const QAction *entry = Commands().copy(QLatin1String(command), QStringLiteral("exibir.zoom"));
      QVERIFY2(entry, command);
      QCOMPARE(entry->shortcut(), QKeySequence(QLatin1String(key)));
    }
    QCOMPARE(Commands().copies(Cmd::IrMarcador(0)).first()->shortcut(), QKeySequence());
  }

  void ctrlWheelZoomsEverything() {
    MainWindowFixture f;
    const int base = StartWithTwoPages(f);
    TPageEditor *first = PageTable[1].editor;
    Wheel(first, 120, Qt::ControlModifier);
    Wheel(first, 120, Qt::ControlModifier);
    QCOMPARE(Preferences.zoom, 2);
    QCOMPARE(EditorZoom(2), 2L);
    // A touchpad's small steps add up to one notch.
    Wheel(MessageList(), -60, Qt::ControlModifier);
    QCOMPARE(Preferences.zoom, 2);
    Wheel(MessageList(), -60, Qt::ControlModifier);
    QCOMPARE(Preferences.zoom, 1);
    QCOMPARE(EditorZoom(1), 1L);
    QCOMPARE(MessageList()->font().pointSize(), ZoomedPointSize(base, 1));
    // Without Ctrl the wheel scrolls and zooms nothing.
    Wheel(first, 120, Qt::NoModifier);
    QCOMPARE(Preferences.zoom, 1);
    QCOMPARE(EditorZoom(1), 1L);
  }

  void keptForTheNextRun() {
    MainWindowFixture f;
    const int base = StartWithTwoPages(f);
    SetZoom(4);
    QVERIFY(f.window()->close()); // the close sequence writes the settings
    f.stop();
    Preferences.zoom = 0;
    f.start();
    QCOMPARE(Preferences.zoom, 4);
    if (PageTable.count() < 1)
      CriarProjeto(QString(), 0);
    QCOMPARE(EditorZoom(1), 4L);
    QCOMPARE(MessageList()->font().pointSize(), ZoomedPointSize(base, 4));
  }
};

QTEST_MAIN(TstZoom)
#include "tst_zoom.moc"
