// The settings feature's entries and their handlers: each opens the settings dialog on its page.
#include "settings/settingscontext.h"

#include "common/commands.h"
#include "common/feature.h"
#include "settings/settings.h"
#include "settings/settingscontext.h"
#include "settings/settingsdialogpages.h"
#include "settings/tfrm_config.h"

#include <QWidget>

namespace {

QString c(const char *id) {
  return QString::fromLatin1(id);
}

// The pages each command selects: PC, then PC2 (editor), PC3 (compiler), PC4 (types and
// options); -1 leaves a page control as the user left it.
struct OpenAt {
  const char *command;
  int pc, pc2, pc3, pc4;
};
constexpr OpenAt kOpenAt[] = {
    {Cmd::OpcoesEditor, 0, 0, -1, -1},     {Cmd::Opcoes, 0, 0, -1, -1},
    {Cmd::OpcoesCores, 0, 1, -1, -1},      {Cmd::OpcoesGeral, 1, -1, 0, 0},
    {Cmd::OpcoesOtimizacao, 1, -1, 0, 1},  {Cmd::OpcoesProcessadores, 1, -1, 0, 2},
    {Cmd::OpcoesSistemas, 1, -1, 0, 3},    {Cmd::OpcoesDiretorios, 1, -1, 1, -1},
    {Cmd::OpcoesImpressao, 2, -1, -1, -1}, {Cmd::Preferencias, 3, -1, -1, -1},
    {Cmd::Extensoes, 4, -1, -1, -1},
};

void Install(TFeatureHost &host) {
  SetSettingsInstallation(&host.installation);
  // The pages other features fill come with their installs, which follow this one.
  ResetSettingsDialogPages();
  SetSettingsDialogParent(qobject_cast<QWidget *>(&host.context));

  TCommands &commands = host.commands;
  commands.rows(QStringLiteral("opcoes"), QStringLiteral("configuracoes"))
      .submenu("opcoes.editor", "Opções do editor")
      .submenu("opcoes.compilador", "Opções do compilador")
      .add(c(Cmd::OpcoesImpressao), "Impresão")
      .add(c(Cmd::Preferencias), "Preferências", "", "F10")
      .add(c(Cmd::Extensoes), "Extensões etc.");
  commands.rows(QStringLiteral("opcoes.editor"))
      .add(c(Cmd::OpcoesEditor), "Configurações", "", "", "opcoes")
      .add(c(Cmd::OpcoesCores), "Cores");
  commands.rows(QStringLiteral("opcoes.compilador"))
      .submenu("opcoes.compilador.tipos", "Tipos e opções")
      .add(c(Cmd::OpcoesDiretorios), "Diretórios");
  commands.rows(QStringLiteral("opcoes.compilador.tipos"))
      .add(c(Cmd::OpcoesGeral), "Geral")
      .add(c(Cmd::OpcoesOtimizacao), "Otimização")
      .add(c(Cmd::OpcoesProcessadores), "Processadores")
      .add(c(Cmd::OpcoesSistemas), "Sistemas operacionais");
  commands.rows(QStringLiteral("tb.opcoes"))
      .button(c(Cmd::Opcoes), "Opções", "Opções...", "opcoes");
  commands.rows(QLatin1String(Where::TabMenu), QStringLiteral("propriedades"))
      .add(c(Cmd::Opcoes), "Propriedades");

  // The dialog is built the first time one of these runs, not at start-up.
  for (const OpenAt &open : kOpenAt) {
    const OpenAt at = open;
    commands.onTriggered(c(at.command),
                         [at] { OpenSettingsDialog(at.pc, at.pc2, at.pc3, at.pc4); });
  }
}

void Reset() {
  ResetSettingsState();
}
} // namespace

const TFeature &SettingsFeature() {
  static const TFeature feature{"settings", &Install, &Reset};
  return feature;
}
