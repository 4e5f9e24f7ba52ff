// Drives a page editor with real key and mouse events: signals, caret reports and design options.
#include "editor/tpageeditor.h"

#include <QAccessible>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

class TstPageEditor : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void typingAndCommandsEmitChanged();
  void setPageTextLoadsQuietly();
  void caretPosition_data();
  void caretPosition();
  void insertKeyTogglesOverwrite();
  void readOnlyBlocksTyping();
  void virtualSpace_data();
  void virtualSpace();
  void tabKey_data();
  void tabKey();
  void altDragSelectsColumns_data();
  void altDragSelectsColumns();
  void changesReportedAtOnce_data();
  void changesReportedAtOnce();
  void editsBehindItsBackReportedLater();
  void noCountingFromTheStartPerKey();
  void inputMethodSeesTheCaretLine_data();
  void inputMethodSeesTheCaretLine();
  void loadPageTakesTheFileAsRead();

private:
  // keyClicks() asserts on non-ASCII text, so each character goes as its own key event.
  void type(const QString &text);
  QPoint pointAt(int line, int index) const;

  // A window with a field after the editor, so a Tab that leaves the editor has somewhere to go.
  std::unique_ptr<QWidget> m_window;
  TPageEditor *m_editor = nullptr; // owned by m_window
};

void TstPageEditor::init() {
  m_window = std::make_unique<QWidget>();
  auto *layout = new QVBoxLayout(m_window.get());
  m_editor = new TPageEditor(m_window.get());
  layout->addWidget(m_editor);
  layout->addWidget(new QLineEdit(m_window.get()));
  m_window->resize(480, 360);
  m_window->show();
  m_window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
  m_editor->setFocus();
  QTRY_VERIFY(m_editor->hasFocus());
}

void TstPageEditor::cleanup() {
  m_window.reset();
  m_editor = nullptr;
}

void TstPageEditor::type(const QString &text) {
  for (const QChar ch : text) {
    if (ch == u'\n')
      QTest::keyClick(m_editor, Qt::Key_Return);
    else
      QTest::sendKeyEvent(QTest::Click, m_editor, Qt::Key_unknown, QString(ch), {});
  }
}

QPoint TstPageEditor::pointAt(int line, int index) const {
  const long pos = m_editor->positionFromLineIndex(line, index);
  const long x = m_editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos);
  const long y = m_editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos);
  const long h = m_editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL);
  return QPoint(int(x) + 1, int(y + h / 2));
}

void TstPageEditor::typingAndCommandsEmitChanged() {
  QSignalSpy changed(m_editor, &TPageEditor::changed);
  QSignalSpy released(m_editor, &TPageEditor::keyReleased);

  type(QStringLiteral("ab"));
  QCOMPARE(m_editor->pageText(), QStringLiteral("ab"));
  QCOMPARE(changed.count(), 2);
  QCOMPARE(released.count(), 2);

  // One undo step takes back both characters, one removal each.
  m_editor->undo();
  QCOMPARE(m_editor->pageText(), QString());
  QVERIFY(changed.count() > 2);

  // Moving the caret is not a change.
  m_editor->redo();
  const int afterRedo = int(changed.count());
  QTest::keyClick(m_editor, Qt::Key_Left);
  QCOMPARE(changed.count(), afterRedo);
}

void TstPageEditor::setPageTextLoadsQuietly() {
  type(QStringLiteral("abc\ndef"));
  QVERIFY(m_editor->isModified());
  QVERIFY(m_editor->isUndoAvailable());
  QCOMPARE(m_editor->caretLine(), 2);

  QSignalSpy changed(m_editor, &TPageEditor::changed);
  const QString page = QStringLiteral("program p;\nbegin\n  writeln('olá');\nend.\n");
  m_editor->setPageText(page);

  QCOMPARE(changed.count(), 0);
  QCOMPARE(m_editor->pageText(), page);
  QVERIFY(!m_editor->isModified());
  QVERIFY(!m_editor->isUndoAvailable());
  QCOMPARE(m_editor->caretLine(), 1);
  QCOMPARE(m_editor->caretColumn(), 1);

  // Undo after loading must not bring back the previous page's text.
  QTest::keyClick(m_editor, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(m_editor->pageText(), page);
  QCOMPARE(changed.count(), 0);
}

void TstPageEditor::caretPosition_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");

  QTest::newRow("empty page") << QString() << QList<int>{} << 1 << 1;
  QTest::newRow("ascii") << QStringLiteral("abc") << QList<int>{} << 1 << 4;
  QTest::newRow("accents count as one") << QStringLiteral("ação") << QList<int>{} << 1 << 5;
  QTest::newRow("second line") << QStringLiteral("ação\né") << QList<int>{} << 2 << 2;
  QTest::newRow("home") << QStringLiteral("ação\néx") << QList<int>{Qt::Key_Home} << 2 << 1;
  QTest::newRow("up keeps the column")
      << QStringLiteral("çãoção\nãé") << QList<int>{Qt::Key_Up} << 1 << 3;
  QTest::newRow("left over multibyte")
      << QStringLiteral("ãéí") << QList<int>{Qt::Key_Left, Qt::Key_Left} << 1 << 2;
}

