// The guide window. Pages inside the guide open in it; web addresses go to the desktop's
// browser, as every address the program opens does; nothing is fetched from the network.
#include "help/tfrm_guia.h"

#include "common/linklabel.h"
#include "common/prompts.h"
#include "platform/installation.h"
#include "settings/settingscontext.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
QPointer<Tfrm_guia> g_guide;
}

QString GuidePath(const QString &programDir) {
  QString dir = programDir;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return dir + QStringLiteral("guia/index.html");
}

Tfrm_guia::Tfrm_guia(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frm_guia"));
  setWindowTitle(QStringLiteral("Guia do Tarvelo"));
  resize(860, 640);
  Texto = new QTextBrowser(this);
  Texto->setObjectName(QStringLiteral("Texto"));
  // Links are followed here, so a link that leaves the guide never loads into this window.
  Texto->setOpenLinks(false);
  Texto->setOpenExternalLinks(false);
  connect(Texto, &QTextBrowser::anchorClicked, this, &Tfrm_guia::Seguir);

  bt_voltar = new QPushButton(QStringLiteral("Voltar"));
  bt_voltar->setObjectName(QStringLiteral("bt_voltar"));
  bt_voltar->setEnabled(false);
  bt_inicio = new QPushButton(QStringLiteral("Início"));
  bt_inicio->setObjectName(QStringLiteral("bt_inicio"));
  bt_fechar = new QPushButton(QStringLiteral("Fechar"));
  bt_fechar->setObjectName(QStringLiteral("bt_fechar"));
  connect(bt_voltar, &QPushButton::clicked, Texto, &QTextBrowser::backward);
  connect(Texto, &QTextBrowser::backwardAvailable, bt_voltar, &QPushButton::setEnabled);
  connect(bt_inicio, &QPushButton::clicked, this, [this] { Abrir(m_home); });
  connect(bt_fechar, &QPushButton::clicked, this, &QWidget::close);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(bt_voltar);
  buttons->addWidget(bt_inicio);
  buttons->addStretch();
  buttons->addWidget(bt_fechar);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(Texto);
  layout->addLayout(buttons);
}

bool Tfrm_guia::Abrir(const QString &page) {
  if (!QFileInfo(page).isFile())
    return false;
  if (m_home.isEmpty())
    m_home = page;
  Texto->setSource(QUrl::fromLocalFile(page));
  return true;
}

void Tfrm_guia::Seguir(const QUrl &link) {
  const QUrl target = Texto->source().resolved(link);
  if (target.isLocalFile()) {
    // A page of the guide (or a place in one); any other local file stays where it is.
    const QString guideDir = QFileInfo(m_home).absolutePath() + QLatin1Char('/');
    const QString file = QDir::cleanPath(target.toLocalFile());
    if (file.startsWith(guideDir) && file.endsWith(QLatin1String(".html")) &&
        QFileInfo(file).isFile())
      Texto->setSource(target);
    return;
  }
  OpenWebAddress(target.toString());
}

void ShowGuide() {
  const QString page = GuidePath(SettingsInstallation().programDir);
  if (!QFileInfo(page).isFile()) {
    Prompts::instance().message(
        QStringLiteral("O Guia do Tarvelo não foi encontrado em %1.\nReinstale o Tarvelo.")
            .arg(page));
    return;
  }
  if (!g_guide)
    g_guide = new Tfrm_guia(Prompts::dialogParent());
  if (g_guide->Texto->source().isEmpty())
    g_guide->Abrir(page);
  g_guide->show();
  g_guide->raise();
  g_guide->activateWindow();
}

Tfrm_guia *GuideWindow() {
  return g_guide;
}
