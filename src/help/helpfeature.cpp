// The help feature: its entries and their windows, the tip window at start-up, and the tips of
// the run.
#include "help/helpfeature.h"

#include "common/commands.h"
#include "common/feature.h"
#include "common/sequence.h"
#include "help/tfrm_about.h"
#include "help/tfrm_comandos.h"
#include "help/tfrm_dicas.h"
#include "help/tfrm_guia.h"
#include "help/tips.h"
#include "settings/settings.h"

#include <QAction>
#include <QWidget>

namespace {
QString c(const char *id) {
  return QString::fromLatin1(id);
}

// Only this feature names it.
constexpr char GuiaTarvelo[] = "guiaTarvelo";

void Install(TFeatureHost &host) {
  // F1 opens the guide wherever the key means nothing else; the message list keeps it for "Por
  // que este erro?" while it has the focus.
  host.commands.rows(QStringLiteral("tarvelo"), QStringLiteral("ajuda"))
      .add(c(GuiaTarvelo), "Guia do Tarvelo", "Abre o Guia do Tarvelo", "F1")
      .add(c(Cmd::Dicas), "Dicas", "Dicas do Tarvelo", "", "dicas")
      .add(c(Cmd::ComandosCompilador), "Comandos do compilador", "Comandos o Free Pascal", "", "",
           CommandFlag::Hidden)
      .add(c(Cmd::Sobre), "&Sobre...", "Sobre o Tarvelo", "", "sobre");
  host.commands.onTriggered(c(GuiaTarvelo), [] { ShowGuide(); });
  host.commands.onTriggered(c(Cmd::Dicas), [] { ShowTipWindow(); });
  host.commands.onTriggered(c(Cmd::ComandosCompilador), [] { ShowCompilerSwitches(); });
  host.commands.onTriggered(c(Cmd::Sobre), [] { ShowAboutBox(); });

  // While the tip window is up, each screen refresh keeps it in front of the main window.
  host.commands.onRefresh([] {
    if (Tfrm_dicas *tips = TipWindow(); tips && tips->isVisible())
      tips->raise();
  });

  // The windows are built when first shown; only the tip window may show at start, once the
  // screen is enabled and the settings say so.
  QObject *window = &host.context;
  host.startup.insertAfter(QStringLiteral("tela"), QStringLiteral("dicas"), [window] {
    // The notification area's "Sobre..." is the same about box; its menu exists by now.
    if (auto *trayAbout = window->findChild<QAction *>(QStringLiteral("tray.sobre")))
      QObject::connect(trayAbout, &QAction::triggered, window, [] { ShowAboutBox(); });
    if (Preferences.showTips) {
      ShowTipWindow(false);
      // Some platforms activate every window they show; the keys stay with the main window.
      if (auto *main = qobject_cast<QWidget *>(window); main && main->isVisible())
        main->activateWindow();
    }
    return true;
  });
}

void Reset() {
  TipList = BuiltInTips();
  NextTipCount = 0;
}
} // namespace

const TFeature &HelpFeature() {
  static const TFeature feature{"help", &Install, &Reset};
  return feature;
}