void TstPageEditor::caretPosition() {
  QFETCH(QString, typed);
  QFETCH(QList<int>, keys);
  QFETCH(int, line);
  QFETCH(int, column);

  type(typed);
  for (const int key : keys)
    QTest::keyClick(m_editor, Qt::Key(key));

  QCOMPARE(m_editor->pageText(), typed);
  QCOMPARE(m_editor->caretLine(), line);
  QCOMPARE(m_editor->caretColumn(), column);
}

void TstPageEditor::insertKeyTogglesOverwrite() {
  m_editor->setPageText(QStringLiteral("abc"));
  QVERIFY(m_editor->isInsertMode());
  QSignalSpy modes(m_editor, &TPageEditor::insertModeChanged);

  QTest::keyClick(m_editor, Qt::Key_Insert);
  QVERIFY(!m_editor->isInsertMode());
  QCOMPARE(modes.count(), 1);
  QCOMPARE(modes.at(0).at(0).toBool(), false);

  type(QStringLiteral("XY"));
  QCOMPARE(m_editor->pageText(), QStringLiteral("XYc"));
  QCOMPARE(modes.count(), 1);

  QTest::keyClick(m_editor, Qt::Key_Insert);
  QVERIFY(m_editor->isInsertMode());
  QCOMPARE(modes.count(), 2);
  QCOMPARE(modes.at(1).at(0).toBool(), true);
  type(QStringLiteral("Z"));
  QCOMPARE(m_editor->pageText(), QStringLiteral("XYZc"));

  m_editor->setInsertMode(true);
  QCOMPARE(modes.count(), 2);
  m_editor->setInsertMode(false);
  QVERIFY(!m_editor->isInsertMode());
  QCOMPARE(modes.count(), 3);
}

void TstPageEditor::readOnlyBlocksTyping() {
  m_editor->applyDesignOptions();
  m_editor->setPageText(QStringLiteral("abc"));
  m_editor->setReadOnly(true);
  QSignalSpy changed(m_editor, &TPageEditor::changed);

  type(QStringLiteral("xé\n"));
  QTest::keyClick(m_editor, Qt::Key_Delete);
  QTest::keyClick(m_editor, Qt::Key_Tab);

  QCOMPARE(m_editor->pageText(), QStringLiteral("abc"));
  QCOMPARE(changed.count(), 0);
  QVERIFY(!m_editor->isModified());
  // Scintilla would hand Tab on to the next field while read-only; a page keeps the focus.
  QVERIFY(m_editor->hasFocus());
}

void TstPageEditor::virtualSpace_data() {
  QTest::addColumn<bool>("designed");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");

  QTest::newRow("component defaults") << false << 3 << QStringLiteral("c\nabx");
  QTest::newRow("design options") << true << 6 << QStringLiteral("c\nab   x");
}

void TstPageEditor::virtualSpace() {
  QFETCH(bool, designed);
  QFETCH(int, column);
  QFETCH(QString, text);

  if (designed)
    m_editor->applyDesignOptions();
  // On the last line, so Right at the line end has no next line to wrap to.
  m_editor->setPageText(QStringLiteral("c\nab"));
  QTest::keyClick(m_editor, Qt::Key_Down);
  QTest::keyClick(m_editor, Qt::Key_End);
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(m_editor, Qt::Key_Right);

  QCOMPARE(m_editor->caretLine(), 2);
  QCOMPARE(m_editor->caretColumn(), column);
  type(QStringLiteral("x"));
  QCOMPARE(m_editor->pageText(), text);
}

