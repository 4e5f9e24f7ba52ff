// The updates window.
#include "desktop/updatedialog.h"

#include "common/linklabel.h"
#include "common/look.h"
#include "desktop/updaterules.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the widgets once and lays them out top to bottom: picture, title, version, download link,
// then a bottom row with the maker's link on the left and Ok on the right; Mostrar fills them for
// each check.
Tfrm_atualizacoes::Tfrm_atualizacoes(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_atualizacoes"));
  setWindowTitle(QStringLiteral("Atualizações do Tarvelo"));
  // The size never changes, so a wrapped title or a hidden version or download label does not
  // resize the window; the stretch below absorbs the spare height.
  setFixedSize(557, 277);
  // A fixed dialog: a title and a close box, nothing to minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto *picture = new QLabel(this);
  picture->setFixedSize(323, 97);
  picture->setAlignment(Qt::AlignCenter);
  // The splash picture is scaled to fit 323 by 97 with its proportions kept, so a picture of
  // another size is shrunk or enlarged without distortion.
  picture->setPixmap(Look::PicturePixmap(QStringLiteral("splash"))
                         .scaled(323, 97, Qt::KeepAspectRatio, Qt::SmoothTransformation));

  lb_titulo = new QLabel(this);
  lb_titulo->setObjectName(QStringLiteral("lb_titulo"));
  QFont titleFont(QStringLiteral("Verdana"));
  titleFont.setPixelSize(19);
  lb_titulo->setFont(titleFont);
  lb_titulo->setAlignment(Qt::AlignCenter);
  // Word wrap lets a long title break onto several lines within the fixed width.
  lb_titulo->setWordWrap(true);

  lb_versao = new QLabel(this);
  lb_versao->setObjectName(QStringLiteral("lb_versao"));
  lb_versao->setAlignment(Qt::AlignCenter);

  lb_baixar = new TLinkLabel(QStringLiteral("Baixar atualização"), this);
  lb_baixar->setObjectName(QStringLiteral("lb_baixar"));
  lb_baixar->setToolTip(QStringLiteral("Clique para baixar a atualização pela internet"));
  lb_baixar->setAlignment(Qt::AlignCenter);

  lb_fabricante = new TLinkLabel(QString(), this);
  lb_fabricante->setObjectName(QStringLiteral("lb_fabricante"));

  Button1 = new QPushButton(QStringLiteral("Ok"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  // As the default button, Ok also answers Enter, and either way the dialog closes through accept.
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  layout->addWidget(lb_titulo);
  layout->addWidget(lb_versao);
  layout->addWidget(lb_baixar, 0, Qt::AlignHCenter);
  // The stretch takes the free height, so the maker's link and Ok stay at the bottom whether or
  // not the version and download labels are shown.
  layout->addStretch();
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(lb_fabricante);
  bottom->addStretch();
  bottom->addWidget(Button1);
  layout->addLayout(bottom);
}

// Every label is set on each call, so a window reused after an earlier check keeps nothing of it;
// a "no updates" result (empty versionText, downloadAvailable false) hides both the version and
// the download link.
void Tfrm_atualizacoes::Mostrar(const TUpdateInfo &info, const QString &makerAddress) {
  lb_titulo->setText(info.title);
  lb_versao->setText(QStringLiteral("Nova versão: ") + info.versionText);
  lb_versao->setVisible(!info.versionText.isEmpty());
  lb_baixar->setVisible(info.downloadAvailable);
  lb_baixar->setEnabled(info.downloadAvailable);
  // With no download the link's address is cleared, so the hidden link keeps no address from an
  // earlier check.
  lb_baixar->setAddress(info.downloadAvailable ? info.downloadAddress : QString());
  lb_fabricante->setText(makerAddress);
  lb_fabricante->setAddress(makerAddress);
}
