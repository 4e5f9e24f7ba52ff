// The updates window: what the last update check found, with a link to the download.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TLinkLabel;
struct TUpdateInfo;

class Tfrm_atualizacoes : public QDialog {
  Q_OBJECT
public:
  explicit Tfrm_atualizacoes(QWidget *parent = nullptr);
  // Fills the window from a check's result; the maker's label shows and opens makerAddress.
  void Mostrar(const TUpdateInfo &info, const QString &makerAddress);

  QLabel *lb_titulo = nullptr;
  QLabel *lb_versao = nullptr;
  TLinkLabel *lb_baixar = nullptr;
  TLinkLabel *lb_fabricante = nullptr;
  QPushButton *Button1 = nullptr;
};
