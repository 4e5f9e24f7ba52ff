// The help feature's entries. Their handlers come with the tips, the about box and the switch
// reference.
#include "help/helpfeature.h"

#include "common/commands.h"
#include "common/feature.h"

namespace {
QString c(const char *id) {
  return QString::fromLatin1(id);
}

void Install(TFeatureHost &host) {
  host.commands.rows(QStringLiteral("tarvelo"), QStringLiteral("ajuda"))
      .add(c(Cmd::Dicas), "Dicas", "Dicas do Tarvelo", "", "dicas")
      .add(c(Cmd::ComandosCompilador), "Comandos do compilador", "Comandos o Free Pascal", "", "",
           CommandFlag::Hidden)
      .add(c(Cmd::Sobre), "&Sobre...", "Sobre o Tarvelo", "", "sobre");
}

void Reset() {}
} // namespace

const TFeature &HelpFeature() {
  static const TFeature feature{"help", &Install, &Reset};
  return feature;
}
