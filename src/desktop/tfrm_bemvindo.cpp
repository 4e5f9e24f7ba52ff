// The welcome dialog. It is built only when a first run needs it, so other starts pay nothing
// for it.
#include "desktop/tfrm_bemvindo.h"

#include "common/look.h"
#include "common/prompts.h"
#include "desktop/filetypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// A single runner for the whole process, created on first use. While it is empty, ShowWelcome
// falls back to exec().
TWelcomeRunner &Runner() {
  static TWelcomeRunner runner;
  return runner;
}

// The welcome picture: the program's icon and name on the sky blue of the splash.
QPixmap WelcomePicture() {
  // The 323 by 97 size matches Image1's fixed size in the constructor, so the label shows the
  // picture without scaling.
  QPixmap picture(323, 97);
  picture.fill(Look::SkyBlue);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPixmap icon = Look::PicturePixmap(QStringLiteral("splash"));
  // If the splash picture is missing, the blue area has no icon, but the name and version are
  // still drawn.
  if (!icon.isNull())
    painter.drawPixmap(QRect(12, 8, 81, 81), icon);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(40);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0, 51, 153));
  // The name's box ends at y 70 and the version's 22-pixel box starts at 70, so the version line
  // sits directly under the name without overlapping it.
  painter.drawText(QRect(105, 0, 210, 70), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("Tarvelo"));
  font.setPixelSize(13);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(QRect(107, 70, 210, 22), Qt::AlignLeft | Qt::AlignTop, Look::VersionText());
  return picture;
}

// Handles pending paint and other non-input events but holds back clicks and keys. IniciarClick
// runs synchronously on the interface thread, so without this each status line would only appear
// once all the registration work had finished.
void Repaint() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

Tfrm_bemvindo::Tfrm_bemvindo(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frm_bemvindo"));
  // The fixed 474 by 330 size has to hold the title, the picture, the three boxes, the status line
  // and the buttons.
  setFixedSize(474, 330);

  auto *Label1 = new QLabel(QStringLiteral("Seja bem-vindo ao Tarvelo 1.05"));
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont titleFont(QStringLiteral("Tahoma"));
  titleFont.setPixelSize(24);
  titleFont.setBold(true);
  Label1->setFont(titleFont);
  Label1->setAlignment(Qt::AlignCenter);

  auto *Image1 = new QLabel;
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(323, 97);
  Image1->setPixmap(WelcomePicture());

  auto *Label2 = new QLabel(QStringLiteral("Produzido pela Morvek Technology"));
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);

  auto *panel = new QFrame;
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto *boxes = new QVBoxLayout(panel);
  // Every box starts checked, so by default all three kinds are registered.
  const auto box = [](const char *name, const char *caption) {
    auto *b = new QCheckBox(QString::fromUtf8(caption));
    b->setObjectName(QLatin1String(name));
    b->setChecked(true);
    return b;
  };
  ch_projetos = box("ch_projetos", "Registrar extensões de projetos (*.tpr)");
  ch_units = box("ch_units", "Registrar extensões de units (*.tun)");
  ch_pascal = box("ch_pascal", "Registrar extensões de pascal (*.pas)");
  boxes->addWidget(ch_projetos);
  boxes->addWidget(ch_units);
  boxes->addWidget(ch_pascal);
  // A kind the installed package already registered for every user needs nothing from this
  // user: its box shows it done and "Iniciar" leaves it to the system.
  bool someDone = false;
  // Pairs each box with its kind number, 1 to 3, in the same order that IniciarClick walks through
  // them.
  const std::pair<QCheckBox *, int> kinds[] = {{ch_projetos, 1}, {ch_units, 2}, {ch_pascal, 3}};
  for (const auto &[checkBox, kind] : kinds) {
    if (IsFileTypeRegisteredSystemWide(kind)) {
      // IniciarClick skips a disabled box even while it is checked, so a kind registered
      // system-wide is never also registered for this user.
      checkBox->setEnabled(false);
      checkBox->setToolTip(
          QStringLiteral("Já registradas para todos os usuários deste computador."));
      someDone = true;
    }
  }

  lb_status = new QLabel;
  lb_status->setObjectName(QStringLiteral("lb_status"));
  lb_status->setAlignment(Qt::AlignCenter);
  if (someDone)
    lb_status->setText(
        QStringLiteral("As extensões em cinza já estão registradas neste computador."));

  bt_iniciar = new QPushButton(QStringLiteral("Iniciar"));
  bt_iniciar->setObjectName(QStringLiteral("bt_iniciar"));
  bt_iniciar->setDefault(true);
  Button1 = new QPushButton(QStringLiteral("Sair"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  connect(bt_iniciar, &QPushButton::clicked, this, &Tfrm_bemvindo::IniciarClick);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bt_iniciar);
  buttons->addWidget(Button1);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Image1, 0, Qt::AlignHCenter);
  layout->addWidget(Label2);
  layout->addWidget(panel);
  layout->addWidget(lb_status);
  layout->addLayout(buttons);
}

