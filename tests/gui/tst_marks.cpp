// Bookmarks, line marks and the bracket highlight on the pages of the running main window: the
// gutter's cycle through the five line marks, bookmarks kept beside them, the "Marcas" menu
// following the caret, the bookmark keys, and which brackets are highlighted.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "editing/marks.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QtTest>

namespace {
TPageEditor *AddPage(const QString &text) {
  const int index = Pages().addPage(QStringLiteral("m"), QStringLiteral("-"), 0, TTextFile{text});
  return PageTable[index + 1].editor;
}

QAction *MenuItem(const QString &command) {
  return Commands().copy(command, QLatin1String(Where::Marcas));
}

QList<bool> MarcaChecks() {
  QList<bool> checks;
  for (int i = 1; i <= 5; ++i)
    checks << MenuItem(Cmd::Marca(i))->isChecked();
  return checks;
}

QList<bool> Only(int item) {
  QList<bool> checks(5, false);
  if (item >= 1)
    checks[item - 1] = true;
  return checks;
}

// A press on the gutter column `margin` beside `line`, as the mouse gives it.
void ClickGutter(TPageEditor *editor, int margin, int line) {
  int x = 0;
  for (int m = 0; m < margin; ++m)
    x += editor->marginWidth(m);
  x += editor->marginWidth(margin) / 2;
  const long pos = editor->positionFromLineIndex(line, 0);
  const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) +
                int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)) / 2;
  // Far enough apart in time not to make a double click.
  QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(x, y), 600);
}

int CaretLine(TPageEditor *e) {
  return e->caretLine() - 1;
}
} // namespace

class TstMarks : public QObject {
  Q_OBJECT
  MainWindowFixture *m_f = nullptr;
  TEditorSettings m_saved;

private slots:
  void init() {
    m_f = new MainWindowFixture;
    m_f->start();
    m_saved = EditorSettings;
  }
  void cleanup() {
    EditorSettings = m_saved;
    delete m_f;
  }

  void gutterCycle() {
    TPageEditor *editor = AddPage(QStringLiteral("linha 0\nlinha 1\nlinha 2\nlinha 3\n"));
    QVERIFY(TEditorMarks::of(editor));
    QCOMPARE(editor->marginWidth(BookmarkMargin), 16);
    QCOMPARE(editor->marginWidth(LineMarkMargin), 16);
    editor->setCursorPosition(0, 4);
    const QList<int> kinds{10, 11, 12, 13, 14, -1, 10};
    for (int expected : kinds) {
      ClickGutter(editor, LineMarkMargin, 2);
      QCOMPARE(LineMarkOf(editor, 2), expected);
    }
    // The caret went to the clicked line and kept its column.
    QCOMPARE(CaretLine(editor), 2);
    QCOMPARE(editor->caretColumn(), 5);
    // The status refresh after the click checked "Marca 1".
    QCOMPARE(MarcaChecks(), Only(1));
    QCOMPARE(LineMarkOf(editor, 1), -1);
    // A click on the bookmark column moves the same cycle on, and keeps the line's bookmark.
    editor->markerAdd(2, 7);
    ClickGutter(editor, BookmarkMargin, 2);
    QCOMPARE(LineMarkOf(editor, 2), 11);
    QCOMPARE(editor->markersAtLine(2), (1 << 7) | (1 << 11));
  }

