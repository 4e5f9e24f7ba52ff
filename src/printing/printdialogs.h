// The print dialog, the printer setup dialog and the modal run of the preview window, behind one
// face so tests can answer them without a modal loop.
#pragma once

#include <memory>

class QDialog;
class QPrinter;

class TPrintDialogs {
public:
  virtual ~TPrintDialogs() = default;
  // Qt's print dialog on `printer`; true when the user chose to print.
  virtual bool print(QPrinter *printer);
  // Qt's page setup dialog (paper, orientation, printer) on `printer`; true on OK.
  virtual bool printerSetup(QPrinter *printer);
  // Shows the preview window maximised and modal, returning when it closes.
  virtual void runPreview(QDialog *preview);

  // Qt's dialogs unless a test installed its own.
  static TPrintDialogs &instance();
  static void install(std::unique_ptr<TPrintDialogs> dialogs);
};
