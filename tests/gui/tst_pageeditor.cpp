// Drives a page editor with real key and mouse events: signals, caret reports and design options.
#include "editor/tpageeditor.h"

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
  QTest::mousePress(view, Qt::LeftButton, modifiers, from);
  QTest::mouseMove(view, (from + to) / 2);
  QTest::qWait(150);
  QTest::mouseMove(view, to);
  QTest::qWait(150);
  QTest::mouseRelease(view, Qt::LeftButton, modifiers, to);

  QCOMPARE(released.count(), 1);
  const bool isRectangle = m_editor->SendScintilla(QsciScintilla::SCI_SELECTIONISRECTANGLE) != 0;
  QCOMPARE(isRectangle, rectangle);
  const QString expected =
      rectangle ? QStringLiteral("bcd\nhij\nnop\n") : QStringLiteral("bcdef\nghijkl\nmnop");
  QCOMPARE(m_editor->selectedText(), expected);
}

QTEST_MAIN(TstPageEditor)
#include "tst_pageeditor.moc"
