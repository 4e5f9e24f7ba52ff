// The compile's progress window. It stays responsive while the compiler runs, because the driver
// waits for the compiler in an event loop; its Cancel stops the compiler.
#include "compiler/tfrm_compilando.h"


#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Written only by ButtonClick in this file: true when the button read anything but "OK" at the
// click, false when it read "OK", so closing a finished compile's window with OK never leaves a
// stale cancel behind.
bool CompileCancelled = false;

namespace {
// Makes a value label owned by parent and named for lookup; right-aligned labels keep the counts
// flush with the right edge of their column.
QLabel *Value(QWidget *parent, const char *name, bool right) {
  auto *label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  if (right)
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}
} // namespace

// Keeping only the title hint, with CustomizeWindowHint, asks for a title bar without the usual
// frame buttons; the dialog is not modal, so the main window stays usable, and its size is fixed
// at 364 by 182.
Tfrm_compilando::Tfrm_compilando(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frm_compilando"));
  setWindowTitle(QStringLiteral("Compilando"));
  setModal(false);
  setFixedSize(364, 182);

  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  // Plain text keeps a project name containing < or & from being read as markup, and the minimum
  // width of 1 lets a long name be cut instead of asking for more width than the fixed window has.
  lb_projeto = Value(this, "lb_projeto", false);
  lb_projeto->setTextFormat(Qt::PlainText);
  lb_projeto->setMinimumWidth(1);
  lb_cap_status = Value(this, "lb_cap_status", false);
  lb_cap_status->setText(QStringLiteral("Compilando:"));
  lb_status = Value(this, "lb_status", false);
  lb_status->setTextFormat(Qt::PlainText);
  QFont bold = lb_status->font();
  bold.setBold(true);
  lb_status->setFont(bold);
  lb_linha = Value(this, "lb_linha", true);
  lb_linha->setText(QStringLiteral("0"));
  lb_linhas = Value(this, "lb_linhas", true);
  lb_avisos = Value(this, "lb_avisos", true);
  lb_alertas = Value(this, "lb_alertas", true);
  lb_erros = Value(this, "lb_erros", true);

  grid->addWidget(new QLabel(QStringLiteral("Projeto:"), this), 0, 0);
  grid->addWidget(lb_projeto, 0, 1, 1, 3);
  grid->addWidget(lb_cap_status, 1, 0);
  grid->addWidget(lb_status, 1, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Linha:"), this), 2, 0);
  grid->addWidget(lb_linha, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Nº de linhas:"), this), 2, 2);
  grid->addWidget(lb_linhas, 2, 3);
  grid->addWidget(new QLabel(QStringLiteral("Avisos:"), this), 3, 0);
  grid->addWidget(lb_avisos, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Alertas:"), this), 3, 2);
  grid->addWidget(lb_alertas, 3, 3);
  grid->addWidget(new QLabel(QStringLiteral("Erros:"), this), 4, 0);
  grid->addWidget(lb_erros, 4, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  // Without auto-default, focus on the button does not make it the default, so Enter alone does
  // not cancel the compile.
  Button = new QPushButton(QStringLiteral("Cancelar"), this);
  Button->setObjectName(QStringLiteral("Button"));
  Button->setAutoDefault(false);
  connect(Button, &QPushButton::clicked, this, &Tfrm_compilando::ButtonClick);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  auto *buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  buttonRow->addWidget(Button);
  buttonRow->addStretch(1);
  layout->addLayout(buttonRow);
}

// Centres on the parent's top-level frame: with its centre at (800, 450), the 364 by 182 window
// goes to (618, 359). Without a parent, placement is left to the window manager.
void Tfrm_compilando::showCentred() {
  if (QWidget *owner = parentWidget()) {
    const QRect frame = owner->window()->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  raise();
  activateWindow();
}

// Every showing starts from "Cancelar", whatever text the button was left with, so ButtonClick
// reads the click as a cancel until the text becomes "OK".
void Tfrm_compilando::showEvent(QShowEvent *event) {
  Button->setText(QStringLiteral("Cancelar"));
  QDialog::showEvent(event);
}

// Only a click while the button does not read "OK" emits cancelRequested; in every case the window
// is hidden, not destroyed, so it can be shown again.
void Tfrm_compilando::ButtonClick() {
  const bool cancelling = Button->text() != QLatin1String("OK");
  CompileCancelled = cancelling;
  if (cancelling)
    emit cancelRequested();
  hide();
}

void Tfrm_compilando::keyPressEvent(QKeyEvent *event) {
  // The window sees Esc before its controls: it acts as the button.
  if (event->key() == Qt::Key_Escape) {
    ButtonClick();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// While visible the close is refused and handled as a click, which hides the window; once hidden,
// the dialog's own close handling runs.
void Tfrm_compilando::closeEvent(QCloseEvent *event) {
  // Closed by the window manager: the same as the button.
  if (isVisible()) {
    event->ignore();
    ButtonClick();
    return;
  }
  QDialog::closeEvent(event);
}
