// Applies the editor settings to real page editors: many at once, new pages, the gutter numbers,
// smart tabs and the completion list.
#include "editor/implantarconfigs.h"
#include "editor/tcompletionpopup.h"
#include "editor/tgutternumbers.h"
#include "editor/tpageeditor.h"
#include "editor/tsmarttabs.h"
#include "settings/settings.h"

#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Builds a baseline editor-settings value. It fills a whole TSettings with the defaults of every
// scope and keeps only the editor part, so each test starts from the same values.
TEditorSettings freshEditorSettings() {
  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  return s.editor;
}

// Asks Scintilla itself for the point size of the default style. This shows what ImplantarConfigs
// pushed into the editor, not what the QWidget font reports.
long styleSize(QsciScintilla *ed) {
  return ed->SendScintilla(QsciScintilla::SCI_STYLEGETSIZE, QsciScintilla::STYLE_DEFAULT);
}

// Scintilla reports colours as a Windows-style integer. ColourFromWindows turns it into a QColor,
// so tests can compare against QColor(255, 255, 0) and the like.
QColor styleBack(QsciScintilla *ed) {
  const long bgr = ed->SendScintilla(QsciScintilla::SCI_STYLEGETBACK, QsciScintilla::STYLE_DEFAULT);
  return ColourFromWindows(static_cast<int>(bgr));
}

// Reads a margin text in two Scintilla calls. The first, with a null buffer, returns the length.
// The second fills a buffer one byte longer to leave room for the terminator. A line without
// margin text has length 0 and gives an empty QString.
QString marginText(QsciScintilla *ed, int line) {
  const long length =
      ed->SendScintilla(QsciScintilla::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                        static_cast<void *>(nullptr));
  QByteArray text(static_cast<int>(length) + 1, '\0');
  ed->SendScintilla(QsciScintilla::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                    text.data());
  return QString::fromUtf8(text.constData());
}

// Makes count lines "linha 0" … "linha count-1". The last newline is chopped so the page has
// exactly count lines, not an extra empty one.
QString numberedLines(int count) {
  QString text;
  for (int i = 0; i < count; ++i)
    text += QStringLiteral("linha %1\n").arg(i);
  text.chop(1);
  return text;
}

} // namespace

// init gives each test function a new, shown tab widget, and cleanup destroys it. No editor
// carries state from one test into the next.
class TstImplantarConfigs : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void tenEditorsInOneCall();
  void newPageTakesChangedSettings();
  void gutterNumbers_data();
  void gutterNumbers();
  void gutterFollowsScrolling();
  void gutterWidth();
  void smartTabs_data();
  void smartTabs();
  void completionList();

private:
  TPageEditor *addPage();

  // Stands in for the project window: the tabs own the editors.
  std::unique_ptr<QTabWidget> m_tabs;
  // Pointers to editors that the tab widget owns. cleanup clears this list before it resets the
  // tabs, because the pointers dangle once the tabs delete the editors.
  QList<TPageEditor *> m_editors;
};

void TstImplantarConfigs::init() {
  m_tabs = std::make_unique<QTabWidget>();
  m_tabs->resize(640, 480);
  m_tabs->show();
  // Later tests grab pixels and send key presses, and both need a window that is really mapped on
  // screen.
  QVERIFY(QTest::qWaitForWindowExposed(m_tabs.get()));
}

void TstImplantarConfigs::cleanup() {
  m_editors.clear();
  m_tabs.reset();
}

// The tab widget takes ownership of the new editor. The label counts from 1, so the first page is
// "Página 1".
TPageEditor *TstImplantarConfigs::addPage() {
  auto *editor = new TPageEditor;
  m_tabs->addTab(editor, QStringLiteral("Página %1").arg(m_editors.size() + 1));
  m_editors.append(editor);
  return editor;
}

