// Each key only notes the time (and starts a timer when none runs); the text is taken once,
// when typing has paused, and the marks of a check are shown only while the text is still the
// one that was checked (a generation counter that every change moves on). Indicators and markers move with the text Scintilla
// holds, so marks stay on their words while the next check runs.
#include "livecheck/livecheckview.h"

#include "toolchain/buildstate.h"
#include "editor/tpageeditor.h"
#include "pages/everyeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "platform/installation.h"
#include "settings/settings.h"
#include "settings/settingsapply.h"

#include <QFileInfo>
#include <Qsci/qscistyle.h>
#include <QHelpEvent>
#include <QToolTip>

namespace {
using Sci = QsciScintillaBase;
const char *const ViewProperty = "tarveloLiveCheck";
constexpr int MarginWidth = 14;

// What the private copy is called: the page's own file name, or for a page never saved its name
// with the extension of its kind. Pages that are not Pascal are not checked.
QString CopyName(const PageSlot &slot) {
  if (slot.kind < PageKindProgram || slot.kind > PageKindPlain)
    return QString();
  if (slot.filePath != QLatin1String("-"))
    return QFileInfo(slot.filePath).fileName();
  static const char *const extensions[] = {".tpr", ".tun", ".pas"};
  return slot.name + QLatin1String(extensions[slot.kind]);
}

int MarkerOf(TMessageKind kind) {
  return kind == TMessageKind::Warning ? TLiveCheckView::WarningMarker
                                       : TLiveCheckView::ErrorMarker;
}

int IndicatorOf(TMessageKind kind) {
  return kind == TMessageKind::Warning ? TLiveCheckView::WarningIndicator
                                       : TLiveCheckView::ErrorIndicator;
}

void SetUp(TPageEditor *editor) {
  editor->indicatorDefine(QsciScintilla::SquiggleIndicator, TLiveCheckView::ErrorIndicator);
  editor->setIndicatorForegroundColor(QColor(220, 0, 0), TLiveCheckView::ErrorIndicator);
  editor->indicatorDefine(QsciScintilla::SquiggleIndicator, TLiveCheckView::WarningIndicator);
  editor->setIndicatorForegroundColor(QColor(230, 140, 0), TLiveCheckView::WarningIndicator);
  editor->markerDefine(QsciScintilla::Circle, TLiveCheckView::ErrorMarker);
  editor->setMarkerBackgroundColor(QColor(220, 0, 0), TLiveCheckView::ErrorMarker);
  editor->setMarkerForegroundColor(QColor(120, 0, 0), TLiveCheckView::ErrorMarker);
  editor->markerDefine(QsciScintilla::SmallRectangle, TLiveCheckView::WarningMarker);
  editor->setMarkerBackgroundColor(QColor(240, 160, 0), TLiveCheckView::WarningMarker);
  editor->setMarkerForegroundColor(QColor(140, 80, 0), TLiveCheckView::WarningMarker);
  if (editor->margins() <= TLiveCheckView::Margin)
    editor->setMargins(TLiveCheckView::Margin + 1);
  editor->setMarginType(TLiveCheckView::Margin, QsciScintilla::SymbolMargin);
  editor->setMarginMarkerMask(TLiveCheckView::Margin, (1 << TLiveCheckView::ErrorMarker) |
                                                          (1 << TLiveCheckView::WarningMarker));
  editor->setMarginSensitivity(TLiveCheckView::Margin, false);
}
} // namespace

TLiveCheckView::TLiveCheckView(TPageEditor *editor) : QObject(editor), m_editor(editor) {
  SetUp(editor);
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &TLiveCheckView::runCheck);
  connect(editor, &TPageEditor::changed, this, &TLiveCheckView::onChanged);
  editor->viewport()->installEventFilter(this);
  applySetting();
}

TLiveChecker &TLiveCheckView::ensureChecker() const {
  if (!m_checker) {
    m_checker = std::make_unique<TLiveChecker>();
    auto *self = const_cast<TLiveCheckView *>(this);
    connect(m_checker.get(), &TLiveChecker::checked, self, &TLiveCheckView::onChecked);
    connect(m_checker.get(), &TLiveChecker::interrupted, self, &TLiveCheckView::onInterrupted);
  }
  return *m_checker;
}

