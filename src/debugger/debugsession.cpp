// The session talks to gdb in its machine interface with numbered commands. Commands that read
// (frames, variables, memory) wait for their answer; commands that run the program return at
// once and the stop arrives later as a *stopped record. gdb's own texts are never passed on:
// every stop and failure becomes one of the Portuguese texts below.
#include "debugger/debugsession.h"

#include "debugger/routinenesting.h"

#include <algorithm>
#include <cstring>

#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTimer>

namespace {

class SessionMemory : public IDebugMemory {
public:
  explicit SessionMemory(TDebugSession &session) : m_session(session) {}
  std::optional<QByteArray> read(quint64 address, qint64 size) override {
    return m_session.readMemory(address, size);
  }

private:
  TDebugSession &m_session;
};

QString SignalText(const QString &name) {
  if (name == QLatin1String("SIGSEGV"))
    return QStringLiteral(
        "O programa parou: acesso inválido à memória (ponteiro nil ou já liberado?)");
  if (name == QLatin1String("SIGFPE"))
    return QStringLiteral("O programa parou: erro numa conta (divisão por zero?)");
  if (name == QLatin1String("SIGINT"))
    return QStringLiteral("Programa pausado");
  if (name == QLatin1String("SIGABRT"))
    return QStringLiteral("O programa parou: foi abortado");
  return QStringLiteral("O programa parou ao receber o sinal %1").arg(name);
}

} // namespace

QStringList DebugCompileSwitches() {
  return {QStringLiteral("-g"), QStringLiteral("-gw2"), QStringLiteral("-godwarfsets"),
          QStringLiteral("-O-")};
}

TDebugSession::TDebugSession(QObject *parent) : QObject(parent) {
  // Recording every instruction costs hundreds of times their time: a step over a line that
  // does much work (the first SetLength or New sets up the heap, a writeln of many items) would
  // take seconds, a call with a long loop minutes. Past this the step is interrupted and ends
  // unrecorded (see onStopped). gdb ignores the machine interface's interrupt while it
  // records instruction by instruction; its own interrupt signal stops it at once.
  m_slowTimer.setSingleShot(true);
  m_slowTimer.setInterval(400);
  connect(&m_slowTimer, &QTimer::timeout, this, [this] {
    if (m_state != State::Running || !m_recording || !m_gdb || !m_stepMarked)
      return;
    // the step may have ended just now: its stop, already written, is taken first
    if (!m_inCommand)
      m_gdb->waitForReadyRead(0);
    if (m_state != State::Running || !m_recording || !m_stepMarked)
      return;
    m_slowStep = true;
    ::kill(pid_t(m_gdb->processId()), SIGINT);
  });
}

TDebugSession::~TDebugSession() {
  if (m_gdb) {
    m_gdb->disconnect(this);
    m_gdb->kill();
    m_gdb->waitForFinished(2000);
  }
}

QString TDebugSession::quoted(const QString &text) const {
  // a C string for the machine interface: the program's path is the learner's, so its quotes
  // and backslashes must not end the argument early
  QString out = QStringLiteral("\"");
  for (const QChar c : text) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
      out += QLatin1Char('\\');
    out += c;
  }
  return out + QLatin1Char('"');
}