void TstImplantarConfigs::tenEditorsInOneCall() {
  for (int i = 0; i < 10; ++i)
    addPage()->setPageText(numberedLines(30));
  TEditorSettings settings = freshEditorSettings();
  TCompletionPopup completion;
  int colourCalls = 0;
  QFont highlighterFont;
  // The callback stands in for the shared highlighter. It counts its calls and keeps the last
  // font, so the test can see it runs once per ImplantarConfigs call and not once per editor.
  TImplantTargets targets{m_editors, &completion, [&](const auto &colours, const QFont &font) {
                            ++colourCalls;
                            highlighterFont = font;
                            // Runs inside the callback, so the colour check holds on both calls,
                            // not only the first.
                            QCOMPARE(colours[9].foreground, 16711680);
                          }};
  ImplantarConfigs(settings, targets);
  // The first call, with defaults, leaves size 10 in the editors. This is the baseline before the
  // settings change.
  QCOMPARE(styleSize(m_editors.last()), 10L);

  settings.fontName = QStringLiteral("DejaVu Sans Mono");
  settings.fontSize = 14;
  settings.rightEdgeColumn = 72;
  settings.rightEdgeColor = 0x0000FF; // red
  settings.gutterLineNumbers = true;
  settings.tabWidth = 4;
  settings.completionList = QStringList{"Writeln();"};
  ImplantarConfigs(settings, targets);

  QCOMPARE(colourCalls, 2); // the shared highlighter once per call, not once per editor
  QCOMPARE(highlighterFont.pointSize(), 14);
  QCOMPARE(completion.items(), QStringList{"Writeln();"});
  for (TPageEditor *ed : std::as_const(m_editors)) {
    QCOMPARE(styleSize(ed), 14L);
    QCOMPARE(ed->font().family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(ed->edgeColumn(), 72);
    QCOMPARE(ed->edgeColor(), QColor(255, 0, 0));
    QCOMPARE(ed->edgeMode(), QsciScintilla::EdgeLine);
    QCOMPARE(ed->marginType(0), QsciScintilla::NumberMargin);
    QVERIFY(ed->marginWidth(0) > 0);
    QCOMPARE(ed->tabWidth(), 4);
  }
}

// Mimics page creation. A third editor added after an earlier apply must end with the changed
// settings, the same as the two older pages, once the whole list is applied again.
void TstImplantarConfigs::newPageTakesChangedSettings() {
  addPage();
  addPage();
  TEditorSettings settings = freshEditorSettings();
  ImplantarConfigs(settings, {m_editors, nullptr, {}});

  settings.backgroundColor = 65535; // yellow
  settings.fontSize = 16;
  settings.colours[6].background = 0x008000; // selection: green on white
  settings.colours[6].foreground = 0xFFFFFF;
  settings.autoIndent = true;
  settings.gutterVisible = false;
  TPageEditor *fresh = addPage();
  // Page creation calls ImplantarConfigs once the new editor is in the page table.
  ImplantarConfigs(settings, {m_editors, nullptr, {}});

  for (TPageEditor *ed : std::as_const(m_editors)) {
    QCOMPARE(styleBack(ed), QColor(255, 255, 0));
    QCOMPARE(styleSize(ed), 16L);
    QVERIFY(ed->autoIndent());
    // gutterVisible false gives a zero-width margin regardless of the other gutter options.
    QCOMPARE(ed->marginWidth(0), 0);
  }
  // The selection colours show on screen: select a word and look at its pixels.
  fresh->setPageText(QStringLiteral("MMMMMMMM"));
  m_tabs->setCurrentWidget(fresh);
  fresh->setSelection(0, 0, 0, 8);
  // Pixel position of the first character. The row y+2 lies inside the text line, and 60 pixels
  // across should cross the selected 'M's.
  const long x = fresh->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, 0L);
  const long y = fresh->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, 0L);
  const QImage shot = fresh->viewport()->grab().toImage();
  int green = 0;
  for (int dx = 0; dx < 60; ++dx) {
    if (shot.pixelColor(int(x) + dx, int(y) + 2) == QColor(0, 128, 0))
      ++green;
  }
  // More than ten green pixels allows for antialiasing and font differences. The count is printed
  // on failure.
  QVERIFY2(green > 10, qPrintable(QString::number(green)));
}

void TstImplantarConfigs::gutterNumbers_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<bool>("zeroStart");
  QTest::addColumn<bool>("leadingZeros");
  QTest::addColumn<bool>("autoSize");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("tenth");
  QTest::newRow("from zero") << 20 << true << false << false << "0"
                             << "9";
  QTest::newRow("leading zeros") << 20 << false << true << false << "0001"
                                 << "0010";
  QTest::newRow("both") << 20 << true << true << false << "0000"
                        << "0009";
  QTest::newRow("zeros, automatic width") << 120 << false << true << true << "001"
                                          << "010";
  QTest::newRow("from zero, automatic width, 100 lines") << 100 << true << true << true << "00"
                                                         << "09";
  QTest::newRow("from zero, automatic width, 101 lines") << 101 << true << true << true << "000"
                                                         << "009";
}