TLiveCheckView *TLiveCheckView::attach(TPageEditor *editor) {
  if (!editor)
    return nullptr;
  if (TLiveCheckView *view = of(editor))
    return view;
  auto *view = new TLiveCheckView(editor);
  editor->setProperty(ViewProperty, QVariant::fromValue<QObject *>(view));
  return view;
}

TLiveCheckView *TLiveCheckView::of(const TPageEditor *editor) {
  return editor ? qobject_cast<TLiveCheckView *>(editor->property(ViewProperty).value<QObject *>())
                : nullptr;
}

void TLiveCheckView::applySetting() {
  if (!m_editor)
    return;
  const bool on = Preferences.liveCheck;
  m_editor->setMarginWidth(Margin, on ? MarginWidth : 0);
  if (!on) {
    resume();
    m_timer.stop();
    // A check still running reports a generation that no longer counts.
    ++m_generation;
    clearMarks();
  }
}

void TLiveCheckView::schedule() {
  if (!Preferences.liveCheck)
    return;
  // A key only notes the time: restarting the timer on every key costs more than this, and the
  // timer, when it fires early, waits for the rest of the quiet time.
  m_lastChange.start();
  if (!m_timer.isActive())
    m_timer.start(QuietMs);
}

void TLiveCheckView::onChanged() {
  ++m_generation;
  schedule();
}

void TLiveCheckView::runCheck() {
  if (!m_editor || !Preferences.liveCheck || m_interrupted)
    return;
  const qint64 quiet = m_lastChange.elapsed();
  if (quiet < QuietMs) {
    m_timer.start(int(QuietMs - quiet));
    return;
  }
  const PageSlot *slot = Pages().pageOf(m_editor);
  if (!slot)
    return;
  TLiveCheckPage page;
  page.fileName = CopyName(*slot);
  if (page.fileName.isEmpty())
    return;
  page.text = m_editor->pageBytes();
  if (slot->filePath != QLatin1String("-"))
    page.pageDir = QFileInfo(slot->filePath).absolutePath();
  page.pageName = slot->name;
  page.kind = slot->kind;
  TLiveCheckSetup setup;
  setup.options = CompilerOptions;
  const TInstallation &installation = BuildInstallation();
  setup.programDir = installation.programDir;
  setup.catalogue = &CompilerCatalogue(installation.binDir);
  ensureChecker().check(m_generation, page, setup);
}

void TLiveCheckView::onChecked(quint64 generation, const QList<TLiveMark> &marks, bool failed) {
  if (generation != m_generation || !Preferences.liveCheck || !m_editor)
    return;
  show(failed ? QList<TLiveMark>() : marks);
  emit marksShown();
}

void TLiveCheckView::onInterrupted(quint64 generation) {
  if (generation != m_generation || !Preferences.liveCheck || !m_editor)
    return;
  m_interrupted = true;
  m_timer.stop();
  QsciStyle note(-1, QStringLiteral("verificacao-interrompida"), QColor(0x70, 0x40, 0x00),
                 QColor(0xFF, 0xF2, 0xCC), m_editor->font());
  m_editor->setAnnotationDisplay(QsciScintilla::AnnotationBoxed);
  m_editor->annotate(0, LiveCheckInterruptedText, note);
}

void TLiveCheckView::resume() {
  if (!m_interrupted)
    return;
  m_interrupted = false;
  if (m_editor)
    m_editor->clearAnnotations(0);
  schedule();
}

void TLiveCheckView::clearMarks() {
  if (!m_editor)
    return;
  const unsigned long length = m_editor->SendScintilla(Sci::SCI_GETLENGTH);
  for (int indicator : {ErrorIndicator, WarningIndicator}) {
    m_editor->SendScintilla(Sci::SCI_SETINDICATORCURRENT, indicator);
    m_editor->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, long(length));
  }
  m_editor->markerDeleteAll(ErrorMarker);
  m_editor->markerDeleteAll(WarningMarker);
  m_marks.clear();
}

