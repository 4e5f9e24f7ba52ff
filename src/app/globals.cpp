// The application shell's process-wide state.
#include "app/globals.h"

TInstallation Installation;
bool StartupDone = false;
bool UpdateCheckDone = false;