void TstImplantarConfigs::gutterNumbers() {
  QFETCH(int, lines);
  QFETCH(bool, zeroStart);
  QFETCH(bool, leadingZeros);
  QFETCH(bool, autoSize);
  QFETCH(QString, first);
  QFETCH(QString, tenth);
  TPageEditor *ed = addPage();
  ed->setPageText(numberedLines(lines));
  TEditorSettings settings = freshEditorSettings();
  settings.gutterLineNumbers = true;
  settings.gutterZeroStart = zeroStart;
  settings.gutterLeadingZeros = leadingZeros;
  settings.gutterAutoSize = autoSize;
  ImplantarConfigs(settings, {m_editors, nullptr, {}});

  // When either custom format is on, the numbers are written as right-justified margin text
  // instead of Scintilla's own number margin.
  QCOMPARE(ed->marginType(0), QsciScintilla::TextMarginRightJustified);
  QCOMPARE(marginText(ed, 0), first);
  QCOMPARE(marginText(ed, 9), tenth);

  // Back to plain numbers: Scintilla's own number margin, no texts left behind.
  settings.gutterZeroStart = false;
  settings.gutterLeadingZeros = false;
  ImplantarConfigs(settings, {m_editors, nullptr, {}});
  QCOMPARE(ed->marginType(0), QsciScintilla::NumberMargin);
  QCOMPARE(marginText(ed, 0), QString());
}

void TstImplantarConfigs::gutterFollowsScrolling() {
  TPageEditor *ed = addPage();
  ed->setPageText(numberedLines(2000));
  TEditorSettings settings = freshEditorSettings();
  settings.gutterLineNumbers = true;
  settings.gutterZeroStart = true;
  settings.gutterLeadingZeros = true;
  ImplantarConfigs(settings, {m_editors, nullptr, {}});
  QCOMPARE(marginText(ed, 1500), QString()); // far below the view: nothing written yet

  ed->setFirstVisibleLine(1500);
  QTRY_COMPARE(marginText(ed, 1500), QStringLiteral("1500"));
  QCOMPARE(marginText(ed, 1501), QStringLiteral("1501"));

  // Lines inserted above the view: the texts that moved down are written again.
  ed->insertAt(QStringLiteral("a\nb\n"), 0, 0);
  ed->setFirstVisibleLine(1500);
  QTRY_COMPARE(marginText(ed, 1502), QStringLiteral("1502"));
}

void TstImplantarConfigs::gutterWidth() {
  TPageEditor *ed = addPage();
  ed->setPageText(numberedLines(20));
  TEditorSettings settings = freshEditorSettings();
  settings.gutterLineNumbers = false;
  settings.gutterSize = 4;
  ImplantarConfigs(settings, {m_editors, nullptr, {}});
  // With line numbers off, gutterSize is the margin width itself in pixels: 4 gives 4.
  QCOMPARE(ed->marginWidth(0), 4);

  settings.gutterLineNumbers = true;
  ImplantarConfigs(settings, {m_editors, nullptr, {}});
  const int narrow = ed->marginWidth(0);
  settings.gutterSize = 45;
  ImplantarConfigs(settings, {m_editors, nullptr, {}});
  // With numbers on, gutterSize adds to the width the digits need. Going from 4 to 45 widens the
  // margin by exactly 41.
  QCOMPARE(ed->marginWidth(0), narrow + 41);

  // Automatic width: two digits for 20 lines, and more once the page grows.
  settings.gutterAutoSize = true;
  ImplantarConfigs(settings, {m_editors, nullptr, {}});
  const int twoDigits = ed->marginWidth(0);
  // Automatic width replaces the fixed size with just the room the digits need, here two digits
  // for 20 lines.
  QVERIFY(twoDigits < narrow + 41);
  ed->setPageText(numberedLines(20000));
  // The margin grows after setPageText with no new ImplantarConfigs call, so the gutter follows
  // the line count itself. 20000 lines need five digits.
  QVERIFY(ed->marginWidth(0) > twoDigits);
  QCOMPARE(TGutterNumbers::of(ed)->digitCount(), 5);

  settings.gutterVisible = false;
  ImplantarConfigs(settings, {m_editors, nullptr, {}});
  // A hidden gutter has zero width even with automatic width on.
  QCOMPARE(ed->marginWidth(0), 0);
}

// Each row gives the line above, the current line (caret at its end), whether smart tabs are on,
// and the line expected after one Tab. For "begin  x := 1;" with an empty line, the caret moves to
// column 7, where "x" starts, so seven blanks are added. "from a blank" has the caret at column 2,
// which is a blank in "if a then". The next word "a" is at column 3, so one blank is added.
void TstImplantarConfigs::smartTabs_data() {
  QTest::addColumn<QString>("above");
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("smart");
  QTest::addColumn<QString>("after");
  QTest::newRow("to the next word") << "begin  x := 1;"
                                    << "" << true << "       ";
  QTest::newRow("from a blank") << "if a then"
                                << "ab" << true << "ab ";
  QTest::newRow("past the word under the caret") << "begin  x"
                                                 << "b" << true << "b      ";
  QTest::newRow("indented line above") << "    writeln;"
                                       << "" << true << "    ";
  QTest::newRow("line above too short: further up") << "var   abc\nx"
                                                    << "ab" << true << "ab    ";
  QTest::newRow("no word ahead: plain tab") << "abc"
                                            << "abc" << true << "abc\t";
  QTest::newRow("off: plain tab") << "begin  x := 1;"
                                  << "" << false << "\t";
}

