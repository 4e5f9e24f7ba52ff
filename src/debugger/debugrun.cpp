// The window side of a debugging run. The session answers every read synchronously while the
// program is stopped, so a stop is shown in one pass: the line, the breakpoints gdb must know,
// the call stack and the variables, then the commands' enabled states.
#include "debugger/debugrun.h"

#include "common/programrun.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "debugger/debuggutter.h"
#include "debugger/debugpanes.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "toolchain/runtimeerrors.h"

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The program reads from the console or works long: after this the learner is told so.
constexpr int WaitingMs = 400;

QString LineText(const TDebugLocation &where) {
  return where.function.isEmpty() ||
                 where.function.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0
             ? QStringLiteral("Parado na linha %1 do programa principal.").arg(where.line)
             : QStringLiteral("Parado na linha %1, em %2.").arg(where.line).arg(where.function);
}
} // namespace

TDebugRun &TDebugRun::instance() {
  // The run is built on the first call and never deleted. Its waiting timer is set up here once
  // and reused by every run.
  static TDebugRun *run = [] {
    auto *r = new TDebugRun;
    r->m_waiting.setSingleShot(true);
    r->m_waiting.setInterval(WaitingMs);
    QObject::connect(&r->m_waiting, &QTimer::timeout, r, [r] {
      // The timeout can arrive after a pause or after the run ended. It speaks only while the
      // program is still running.
      if (!r->m_session || r->m_session->state() != TDebugSession::State::Running)
        return;
      r->setState(QStringLiteral("O programa está executando. Se ele espera uma entrada, "
                                 "digite-a no Console."));
      // What the learner types now is the program's input, not the page's text.
      if (ProgramRunHooks().focusConsole)
        ProgramRunHooks().focusConsole();
    });
    return r;
  }();
  return *run;
}

bool TDebugRun::active() const {
  return m_session != nullptr;
}

bool TDebugRun::paused() const {
  return m_session && m_session->state() == TDebugSession::State::Paused;
}

// The text is kept in m_state and also shown both in the Variáveis pane and in the status bar.
void TDebugRun::setState(const QString &text, bool failure) {
  m_state = text;
  if (TVariablesPane *pane = TVariablesPane::instance())
    pane->setState(text, failure);
  Shell().showStatusText(text);
}

void TDebugRun::start() {
  // Only one run at a time. A second start while a session exists does nothing.
  if (active())
    return;
  const PageSlot *page = Pages().current();
  if (!page || !page->editor)
    return;
  // gdb is looked up on the executable search path before anything is compiled or lent.
  if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) {
    Prompts::instance().message(
        QStringLiteral("Não é possível depurar: o depurador gdb não está instalado neste "
                       "computador. Peça a quem cuida dele para instalar o pacote \"gdb\"."));
    return;
  }
  TProgramRunHooks &hooks = ProgramRunHooks();
  // Without these hooks the program can be neither built nor given a console, so the start is
  // dropped without a message.
  if (!hooks.compileCurrentPage || !hooks.lendConsole || !hooks.returnConsole)
    return;
  if (hooks.consoleBusy && hooks.consoleBusy()) {
    Prompts::instance().message(
        QStringLiteral("Um programa está em execução no Console. Pare-o antes de depurar."));
    return;
  }
  TPageEditor *editor = page->editor;
  const QString program = hooks.compileCurrentPage(DebugCompileSwitches());
  // The current page is read again after compiling. The start is dropped if compiling gave no
  // program or if another editor is now current.
  page = Pages().current();
  if (program.isEmpty() || !page || page->editor != editor)
    return;
  const QString source = page->filePath;
  m_programName = page->name;
  const QString terminal = hooks.lendConsole(m_programName);
  // An empty terminal means the console could not be lent. The start is dropped before any run
  // state is set.
  if (terminal.isEmpty())
    return;
  // This tells onFinished that it must hand the console back, and it does so only once.
  m_consoleLent = true;
  m_editor = editor;
  // The painted line and the breakpoints are lines of the compiled text: typing while the
  // program runs would move them off the code they stand for. The page is read-only until the
  // run ends, then as it was.
  m_editorWasReadOnly = editor->isReadOnly();
  editor->setReadOnly(true);
  // The old values are cleared, so nothing is highlighted as changed at the first stop.
  m_before.clear();
  m_note.clear();
  // attach reuses the page's gutter if it has one, so breakpoints set before the run are kept.
  TDebugGutter::attach(editor);
  m_session = std::make_unique<TDebugSession>();
  TDebugSession *session = m_session.get();
  connect(session, &TDebugSession::paused, this, &TDebugRun::onPaused);
  connect(session, &TDebugSession::finished, this, &TDebugRun::onFinished);
  connect(session, &TDebugSession::message, this, &TDebugRun::onMessage);
  connect(session, &TDebugSession::running, this, &TDebugRun::onRunning);
  connect(session, &TDebugSession::failed, this, [this](const QString &text) {
    setState(text, true);
    Prompts::instance().message(text);
  });
  emit starting();
  if (TVariablesPane *pane = TVariablesPane::instance())
    pane->tree()->clear();
  if (TCallsPane *calls = TCallsPane::instance())
    calls->clear();
  setState(QStringLiteral("Iniciando a depuração de %1…").arg(m_programName));
  Shell().AtualizaTela();
  TDebugStart how;
  how.program = program;
  how.sourceFile = source;
  how.terminal = terminal;
  // The pointer comparison tells whether a signal from the session already ended the run during
  // start. Only if it did not is onFinished called here.
  if (!session->start(how) && m_session.get() == session)
    onFinished(-1, QStringLiteral("A depuração não pôde começar"));
}

