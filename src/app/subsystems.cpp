// Registration and reset of all subsystems, in one list each.
#include "app/subsystems.h"

#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/look.h"
#include "editing/textcommands.h"
#include "pages/externalunit.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagesave.h"
#include "pages/tfrm_paginas.h"
#include "settings/settings.h"

void RegisterAllCommands(Tfrm_TarveloPrincipal &window) {
  Commands().clearHandlers();
  window.registerShellCommands();
  RegisterPageCommands();
  SetPagesInstallation(&Installation);
  RegisterSaveCommands();
  RegisterPageListCommands();
  RegisterExternalUnitCommands();
  QObject::connect(&window, &Tfrm_TarveloPrincipal::autoSaveDue, &window,
                   [] { SaveCurrentPageForAutoSave(); });
  RegisterTextCommands();
}

void ResetProcessState() {
  ResetShellState();
  ResetPagesState();
  ResetSettingsState();
}
