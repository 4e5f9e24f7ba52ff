// Qt's print dialogs, or whatever a test installed in their place.
#include "printing/printdialogs.h"

#include "common/prompts.h"

#include <QApplication>
#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {
// The one set of dialogs in use, kept in a function-local static so it exists on first use;
// instance() fills it lazily and install() replaces it.
std::unique_ptr<TPrintDialogs> &Installed() {
  static std::unique_ptr<TPrintDialogs> dialogs;
  return dialogs;
}
} // namespace

bool TPrintDialogs::print(QPrinter *printer) {
  // Over the preview when the preview asks.
  QWidget *over = QApplication::activeModalWidget();
  // With no modal window active, the dialog falls back to the shared dialog parent.
  QPrintDialog dialog(printer, over ? over : Prompts::dialogParent());
  return dialog.exec() == QDialog::Accepted;
}

bool TPrintDialogs::printerSetup(QPrinter *printer) {
  QPageSetupDialog dialog(printer, Prompts::dialogParent());
  return dialog.exec() == QDialog::Accepted;
}

void TPrintDialogs::runPreview(QDialog *preview) {
  // Adds maximised to the current state flags, keeping any others, before exec() blocks until the
  // preview closes.
  preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
  preview->exec();
}

// Creates Qt's own dialogs on first use when nothing was installed.
TPrintDialogs &TPrintDialogs::instance() {
  std::unique_ptr<TPrintDialogs> &dialogs = Installed();
  if (!dialogs)
    dialogs = std::make_unique<TPrintDialogs>();
  return *dialogs;
}

// Replaces whatever was installed; passing null makes the next instance() create Qt's dialogs
// again.
void TPrintDialogs::install(std::unique_ptr<TPrintDialogs> dialogs) {
  Installed() = std::move(dialogs);
}
