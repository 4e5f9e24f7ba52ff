// The splash window: a picture, the program's name and version, and a bar that advances as the
// program's windows are created.
#include "app/ttlaguarde.h"

#include "common/look.h"
#include "common/prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

// The functions below do nothing while this is null.
TTlAguarde *TlAguarde = nullptr;

TTlAguarde::TTlAguarde(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
  setObjectName(QStringLiteral("TlAguarde"));
  setWindowTitle(QStringLiteral("Aguarde"));
  setFixedSize(351, 184);
  setAutoFillBackground(true);
  QPalette outer = palette();
  outer.setColor(QPalette::Window, Qt::white);
  setPalette(outer);

  // The sky-blue panel sits inside a white frame formed by the outer layout's 6-pixel margins.
  auto *inner = new QWidget(this);
  inner->setAutoFillBackground(true);
  QPalette innerPalette = inner->palette();
  innerPalette.setColor(QPalette::Window, Look::SkyBlue);
  inner->setPalette(innerPalette);

  auto *picture = new QLabel(inner);
  picture->setPixmap(Look::PicturePixmap(QStringLiteral("splash"))
                         .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  picture->setFixedSize(100, 100);
  picture->setAlignment(Qt::AlignCenter);

  auto *title = new QLabel(QStringLiteral("Iniciando Tarvelo..."), inner);
  QFont titleFont = title->font();
  titleFont.setPointSize(titleFont.pointSize() + 4);
  titleFont.setBold(true);
  title->setFont(titleFont);
  auto *version = new QLabel(Look::VersionText(), inner);

  auto *texts = new QVBoxLayout;
  texts->addStretch();
  texts->addWidget(title);
  texts->addWidget(version);
  texts->addStretch();
  auto *row = new QHBoxLayout;
  row->addWidget(picture);
  row->addLayout(texts, 1);

  m_bar = new QProgressBar(inner);
  m_bar->setTextVisible(false);
  m_bar->setFixedHeight(8);
  m_bar->setStyleSheet(
      QStringLiteral("QProgressBar { background: #A6CAF0; border: 1px solid #5A8AC6; }"
                     "QProgressBar::chunk { background: #1F4FBF; }"));
  // The bar stays hidden until showEvent and is hidden again by closeEvent.
  m_bar->hide();

  auto *innerLayout = new QVBoxLayout(inner);
  innerLayout->addLayout(row, 1);
  innerLayout->addWidget(m_bar);

  auto *outerLayout = new QVBoxLayout(this);
  outerLayout->setContentsMargins(6, 6, 6, 6);
  outerLayout->addWidget(inner);

  // rect() already has the fixed 351x184 size, so the window's centre lands on the screen's
  // centre.
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TTlAguarde::showEvent(QShowEvent *event) {
  // The bar only appears once the window is really up.
  m_bar->show();
  QWidget::showEvent(event);
}

void TTlAguarde::closeEvent(QCloseEvent *event) {
  setWindowTitle(QStringLiteral("Aguarde"));
  m_bar->hide();
  // The next show starts empty with a range of 0..100 when StepWaitWindow reopens it without a
  // ShowWaitWindow.
  m_bar->setMaximum(100);
  m_bar->setValue(0);
  QWidget::closeEvent(event);
}

void ShowWaitWindow(const QString &caption, const QString &text, int steps) {
  if (!TlAguarde)
    return;
  TlAguarde->setWindowTitle(caption.isEmpty() ? QStringLiteral("Aguarde") : caption);
  // The text goes only to the tooltip, because the visible labels keep their start-up wording.
  const QString shown = text.isEmpty() ? QStringLiteral("Processando...") : text;
  TlAguarde->setToolTip(shown);
  // The range is 0..steps. With steps set to 0, Qt shows a busy indicator instead of a filling
  // bar.
  TlAguarde->bar()->setMaximum(steps);
  TlAguarde->bar()->setValue(0);
  TlAguarde->show();
  QApplication::setOverrideCursor(
      shown == QLatin1String("Aguarde, inicializando o sistema") ? Qt::BusyCursor : Qt::WaitCursor);
  // Processing events lets the window paint before the caller's blocking work continues.
  QCoreApplication::processEvents();
}

void StepWaitWindow(int value) {
  if (!TlAguarde)
    return;
  QProgressBar *bar = TlAguarde->bar();
  // A value of 0 advances the bar by one, and any other value sets it. For example, from 3,
  // StepWaitWindow(0) gives 4 and StepWaitWindow(7) gives 7. QProgressBar leaves the value
  // unchanged when it falls outside the range.
  bar->setValue(value == 0 ? bar->value() + 1 : value);
  // A closed splash reappears here, and raise keeps it above the windows being created.
  if (TlAguarde->isHidden())
    TlAguarde->show();
  TlAguarde->raise();
  QCoreApplication::processEvents();
}

// The bar steps once on every call, whether or not the window exists, so the number of steps
// matches the number of checks. A null window also shows the message and returns false.
bool CheckModuleCreated(const QObject *window) {
  if (window) {
    StepWaitWindow(0);
    return true;
  }
  Prompts::instance().message(QStringLiteral(
      "Ocorreu um erro na criação de um dos módulos do Tarvelo.Feche todos os programas e tente "
      "novamente."));
  StepWaitWindow(0);
  return false;
}
