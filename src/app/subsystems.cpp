// Registration and reset of all subsystems, in one list each.
#include "app/subsystems.h"

#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "build/buildstate.h"
#include "build/compiledriver.h"
#include "common/commands.h"
#include "common/look.h"
#include "editing/textcommands.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "settings/settings.h"

void RegisterAllCommands(Tfrm_TarveloPrincipal &window) {
  Commands().clearHandlers();
  window.registerShellCommands();
  RegisterPageCommands();
  RegisterTextCommands();
  RegisterBuildCommands(Installation);
}

void ResetProcessState() {
  ResetShellState();
  ResetPagesState();
  ResetSettingsState();
  ResetBuildState();
}