bool TDebugSession::start(const TDebugStart &start) {
  if (m_gdb)
    return false;
  m_start = start;
  for (const QString &path : {start.program, start.sourceFile, start.terminal})
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) {
      emit failed(QStringLiteral("O caminho do programa não pode ter quebras de linha"));
      return false;
    }
  QFile source(start.sourceFile);
  if (source.open(QIODevice::ReadOnly)) {
    const QString text = QString::fromUtf8(source.readAll());
    m_spelling = TSourceSpelling(text);
    m_parents = RoutineParents(text);
  }
  QFile script(QStringLiteral(":/debugger/scope.py"));
  const QString scriptPath = m_scriptDir.filePath(QStringLiteral("scope.py"));
  if (!m_scriptDir.isValid() || !script.open(QIODevice::ReadOnly) ||
      !QFile::copy(script.fileName(), scriptPath)) {
    emit failed(QStringLiteral("Não foi possível preparar o depurador"));
    return false;
  }
  m_gdb = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  m_gdb->setProcessEnvironment(env);
  m_gdb->setProcessChannelMode(QProcess::SeparateChannels);
  connect(m_gdb.get(), &QProcess::readyReadStandardOutput, this, &TDebugSession::onReadyRead);
  connect(m_gdb.get(), &QProcess::finished, this, [this](int, QProcess::ExitStatus status) {
    if (m_state == State::Finished)
      return;
    finish(-1, status == QProcess::CrashExit
                   ? QStringLiteral("O depurador parou inesperadamente; a depuração terminou")
                   : QStringLiteral("A depuração terminou"));
  });
  m_state = State::Starting;
  m_gdb->start(start.gdb,
               {QStringLiteral("--interpreter=mi2"), QStringLiteral("-nx"), QStringLiteral("-q")});
  if (!m_gdb->waitForStarted(10000)) {
    m_state = State::Idle;
    m_gdb.reset();
    emit failed(QStringLiteral("O depurador (gdb) não foi encontrado. Instale o pacote gdb."));
    return false;
  }
  const QString folder = start.workingFolder.isEmpty() ? QFileInfo(start.sourceFile).absolutePath()
                                                       : start.workingFolder;
  const QStringList setup{
      QStringLiteral("-gdb-set confirm off"),
      QStringLiteral("-gdb-set pagination off"),
      // A division by zero or a nil pointer reaches the program's runtime, which turns it into
      // its runtime error (200, 216) as in a run without the debugger: the error's breakpoint
      // below then stops on the line with the same meaning the learner meets there.
      QStringLiteral("-interpreter-exec console \"handle SIGFPE SIGSEGV SIGBUS nostop noprint "
                     "pass\""),
      QStringLiteral("-interpreter-exec console ") + quoted(QStringLiteral("source ") + scriptPath),
      QStringLiteral("-file-exec-and-symbols ") + quoted(start.program),
      QStringLiteral("-environment-cd ") + quoted(folder),
      QStringLiteral("-break-insert -t main"),
  };
  for (const QString &line : setup) {
    const std::optional<TMiRecord> answer = command(line);
    if (!answer || answer->resultClass != QLatin1String("done")) {
      const QString what = line.startsWith(QLatin1String("-file-exec"))
                               ? QStringLiteral("O programa não pôde ser carregado para depuração")
                               : QStringLiteral("O depurador não pôde ser preparado");
      finish(-1, what);
      emit failed(what);
      return false;
    }
  }
  // Every runtime error of the program passes through this routine of the runtime library
  // (its first argument is the error's number): stopping there shows the error on its line
  // before the program prints its report and ends.
  const std::optional<TMiRecord> errors = command(
      QStringLiteral("-break-insert \"'SYSTEM_$$_HANDLEERRORADDRFRAME$LONGINT$POINTER$POINTER'\""));
  if (errors && errors->resultClass == QLatin1String("done"))
    m_errorBreakpoint = errors->results[QStringLiteral("bkpt")][QStringLiteral("number")].text();
  if (!start.terminal.isEmpty()) {
    const std::optional<TMiRecord> tty =
        command(QStringLiteral("-inferior-tty-set ") + quoted(start.terminal));
    if (!tty || tty->resultClass != QLatin1String("done")) {
      finish(-1, QStringLiteral("O console do programa não pôde ser ligado ao depurador"));
      return false;
    }
  }
  exec(QStringLiteral("-exec-run"));
  return true;
}

