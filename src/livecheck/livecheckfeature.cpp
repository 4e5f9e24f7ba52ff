// Everything the errors marked while typing bring to the main window, declared in one place.
#include "livecheck/livecheckfeature.h"

#include "common/commandids.h"
#include "common/commands.h"
#include "common/feature.h"
#include "livecheck/livecheckview.h"
#include "settings/settings.h"

namespace {
using namespace CommandFlag;

// Errors marked while typing, on or off; the entry follows the setting.
const char *const VerificarDigitando = "verificarDigitando";

void Install(TFeatureHost &host) {
  host.commands.rows(QLatin1String(Where::Projeto), QStringLiteral("verificar"))
      .add(QString::fromLatin1(VerificarDigitando), "Verificar enquanto digita",
           "Marca os erros da página enquanto você digita", "", "", Checkable | Checked);
  InstallLiveCheck(host.context);
  host.commands.onToggled(QString::fromLatin1(VerificarDigitando), [](bool on) {
    Preferences.liveCheck = on;
    ApplyLiveCheckSetting();
  });
  host.commands.onRefresh([] {
    Commands().setChecked(QString::fromLatin1(VerificarDigitando), Preferences.liveCheck);
  });
}
} // namespace

const TFeature &LiveCheckFeature() {
  static const TFeature feature{"livecheck", &Install, nullptr};
  return feature;
}
