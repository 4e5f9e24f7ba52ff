// The about box: the program's name and version, what it is for, who made it and where to find
// them on the web.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class TLinkLabel;
struct TDeployment;

// The lines of the about text; the last ones name the web addresses of the deployment.
QStringList AboutLines(const TDeployment &deployment);

class Tfrm_about : public QDialog {
  Q_OBJECT
public:
  explicit Tfrm_about(const TDeployment &deployment, QWidget *parent = nullptr);

  TLinkLabel *lb_fabricante = nullptr;
  TLinkLabel *lb_tarvelo = nullptr;
  QPlainTextEdit *Memo1 = nullptr;
  QPushButton *OKButton = nullptr;
};

// Opens the about box modally, building it on first use.
void ShowAboutBox();
Tfrm_about *AboutBox();
