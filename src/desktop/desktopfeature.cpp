// The desktop feature: the first-run welcome, the tools of the "Ferramentas" menu, the web
// links and the "Extensões etc." page of the settings dialog.
#include "desktop/desktopfeature.h"

#include "common/commands.h"
#include "common/feature.h"
#include "common/prompts.h"
#include "common/sequence.h"
#include "desktop/desktoptools.h"
#include "desktop/extensionspage.h"
#include "desktop/tfrm_bemvindo.h"
#include "desktop/updatecheck.h"
#include "platform/deployment.h"
#include "platform/installation.h"
#include "settings/settingscontext.h"

#include <QDir>

namespace {
QString c(const char *id) {
  return QString::fromLatin1(id);
}

TDeployment Deployment() {
  return ReadDeployment(SettingsInstallation().programDir);
}

void Install(TFeatureHost &host) {
  TCommands &commands = host.commands;
  // The tools are the desktop's own, not Windows': the captions and hints say what opens.
  commands.rows(QStringLiteral("ferramentas"))
      .add(c(Cmd::Calculadora), "Calculadora", "Exibe a calculadora")
      .add(c(Cmd::Terminal), "Terminal", "Abre um terminal")
      .add(c(Cmd::Explorador), "Gerenciador de arquivos")
      .add(c(Cmd::ProcurarArquivos), "Procurar arquivos");
  commands.rows(QStringLiteral("tarvelo"), QStringLiteral("web"))
      .add(c(Cmd::SiteTarvelo), "Tarvelo na web", "Site do Tarvelo", "", "web")
      .add(c(Cmd::VerificarAtualizacoes), "Verificar atualizações na internet", "",
           "Ctrl+Shift+F12", "atualizacoes")
      .add(c(Cmd::SiteCompilador), "Site do compilador Free Pascal");

  commands.onTriggered(c(Cmd::Calculadora),
                       [] { OpenDesktopTool(TDesktopTool::Calculator, QDir::homePath()); });
  commands.onTriggered(c(Cmd::Terminal),
                       [] { OpenDesktopTool(TDesktopTool::Terminal, QDir::homePath()); });
  commands.onTriggered(c(Cmd::Explorador),
                       [] { OpenDesktopTool(TDesktopTool::FileManager, QDir::homePath()); });
  commands.onTriggered(c(Cmd::ProcurarArquivos), [] {
    OpenDesktopTool(TDesktopTool::FileSearch, SettingsInstallation().programDir);
  });
  commands.onTriggered(c(Cmd::SiteTarvelo),
                       [] { OpenDeploymentAddress(Deployment().productWebAddress); });
  commands.onTriggered(c(Cmd::SiteCompilador),
                       [] { OpenDeploymentAddress(Deployment().compilerWebAddress); });

  RegisterExtensionsPage();

  // The welcome dialog comes before the first run resets the data folder: "Sair" leaves the
  // folder as it was, unmarked, so the next start welcomes again. It is built only then.
  // A second user of a data folder someone else already uses has no first run (nothing of the
  // folder is reset for them) but has file types of their own to register: the welcome comes
  // once per user as well.
  host.startup.insertBefore(QStringLiteral("primeira execução"), QStringLiteral("boas-vindas"), [] {
    const bool firstRun = IsFirstRun(SettingsInstallation());
    if (!firstRun && FirstRunStore::fileTypesOffered())
      return true;
    if (!ShowWelcome(Prompts::dialogParent()))
      return false;
    FirstRunStore::noteFileTypesOffered();
    return true;
  });

  InstallUpdateCheck(host);
}

void Reset() {}
} // namespace

const TFeature &DesktopFeature() {
  static const TFeature feature{"desktop", &Install, &Reset};
  return feature;
}
