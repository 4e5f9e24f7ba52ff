// The code-completion list of the project window, attached to the current page's editor.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QAction;
class QsciScintilla;

// Opened by "." after a pause or at once by Ctrl+Space; narrowed to the entries that start like
// the word before the caret (ignoring case); one of "()[]. " typed while it is open accepts the
// selected entry. Scintilla's list is driven directly: QScintilla's own completion sources
// would mix in the lexer's words and pop up without the pause.
class TCompletionPopup : public QObject {
  Q_OBJECT

public:
  static constexpr int TriggerDelayMs = 1000;
  static constexpr int VisibleLines = 8;
  static QByteArray fillUps() { return QByteArrayLiteral("()[]. "); }

  explicit TCompletionPopup(QObject *parent = nullptr);
  ~TCompletionPopup() override;

  void setItems(const QStringList &items) { m_items = items; }
  QStringList items() const { return m_items; }

  // Follows one editor at a time; attaching another leaves the previous one alone.
  void attach(QsciScintilla *editor);
  QsciScintilla *editor() const { return m_editor; }

  // Shows the list now at the caret, unless there are no entries.
  void show();

private:
  void detach();
  void onCharAdded(int ch);
  void onTriggerTimeout();

  QStringList m_items;
  QPointer<QsciScintilla> m_editor;
  QPointer<QAction> m_shortcut; // owned by the editor it is added to
  QTimer m_trigger;
  long m_triggerPos = -1;
};
