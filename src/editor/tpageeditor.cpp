// The page editor: design options, the loading guard, caret reports and the extra events.
#include "editor/tpageeditor.h"

#include "editor/pascallexer.h"
#include "editor/tgutternumbers.h"
#include "editor/tsmarttabs.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include "common/shell.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>

#include <memory>
#include <utility>

namespace {
// Every notice except those of an insertion or deletion made: no notice whose type carries
// SC_MOD_INSERTTEXT or SC_MOD_DELETETEXT passes, and the flags that ride along with them
// (who made the change, undo steps) must not let one through either. The notices sent before
// a change still come.
constexpr long kNoticesWithoutChanges =
    QsciScintillaBase::SC_MODEVENTMASKALL &
    ~long(QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT |
          QsciScintillaBase::SC_PERFORMED_USER | QsciScintillaBase::SC_PERFORMED_UNDO |
          QsciScintillaBase::SC_PERFORMED_REDO | QsciScintillaBase::SC_MULTISTEPUNDOREDO |
          QsciScintillaBase::SC_LASTSTEPINUNDOREDO | QsciScintillaBase::SC_MULTILINEUNDOREDO |
          QsciScintillaBase::SC_STARTACTION);

// Qt makes an accessible object for a widget as soon as anything about it is announced, even
// with no assistive technology listening, and QScintilla's own then counts the characters from
// the start of the document to the caret at every screen update. While accessibility is off a
// page editor gets a plain one; accessibilityActiveChanged() drops it when it comes on.
class TQuietAccessible : public QAccessibleWidget {
public:
  explicit TQuietAccessible(QWidget *editor)
      : QAccessibleWidget(editor, QAccessible::EditableText) {}
};

QAccessibleInterface *QuietAccessibleFactory(const QString &className, QObject *object) {
  if (className != QLatin1String("TPageEditor") || QAccessible::isActive() || !object ||
      !object->isWidgetType())
    return nullptr;
  return new TQuietAccessible(static_cast<QWidget *>(object));
}
} // namespace

TPageEditor::TPageEditor(QWidget *parent) : QsciScintilla(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(QuietAccessibleFactory);
    return true;
  }();
  Q_UNUSED(factoryInstalled);
  // Pages reach the editor already normalised to "\n" and decoded; what the editor adds
  // (Enter, pasted text) must match that.
  setUtf8(true);
  setEolMode(EolUnix);
  connect(this, &QsciScintilla::textChanged, this, &TPageEditor::onTextChanged);
  connect(
      this, &QsciScintillaBase::SCN_MODIFIED, this,
      [this](int, int type, const char *, int, int, int, int, int, int, int) { onModified(type); });
  chooseChangeNotices();
  QAccessible::installActivationObserver(this);
  // Colours come from the program's own Pascal tokenizer, restyling only the lines a change
  // reaches.
  TPascalLexer::attachTo(this);
}

TPageEditor::~TPageEditor() {
  QAccessible::removeActivationObserver(this);
}

void TPageEditor::chooseChangeNotices() {
  reportPendingChange();
  m_reportsChanges = !QAccessible::isActive();
  m_lineCount = SendScintilla(SCI_GETLINECOUNT);
  SendScintilla(SCI_SETMODEVENTMASK,
                static_cast<unsigned long>(m_reportsChanges ? kNoticesWithoutChanges
                                                            : long(SC_MODEVENTMASKALL)));
}

void TPageEditor::accessibilityActiveChanged(bool active) {
  if (active) {
    // Assistive technology needs QScintilla's full accessible object, made at the next query.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(this);
    if (dynamic_cast<TQuietAccessible *>(iface))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
  }
  chooseChangeNotices();
}

void TPageEditor::onModified(int modificationType) {
  if (!m_reportsChanges || !(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
    return;
  // The change before this one, if any, is complete now: see whether it added or removed lines.
  noteLineCount();
  if (m_changePending)
    return;
  m_changePending = true;
  // A change made outside this editor's events and slots (SendScintilla() from a command, a
  // click in the completion list) is reported when control returns to the event loop.
  QMetaObject::invokeMethod(this, &TPageEditor::reportPendingChange, Qt::QueuedConnection);
}

void TPageEditor::noteLineCount() {
  const long lines = SendScintilla(SCI_GETLINECOUNT);
  if (lines != m_lineCount) {
    m_lineCount = lines;
    m_linesPending = true;
  }
}

void TPageEditor::reportPendingChange() {
  if (!m_changePending)
    return;
  noteLineCount();
  m_changePending = false;
  const bool lines = std::exchange(m_linesPending, false);
  emit textChanged();
  if (lines)
    emit linesChanged();
}

bool TPageEditor::event(QEvent *e) {
  const bool handled = QsciScintilla::event(e);
  reportPendingChange();
  return handled;
}

bool TPageEditor::viewportEvent(QEvent *e) {
  const bool handled = QsciScintilla::viewportEvent(e);
  reportPendingChange();
  return handled;
}

QVariant TPageEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query != Qt::ImCursorPosition && query != Qt::ImAnchorPosition &&
      query != Qt::ImSurroundingText)
    return QsciScintilla::inputMethodQuery(query);
  // QScintilla answers these from the caret's paragraph, up to the nearest blank lines, and in
  // a file without blank lines that is the whole text, read again after every key. An input
  // method needs only the caret's line; positions count UTF-16 units of that line.
  const long caret = SendScintilla(SCI_GETCURRENTPOS);
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
  const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
  QByteArray bytes(end - start + 1, '\0');
  SendScintilla(SCI_GETTEXTRANGE, static_cast<unsigned long>(start), end, bytes.data());
  bytes.chop(1);
  if (query == Qt::ImSurroundingText)
    return QString::fromUtf8(bytes);
  long at = caret;
  if (query == Qt::ImAnchorPosition) {
    const long anchor = SendScintilla(SCI_GETANCHOR);
    at = anchor >= start && anchor <= end ? anchor : caret;
  }
  return int(QString::fromUtf8(bytes.left(at - start)).size());
}