void TstImplantarConfigs::smartTabs() {
  QFETCH(QString, above);
  QFETCH(QString, line);
  QFETCH(bool, smart);
  QFETCH(QString, after);
  TPageEditor *ed = addPage();
  TEditorSettings settings = freshEditorSettings();
  settings.smartTabs = smart;
  settings.autoIndent = true;
  ImplantarConfigs(settings, {m_editors, nullptr, {}});
  // With tab indentation, a plain Tab inserts a tab character. Rows expecting "\t" therefore prove
  // that smart tabs stayed out of the way.
  ed->setIndentationsUseTabs(true); // so a plain Tab is told apart from blanks
  ed->setPageText(above + "\n" + line);
  const int lastLine = ed->lines() - 1;
  ed->setCursorPosition(lastLine, line.size());
  ed->setFocus();
  // keyClick goes to the widget with the focus, and focus arrives through the event loop, so the
  // test waits for it.
  QTRY_VERIFY(ed->hasFocus());

  QTest::keyClick(ed, Qt::Key_Tab);
  QCOMPARE(ed->text(lastLine), after);
  // Smart tabs leave the other options alone.
  QVERIFY(ed->autoIndent());
  QCOMPARE(TSmartTabs::of(ed)->isEnabled(), smart);
  // One Ctrl+Z takes the blanks back.
  ed->undo();
  QCOMPARE(ed->text(lastLine), line);
}

void TstImplantarConfigs::completionList() {
  TPageEditor *ed = addPage();
  TCompletionPopup completion;
  TEditorSettings settings = freshEditorSettings();
  ImplantarConfigs(settings, {m_editors, &completion, {}});
  // The default settings fill the popup with the built-in list.
  QCOMPARE(completion.items(), BuiltInCompletionList());
  completion.attach(ed);
  ed->setFocus();
  QTRY_VERIFY(ed->hasFocus());
  // True while Scintilla shows an autocompletion list.
  auto active = [ed] { return ed->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) != 0; };

  // Ctrl+Space opens it at once, eight lines high, narrowed to what was typed.
  QTest::keyClicks(ed, "wri");
  QTest::keyClick(ed, Qt::Key_Space, Qt::ControlModifier);
  QVERIFY(active());
  QCOMPARE(ed->SendScintilla(QsciScintilla::SCI_AUTOCGETMAXHEIGHT), 8L);
  // "(" accepts the selected entry and is typed after it.
  QTest::keyClick(ed, Qt::Key_ParenLeft);
  QVERIFY(!active());
  // The whole entry replaces the typed "wri", and then "(" follows it.
  QCOMPARE(ed->text(0), QStringLiteral("Write();("));

  // "." opens it only after the pause; another key in between cancels it. A precise timer
  // started with the key marks a moment of the pause, so the checks follow the event loop,
  // not the clock.
  auto passed = [](int ms) {
    // Held by a shared_ptr so the timer's lambda can still set the flag after this helper has
    // returned.
    auto flag = std::make_shared<bool>(false);
    QTimer::singleShot(ms, Qt::PreciseTimer, [flag] { *flag = true; });
    return flag;
  };
  ed->setPageText(QString());
  QTest::keyClicks(ed, "x.");
  const auto halfway = passed(TCompletionPopup::TriggerDelayMs / 2);
  QTRY_VERIFY(*halfway);
  // Halfway through the pause, the list must not be open yet.
  QVERIFY(!active());
  QTRY_VERIFY_WITH_TIMEOUT(active(), 5000);
  ed->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
  // A second "." followed at once by "a" should cancel the pending trigger.
  QTest::keyClick(ed, Qt::Key_Period);
  // Past the moment the pause would have ended (the trigger may fire up to 5 % late).
  const auto pauseOver = passed(TCompletionPopup::TriggerDelayMs * 11 / 10);
  QTest::keyClick(ed, Qt::Key_A);
  QTRY_VERIFY_WITH_TIMEOUT(*pauseOver, 5000);
  // The moment the pause would have ended has passed, and the list stayed closed.
  QVERIFY(!active());
}

QTEST_MAIN(TstImplantarConfigs)
#include "tst_implantarconfigs.moc"
