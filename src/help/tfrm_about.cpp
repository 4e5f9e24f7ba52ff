// The about box.
#include "help/tfrm_about.h"

#include "common/linklabel.h"
#include "common/look.h"
#include "common/prompts.h"
#include "platform/deployment.h"
#include "platform/installation.h"
#include "settings/settingscontext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The one about box of the run; the QPointer turns null if the dialog is ever destroyed, so
// ShowAboutBox then builds a new one instead of using a dangling pointer.
QPointer<Tfrm_about> g_about;

// The name followed by the version the build defines; it serves both as the window title and as
// the first line of the text.
QString ProgramTitle() {
  return QStringLiteral("Tarvelo ") + QStringLiteral(TARVELO_VERSION);
}
} // namespace

// Fixed lines first, then at most two address lines, each added only when the deployment gives
// that address; with both addresses empty the text ends at the compiler line.
QStringList AboutLines(const TDeployment &deployment) {
  QStringList lines{
      ProgramTitle(),
      QString(),
      QStringLiteral("Editor e compilador da linguagem de programação "),
      QStringLiteral("Object Pascal."),
      QString(),
      QStringLiteral(" "),
      QStringLiteral("financeira."),
      QString(),
      QStringLiteral("O Tarvelo foi desenvolvido com o intuito de auxiliar "),
      QStringLiteral("seus usuários na elaboração de programas utilizando a "),
      QStringLiteral("linguagem Pascal."),
      QString(),
      QStringLiteral(" "),
      QStringLiteral(" "),
      QStringLiteral("software."),
      QString(),
      QStringLiteral("Desenvolvido pela equipe do Tarvelo na Morvek Technology."),
      QStringLiteral("Compilador: Free Pascal, de Florian Klaempfl e colaboradores.")};
  // The contact line is appended before the web line, so when both are present the maker's address
  // is second to last and the product's is last.
  if (!deployment.makerWebAddress.isEmpty())
    lines << QStringLiteral("Contato: ") + deployment.makerWebAddress;
  if (!deployment.productWebAddress.isEmpty())
    lines << QStringLiteral("Tarvelo na web: ") + deployment.productWebAddress;
  return lines;
}

Tfrm_about::Tfrm_about(const TDeployment &deployment, QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_about"));
  setWindowTitle(ProgramTitle());
  // A fixed size: the layout below must fit 335 by 245, since the learner cannot enlarge the box.
  setFixedSize(335, 245);
  // A fixed dialog: a title and a close box, nothing to minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto *picture = new QLabel(this);
  picture->setPixmap(Look::PicturePixmap(QStringLiteral("tarvelo")));
  picture->setFixedSize(48, 48);

  // Each link label is built from the deployment's address and also handed it through setAddress.
  lb_tarvelo = new TLinkLabel(deployment.productWebAddress, this);
  lb_tarvelo->setObjectName(QStringLiteral("lb_tarvelo"));
  lb_tarvelo->setAddress(deployment.productWebAddress);
  lb_fabricante = new TLinkLabel(deployment.makerWebAddress, this);
  lb_fabricante->setObjectName(QStringLiteral("lb_fabricante"));
  lb_fabricante->setAddress(deployment.makerWebAddress);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The lines become one text joined by '\n'; the vertical bar stays even when the text fits.
  Memo1->setPlainText(AboutLines(deployment).join(QLatin1Char('\n')));
  // On the dialog's face colour, like a text printed on the box rather than a field to fill.
  QPalette face = Memo1->palette();
  // Base is the colour behind an edit field's text; giving it the dialog's Window colour hides the
  // field's own background.
  face.setColor(QPalette::Base, palette().color(QPalette::Window));
  Memo1->setPalette(face);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  // The default button, so Enter closes the box through accept.
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  auto *links = new QVBoxLayout;
  links->addWidget(lb_tarvelo);
  links->addWidget(lb_fabricante);
  auto *head = new QHBoxLayout;
  head->addWidget(picture);
  // Stretch 1 lets the column of links take all the width left beside the 48 by 48 picture.
  head->addLayout(links, 1);
  auto *bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(OKButton);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(head);
  // Stretch 1 gives the text all the height left between the head and the button row.
  layout->addWidget(Memo1, 1);
  layout->addLayout(bottom);
}

// The deployment is read only when the box is built; later openings reuse the box with the
// addresses read that first time.
void ShowAboutBox() {
  if (!g_about)
    g_about =
        new Tfrm_about(ReadDeployment(SettingsInstallation().programDir), Prompts::dialogParent());
  // Modal without a nested event loop, so the tray menu that may have opened it returns.
  g_about->open();
}

// Null before the first ShowAboutBox.
Tfrm_about *AboutBox() {
  return g_about;
}