void TstPageEditor::tabKey_data() {
  QTest::addColumn<bool>("designed");
  QTest::addColumn<QString>("text");

  QTest::newRow("component defaults") << false << QStringLiteral("\tx");
  QTest::newRow("design options") << true << QStringLiteral("        x");
}

void TstPageEditor::tabKey() {
  QFETCH(bool, designed);
  QFETCH(QString, text);

  if (designed)
    m_editor->applyDesignOptions();
  m_editor->setPageText(QStringLiteral("x"));
  QTest::keyClick(m_editor, Qt::Key_Tab);

  QCOMPARE(m_editor->pageText(), text);
  QVERIFY(m_editor->hasFocus());
}

void TstPageEditor::altDragSelectsColumns_data() {
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("rectangle");

  QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier) << true;
  QTest::newRow("plain") << Qt::KeyboardModifiers() << false;
}

void TstPageEditor::altDragSelectsColumns() {
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, rectangle);

  m_editor->applyDesignOptions();
  m_editor->setPageText(QStringLiteral("abcdef\nghijkl\nmnopqr"));
  QSignalSpy released(m_editor, &TPageEditor::mouseReleased);

  QWidget *view = m_editor->viewport();
  const QPoint from = pointAt(0, 1);
  const QPoint to = pointAt(2, 4);
  // Scintilla takes drag moves at the pace of its own timer and drops those in between, so
  // the event loop has to run between them, as it does under a real hand.
  // Each move is waited for until the caret has followed it.
  auto caretAt = [this](int line, int index) {
    int l = -1;
    int i = -1;
    m_editor->getCursorPosition(&l, &i);
    return l == line && i == index;
  };
  QTest::mousePress(view, Qt::LeftButton, modifiers, from);
  QTest::mouseMove(view, pointAt(1, 3));
  QTRY_VERIFY(caretAt(1, 3));
  QTest::mouseMove(view, to);
  QTRY_VERIFY(caretAt(2, 4));
  QTest::mouseRelease(view, Qt::LeftButton, modifiers, to);

  QCOMPARE(released.count(), 1);
  const bool isRectangle = m_editor->SendScintilla(QsciScintilla::SCI_SELECTIONISRECTANGLE) != 0;
  QCOMPARE(isRectangle, rectangle);
  const QString expected =
      rectangle ? QStringLiteral("bcd\nhij\nnop\n") : QStringLiteral("bcdef\nghijkl\nmnop");
  QCOMPARE(m_editor->selectedText(), expected);
}

// The editor reports its own text changes; each way of changing the text is reported before the
// call that made it returns, with linesChanged() when lines came or went.
void TstPageEditor::changesReportedAtOnce_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("lines");
  QTest::newRow("typed letter") << "type"
                                << "xabc\ndef" << false;
  QTest::newRow("Enter") << "enter"
                         << "\nabc\ndef" << true;
  QTest::newRow("Backspace joins lines") << "backspace"
                                         << "abcdef" << true;
  QTest::newRow("insert()") << "insert"
                            << "yabc\ndef" << false;
  QTest::newRow("undo()") << "undo"
                          << "abc\ndef" << false;
  QTest::newRow("replaceSelectedText()") << "replace"
                                         << "1\n2\n3" << true;
  QTest::newRow("SendScintilla, then reportPendingChange()") << "send"
                                                             << "z\nabc\ndef" << true;
}

void TstPageEditor::changesReportedAtOnce() {
  QFETCH(QString, how);
  QFETCH(QString, text);
  QFETCH(bool, lines);
  m_editor->setPageText(QStringLiteral("abc\ndef"));
  if (how == QLatin1String("undo"))
    type(QStringLiteral("x"));
  QSignalSpy changed(m_editor, &TPageEditor::changed);
  QSignalSpy textChanged(m_editor, &QsciScintilla::textChanged);
  QSignalSpy linesChanged(m_editor, &QsciScintilla::linesChanged);

  if (how == QLatin1String("type")) {
    type(QStringLiteral("x"));
  } else if (how == QLatin1String("enter")) {
    QTest::keyClick(m_editor, Qt::Key_Return);
  } else if (how == QLatin1String("backspace")) {
    m_editor->setCursorPosition(1, 0);
    QTest::keyClick(m_editor, Qt::Key_Backspace);
  } else if (how == QLatin1String("insert")) {
    m_editor->insert(QStringLiteral("y"));
  } else if (how == QLatin1String("undo")) {
    m_editor->undo();
  } else if (how == QLatin1String("replace")) {
    m_editor->selectAll();
    m_editor->replaceSelectedText(QStringLiteral("1\n2\n3"));
  } else {
    m_editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "z\n");
    m_editor->reportPendingChange();
  }

  QCOMPARE(m_editor->pageText(), text);
  QVERIFY(changed.count() >= 1);
  QCOMPARE(textChanged.count(), changed.count());
  QCOMPARE(linesChanged.count() > 0, lines);
}

