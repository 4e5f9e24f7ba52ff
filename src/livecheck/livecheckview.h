// Errors marked while typing: each page editor gets a helper that checks the page's text once
// typing pauses and shows the errors and warnings as underlines, gutter marks and tool tips.
#pragma once

#include "common/editorslots.h"
#include "livecheck/livecheck.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class TPageEditor;

// Owned by its editor (a Qt child); one per editor. Its checker, and with it the private folder
// and a compiler still running, go with the page.
class TLiveCheckView : public QObject {
  Q_OBJECT
public:
  // How long typing must pause before the text is checked.
  static constexpr int QuietMs = 1000;
  // Indicators and markers no other helper of the editor uses.
  static constexpr int ErrorIndicator = EditorSlot::LiveErrorIndicator;
  static constexpr int WarningIndicator = EditorSlot::LiveWarningIndicator;
  static constexpr int ErrorMarker = EditorSlot::LiveErrorMarker;
  static constexpr int WarningMarker = EditorSlot::LiveWarningMarker;
  static constexpr int Margin = EditorSlot::LiveCheckMargin;

  static TLiveCheckView *attach(TPageEditor *editor);
  static TLiveCheckView *of(const TPageEditor *editor);

  // The marks shown now, as placed in the text that was checked.
  const QList<TLiveMark> &marks() const { return m_marks; }
  // The tool tip for a position of the editor's text: the messages underlined there; "" when none.
  QString toolTipAt(long position) const;
  // The tool tip for a line's gutter mark (0-based line): every message of the line.
  QString toolTipForLine(int line) const;
  // The page's checker, made when it is first needed: opening many pages makes none.
  const TLiveChecker &checker() const { return ensureChecker(); }
  bool isWaiting() const { return m_timer.isActive(); }

  // Follows the setting: off stops waiting and takes every mark away.
  void applySetting();
  // A check stopped at its time or memory limit leaves the page marked "verificação
  // interrompida" and checks nothing more while typing: the same text would only be stopped
  // again, after costing as much. The next compile or syntax check of the page resumes.
  bool isInterrupted() const { return m_interrupted; }
  void resume();
  // Checks the text once typing has paused.
  void schedule();

signals:
  // A check's marks were shown (possibly none): the text had not changed since it was taken.
  void marksShown();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit TLiveCheckView(TPageEditor *editor);
  void onChanged();
  void runCheck();
  void onChecked(quint64 generation, const QList<TLiveMark> &marks, bool failed);
  void onInterrupted(quint64 generation);
  void show(const QList<TLiveMark> &marks);
  void clearMarks();
  TLiveChecker &ensureChecker() const;

  QPointer<TPageEditor> m_editor;
  QTimer m_timer;
  QElapsedTimer m_lastChange;
  quint64 m_generation = 0; // counts the text's changes; a check reports the one it took
  QList<TLiveMark> m_marks;
  bool m_interrupted = false;
  mutable std::unique_ptr<TLiveChecker> m_checker;
};

// The note under the first line of a page whose check was interrupted.
inline const QString LiveCheckInterruptedText =
    QStringLiteral("Verificação interrompida: este texto faz o compilador passar do limite de "
                   "tempo ou de memória, por isso os erros não são mais marcados enquanto você "
                   "digita. A verificação volta na próxima compilação desta página.");

// Attaches the helper to every page added from now on and follows the setting.
void InstallLiveCheck(QObject &context);
// The setting changed: every page follows it.
void ApplyLiveCheckSetting();
