// The shell's own steps of the start-up and close sequences (the features add theirs in their
// places when they install), and the one-second auto-save timer.
#include "app/commandlinename.h"
#include "app/globals.h"
#include "app/subsystems.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/prompts.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"
#include "settings/settingsfile.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

void Tfrm_TarveloPrincipal::defineStartupSteps() {
  m_startup.clear();
  m_startup.append(QStringLiteral("estado inicial"), [] {
    ResetProcessState();
    return true;
  });
  m_startup.append(QStringLiteral("verificar diretórios"), [this] {
    if (VerificaDir(Installation.programDir))
      return true;
    Prompts::instance().message(
        QStringLiteral("Faltam 1 ou mais diretórios necessários para o funcionamento do sistema.\n"
                       "reinstale o Tarvelo"));
    EndProgram(1);
    return false;
  });
  m_startup.append(QStringLiteral("verificar arquivos"), [this] {
    const QString missing = VerificaArquivos(Installation.programDir);
    if (missing.isEmpty())
      return true;
    Prompts::instance().message(QStringLiteral("O arquivo ") + missing +
                                QStringLiteral(" não foi encontrado, \nreinstale o Tarvelo"));
    EndProgram(1);
    return false;
  });
  m_startup.append(QStringLiteral("primeira execução"), [] {
    // The first run of a data folder resets it; another user of the folder, whose own store is
    // empty, is no first run, and neither is any start after one whose mark could not be
    // written: the reset happens only once the mark is there, so it never repeats.
    if (!IsFirstRun(Installation))
      return true;
    FirstRunStore::create(Installation.programDir);
    QString error;
    if (DataFolderMark::create(Installation.dataDir, Installation.programDir, &error)) {
      DeleteFirstRunFiles(Installation.dataDir);
    } else if (!FirstRunStore::unmarkedFolderNoted(Installation.dataDir)) {
      // Noted before it is said, so a program closed during the message does not say it again.
      FirstRunStore::noteUnmarkedFolder(Installation.dataDir);
      Prompts::instance().message(
          QStringLiteral("Não foi possível gravar o arquivo %1, que registra a primeira execução "
                         "do Tarvelo nesta pasta de dados (%2). Por segurança, nenhum arquivo de "
                         "configuração dessa pasta será apagado. Esta mensagem não será exibida "
                         "novamente.")
              .arg(DataFolderMark::path(Installation.dataDir), error));
    }
    return true;
  });
  m_startup.append(QStringLiteral("configurações"), [] {
    // Memory starts from the fresh defaults; a key missing from the file yields its fallback.
    GravaDefault(0, Settings);
    const TSettingsFileResult read = LeINI(Settings, Installation.dataDir);
    if (!read.ok)
      Prompts::instance().message(read.error);
    Commands().setChecked(QLatin1String(Cmd::BarraStatus), Preferences.statusBarVisible);
    return true;
  });
  m_startup.append(QStringLiteral("tela"), [this] {
    HabilitaTela(true);
    AtualizaHint(false);
    return true;
  });
  m_startup.append(QStringLiteral("parâmetros"), [this] {
    VerificaParametros();
    return true;
  });
}

void Tfrm_TarveloPrincipal::defineCloseSteps() {
  m_close.clear();
  m_close.append(QStringLiteral("atualização encerrada"), [] {
    UpdateCheckDone = true;
    return true;
  });
  m_close.append(QStringLiteral("gravar configurações"), [] {
    // A settings file that cannot be written is reported; the program still ends.
    const TSettingsFileResult written = GravaINI(Settings, Installation.dataDir);
    if (!written.ok)
      Prompts::instance().message(written.error);
    return true;
  });
  m_close.append(QStringLiteral("liberar listas"), [] {
    ClearSettingsLists();
    return true;
  });
}

void Tfrm_TarveloPrincipal::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (!m_startupStarted) {
    m_startupStarted = true;
    // After the window is on screen, so that the messages of the checks have a parent to sit on.
    QTimer::singleShot(0, this, &Tfrm_TarveloPrincipal::RunStartupSequence);
  }
}

void Tfrm_TarveloPrincipal::RunStartupSequence() {
  HabilitaTela(false);
  if (m_startup.run())
    StartupDone = true;
  else if (!m_ended)
    EndProgram(0); // a step that stops the start-up without a failure (the welcome's "Sair")
}

namespace {
QString UnusableName;
} // namespace

void SetUnusableCommandLineName(const QString &shown) {
  UnusableName = shown;
}

QString UnusableCommandLineName() {
  return UnusableName;
}

void Tfrm_TarveloPrincipal::VerificaParametros() {
  if (StartupDone)
    return;
  const QString unusableName = UnusableCommandLineName();
  if (!unusableName.isEmpty())
    Prompts::instance().message(
        QStringLiteral("O arquivo %1 não pode ser aberto: o nome dele tem bytes que não são "
                       "UTF-8 (mostrados como %XX). Renomeie o arquivo, por exemplo no "
                       "gerenciador de arquivos, e abra-o de novo.")
            .arg(unusableName));
  const QFileInfo argument(m_commandLineFile);
  if (unusableName.isEmpty() && !m_commandLineFile.isEmpty() && argument.exists() &&
      !argument.isDir()) {
    CriarProjeto(m_commandLineFile, 0);
    return;
  }
  switch (Preferences.startupMode) {
  case 0:
    // Texts recovered from a crash are the pages the user comes back for: no blank page is
    // made to take their place and their keys.
    if (Pages().count() == 0)
      CriarProjeto(QString(), 0);
    break;
  case 1: {
    const QFileInfo last(Preferences.lastProject);
    if (!Preferences.lastProject.isEmpty() && last.exists() && !last.isDir())
      CriarProjeto(Preferences.lastProject, 0);
    break;
  }
  default:
    break;
  }
}

void Tfrm_TarveloPrincipal::AutoSaveTick() {
  // Values below 1 mean "off", as the settings dialog treats them. While a command holds the
  // screen (a compile waiting for the compiler, a program run) a save would end its hold.
  if (Preferences.autoSaveInterval < 1 || !m_screenEnabled)
    return;
  ++m_autoSaveSeconds;
  if (!frm_Child) {
    m_autoSaveSeconds = 0;
    return;
  }
  // Reaching or passing the interval saves: an interval shortened while counting must not
  // leave the counter running past it forever.
  if (m_autoSaveSeconds >= Preferences.autoSaveInterval) {
    m_autoSaveSeconds = 0;
    emit autoSaveDue();
  }
}

void Tfrm_TarveloPrincipal::EndProgram(int exitCode) {
  m_ended = true;
  m_skipCloseSequence = true;
  hide();
  QCoreApplication::exit(exitCode);
}

void Tfrm_TarveloPrincipal::closeEvent(QCloseEvent *event) {
  if (!m_skipCloseSequence) {
    // A failure inside the close sequence must not keep the program from ending; a step that
    // stops the sequence (a page the user chose to keep) does.
    bool completed = true;
    try {
      completed = m_close.run();
    } catch (...) {
    }
    if (!completed) {
      event->ignore();
      return;
    }
  }
  m_skipCloseSequence = true;
  event->accept();
  QCoreApplication::exit(0);
}

void Tfrm_TarveloPrincipal::mouseMoveEvent(QMouseEvent *event) {
  QMainWindow::mouseMoveEvent(event);
  if (StartupDone)
    AtualizaTela();
}

void Tfrm_TarveloPrincipal::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && StartupDone)
    AtualizaTela();
}
