// The settings feature's entries. Their handlers come with the settings dialog.
#include "settings/settingsfeature.h"

#include "common/commands.h"
#include "common/feature.h"
#include "settings/settings.h"

namespace {
QString c(const char *id) {
  return QString::fromLatin1(id);
}

void Install(TFeatureHost &host) {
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
  commands.rows(QStringLiteral("tb.opcoes")).button(c(Cmd::Opcoes), "Opções", "Opções...", "opcoes");
  commands.rows(QLatin1String(Where::TabMenu), QStringLiteral("propriedades"))
      .add(c(Cmd::Opcoes), "Propriedades");
}

void Reset() {
  ResetSettingsState();
}
} // namespace

const TFeature &SettingsFeature() {
  static const TFeature feature{"settings", &Install, &Reset};
  return feature;
}
