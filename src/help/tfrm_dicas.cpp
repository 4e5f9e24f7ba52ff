// The tip window.
#include "help/tfrm_dicas.h"

#include "common/look.h"
#include "common/prompts.h"
#include "help/tips.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QVBoxLayout>

// Each entry is "title%text", split by SplitTip when shown.
QStringList TipList;
int NextTipCount = 0;

namespace {
// The one tip window of the run; the QPointer turns null if it is destroyed, so ShowTipWindow then
// builds a new one.
QPointer<Tfrm_dicas> g_tips;
}

Tfrm_dicas::Tfrm_dicas(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_dicas"));
  setWindowTitle(QStringLiteral("Dicas do tarvelo"));
  setFixedSize(402, 235);
  // A fixed dialog: a title and a close box, nothing to minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto *picture = new QLabel(this);
  picture->setPixmap(Look::PicturePixmap(QStringLiteral("tarvelo")));
  picture->setFixedSize(48, 48);

  lb_titulo = new QLabel(this);
  lb_titulo->setObjectName(QStringLiteral("lb_titulo"));
  QFont titleFont(QStringLiteral("Tahoma"));
  titleFont.setPixelSize(21);
  lb_titulo->setFont(titleFont);

  // The tip sits on a cream panel.
  auto *panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAutoFillBackground(true);
  QPalette cream = panel->palette();
  // The cream colour only fills the panel because of setAutoFillBackground on the line above.
  cream.setColor(QPalette::Window, QColor(255, 251, 240));
  panel->setPalette(cream);
  lb_dica = new QLabel(panel);
  lb_dica->setObjectName(QStringLiteral("lb_dica"));
  QFont tipFont(QStringLiteral("Tahoma"));
  tipFont.setPixelSize(15);
  lb_dica->setFont(tipFont);
  // Long tips wrap inside the panel and start at its top left, leaving any space below them.
  lb_dica->setWordWrap(true);
  lb_dica->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto *panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(lb_dica);

  CheckBox1 = new QCheckBox(QStringLiteral("Exibir dicas no início do Tarvelo"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  Button1 = new QPushButton(QStringLiteral("Próxima dica"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("Fechar"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setDefault(true);

  // Only the user's click changes the setting, not the window filling the box from it.
  connect(CheckBox1, &QCheckBox::clicked, this, [](bool on) { Preferences.showTips = on; });
  connect(Button1, &QPushButton::clicked, this, &Tfrm_dicas::ProximaDica);
  // close only hides the dialog here, so g_tips keeps the same window for the next showing.
  connect(Button2, &QPushButton::clicked, this, &QDialog::close);

  auto *head = new QHBoxLayout;
  head->addWidget(picture);
  head->addWidget(lb_titulo, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(panel, 1);
  layout->addWidget(CheckBox1);
  layout->addLayout(buttons);
}

void Tfrm_dicas::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Only a showing the program asked for reaches the lines below: each one draws a new tip.
  if (event->spontaneous())
    return; // the desktop showing it again after a minimise is not a new showing
  // setChecked does not emit clicked, so filling the box here never writes the setting back.
  CheckBox1->setChecked(Preferences.showTips);
  ShowRandomTip();
}

void Tfrm_dicas::ShowRandomTip() {
  // With an empty list the labels keep what they had, which in a new window is nothing.
  if (TipList.isEmpty())
    return;
  // bounded(n) gives 0 to n-1, so with the five built-in tips an index from 0 to 4; the same tip
  // can come twice in a row.
  const TTip tip = SplitTip(TipList.at(QRandomGenerator::global()->bounded(int(TipList.size()))));
  lb_titulo->setText(tip.title);
  lb_dica->setText(tip.text);
}

void Tfrm_dicas::ProximaDica() {
  // With MaxNextTips at 3, the first three clicks each show a tip and raise the count to 1, 2 and
  // 3; the fourth and any later click only bring the message.
  if (NextTipCount >= MaxNextTips) {
    Prompts::instance().message(QStringLiteral("Sem mais dicas no momento."));
    return;
  }
  ShowRandomTip();
  ++NextTipCount;
}

void ShowTipWindow(bool activate) {
  if (!g_tips)
    g_tips = new Tfrm_dicas(Prompts::dialogParent());
  // The attribute is set or cleared on every call, so each showing follows its own activate and
  // not that of an earlier call.
  g_tips->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  g_tips->show();
  // Raised even when it was already visible, so a second request brings it back in front.
  g_tips->raise();
  if (activate)
    g_tips->activateWindow();
}

Tfrm_dicas *TipWindow() {
  return g_tips;
}