void TPageEditor::append(const QString &text) {
  QsciScintilla::append(text);
  reportPendingChange();
}

void TPageEditor::clear() {
  QsciScintilla::clear();
  reportPendingChange();
}

void TPageEditor::cut() {
  QsciScintilla::cut();
  reportPendingChange();
}

void TPageEditor::insert(const QString &text) {
  QsciScintilla::insert(text);
  reportPendingChange();
}

void TPageEditor::insertAt(const QString &text, int line, int index) {
  QsciScintilla::insertAt(text, line, index);
  reportPendingChange();
}

void TPageEditor::paste() {
  QsciScintilla::paste();
  reportPendingChange();
}

void TPageEditor::redo() {
  QsciScintilla::redo();
  reportPendingChange();
}

void TPageEditor::removeSelectedText() {
  QsciScintilla::removeSelectedText();
  reportPendingChange();
}

void TPageEditor::replace(const QString &replaceStr) {
  QsciScintilla::replace(replaceStr);
  reportPendingChange();
}

void TPageEditor::replaceSelectedText(const QString &text) {
  QsciScintilla::replaceSelectedText(text);
  reportPendingChange();
}

void TPageEditor::setText(const QString &text) {
  QsciScintilla::setText(text);
  reportPendingChange();
}

void TPageEditor::undo() {
  QsciScintilla::undo();
  reportPendingChange();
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
  loadBytes(text.toUtf8());
}

void TPageEditor::loadPage(const TTextFile &source) {
  if (source.utf8.isEmpty())
    loadBytes(source.text.toUtf8());
  else
    loadBytes(source.utf8);
  m_sourceEncoding = source.encoding;
  m_byteOrderMark = source.byteOrderMark;
}

namespace {
// False when the editor went away meanwhile.
bool AppendInSteps(TPageEditor *editor, const QByteArray &utf8) {
  // A large file goes in by pieces, each ending at a line end, and the window paints between
  // them and shows how far it got: a long load never looks like a hung program. Input waits
  // until the page is whole (and the screen is disabled around opening anyway).
  constexpr qsizetype Step = 1024 * 1024;
  if (utf8.size() <= 2 * Step) {
    editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                          static_cast<unsigned long>(utf8.size()), utf8.constData());
    return true;
  }
  QPointer<TPageEditor> self(editor);
  qsizetype done = 0;
  while (done < utf8.size()) {
    qsizetype end = std::min(done + Step, utf8.size());
    if (end < utf8.size()) {
      const qsizetype brk = utf8.indexOf('\n', end);
      end = brk < 0 ? utf8.size() : brk + 1;
    }
    editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(end - done),
                          utf8.constData() + done);
    done = end;
    Shell().showStatusText(QStringLiteral("Abrindo o arquivo: %1%").arg(done * 100 / utf8.size()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!self)
      return false;
  }
  Shell().showStatusText(QString());
  return true;
}
} // namespace

void TPageEditor::loadBytes(const QByteArray &utf8) {
  m_loading = true;
  const bool readOnly = isReadOnly();
  if (readOnly)
    setReadOnly(false);
  // Without undo while loading: Scintilla would keep a second copy of the whole text as the
  // first undo step, only to forget it at once. The history starts empty, so Undo cannot bring
  // back the previous page.
  SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
  SendScintilla(SCI_CLEARALL);
  if (!AppendInSteps(this, utf8))
    return;
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
  reportPendingChange();
  if (readOnly)
    setReadOnly(true);
  m_loading = false;
  setModified(false);
  setCursorPosition(0, 0);
  ensureCursorVisible();
}

QString TPageEditor::pageText() const {
  return text();
}

QByteArray TPageEditor::pageBytes() const {
  const long length = SendScintilla(SCI_GETLENGTH);
  QByteArray bytes(length, Qt::Uninitialized);
  // The array keeps room for the terminating zero Scintilla writes after the text.
  SendScintilla(SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
  return bytes;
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