void Tfrm_bemvindo::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Runs after the base showEvent, so the dialog's own rect is used to centre it on its current
  // screen. With no screen, the position Qt chose stays.
  if (const QScreen *screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

void Tfrm_bemvindo::setStatus(const QString &text) {
  lb_status->setText(text);
  Repaint();
}

void Tfrm_bemvindo::IniciarClick() {
  // Both the failure path and the success path pass through the restore call further down, so the
  // cursor never stays a wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bt_iniciar->setEnabled(false);
  QString error;
  setStatus(QStringLiteral("Verificando registro..."));
  // Associations an earlier installation left go first, so the ones made now are ours alone.
  for (int kind = 1; kind <= 3 && error.isEmpty(); ++kind)
    if (IsFileTypeRegistered(kind))
      error = RegisterFileType(false, kind);
  // Any error while removing older associations skips this message and every registration below,
  // and ends in the failure branch.
  if (error.isEmpty())
    setStatus(QStringLiteral("Registro verificado com sucesso."));
  const std::pair<QCheckBox *, int> chosen[] = {{ch_projetos, 1}, {ch_units, 2}, {ch_pascal, 3}};
  for (const auto &[checkBox, kind] : chosen) {
    // The first failure stops the loop; later kinds are neither tried nor reported.
    if (!error.isEmpty())
      break;
    if (!checkBox->isChecked() || !checkBox->isEnabled())
      continue;
    // FileKind cannot return null here, because kind only takes the values 1 to 3.
    const QString extension = QString::fromLatin1(FileKind(kind)->extension);
    setStatus(QStringLiteral("Registrando extensões %1...").arg(extension));
    error = RegisterFileType(true, kind);
    if (error.isEmpty())
      setStatus(QStringLiteral("Extensões %1 registradas com sucesso.").arg(extension));
  }
  bt_iniciar->setEnabled(true);
  QApplication::restoreOverrideCursor();
  // On failure the dialog stays open with "Iniciar" enabled again, so the user can retry or leave
  // with "Sair". Kinds registered earlier in this run stay registered.
  if (!error.isEmpty()) {
    lb_status->setText(QStringLiteral("O registro das extensões não foi concluído."));
    Prompts::instance().message(error);
    return;
  }
  Prompts::instance().message(
      QStringLiteral("Muito obrigado por utilizar produtos da Morvek Technology"));
  // Closes with QDialog::Accepted, which is what makes ShowWelcome return true.
  accept();
}

void SetWelcomeRunner(TWelcomeRunner runner) {
  Runner() = std::move(runner);
}

bool ShowWelcome(QWidget *parent) {
  // The dialog lives on the stack and is destroyed when this returns. A test runner receives it by
  // reference, and its int result is compared with Accepted just like exec()'s.
  Tfrm_bemvindo dialog(parent);
  const int result = Runner() ? Runner()(dialog) : dialog.exec();
  return result == QDialog::Accepted;
}
