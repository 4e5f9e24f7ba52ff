// The scanner's view: read-only, so the listing is only ever written by the scanner.
#include "scanner/scannerview.h"

TScannerView::TScannerView(QWidget *parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("Scanner"));
  setReadOnly(true);
}
