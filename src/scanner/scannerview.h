// The read-only text of the "Scanner" tab, where the keyword scanner lists what it counted.
#pragma once

#include <QPlainTextEdit>

class TScannerView : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TScannerView(QWidget *parent = nullptr);
};
