// The code-completion list of the project window, attached to the current page's editor.
#include "editor/tcompletionpopup.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>

namespace {
// Entries may hold blanks ("For to do begin end;"), so they are separated by a character no
// entry can hold: each entry is one line of the completion list.
constexpr char kSeparator = '\n';
} // namespace

TCompletionPopup::TCompletionPopup(QObject *parent) : QObject(parent) {
  m_trigger.setSingleShot(true);
  m_trigger.setInterval(TriggerDelayMs);
  connect(&m_trigger, &QTimer::timeout, this, &TCompletionPopup::onTriggerTimeout);
}

TCompletionPopup::~TCompletionPopup() {
  detach();
}

void TCompletionPopup::attach(QsciScintilla *editor) {
  if (editor == m_editor)
    return;
  detach();
  m_editor = editor;
  if (!editor)
    return;
  connect(editor, &QsciScintilla::SCN_CHARADDED, this, &TCompletionPopup::onCharAdded);
  // Without the action the editor would type a blank for Ctrl+Space.
  auto *action = new QAction(editor);
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(action, &QAction::triggered, this, &TCompletionPopup::show);
  editor->addAction(action);
  m_shortcut = action;
}

void TCompletionPopup::detach() {
  m_trigger.stop();
  if (m_editor)
    disconnect(m_editor, nullptr, this, nullptr);
  delete m_shortcut;
  m_editor = nullptr;
}

void TCompletionPopup::onCharAdded(int ch) {
  if (ch != '.') {
    m_trigger.stop();
    return;
  }
  m_triggerPos = m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  m_trigger.start();
}

void TCompletionPopup::onTriggerTimeout() {
  if (m_editor && m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS) == m_triggerPos)
    show();
}

void TCompletionPopup::show() {
  QsciScintilla *ed = m_editor;
  if (!ed || m_items.isEmpty())
    return;
  QByteArray words;
  for (const QString &item : m_items) {
    if (item.isEmpty())
      continue;
    if (!words.isEmpty())
      words += kSeparator;
    words += item.toUtf8();
  }
  const long pos = ed->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  const long wordStart =
      ed->SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(pos), 1L);
  // Sent before every showing: QScintilla resets the separator for its own lists, and a lexer
  // would replace the fill-up characters with its own.
  ed->SendScintilla(QsciScintilla::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(kSeparator));
  ed->SendScintilla(QsciScintilla::SCI_AUTOCSETORDER, QsciScintilla::SC_ORDER_PERFORMSORT);
  ed->SendScintilla(QsciScintilla::SCI_AUTOCSETIGNORECASE, 1UL);
  ed->SendScintilla(QsciScintilla::SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(VisibleLines));
  ed->SendScintilla(QsciScintilla::SCI_AUTOCSETFILLUPS, 0UL, fillUps().constData());
  ed->SendScintilla(QsciScintilla::SCI_AUTOCSHOW, static_cast<unsigned long>(pos - wordStart),
                    words.constData());
}