void TLiveCheckView::show(const QList<TLiveMark> &marks) {
  clearMarks();
  m_marks = marks;
  const long lines = m_editor->SendScintilla(Sci::SCI_GETLINECOUNT);
  for (qsizetype i = 0; i < m_marks.size(); ++i) {
    const TLiveMark &mark = m_marks.at(i);
    const long line = std::clamp<long>(mark.line - 1, 0, lines - 1);
    const long lineStart = m_editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long lineEnd = m_editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    const long start = std::min(lineStart + mark.start, lineEnd);
    const long length = std::min<long>(mark.length, lineEnd - start);
    m_editor->markerAdd(int(line), MarkerOf(mark.kind));
    if (length <= 0)
      continue;
    // The indicator's value names the message, so a tool tip finds it wherever edits moved it.
    m_editor->SendScintilla(Sci::SCI_SETINDICATORCURRENT, IndicatorOf(mark.kind));
    m_editor->SendScintilla(Sci::SCI_SETINDICATORVALUE, static_cast<unsigned long>(i + 1));
    m_editor->SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), length);
  }
}

QString TLiveCheckView::toolTipAt(long position) const {
  if (!m_editor || position < 0)
    return QString();
  QStringList texts;
  for (int indicator : {ErrorIndicator, WarningIndicator}) {
    const long value = m_editor->SendScintilla(Sci::SCI_INDICATORVALUEAT, indicator, position);
    if (value < 1 || value > m_marks.size())
      continue;
    const TLiveMark &hit = m_marks.at(value - 1);
    // Messages placed on the same word share its underline.
    for (const TLiveMark &mark : m_marks) {
      if (mark.line == hit.line && mark.start == hit.start && !texts.contains(mark.text))
        texts << mark.text;
    }
  }
  return texts.join(QLatin1Char('\n'));
}

QString TLiveCheckView::toolTipForLine(int line) const {
  if (!m_editor || m_marks.isEmpty())
    return QString();
  const unsigned mask = unsigned(m_editor->markersAtLine(line));
  if (!(mask & ((1u << ErrorMarker) | (1u << WarningMarker))))
    return QString();
  // The marks' lines are those of the checked text; the underlines and markers have moved with
  // any edit since, so the messages are found by what is on this line now.
  QStringList texts;
  const long start = m_editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
  const long end = m_editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
  for (long at = start; at < end; ++at) {
    const QString here = toolTipAt(at);
    if (!here.isEmpty() && !texts.contains(here))
      texts << here;
  }
  if (texts.isEmpty()) {
    // Only a gutter mark (a message on an empty line): the checked line's messages.
    for (const TLiveMark &mark : m_marks) {
      if (mark.line == line + 1 && mark.length == 0)
        texts << mark.text;
    }
  }
  return texts.join(QLatin1Char('\n'));
}

bool TLiveCheckView::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::ToolTip || !m_editor || watched != m_editor->viewport() ||
      m_marks.isEmpty())
    return QObject::eventFilter(watched, event);
  auto *help = static_cast<QHelpEvent *>(event);
  const QPoint at = help->pos();
  long margins = 0;
  for (int m = 0; m < m_editor->margins(); ++m)
    margins += m_editor->marginWidth(m);
  QString text;
  if (at.x() < margins) {
    const long position = m_editor->SendScintilla(
        Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(margins), long(at.y()));
    text = toolTipForLine(int(
        m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position))));
  } else {
    text = toolTipAt(m_editor->SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE,
                                             static_cast<unsigned long>(at.x()), long(at.y())));
  }
  if (text.isEmpty())
    return QObject::eventFilter(watched, event);
  QToolTip::showText(help->globalPos(), text, m_editor->viewport());
  return true;
}

void InstallLiveCheck(QObject &context) {
  AttachToEveryEditor(context, [](TPageEditor *editor) { TLiveCheckView::attach(editor); });
  RegisterSettingsApply(SettingApply::PageEditors, &ApplyLiveCheckSetting,
                        QStringLiteral("livecheck"));
}

void ApplyLiveCheckSetting() {
  for (TPageEditor *editor : Pages().editors()) {
    if (TLiveCheckView *view = TLiveCheckView::of(editor))
      view->applySetting();
  }
}
