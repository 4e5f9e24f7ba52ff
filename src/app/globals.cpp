// The application shell's process-wide state.
#include "app/globals.h"

#include "common/look.h"
#include "common/messagemodel.h"

TInstallation Installation;
bool StartupDone = false;
bool UpdateCheckDone = false;

void ResetShellState() {
  StartupDone = false;
  UpdateCheckDone = false;
  Look::ResetAppliedVisualStyle();
  // The published messages belong to the run, like the window that shows them.
  Messages().clear();
}
