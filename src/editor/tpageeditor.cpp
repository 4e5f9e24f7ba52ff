// The page editor: design options, the loading guard, caret reports and the extra events.
#include "editor/tpageeditor.h"

#include "editor/pascallexer.h"
#include "editor/tgutternumbers.h"
#include "editor/tsmarttabs.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>

TPageEditor::TPageEditor(QWidget *parent) : QsciScintilla(parent) {
  // Pages reach the editor already normalised to "\n" and decoded; what the editor adds
  // (Enter, pasted text) must match that.
  setUtf8(true);
  setEolMode(EolUnix);
  connect(this, &QsciScintilla::textChanged, this, &TPageEditor::onTextChanged);
  // Colours come from the program's own Pascal tokenizer, restyling only the lines a change
  // reaches.
  TPascalLexer::attachTo(this);
}

void TPageEditor::yieldKeys(const QList<QKeySequence> &keys) {
  QsciCommandSet *set = standardCommands();
  for (const QKeySequence &sequence : keys) {
    if (sequence.isEmpty())
      continue;
    const int key = sequence[0].toCombined();
    // Scintilla keeps modifiers in its own bits; QsciCommand takes Qt's combined form.
    for (QsciCommand *command : set->commands()) {
      if (command->key() == key)
        command->setKey(0);
      if (command->alternateKey() == key)
        command->setAlternateKey(0);
    }
  }
}


void TPageEditor::applyDesignOptions() {
  // "Courier New" is what the settings file names; fontconfig serves Liberation Mono for it.
  QFont font(QStringLiteral("Courier New"), 10);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  setFont(font);
  setMarginsFont(font);

  TGutterOptions gutter;
  gutter.lineNumbers = true;
  TGutterNumbers::of(this)->setOptions(gutter);

  m_wantTabs = true;
  setIndentationsUseTabs(false);
  m_trimTrailingBlanks = true;
  setAutoIndent(true);
  TSmartTabs::of(this)->setEnabled(true);
  // Drag-and-drop editing and grouped undo (a run of typing is one step) are Scintilla's own
  // behaviour; nothing to switch on for them.

  SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                static_cast<unsigned long>(SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION));
  m_altColumnSelection = true;
}

void TPageEditor::setPageText(const QString &text) {
  // setText() also forgets the undo history, so Undo cannot bring back the previous page.
  m_loading = true;
  setText(text);
  m_loading = false;
  setModified(false);
  setCursorPosition(0, 0);
  ensureCursorVisible();
}

QString TPageEditor::pageText() const {
  return text();
}

int TPageEditor::caretLine() const {
  int line = 0;
  int index = 0;
  getCursorPosition(&line, &index);
  return line + 1;
}

int TPageEditor::caretColumn() const {
  int line = 0;
  int index = 0;
  getCursorPosition(&line, &index);
  const long main = SendScintilla(SCI_GETMAINSELECTION);
  const long virtualSpace =
      SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, static_cast<unsigned long>(main));
  return index + static_cast<int>(virtualSpace) + 1;
}

bool TPageEditor::isInsertMode() const {
  return !overwriteMode();
}

void TPageEditor::setInsertMode(bool insert) {
  if (insert == isInsertMode())
    return;
  setOverwriteMode(!insert);
  emit insertModeChanged(insert);
}

void TPageEditor::onTextChanged() {
  if (!m_loading)
    emit changed();
}

bool TPageEditor::focusNextPrevChild(bool next) {
  // Scintilla lets Tab move the focus out of a read-only editor; a page keeps it.
  if (m_wantTabs)
    return false;
  return QsciScintilla::focusNextPrevChild(next);
}

void TPageEditor::keyPressEvent(QKeyEvent *e) {
  // Scintilla toggles overwrite on Insert without telling anyone.
  const bool wasInsert = isInsertMode();
  QsciScintilla::keyPressEvent(e);
  if (isInsertMode() != wasInsert)
    emit insertModeChanged(isInsertMode());
}

void TPageEditor::keyReleaseEvent(QKeyEvent *e) {
  QsciScintilla::keyReleaseEvent(e);
  emit keyReleased();
}

void TPageEditor::mousePressEvent(QMouseEvent *e) {
  // On Linux Scintilla starts a column selection on Ctrl+drag and ignores a request to use
  // Alt, so Alt is handed over as Ctrl.
  if (m_altColumnSelection && (e->modifiers() & Qt::AltModifier)) {
    std::unique_ptr<QMouseEvent> copy(e->clone());
    copy->setModifiers((e->modifiers() & ~Qt::AltModifier) | Qt::ControlModifier);
    QsciScintilla::mousePressEvent(copy.get());
    e->setAccepted(copy->isAccepted());
    return;
  }
  QsciScintilla::mousePressEvent(e);
}

void TPageEditor::mouseReleaseEvent(QMouseEvent *e) {
  QsciScintilla::mouseReleaseEvent(e);
  emit mouseReleased();
}