void TDebugRun::onRunning() {
  // Each resume starts the delay again, and onPaused and onFinished stop it. So the waiting
  // message appears only when the program keeps running for longer than WaitingMs.
  m_waiting.start();
  Shell().AtualizaTela();
}

void TDebugRun::onMessage(const QString &text) {
  // A runtime error code takes the place of the message text and marks the note as a failure. For
  // example, a code with no known meaning gives "Erro de execução N.". The note is shown and then
  // cleared at the next pause.
  if (m_session && m_session->runtimeError() != 0) {
    const int code = m_session->runtimeError();
    const QString meaning = RuntimeErrorMeaning(code);
    m_note = meaning.isEmpty() ? QStringLiteral("Erro de execução %1.").arg(code)
                               : QStringLiteral("Erro de execução %1: %2.").arg(code).arg(meaning);
    m_noteIsFailure = true;
    return;
  }
  m_note = text;
  m_noteIsFailure = false;
}

void TDebugRun::onPaused(const TDebugLocation &where) {
  m_waiting.stop();
  TDebugSession *session = m_session.get();
  if (!session)
    return;
  const PageSlot *page = m_editor ? Pages().pageOf(m_editor) : nullptr;
  // The line is painted only when the stop is in the page's own file. Paths are compared in
  // canonical form, so two spellings of one file still match. A stop in any other file clears the
  // paint.
  const bool here =
      page && where.valid() &&
      QFileInfo(where.file).canonicalFilePath() == QFileInfo(page->filePath).canonicalFilePath();
  if (TDebugGutter *gutter = TDebugGutter::of(m_editor))
    gutter->setCurrentLine(here ? where.line - 1 : -1);
  // Breakpoints toggled while the program ran are sent now, because syncBreakpoints acts only
  // while paused.
  syncBreakpoints();
  if (TCallsPane *calls = TCallsPane::instance())
    calls->showFrames(session->frames());
  const TDebugScope scope = session->scope();
  // m_previous keeps the values of the earlier stop, so showMore can highlight against the same
  // values again. m_before becomes this stop's values, for the next step to compare with.
  m_previous = m_before;
  if (TVariablesPane *pane = TVariablesPane::instance())
    pane->showScope(scope, m_previous);
  m_before = TVariablesPane::Values(scope);
  QString text = where.valid() ? LineText(where) : QStringLiteral("Programa pausado.");
  if (!m_note.isEmpty())
    text = m_noteIsFailure && where.valid()
               ? QStringLiteral("%1 O programa parou na linha %2.").arg(m_note).arg(where.line)
               : m_note + QLatin1Char(' ') + text;
  setState(text, m_noteIsFailure);
  // The program has read what it waited for: the keys go back to the page.
  if (m_editor && ProgramRunHooks().consoleHasFocus && ProgramRunHooks().consoleHasFocus())
    m_editor->setFocus(Qt::OtherFocusReason);
  m_note.clear();
  m_noteIsFailure = false;
  Shell().AtualizaTela();
  emit refreshed();
}

void TDebugRun::clearMarks() {
  if (TDebugGutter *gutter = TDebugGutter::of(m_editor))
    gutter->setCurrentLine(-1);
}

