// Runs in the console: the pane owns the terminal, so closing the main window (however it
// closes) ends the program with it; the close sequence asks first.
#include "compiler/consolerun.h"

#include "common/commandids.h"
#include "common/commands.h"
#include "common/feature.h"
#include "common/messagemodel.h"
#include "common/prompts.h"
#include "common/sequence.h"
#include "common/shell.h"
#include "common/toolwindows.h"
#include "compiler/consoleview.h"
#include "compiler/ptyprocess.h"
#include "compiler/runend.h"
#include "compiler/runexplain.h"
#include "compiler/runexplainwatch.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProcessEnvironment>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The runtime prints its report last; this much of the end is enough to find it.
constexpr qsizetype TailBytes = 256 * 1024;

QPointer<TConsolePane> g_pane;
// Shown from the first run of a session until the user closes it.
bool g_wanted = false;

const char *const ToggleConsole = "exibirConsole";

} // namespace

TConsolePane::TConsolePane(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("console"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(4, 2, 4, 0);
  m_status = new QLabel(QStringLiteral("Nenhum programa em execução"), this);
  m_status->setObjectName(QStringLiteral("consoleStatus"));
  m_stop = new QToolButton(this);
  m_stop->setObjectName(QStringLiteral("consoleParar"));
  m_stop->setText(QStringLiteral("Parar"));
  m_stop->setToolTip(QStringLiteral("Interrompe o programa (Ctrl+F2)"));
  m_stop->setEnabled(false);
  bar->addWidget(m_status, 1);
  bar->addWidget(m_stop);
  layout->addLayout(bar);
  QFont mono(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  mono.setFixedPitch(true);
  setFont(mono);
  m_view = new TConsoleView(this);
  m_view->setObjectName(QStringLiteral("consoleView"));
  layout->addWidget(m_view, 1);
  m_pty = new TPtyProcess(this);
  g_pane = this;

  connect(m_stop, &QToolButton::clicked, this, &TConsolePane::stop);
  connect(m_pty, &TPtyProcess::output, this, [this](const QByteArray &bytes) {
    m_tail += bytes;
    if (m_tail.size() > 2 * TailBytes)
      m_tail.remove(0, m_tail.size() - TailBytes);
    m_view->feed(bytes);
  });
  connect(m_view, &TConsoleView::input, m_pty, &TPtyProcess::write);
  connect(m_view, &TConsoleView::sizeChanged, m_pty, &TPtyProcess::setWindowSize);
  connect(m_pty, &TPtyProcess::finished, this, &TConsolePane::finished);
}

TConsolePane::~TConsolePane() {
  // The terminal goes with the pane, and the program with it.
  m_pty->kill();
}

TConsolePane *TConsolePane::instance() {
  return g_pane;
}

QString TConsolePane::statusText() const {
  return m_status->text();
}

bool TConsolePane::isRunning() const {
  return m_pty->isRunning();
}

bool TConsolePane::run(const QString &program, const QStringList &arguments) {
  if (m_pty->hasLentTerminal()) {
    // The debugged program has the terminal: a second program would share its screen and keys.
    Prompts::instance().message(
        QStringLiteral("O Console está sendo usado pela depuração. Pare a depuração antes de "
                       "executar o programa."));
    return false;
  }
  if (m_pty->isRunning()) {
    // The question was asked; the run it replaces says nothing more.
    disconnect(m_pty, &TPtyProcess::finished, this, &TConsolePane::finished);
    m_pty->kill();
    connect(m_pty, &TPtyProcess::finished, this, &TConsolePane::finished);
  }
  const QFileInfo info(program);
  m_name = info.completeBaseName();
  m_folder = info.absolutePath();
  m_tail.clear();
  m_stoppedByUser = false;
  Messages().clearCategory(QLatin1String(MessageCategory::Run));
  m_view->clearForRun();
  const QStringList environment = QProcessEnvironment::systemEnvironment().toStringList();
  if (!m_pty->start(info.absoluteFilePath(), arguments, m_folder, m_view->screenColumns(),
                    m_view->screenRows(), environment)) {
    m_status->setText(QStringLiteral("Não foi possível executar %1").arg(m_name));
    Prompts::instance().message(QStringLiteral("Não foi possível executar o programa %1: %2")
                                    .arg(m_name, m_pty->errorString()));
    return false;
  }
  m_view->setAcceptsInput(true);
  m_view->setFocus(Qt::OtherFocusReason);
  m_status->setText(QStringLiteral("Em execução: %1").arg(m_name));
  m_stop->setEnabled(true);
  Shell().AtualizaTela();
  return true;
}

QString TConsolePane::lendTerminal(const QString &programName) {
  if (m_pty->isRunning() || m_pty->hasLentTerminal())
    return QString();
  m_name = programName;
  m_tail.clear();
  m_view->clearForRun();
  const QString path = m_pty->openTerminal(m_view->screenColumns(), m_view->screenRows());
  if (path.isEmpty()) {
    m_status->setText(QStringLiteral("Não foi possível preparar o console"));
    return QString();
  }
  m_view->setAcceptsInput(true);
  m_status->setText(QStringLiteral("Depurando: %1").arg(m_name));
  return path;
}

void TConsolePane::takeTerminalBack(const QStringList &lines, const QString &status) {
  if (!m_pty->hasLentTerminal())
    return;
  m_pty->closeTerminal();
  m_view->setAcceptsInput(false);
  if (!lines.isEmpty())
    m_view->appendNote(lines);
  m_status->setText(QStringLiteral("%1: %2").arg(m_name, status));
}

bool TConsolePane::isLent() const {
  return m_pty->hasLentTerminal();
}

void TConsolePane::stop() {
  if (!m_pty->isRunning())
    return;
  m_stoppedByUser = true;
  m_pty->stop();
}

void TConsolePane::kill() {
  if (!m_pty->isRunning())
    return;
  m_stoppedByUser = true;
  disconnect(m_pty, &TPtyProcess::finished, this, &TConsolePane::finished);
  m_pty->kill();
  connect(m_pty, &TPtyProcess::finished, this, &TConsolePane::finished);
  finished(m_pty->exitCode(), m_pty->exitSignal());
}

void TConsolePane::finished(int exitCode, int signal) {
  m_view->paintPendingNow();
  m_view->setAcceptsInput(false);
  m_stop->setEnabled(false);
  TRunEnd end;
  end.exitCode = exitCode;
  end.signal = signal;
  end.stoppedByUser = m_stoppedByUser;
  end.milliseconds = m_pty->elapsedMs();
  end.output = QString::fromUtf8(m_tail);
  const QString folder = m_folder;
  QList<TMessageRecord> records;
  if (!end.stoppedByUser) {
    records = RunErrorRecords(ShellStyleExitCode(end), end.output,
                              [&folder](const QString &f) { return RunFrameFile(f, folder); });
    for (const TMessageRecord &record : std::as_const(records)) {
      if (record.navigates()) {
        end.errorLine = record.line;
        end.errorFile = QFileInfo(record.file).fileName();
        break;
      }
    }
  }
  m_view->appendNote(RunEndLines(end));
  m_status->setText(QStringLiteral("%1: %2").arg(m_name, RunEndStatus(end)));
  // The failing line is listed and painted as for a run in a terminal window.
  if (!records.isEmpty())
    PublishRunErrors(ShellStyleExitCode(end), end.output, folder);
  Shell().AtualizaTela();
  emit runFinished();
}

void ResetConsole() {
  g_wanted = false;
}

bool ConsoleProgramRunning() {
  return g_pane && g_pane->isRunning();
}

QString ConsoleProgramName() {
  return g_pane ? g_pane->runningName() : QString();
}

namespace {
// The console shown, in the pages' font; null (said) when it is not there.
TConsolePane *ShowConsole() {
  g_wanted = true;
  Commands().setChecked(QLatin1String(ToggleConsole), true);
  Shell().showToolWindow(QLatin1String(ConsoleWindow::Id));
  TConsolePane *pane = g_pane;
  if (!pane) {
    Prompts::instance().message(QStringLiteral("O console não está disponível."));
    return nullptr;
  }
  // The learner's text as large as the pages', in the pages' font.
  QFont font(EditorSettings.fontName);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  const int base = EditorSettings.fontSize > 0 ? EditorSettings.fontSize : 10;
  font.setPointSize(std::max(4, base + std::clamp(Preferences.zoom, -5, 20)));
  pane->setProperty("tarveloZoomBase", base);
  pane->setFont(font);
  // A dock that was hidden gets its place only when the window lays itself out again; done now,
  // so the program starts on a terminal of the console's real size. Started on the old one, a
  // crt program keeps the size it read at its start (a few rows on a first run).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return pane;
}
} // namespace

bool RunInConsole(const QString &exePath, const QStringList &arguments) {
  TConsolePane *pane = ShowConsole();
  return pane && pane->run(exePath, arguments);
}

QString LendConsole(const QString &programName) {
  TConsolePane *pane = ShowConsole();
  if (!pane)
    return QString();
  const QString path = pane->lendTerminal(programName);
  if (path.isEmpty())
    Prompts::instance().message(
        QStringLiteral("O console não pôde ser preparado para o programa %1.").arg(programName));
  return path;
}

void ReturnConsole(const QStringList &lines, const QString &status) {
  if (g_pane)
    g_pane->takeTerminalBack(lines, status);
}

void InstallConsole(TFeatureHost &host) {
  TToolWindowInfo window;
  window.id = QLatin1String(ConsoleWindow::Id);
  window.title = QLatin1String(ConsoleWindow::Title);
  window.side = Qt::BottomDockWidgetArea;
  window.allowed = Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea;
  // Tall enough for a crt program's screen to be read without scrolling at once.
  window.size = 300;
  window.toggleCommand = QLatin1String(ToggleConsole);
  window.wanted = [] { return g_wanted; };
  window.setWanted = [](bool on) { g_wanted = on; };
  host.toolWindows.addWindow(window);

  TToolPane pane;
  pane.id = QLatin1String(PaneId::Console);
  pane.window = window.id;
  pane.title = QLatin1String(ConsoleWindow::Title);
  pane.create = [] { return new TConsolePane; };
  host.toolWindows.addPane(pane);

  host.commands.rows(QStringLiteral("exibir"), QStringLiteral("mensagens"))
      .add(QLatin1String(ToggleConsole), "Console", "Exibe/Esconde o console dos programas", "", "",
           CommandFlag::Checkable);
  host.commands.rows(QLatin1String(Where::Projeto))
      .enabledWhen(&ConsoleProgramRunning)
      .add(QLatin1String(ConsoleCmd::Parar), "Parar", "Interrompe o programa em execução",
           "Ctrl+F2");
  host.commands.onTriggered(QLatin1String(ConsoleCmd::Parar), [] {
    if (g_pane)
      g_pane->stop();
  });

  // Nothing of a program outlives the IDE: closing asks, and Escape keeps the IDE open.
  host.close.insertBefore(QStringLiteral("fechar páginas"), QStringLiteral("programa em execução"),
                          [] {
                            if (!ConsoleProgramRunning())
                              return true;
                            if (!Prompts::instance().question(
                                    QStringLiteral("Fechar"),
                                    QStringLiteral("O programa %1 ainda está em execução. "
                                                   "Interromper o programa e fechar o Tarvelo?")
                                        .arg(ConsoleProgramName())))
                              return false;
                            if (g_pane)
                              g_pane->kill();
                            return true;
                          });
}
