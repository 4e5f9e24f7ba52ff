// The printing feature: its entries and their handlers, the default header and footer, and the
// reset of what printing keeps for the run.
#include "printing/printingfeature.h"

#include "common/commands.h"
#include "common/feature.h"
#include "common/sequence.h"
#include "pages/pagesfeature.h"
#include "printing/printcommands.h"
#include "printing/printdialogs.h"
#include "printing/printpage.h"
#include "printing/printsettings.h"
#include "printing/sourceprinter.h"
#include "printing/tfrm_printpreview.h"
#include "settings/settingsdialogpages.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace {
QString c(const char *id) {
  return QString::fromLatin1(id);
}

TPrintPage *PrintPageIn(QWidget *page) {
  return page ? page->findChild<TPrintPage *>() : nullptr;
}

// The settings dialog's "Impressão" page is ours: filled once, loaded at every showing, stored
// by "OK" and "Aplicar".
void RegisterPrintPage() {
  TSettingsDialogPage page;
  page.id = SettingsPagePrint();
  page.fill = [](QWidget *host) {
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TPrintPage(host));
  };
  page.load = [](QWidget *host) {
    if (TPrintPage *p = PrintPageIn(host))
      p->LoadPrintPage(PrintSettings);
  };
  page.save = [](QWidget *host) {
    if (TPrintPage *p = PrintPageIn(host))
      p->SavePrintPage(PrintSettings);
  };
  page.restore = [](QWidget *host) {
    if (TPrintPage *p = PrintPageIn(host))
      p->resetCurrentBox();
  };
  RegisterSettingsDialogPage(page);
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
      .add(c(Cmd::Imprimir), "Imprimir", "Print", "Ctrl+P", "imprimir")
      .enabledWhen({})
      .add(c(Cmd::ConfigurarPagina), "Configurar página", "", "", "configurar-pagina")
      .add(c(Cmd::ConfigurarImpressao), "Configurar impressão")
      .add(c(Cmd::VisualizarImpressao), "Visualizar impressão", "", "", "visualizar-impressao");

  commands.onTriggered(c(Cmd::ExportarHtml), [] { Exportar(TExportKind::Html); });
  commands.onTriggered(c(Cmd::ExportarRtf), [] { Exportar(TExportKind::Rtf); });
  commands.onTriggered(c(Cmd::ExportarTexto), [] { Exportar(TExportKind::Text); });
  commands.onTriggered(c(Cmd::Imprimir), [] { Imprimir(); });
  commands.onTriggered(c(Cmd::ConfigurarPagina), [] { ConfigurarPagina(); });
  commands.onTriggered(c(Cmd::ConfigurarImpressao), [] { ConfigurarImpressao(); });
  commands.onTriggered(c(Cmd::VisualizarImpressao), [] { VisualizarImpressao(); });

  RegisterPrintPage();

  // The settings' fonts were measured on printers and screens: they go before the application
  // does, not among the exit handlers after it.
  static const bool postRoutine = [] {
    qAddPostRoutine(ResetPrintSettings);
    return true;
  }();
  Q_UNUSED(postRoutine);

  // The print settings hold their header and footer from the start of the run: right after the
  // state is reset, so even a start-up that stops early leaves them in place.
  host.startup.insertAfter(QStringLiteral("estado inicial"), QStringLiteral("cabeçalho e rodapé"),
                           [] {
                             PutDefaultHeaderFooter(PrintSettings);
                             return true;
                           });
}

void Reset() {
  ResetPrintPreviewWindow();
  ResetSourcePrinter();
  ResetPrintSettings();
  TPrintDialogs::install(nullptr);
}
} // namespace

const TFeature &PrintingFeature() {
  static const TFeature feature{"printing", &Install, &Reset};
  return feature;
}