  void bookmarksBesideLineMarks() {
    TPageEditor *editor = AddPage(QStringLiteral("a\nb\nc\nd\ne\n"));
    editor->setCursorPosition(1, 0);
    Commands().trigger(Cmd::Marcador(3));
    QCOMPARE(editor->markersAtLine(1), 1 << 3);
    // A line mark on the bookmark's line keeps the bookmark.
    MenuItem(Cmd::Marca(3))->trigger();
    QCOMPARE(editor->markersAtLine(1), (1 << 3) | (1 << 12));
    MenuItem(Cmd::Marca(5))->trigger();
    QCOMPARE(editor->markersAtLine(1), (1 << 3) | (1 << 14));

    // Toggling bookmark 3 elsewhere clears it; again sets it on the caret's line.
    editor->setCursorPosition(3, 0);
    Commands().trigger(Cmd::Marcador(3));
    QCOMPARE(editor->markerFindNext(0, 1 << 3), -1);
    QCOMPARE(editor->markersAtLine(1), 1 << 14);
    Commands().trigger(Cmd::Marcador(3));
    QCOMPARE(editor->markerFindNext(0, 1 << 3), 3);

    // The keys: Ctrl+Shift+digit toggles at the caret, Ctrl+digit goes to the line's start.
    editor->setFocus();
    editor->setCursorPosition(4, 1);
    QTest::keyClick(editor, Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->markerFindNext(0, 1 << 5), 4);
    editor->setCursorPosition(0, 1);
    QTest::keyClick(editor, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(CaretLine(editor), 3);
    QCOMPARE(editor->caretColumn(), 1);
    QVERIFY(!editor->hasSelectedText());
    Commands().trigger(Cmd::IrMarcador(5));
    QCOMPARE(CaretLine(editor), 4);
    // An unset bookmark goes nowhere; the text never changed.
    Commands().trigger(Cmd::IrMarcador(8));
    QCOMPARE(CaretLine(editor), 4);
    QCOMPARE(editor->text(), QStringLiteral("a\nb\nc\nd\ne\n"));

    // "Retirar todas as marcas" takes every mark, bookmarks included.
    Commands().trigger(QLatin1String(Cmd::RetirarMarcas));
    QCOMPARE(editor->markerFindNext(0, 0x7FFF), -1);
  }

  void marcasMenuFollowsTheCaret() {
    TPageEditor *editor = AddPage(QStringLiteral("a\nb\nc\nd\n"));
    editor->setCursorPosition(3, 0);
    MenuItem(Cmd::Marca(4))->trigger();
    editor->setCursorPosition(1, 0);
    MenuItem(Cmd::Marca(2))->trigger();
    QCOMPARE(MarcaChecks(), Only(2));
    QCOMPARE(LineMarkOf(editor, 3), 13);
    // Each item shows its mark's picture.
    for (int i = 1; i <= 5; ++i)
      QCOMPARE(MenuItem(Cmd::Marca(i))->icon().pixmap(16, 16).toImage(),
               MarkPicture(9 + i).toImage());

    editor->setCursorPosition(3, 0);
    frm_Child->AtualizaStatus();
    QCOMPARE(MarcaChecks(), Only(4));
    editor->setCursorPosition(0, 0);
    frm_Child->AtualizaStatus();
    QCOMPARE(MarcaChecks(), Only(0));

    // The checked item chosen again takes the mark away; another one replaces it.
    editor->setCursorPosition(3, 0);
    frm_Child->AtualizaStatus();
    MenuItem(Cmd::Marca(4))->trigger();
    QCOMPARE(LineMarkOf(editor, 3), -1);
    QCOMPARE(MarcaChecks(), Only(0));
    MenuItem(Cmd::Marca(1))->trigger();
    MenuItem(Cmd::Marca(5))->trigger();
    QCOMPARE(LineMarkOf(editor, 3), 14);
    QCOMPARE(MarcaChecks(), Only(5));
  }

  void bracketHighlight_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("bracket");
    QTest::addColumn<int>("partner");
    QTest::newRow("code, opening") << "x := (a + b);" << 5 << true << 5 << 11;
    QTest::newRow("code, closing") << "x := (a + b);" << 11 << true << 11 << 5;
    QTest::newRow("highlight off") << "x := (a + b);" << 5 << false << -1 << -1;
    QTest::newRow("caret beside, not on, the bracket") << "x := (a + b);" << 4 << true << -1 << -1;
    QTest::newRow("inside a string") << "s := '(a)';" << 6 << true << -1 << -1;
    QTest::newRow("inside a brace comment") << "{ (a) } x;" << 2 << true << -1 << -1;
    QTest::newRow("inside a paren comment") << "(* (a) *) x;" << 3 << true << -1 << -1;
    QTest::newRow("a string's bracket is skipped") << "y := (a + ')');" << 5 << true << 5 << 13;
    QTest::newRow("unmatched, alone") << "if (y;" << 3 << true << 3 << -1;
    QTest::newRow("square brackets") << "a[1] := 0;" << 1 << true << 1 << 3;
    QTest::newRow("angle brackets are not brackets") << "if a < b then;" << 5 << true << -1 << -1;
    QTest::newRow("accented text before")
        << "s := 'ação'; f(x);" << 14 << true << 16 << 18; // byte positions
  }
  void bracketHighlight() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, on);
    QFETCH(int, bracket);
    QFETCH(int, partner);
    TPageEditor *editor = AddPage(text + QLatin1Char('\n'));
    EditorSettings.bracketHighlight = on;
    editor->setCursorPosition(0, caret);
    TEditorMarks *marks = TEditorMarks::of(editor);
    marks->updateBracketHighlight();
    QCOMPARE(marks->highlightedBracket(), long(bracket));
    QCOMPARE(marks->highlightedPartner(), long(partner));
  }

  // The pair is painted in the settings' colour, and nothing is once the highlight is off.
  void bracketPairIsPainted() {
    TPageEditor *editor = AddPage(QStringLiteral("x := (a + b);\n"));
    EditorSettings.bracketHighlight = true;
    EditorSettings.bracketHighlightColor = 0x0000FF; // red, as Windows writes colours
    auto redPixels = [editor](int index) {
      QApplication::processEvents();
      const QImage image = editor->viewport()->grab().toImage();
      const long pos = editor->positionFromLineIndex(0, index);
      const int x = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
      const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
      const int h = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
      const qreal ratio = image.devicePixelRatio();
      int red = 0;
      for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + 8; ++xx) {
          const QColor c = image.pixelColor(int(xx * ratio), int(yy * ratio));
          if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
            ++red;
        }
      }
      return red;
    };
    editor->setCursorPosition(0, 5);
    TEditorMarks::of(editor)->updateBracketHighlight();
    QTRY_VERIFY(redPixels(5) > 0);
    QVERIFY(redPixels(11) > 0);
    QCOMPARE(redPixels(7), 0);
    EditorSettings.bracketHighlight = false;
    TEditorMarks::of(editor)->updateBracketHighlight();
    QTRY_COMPARE(redPixels(5), 0);
    QCOMPARE(redPixels(11), 0);
    // Switched on elsewhere (the settings dialog): the editor shows it again when it gets the
    // focus back.
    EditorSettings.bracketHighlight = true;
    QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(editor, &focus);
    QCOMPARE(TEditorMarks::of(editor)->highlightedBracket(), 5L);
    QTRY_VERIFY(redPixels(11) > 0);
  }
};

QTEST_MAIN(TstMarks)
#include "tst_marks.moc"
