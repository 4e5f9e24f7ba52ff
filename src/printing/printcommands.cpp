// The printing feature's commands.
#include "printing/printcommands.h"

#include "common/prompts.h"
#include "common/shell.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/pagesfeature.h"
#include "platform/safewrite.h"
#include "printing/printdialogs.h"
#include "printing/printpage.h"
#include "printing/sourceprinter.h"
#include "printing/tfrm_printpreview.h"
#include "settings/settings.h"
#include "settings/tfrm_config.h"

#include <QDir>
#include <QFileInfo>

namespace {
TPageEditor *CurrentEditor() {
  return Pages().currentEditor();
}

void TakeCurrentPage(TSourcePrinter &printer, TPageEditor *editor) {
  printer.setSource(editor);
  // The title is the printed page's own. The one the last tab click recorded belongs to another
  // page after Ctrl+A or an opened file brought this one to the front, and is empty when no tab
  // was ever clicked.
  const PageSlot *page = Pages().pageOf(editor);
  printer.setTitle(page ? PrintedTitle(page->filePath, page->name) : PrintTitle);
}

// Where the export dialogs start: the page's own folder, else the source folder when it can be
// written, else the user's home (the program folder of a lab install is read-only).
QString ExportFolder(TPageEditor *editor) {
  const PageSlot *page = Pages().pageOf(editor);
  if (page && IsSavedPagePath(page->filePath)) {
    const QFileInfo file(page->filePath);
    if (file.absoluteDir().exists())
      return file.absolutePath();
  }
  if (!Preferences.sourceDir.isEmpty() && QFileInfo(Preferences.sourceDir).isDir() &&
      QFileInfo(Preferences.sourceDir).isWritable())
    return Preferences.sourceDir;
  return QDir::homePath();
}

bool WriteExport(const QString &path, const QByteArray &bytes, QString *error) {
  QString reason;
  if (WriteFileAtomically(path, bytes, &reason))
    return true;
  *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(path, reason);
  return false;
}
} // namespace

void Imprimir() {
  TPageEditor *editor = CurrentEditor();
  if (!editor)
    return;
  TSourcePrinter &printer = SourcePrinter();
  if (!TPrintDialogs::instance().print(&printer))
    return;
  TakeCurrentPage(printer, editor);
  BusyScreen busy;
  if (!printer.printAll())
    Prompts::instance().message(QStringLiteral("Não foi possível imprimir."));
}

void VisualizarImpressao() {
  TPageEditor *editor = CurrentEditor();
  if (!editor)
    return;
  TSourcePrinter &printer = SourcePrinter();
  TakeCurrentPage(printer, editor);
  TFrm_PrintPreview *window = PrintPreviewWindow();
  window->attach(&printer);
  TPrintDialogs::instance().runPreview(window);
}

void ConfigurarImpressao() {
  TPrintDialogs::instance().printerSetup(&SourcePrinter());
}

void ConfigurarPagina() {
  // The settings dialog at its "Impressão" page; it brings what changed to the editors itself
  // when it closes.
  OpenSettingsDialog(2);
}

void Exportar(TExportKind kind) {
  TPageEditor *editor = CurrentEditor();
  if (!editor)
    return;
  BusyScreen busy;
  const QString chosen = Prompts::instance().saveFileName(QStringLiteral("Exportar"),
                                                          ExportFolder(editor), ExportFilter(kind));
  if (chosen.isEmpty())
    return;
  const QString path = ExportFileName(chosen, kind);
  // The dialog asked about the name it was given; the added extension makes another one.
  if (path != chosen && QFileInfo::exists(path) &&
      !Prompts::instance().question(
          QStringLiteral("Exportar"),
          QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(path)))
    return;
  QByteArray bytes;
  if (kind == TExportKind::Text) {
    bytes = EncodeText(ExportPlainText(editor->text()), editor->sourceEncoding(),
                       editor->byteOrderMark());
  } else {
    TExportStyle style;
    style.colours = EditorSettings.colours;
    style.editorBackground = EditorSettings.backgroundColor;
    bytes = kind == TExportKind::Html ? ExportHtml(editor->text(), style)
                                      : ExportRtf(editor->text(), style);
  }
  QString error;
  if (!WriteExport(path, bytes, &error))
    Prompts::instance().message(error);
}
