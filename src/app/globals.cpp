// The application shell's process-wide state.
#include "app/globals.h"

#include "common/look.h"

TInstallation Installation;
bool StartupDone = false;
bool UpdateCheckDone = false;

void ResetShellState() {
  StartupDone = false;
  UpdateCheckDone = false;
  Look::ResetAppliedVisualStyle();
}
