// The printing feature's entries. Their handlers come with printing and export.
#include "printing/printingfeature.h"

#include "common/commands.h"
#include "common/feature.h"
#include "pages/pagesfeature.h"

namespace {
QString c(const char *id) {
  return QString::fromLatin1(id);
}

void Install(TFeatureHost &host) {
  TCommands &commands = host.commands;
  commands.rows(QStringLiteral("arquivo"), QStringLiteral("exportar"))
      .enabledWhen(PagesOpen)
      .submenu("arquivo.exportar", "Exportar", "Expertar página atual para...", 0, {}, "",
               "exportar");
  commands.rows(QStringLiteral("arquivo.exportar"))
      .add(c(Cmd::ExportarHtml), "HTML")
      .add(c(Cmd::ExportarRtf), "RTF")
      .add(c(Cmd::ExportarTexto), "Arquivo de texto");
  commands.rows(QStringLiteral("arquivo"), QStringLiteral("imprimir"))
      .enabledWhen(PagesOpen)
      .add(c(Cmd::Imprimir), "Imprimir", "", "Ctrl+P", "imprimir")
      .enabledWhen({})
      .add(c(Cmd::ConfigurarPagina), "Configurar página", "", "", "configurar-pagina")
      .add(c(Cmd::ConfigurarImpressao), "Configurar impressão")
      .add(c(Cmd::VisualizarImpressao), "Visualizar impressão", "", "", "visualizar-impressao");
}

void Reset() {}
} // namespace

const TFeature &PrintingFeature() {
  static const TFeature feature{"printing", &Install, &Reset};
  return feature;
}
