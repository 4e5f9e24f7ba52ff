// The compiler switch reference.
#include "help/tfrm_comandos.h"

#include "common/prompts.h"
#include "platform/installation.h"
#include "settings/settingscontext.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QVBoxLayout>

namespace {
// The one reference window of the run; the QPointer turns null if it is destroyed, so the next
// opening builds it again.
QPointer<Tfrm_comandos> g_switches;
}

// A folder with or without its trailing '/' gives the same path: "/opt/t" and "/opt/t/" both give
// "/opt/t/bin/" followed by the compiler's name.
QString HostCompilerPath(const QString &programDir) {
  QString dir = programDir;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return dir + QStringLiteral("bin/") + QStringLiteral(TARVELO_NATIVE_COMPILER);
}

Tfrm_comandos::Tfrm_comandos(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_comandos"));
  setWindowTitle(QStringLiteral("Comandos do compilador"));
  setWindowFlag(Qt::Tool);
  resize(556, 348);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  // No wrapping, so the compiler's aligned columns stay on one line each and the bar scrolls
  // sideways instead.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(16);
  Memo1->setFont(font);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
}

void Tfrm_comandos::Preencher(const QString &compilerPath) {
  // A filled window keeps its text, and a query still running is not started twice; a failed query
  // leaves both false, so the next opening asks again.
  if (m_filled || m_process)
    return;
  m_process = new QProcess(this);
  m_process->setProgram(compilerPath);
  // "-h" prints the summary without waiting for a key between pages ("-?" would wait).
  m_process->setArguments({QStringLiteral("-h")});
  m_process->setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // LC_ALL=C over the inherited environment keeps the summary from depending on the learner's
  // locale settings.
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  m_process->setProcessEnvironment(env);
  // started is false only when the program could not be run; output that is only blanks counts as
  // a failure too.
  auto done = [this, compilerPath](bool started) {
    const QString output = QString::fromLocal8Bit(m_process->readAll());
    if (started && !output.trimmed().isEmpty()) {
      Memo1->setPlainText(output);
      m_filled = true;
    } else {
      // Asked again at the next opening: the compiler may be back by then.
      Memo1->setPlainText(
          QStringLiteral("Não foi possível obter a lista de comandos do compilador %1.")
              .arg(compilerPath));
    }
    // deleteLater rather than delete, because done runs inside a signal of this very process.
    m_process->deleteLater();
    m_process = nullptr;
    emit filledIn();
  };
  connect(m_process, &QProcess::finished, this, [done] { done(true); });
  // Only FailedToStart is handled here: it comes without a finished signal, while after a crash
  // finished still follows, and handling both would run done twice.
  connect(m_process, &QProcess::errorOccurred, this, [this, done](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
      done(false);
  });
  // Shown until done replaces it; start returns at once, without waiting for the compiler.
  Memo1->setPlainText(QStringLiteral("Consultando o compilador..."));
  m_process->start();
}

void ShowCompilerSwitches() {
  if (!g_switches)
    g_switches = new Tfrm_comandos(Prompts::dialogParent());
  // Called on every opening; once the window is filled it returns at once.
  g_switches->Preencher(HostCompilerPath(SettingsInstallation().programDir));
  g_switches->open();
}

Tfrm_comandos *CompilerSwitchesWindow() {
  return g_switches;
}