std::optional<TMiRecord> TDebugSession::command(const QString &text, int timeoutMs) {
  if (!m_gdb || m_gdb->state() != QProcess::Running)
    return std::nullopt;
  const qint64 token = m_nextToken++;
  ++m_commandsSent;
  m_gdb->write(QByteArray::number(token) + text.toUtf8() + '\n');
  const bool outer = !m_inCommand;
  m_inCommand = true;
  QDeadlineTimer deadline(timeoutMs);
  std::optional<TMiRecord> answer;
  while (!answer) {
    if (!m_gdb->canReadLine()) {
      if (deadline.hasExpired() || m_gdb->state() != QProcess::Running ||
          !m_gdb->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
        break;
      continue;
    }
    const QByteArray line = m_gdb->readLine();
    const std::optional<TMiRecord> record = ParseMiRecord(line);
    if (!record)
      continue;
    if (record->type == TMiRecord::Type::Result && record->token == token)
      answer = record;
    else if (record->type != TMiRecord::Type::Prompt)
      m_pending.append(*record);
  }
  if (outer) {
    m_inCommand = false;
    if (!m_pending.isEmpty())
      QTimer::singleShot(0, this, &TDebugSession::processPending);
  }
  return answer;
}

void TDebugSession::recording(bool on) {
  if (on == m_recording)
    return;
  if (on) {
    const std::optional<TMiRecord> answer =
        command(QStringLiteral("-interpreter-exec console \"record full\""));
    m_recording = answer && answer->resultClass == QLatin1String("done");
    if (m_recording)
      command(QStringLiteral("-interpreter-exec console \"set record full stop-at-limit off\""));
  } else {
    command(QStringLiteral("-interpreter-exec console \"record stop\""));
    m_recording = false;
  }
}

void TDebugSession::exec(const QString &text) {
  if (!m_gdb)
    return;
  if (!text.contains(QLatin1String("--reverse")))
    m_lastRun = text;
  const std::optional<TMiRecord> history =
      m_recording ? command(QStringLiteral("-tarvelo-history")) : std::nullopt;
  const bool replaying =
      history && history->results[QStringLiteral("replay")].text() == QLatin1String("1");
  m_continueLive = false;
  if (!text.startsWith(QLatin1String("-exec-continue")))
    m_runToLine = 0;
  if (text.startsWith(QLatin1String("-exec-continue"))) {
    // see continueRun(). Back in the history, the program first replays to the recording's
    // end (a breakpoint on the way stops it there) and goes on live from that end: dropping
    // the recording in the middle of it may leave the program unable to go on.
    if (replaying)
      m_continueLive = true;
    else
      recording(false);
  }
  const bool forwardStep = text == QLatin1String("-exec-next") ||
                           text == QLatin1String("-exec-step") ||
                           text == QLatin1String("-exec-finish");
  // a replayed step is quick and ends where the history ends
  m_stepMarked = forwardStep && history && !replaying &&
                 history->results[QStringLiteral("marked")].text() == QLatin1String("1");
  if (m_stepMarked)
    m_slowTimer.start();
  m_state = State::Running;
  ++m_commandsSent;
  m_gdb->write(QByteArray::number(m_nextToken++) + text.toUtf8() + '\n');
  emit running();
}

void TDebugSession::onReadyRead() {
  if (m_inCommand || !m_gdb)
    return;
  while (m_gdb && m_gdb->canReadLine()) {
    const std::optional<TMiRecord> record = ParseMiRecord(m_gdb->readLine());
    if (record)
      m_pending.append(*record);
  }
  processPending();
}

void TDebugSession::processPending() {
  while (!m_pending.isEmpty() && !m_inCommand) {
    const TMiRecord record = m_pending.takeFirst();
    handle(record);
  }
}

void TDebugSession::handle(const TMiRecord &record) {
  if (record.type == TMiRecord::Type::Log && m_state == State::Running && m_recording &&
      record.stream.startsWith(QLatin1String("Process record: failed"))) {
    // The recording gave up on the step's first instruction: gdb then stays where it was
    // without a stop record (later instructions end in one, handled in onStopped). Asking
    // anything answers only once gdb is stopped; a stop already on its way is left to come.
    const std::optional<TMiRecord> depth = command(QStringLiteral("-stack-info-depth"));
    const bool stopComing = std::any_of(m_pending.cbegin(), m_pending.cend(), [](const auto &r) {
      return r.type == TMiRecord::Type::ExecAsync && r.resultClass == QLatin1String("stopped");
    });
    if (depth && depth->resultClass == QLatin1String("done") && !stopComing) {
      m_slowTimer.stop();
      recording(false);
      exec(m_lastRun);
    }
    return;
  }
  if (record.type == TMiRecord::Type::ExecAsync && record.resultClass == QLatin1String("stopped")) {
    onStopped(record);
  } else if (record.type == TMiRecord::Type::Result &&
             record.resultClass == QLatin1String("error") && m_state == State::Running) {
    // a run command gdb refused: the program stays where it was
    m_state = m_started ? State::Paused : State::Finished;
    const QString msg = record.results[QStringLiteral("msg")].text();
    if (m_reverse)
      emit message(QStringLiteral("Não há mais passos para voltar"));
    else if (!m_started)
      finish(-1, QStringLiteral("O programa não pôde ser iniciado"));
    else
      emit message(QStringLiteral("Este passo não pôde ser dado"));
    if (m_started && m_state == State::Paused)
      emit paused(m_location);
    Q_UNUSED(msg)
  }
}

void TDebugSession::onStopped(const TMiRecord &record) {
  const QString reason = record.results[QStringLiteral("reason")].text();
  if (m_stepEnding) {
    m_stepEnding = false;
    if (m_gdb && m_gdb->state() == QProcess::Running && !reason.startsWith(QLatin1String("exited")))
      command(QStringLiteral("-tarvelo-step-end clear"));
  }
  if (reason == QLatin1String("exited-normally")) {
    finish(0, QStringLiteral("O programa terminou com código 0"));
    return;
  }
  if (reason == QLatin1String("exited")) {
    bool ok = false;
    // gdb writes the exit code in octal
    const int code = record.results[QStringLiteral("exit-code")].text().toInt(&ok, 8);
    finish(ok ? code : -1, QStringLiteral("O programa terminou com código %1").arg(code));
    return;
  }
  if (reason == QLatin1String("exited-signalled")) {
    finish(-1, QStringLiteral("O programa foi encerrado pelo sinal %1")
                   .arg(record.results[QStringLiteral("signal-name")].text()));
    return;
  }
  m_level = 0;
  m_runtimeError = 0;
  if (reason == QLatin1String("breakpoint-hit") && !m_errorBreakpoint.isEmpty() &&
      record.results[QStringLiteral("bkptno")].text() == m_errorBreakpoint) {
    onRuntimeError();
    return;
  }
  const TMiValue &frame = record.results[QStringLiteral("frame")];
  TDebugLocation where;
  where.file = frame[QStringLiteral("fullname")].text();
  where.line = frame[QStringLiteral("line")].text().toInt();
  where.function = m_spelling.spell(frame[QStringLiteral("func")].text());
  const bool ours = where.line > 0 && QFileInfo(where.file).canonicalFilePath() ==
                                          QFileInfo(m_start.sourceFile).canonicalFilePath();
  m_started = true;
  m_slowTimer.stop();
  if (m_continueLive) {
    m_continueLive = false;
    // the history's end is a stop without a reason (a breakpoint on the way has its own)
    // gdb names the history's end, not the breakpoint, when the history ends on one
    const int line = record.results[QStringLiteral("frame")][QStringLiteral("line")].text().toInt();
    const bool onBreakpoint = m_breakpoints.contains(line) || (line > 0 && line == m_runToLine);
    if ((reason.isEmpty() || reason == QLatin1String("no-history")) && !onBreakpoint) {
      recording(false);
      exec(m_lastRun);
      return;
    }
    if (line > 0 && line == m_runToLine && !m_runToBreakpoint.isEmpty())
      command(QStringLiteral("-break-delete ") + m_runToBreakpoint);
  }
  if (m_slowStep) {
    m_slowStep = false;
    if (reason == QLatin1String("signal-received") && m_recording) {
      // The step was interrupted for taking too long to record: the history ends here and the
      // step goes on unrecorded to the lines where it can end. Winding the recording back to
      // the step's start instead left some programs in a state they never had.
      recording(false);
      const QString kind = m_lastRun == QLatin1String("-exec-next")   ? QStringLiteral("next")
                           : m_lastRun == QLatin1String("-exec-step") ? QStringLiteral("step")
                                                                      : QStringLiteral("finish");
      const std::optional<TMiRecord> ends = command(QStringLiteral("-tarvelo-step-end ") + kind);
      if (ends && ends->results[QStringLiteral("placed")].text().toInt() > 0) {
        m_stepEnding = true;
        m_state = State::Running;
        ++m_commandsSent;
        m_gdb->write(QByteArray::number(m_nextToken++) + "-exec-continue\n");
        return;
      }
    }
  }
  if (reason == QLatin1String("signal-received") &&
      record.results[QStringLiteral("signal-name")].text() == QLatin1String("0") && m_recording) {
    // The recording gave up: an instruction it cannot follow (Include on a set), or the
    // program's exit call. The history ends here and the step carries on unrecorded; it
    // starts again at the next stop.
    recording(false);
    exec(ours ? m_lastRun : QStringLiteral("-exec-continue"));
    return;
  }
  if (!ours && m_autoSteps < 20 && reason != QLatin1String("signal-received")) {
    // Stopped in the runtime library (after the program's last end, or out of a routine
    // called from there): carry on until the program's code or its end.
    ++m_autoSteps;
    const std::optional<TMiRecord> stack = command(QStringLiteral("-stack-list-frames"));
    bool callerIsOurs = false;
    if (stack)
      for (const TMiValue &f : (*stack).results[QStringLiteral("stack")].values())
        if (QFileInfo(f[QStringLiteral("fullname")].text()).canonicalFilePath() ==
            QFileInfo(m_start.sourceFile).canonicalFilePath())
          callerIsOurs = true;
    if (m_reverse)
      exec(QStringLiteral("-exec-step --reverse"));
    else
      exec(callerIsOurs ? QStringLiteral("-exec-finish") : QStringLiteral("-exec-continue"));
    return;
  }
  m_autoSteps = 0;
  m_state = State::Paused;
  if (m_start.recordHistory && !m_recording)
    recording(true);
  const bool sameLine = where.line == m_before.line && where.file == m_before.file &&
                        where.function == m_before.function;
  m_location = where;
  if (m_reverse && (reason.isEmpty() || reason == QLatin1String("no-history")) && sameLine)
    emit message(QStringLiteral("Não há mais passos para voltar"));
  else if (reason == QLatin1String("signal-received"))
    emit message(SignalText(record.results[QStringLiteral("signal-name")].text()));
  m_reverse = false;
  emit paused(where);
}

void TDebugSession::onRuntimeError() {
  const std::optional<TMiRecord> code = command(QStringLiteral("-data-evaluate-expression $rdi"));
  m_runtimeError = code ? code->results[QStringLiteral("value")].text().toInt() : 0;
  const std::optional<TMiRecord> stack = command(QStringLiteral("-stack-list-frames"));
  const QString ourSource = QFileInfo(m_start.sourceFile).canonicalFilePath();
  TDebugLocation where;
  if (stack)
    for (const TMiValue &f : stack->results[QStringLiteral("stack")].values())
      if (QFileInfo(f[QStringLiteral("fullname")].text()).canonicalFilePath() == ourSource) {
        m_level = f[QStringLiteral("level")].text().toInt();
        where.file = f[QStringLiteral("fullname")].text();
        where.line = f[QStringLiteral("line")].text().toInt();
        where.function = m_spelling.spell(f[QStringLiteral("func")].text());
        break;
      }
  m_state = State::Paused;
  m_location = where;
  m_reverse = false;
  emit message(QStringLiteral("Erro de execução %1").arg(m_runtimeError));
  emit paused(where);
}

void TDebugSession::finish(int exitCode, const QString &text) {
  if (m_state == State::Finished)
    return;
  m_state = State::Finished;
  m_location = {};
  if (m_gdb && m_gdb->state() == QProcess::Running) {
    m_gdb->disconnect(this);
    m_gdb->write("-gdb-exit\n");
    if (!m_gdb->waitForFinished(2000)) {
      m_gdb->kill();
      m_gdb->waitForFinished(2000);
    }
  }
  emit finished(exitCode, text);
}

void TDebugSession::stepOver() {
  if (m_state != State::Paused)
    return;
  m_before = m_location;
  exec(QStringLiteral("-exec-next"));
}

void TDebugSession::stepInto() {
  if (m_state != State::Paused)
    return;
  m_before = m_location;
  exec(QStringLiteral("-exec-step"));
}

void TDebugSession::stepOut() {
  if (m_state != State::Paused)
    return;
  m_before = m_location;
  const std::optional<TMiRecord> depth = command(QStringLiteral("-stack-info-depth"));
  if (depth && depth->results[QStringLiteral("depth")].text().toInt() <= 1) {
    // "Sair da rotina" in the main program: it runs to its end
    m_runToLine = 0;
    exec(QStringLiteral("-exec-continue"));
    return;
  }
  exec(QStringLiteral("-exec-finish"));
}

void TDebugSession::stepBack() {
  if (m_state != State::Paused)
    return;
  if (!m_start.recordHistory) {
    emit message(QStringLiteral("Não há mais passos para voltar"));
    return;
  }
  m_before = m_location;
  m_reverse = true;
  exec(QStringLiteral("-exec-next --reverse"));
}

void TDebugSession::continueRun() {
  if (m_state != State::Paused)
    return;
  m_before = m_location;
  m_runToLine = 0;
  // A run to the next breakpoint may be long: recorded, every instruction would cost
  // hundreds of times its time. The steps back reach to where it stops.
  exec(QStringLiteral("-exec-continue"));
}

void TDebugSession::runToLine(int line) {
  if (m_state != State::Paused || line <= 0)
    return;
  m_before = m_location;
  const std::optional<TMiRecord> bp =
      command(QStringLiteral("-break-insert -t --source %1 --line %2")
                  .arg(quoted(m_start.sourceFile))
                  .arg(line));
  if (!bp || bp->resultClass != QLatin1String("done")) {
    emit message(QStringLiteral("Não há código a executar na linha %1").arg(line));
    return;
  }
  m_runToLine = line;
  m_runToBreakpoint = bp->results[QStringLiteral("bkpt")][QStringLiteral("number")].text();
  exec(QStringLiteral("-exec-continue"));
}

void TDebugSession::stop() {
  if (!m_gdb || m_state == State::Finished || m_state == State::Idle)
    return;
  if (m_state == State::Running)
    m_gdb->write("-exec-interrupt\n");
  command(QStringLiteral("-interpreter-exec console \"kill\""), 3000);
  finish(-1, QStringLiteral("Depuração interrompida pelo usuário"));
}

bool TDebugSession::setBreakpoint(int line, bool on) {
  if (on == m_breakpoints.contains(line))
    return true;
  if (!m_gdb || m_state == State::Running || m_state == State::Finished)
    return false;
  if (!on) {
    command(QStringLiteral("-break-delete ") + m_breakpoints.take(line));
    return true;
  }
  const std::optional<TMiRecord> bp = command(QStringLiteral("-break-insert --source %1 --line %2")
                                                  .arg(quoted(m_start.sourceFile))
                                                  .arg(line));
  if (!bp || bp->resultClass != QLatin1String("done"))
    return false;
  m_breakpoints.insert(line, bp->results[QStringLiteral("bkpt")][QStringLiteral("number")].text());
  return true;
}

void TDebugSession::setElementLimit(const QString &name, int elements) {
  m_elementLimits.insert(name.toUpper(), qMax(1, elements));
}

int TDebugSession::elementLimit(const QString &name) const {
  return m_elementLimits.value(name.toUpper(), TValueLimits().elements);
}

QSet<int> TDebugSession::breakpoints() const {
  QSet<int> lines;
  for (auto it = m_breakpoints.cbegin(); it != m_breakpoints.cend(); ++it)
    lines.insert(it.key());
  return lines;
}

std::optional<QByteArray> TDebugSession::readMemory(quint64 address, qint64 size) {
  if (m_state != State::Paused || size <= 0)
    return size == 0 ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
  const std::optional<TMiRecord> answer =
      command(QStringLiteral("-data-read-memory-bytes 0x%1 %2").arg(address, 0, 16).arg(size));
  if (!answer || answer->resultClass != QLatin1String("done"))
    return std::nullopt;
  const QList<TMiValue> blocks = answer->results[QStringLiteral("memory")].values();
  if (blocks.size() != 1)
    return std::nullopt; // part of the range is unreadable
  const QByteArray bytes =
      QByteArray::fromHex(blocks.first()[QStringLiteral("contents")].text().toLatin1());
  if (bytes.size() != size)
    return std::nullopt;
  return bytes;
}

QList<TDebugFrame> TDebugSession::frames() {
  QList<TDebugFrame> out;
  if (m_state != State::Paused)
    return out;
  const std::optional<TMiRecord> stack = command(QStringLiteral("-stack-list-frames"));
  if (!stack)
    return out;
  const QString ourSource = QFileInfo(m_start.sourceFile).canonicalFilePath();
  for (const TMiValue &f : stack->results[QStringLiteral("stack")].values()) {
    const QString file = f[QStringLiteral("fullname")].text();
    if (QFileInfo(file).canonicalFilePath() != ourSource)
      continue; // the runtime library's frames below the program
    TDebugFrame frame;
    frame.level = f[QStringLiteral("level")].text().toInt();
    frame.function = f[QStringLiteral("func")].text() == QLatin1String("main")
                         ? QStringLiteral("programa principal")
                         : m_spelling.spell(f[QStringLiteral("func")].text());
    frame.file = file;
    frame.line = f[QStringLiteral("line")].text().toInt();
    // arguments with their values, read like any variable
    std::optional<TDebugTypes> types;
    const TMiValue vars = scopeOf(frame.level, false, &types);
    if (types) {
      QStringList shown;
      for (const TDebugValue &v :
           readVariables(vars[QStringLiteral("variables")], *types,
                         {QStringLiteral("argument"), QStringLiteral("var")}))
        shown << v.name + QStringLiteral(" = ") + v.value;
      frame.arguments = shown.join(QStringLiteral(", "));
    }
    out.append(frame);
  }
  return out;
}

TMiValue TDebugSession::scopeOf(int level, bool withGlobals, std::optional<TDebugTypes> *types) {
  const std::optional<TMiRecord> answer =
      command(QStringLiteral("-tarvelo-scope %1%2").arg(level).arg(withGlobals ? " globals" : ""));
  if (!answer || answer->resultClass != QLatin1String("done"))
    return TMiValue::tuple();
  *types = TDebugTypes::fromMi(answer->results[QStringLiteral("types")]);
  return answer->results;
}

QList<TDebugValue> TDebugSession::readVariables(const TMiValue &vars, const TDebugTypes &types,
                                                const QStringList &kinds) {
  SessionMemory memory(*this);
  // An open array parameter ("array of T") comes with a hidden HIGH<name> holding its high
  // bound in this call; gdb describes the parameter as an empty array at the data's address.
  TDebugTypes withOpen = types;
  QHash<QString, QString> openTypes; // parameter (upper case) -> its type for this call
  QSet<QString> highs;
  {
    QHash<QString, TMiValue> byName;
    for (const TMiValue &v : vars.values())
      byName.insert(v[QStringLiteral("name")].text().toUpper(), v);
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
      if (!it.key().startsWith(QLatin1String("HIGH")) || it.key().size() <= 4)
        continue;
      const auto param = byName.constFind(it.key().mid(4));
      if (param == byName.cend())
        continue;
      const std::optional<QByteArray> bytes =
          readMemory((*it)[QStringLiteral("address")].text().toULongLong(nullptr, 16), 8);
      if (!bytes)
        continue;
      qint64 high = 0;
      std::memcpy(&high, bytes->constData(), sizeof high);
      const TDebugType *array = types.find((*param)[QStringLiteral("type")].text());
      const TDebugType *element = array ? types.find(array->element) : nullptr;
      if (!element || high < -1 || high > (1 << 24))
        continue;
      TValueReader namer(memory, types, m_spelling);
      const QString id =
          withOpen.addOpenArray((*param)[QStringLiteral("type")].text(), high,
                                QStringLiteral("array of ") + namer.typeText(*element));
      if (id.isEmpty())
        continue;
      openTypes.insert(it.key().mid(4), id);
      highs.insert(it.key());
    }
  }
  TValueReader reader(memory, withOpen, m_spelling);
  QList<TDebugValue> out;
  TValueLimits more;
  for (const TMiValue &v : vars.values()) {
    if (!kinds.contains(v[QStringLiteral("kind")].text()))
      continue;
    const QString name = v[QStringLiteral("name")].text();
    // the compiler's hidden variables: the enclosing frame's pointer, the result slot
    static const QStringList hidden{QStringLiteral("parentfp"), QStringLiteral("result"),
                                    QStringLiteral("self"), QStringLiteral("highargs")};
    if (name.isEmpty() || name.startsWith(QLatin1Char('$')) ||
        hidden.contains(name, Qt::CaseInsensitive) || highs.contains(name.toUpper()))
      continue;
    const quint64 address = v[QStringLiteral("address")].text().toULongLong(nullptr, 16);
    const QString type = openTypes.value(name.toUpper(), v[QStringLiteral("type")].text());
    const auto wider = m_elementLimits.constFind(name.toUpper());
    if (wider == m_elementLimits.constEnd()) {
      out.append(reader.read(name, address, type));
    } else {
      more.elements = *wider;
      TValueReader whole(memory, withOpen, m_spelling, more);
      out.append(whole.read(name, address, type));
    }
  }
  return out;
}

