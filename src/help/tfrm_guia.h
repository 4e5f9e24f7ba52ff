// The user's guide: local pages beside the program (<program dir>/guia/), shown in a window of
// the program's own, so reading it needs neither a browser nor the network.
#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

class Tfrm_guia : public QWidget {
  Q_OBJECT
public:
  explicit Tfrm_guia(QWidget *parent = nullptr);
  // Shows `page` of the guide; false when the file is not there.
  bool Abrir(const QString &page);

  QTextBrowser *Texto = nullptr;
  QPushButton *bt_voltar = nullptr;
  QPushButton *bt_inicio = nullptr;
  QPushButton *bt_fechar = nullptr;

private:
  void Seguir(const QUrl &link);
  QString m_home;
};

// The guide's first page under a program folder (with or without its trailing '/').
QString GuidePath(const QString &programDir);
// Opens the guide at its first page (built on first use, then raised); a missing guide is told
// in a message that names where it was looked for.
void ShowGuide();
Tfrm_guia *GuideWindow();