// Text changed through SendScintilla() with no report asked for still reaches the listeners,
// once control returns to the event loop.
void TstPageEditor::editsBehindItsBackReportedLater() {
  m_editor->setPageText(QStringLiteral("abc"));
  QSignalSpy changed(m_editor, &TPageEditor::changed);
  m_editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "x");
  QTRY_COMPARE(changed.count(), 1);
  QCOMPARE(m_editor->pageText(), QStringLiteral("xabc"));
}

// QScintilla counted the characters from the start of the page to every change and every caret
// move, for assistive technology: a keystroke cost a walk over the whole page. With none active,
// neither its insertion notices nor its accessible object are in play.
void TstPageEditor::noCountingFromTheStartPerKey() {
  if (QAccessible::isActive())
    QSKIP("assistive technology is active here, and QScintilla reports to it in full");
  const long mask = m_editor->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
  QCOMPARE(mask & long(QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT),
           0L);
  type(QStringLiteral("ab\n"));
  QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_editor);
  QVERIFY(iface);
  QVERIFY(!iface->textInterface());
}

// Input methods are answered from the caret's line, not from the run of lines between blank
// lines, which in a file without blank lines is the whole text.
void TstPageEditor::inputMethodSeesTheCaretLine_data() {
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("byte"); // caret's byte offset in the line
  QTest::addColumn<QString>("surrounding");
  QTest::addColumn<int>("cursor");
  QTest::newRow("middle line") << 2 << 13 << "  writeln('olá');" << 13;
  QTest::newRow("after an accent") << 2 << 15 << "  writeln('olá');" << 14;
  QTest::newRow("first line") << 0 << 0 << "program p;" << 0;
  QTest::newRow("empty last line") << 4 << 0 << "" << 0;
}

void TstPageEditor::inputMethodSeesTheCaretLine() {
  QFETCH(int, line);
  QFETCH(int, byte);
  QFETCH(QString, surrounding);
  QFETCH(int, cursor);
  m_editor->setPageText(QStringLiteral("program p;\nbegin\n  writeln('olá');\nend.\n"));
  const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                             static_cast<unsigned long>(line));
  m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(start + byte));
  QInputMethodQueryEvent query(Qt::ImSurroundingText | Qt::ImCursorPosition | Qt::ImAnchorPosition);
  QCoreApplication::sendEvent(m_editor, &query);
  QCOMPARE(query.value(Qt::ImSurroundingText).toString(), surrounding);
  QCOMPARE(query.value(Qt::ImCursorPosition).toInt(), cursor);
  QCOMPARE(query.value(Qt::ImAnchorPosition).toInt(), cursor);
}

// A file's UTF-8 bytes go into the editor as they are, quietly, with no undo step.
void TstPageEditor::loadPageTakesTheFileAsRead() {
  type(QStringLiteral("abc"));
  QSignalSpy changed(m_editor, &TPageEditor::changed);
  TTextFile read;
  read.utf8 = QByteArray("program p;\nbegin writeln('ol\xC3\xA1') end.\n");
  read.byteOrderMark = true;
  m_editor->loadPage(read);
  QCOMPARE(m_editor->pageText(), QString::fromUtf8(read.utf8));
  QCOMPARE(changed.count(), 0);
  QVERIFY(!m_editor->isModified());
  QVERIFY(!m_editor->isUndoAvailable());
  QVERIFY(m_editor->byteOrderMark());

  TTextFile decoded;
  decoded.text = QStringLiteral("a\u00E7\u00E3o\n");
  decoded.encoding = TextEncoding::Windows1252;
  m_editor->loadPage(decoded);
  QCOMPARE(m_editor->pageText(), decoded.text);
  QCOMPARE(m_editor->sourceEncoding(), TextEncoding::Windows1252);
  QVERIFY(!m_editor->byteOrderMark());
  QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(TstPageEditor)
#include "tst_pageeditor.moc"