TDebugScope TDebugSession::scope(int frameLevel) {
  TDebugScope out;
  if (m_state != State::Paused)
    return out;
  if (frameLevel < 0)
    frameLevel = m_level;
  std::optional<TDebugTypes> types;
  const TMiValue here = scopeOf(frameLevel, true, &types);
  if (!types)
    return out;
  const TMiValue &vars = here[QStringLiteral("variables")];
  const QString function = here[QStringLiteral("function")].text().toUpper();
  out.function = function == QLatin1String("MAIN") ? QString() : m_spelling.spell(function);
  if (!out.function.isEmpty())
    out.locals = readVariables(
        vars, *types, {QStringLiteral("argument"), QStringLiteral("var"), QStringLiteral("local")});
  // a function's own name inside it is its result slot, unset until the function sets it
  out.locals.removeIf(
      [&](const TDebugValue &v) { return v.name.compare(out.function, Qt::CaseInsensitive) == 0; });
  out.globals = readVariables(vars, *types, {QStringLiteral("global")});
  // The enclosing routines' variables, each read in the nearest older frame of that routine.
  QString routine = m_parents.value(function);
  if (!routine.isEmpty()) {
    const std::optional<TMiRecord> stack = command(QStringLiteral("-stack-list-frames"));
    QList<std::pair<int, QString>> levels;
    if (stack)
      for (const TMiValue &f : stack->results[QStringLiteral("stack")].values())
        levels.append({f[QStringLiteral("level")].text().toInt(),
                       f[QStringLiteral("func")].text().toUpper()});
    int from = frameLevel + 1;
    while (!routine.isEmpty()) {
      int found = -1;
      for (const auto &[level, func] : levels)
        if (level >= from && func == routine) {
          found = level;
          break;
        }
      if (found < 0)
        break;
      std::optional<TDebugTypes> outerTypes;
      const TMiValue outer = scopeOf(found, false, &outerTypes);
      if (outerTypes)
        out.enclosing.append({m_spelling.spell(routine),
                              readVariables(outer[QStringLiteral("variables")], *outerTypes,
                                            {QStringLiteral("argument"), QStringLiteral("var"),
                                             QStringLiteral("local")})});
      from = found + 1;
      routine = m_parents.value(routine);
    }
  }
  return out;
}