void TDebugRun::onFinished(int, const QString &text) {
  m_waiting.stop();
  clearMarks();
  // The flag is cleared first, so a second onFinished does not hand the console back again.
  if (m_consoleLent) {
    m_consoleLent = false;
    if (ProgramRunHooks().returnConsole)
      ProgramRunHooks().returnConsole({text}, text);
  }
  if (TVariablesPane *pane = TVariablesPane::instance())
    pane->tree()->clear();
  if (TCallsPane *calls = TCallsPane::instance())
    calls->clear();
  setState(text);
  // The session may be inside its own call (a failed start, a stop): it goes afterwards.
  if (m_session) {
    // The session is disconnected so that no further signal reaches this run. It is then released
    // and deleted later, because this call may be running inside one of its own signals.
    m_session->disconnect(this);
    m_session.release()->deleteLater();
  }
  // The page gets back the read-only state it had before the run.
  if (m_editor)
    m_editor->setReadOnly(m_editorWasReadOnly);
  m_editor = nullptr;
  m_before.clear();
  m_previous.clear();
  Shell().AtualizaTela();
  emit ended();
}

void TDebugRun::syncBreakpoints() {
  TDebugGutter *gutter = TDebugGutter::of(m_editor);
  if (!gutter || !paused())
    return;
  const QList<int> lines = gutter->breakpointLines();
  // The two sets are compared both ways. For example, gutter {3, 8} against session {8, 12} adds 3
  // and removes 12, and 8 is left alone.
  const QSet<int> wanted(lines.cbegin(), lines.cend());
  const QSet<int> placed = m_session->breakpoints();
  for (int line : wanted - placed)
    m_session->setBreakpoint(line, true);
  for (int line : placed - wanted)
    m_session->setBreakpoint(line, false);
}

void TDebugRun::stepOver() {
  if (paused())
    m_session->stepOver();
}

void TDebugRun::stepInto() {
  if (paused())
    m_session->stepInto();
}

void TDebugRun::stepOut() {
  if (paused())
    m_session->stepOut();
}

void TDebugRun::stepBack() {
  if (paused())
    m_session->stepBack();
}

void TDebugRun::continueRun() {
  if (paused())
    m_session->continueRun();
}

void TDebugRun::runToCursor() {
  if (!paused() || !m_editor)
    return;
  int line = 0;
  int index = 0;
  m_editor->getCursorPosition(&line, &index);
  // The editor's cursor line is 0-based, while the session takes 1-based lines.
  m_session->runToLine(line + 1);
}

void TDebugRun::stop() {
  if (m_session)
    m_session->stop();
}

void TDebugRun::end() {
  if (!m_session)
    return;
  // If the session's finished signal already reached onFinished during stop, m_session is now null
  // and the run is already wound up. Otherwise it is ended here.
  m_session->stop();
  if (m_session)
    onFinished(-1, QStringLiteral("Depuração interrompida"));
}

void TDebugRun::toggleBreakpointAtCaret() {
  TPageEditor *editor = Pages().currentEditor();
  // attach makes a gutter if the page has none, so a breakpoint can be set before any run. A null
  // editor gives a null gutter.
  TDebugGutter *gutter = TDebugGutter::attach(editor);
  if (!gutter)
    return;
  int line = 0;
  int index = 0;
  editor->getCursorPosition(&line, &index);
  gutter->toggle(line);
}

void TDebugRun::breakpointsChanged() {
  syncBreakpoints();
}

void TDebugRun::showMore(const QString &name) {
  if (!paused())
    return;
  // Capped: a huge array would otherwise be read whole in one go.
  constexpr int MostElements = 100000;
  // Each request multiplies the variable's element limit by ten, up to 100000. For example, 100
  // becomes 1000.
  m_session->setElementLimit(name, qMin(MostElements, m_session->elementLimit(name) * 10));
  const TDebugScope scope = m_session->scope();
  if (TVariablesPane *pane = TVariablesPane::instance())
    pane->showScope(scope, m_previous);
  m_before = TVariablesPane::Values(scope);
}

void TDebugRun::showFrame(int level, int line) {
  if (!paused())
    return;
  // An empty before-map means nothing is highlighted in another frame. m_before keeps the values
  // of the stop itself.
  if (TVariablesPane *pane = TVariablesPane::instance())
    pane->showScope(m_session->scope(level), {});
  // Frame lines are 1-based, and a line of zero or less leaves the cursor where it is.
  if (m_editor && line > 0) {
    m_editor->setCursorPosition(line - 1, 0);
    m_editor->ensureLineVisible(line - 1);
  }
}
