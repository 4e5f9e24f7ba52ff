// The desktop feature's entries. Their handlers come with the tools, links and update check.
#include "desktop/desktopfeature.h"

#include "common/commands.h"
#include "common/feature.h"
#include "desktop/updatecheck.h"

namespace {
QString c(const char *id) {
  return QString::fromLatin1(id);
}

void Install(TFeatureHost &host) {
  TCommands &commands = host.commands;
  commands.rows(QStringLiteral("ferramentas"))
      .add(c(Cmd::Calculadora), "Calculadora", "Exibe a calculadora do Windows")
      .add(c(Cmd::Terminal), "Prompt do DOS", "Exibe o promtp do MS-DOS")
      .add(c(Cmd::Explorador), "Windows Explorer")
      .add(c(Cmd::ProcurarArquivos), "Procurar arquivos no Windows");
  commands.rows(QStringLiteral("tarvelo"), QStringLiteral("web"))
      .add(c(Cmd::SiteTarvelo), "Tarvelo na web", "Site do Tarvelo", "", "web")
      .add(c(Cmd::VerificarAtualizacoes), "Verificar atualizações na internet", "",
           "Ctrl+Shift+F12", "atualizacoes")
      .add(c(Cmd::SiteCompilador), "Site do compilador Free Pascal");
  InstallUpdateCheck(host);
}

void Reset() {}
} // namespace

const TFeature &DesktopFeature() {
  static const TFeature feature{"desktop", &Install, &Reset};
  return feature;
}
