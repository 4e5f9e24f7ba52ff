// The list of features, their installs and their resets.
#include "app/subsystems.h"

#include "app/globals.h"
#include "common/feature.h"
#include "debugger/debuggerfeature.h"
#include "compiler/compilerfeature.h"
#include "desktop/desktopfeature.h"
#include "editing/editingfeature.h"
#include "exercises/exercisesfeature.h"
#include "help/helpfeature.h"
#include "livecheck/livecheckfeature.h"
#include "pages/pagesfeature.h"
#include "printing/printingfeature.h"
#include "scanner/scannerfeature.h"
#include "settings/settingsapply.h"
#include "settings/settingsfeature.h"

const std::vector<const TFeature *> &AllFeatures() {
  // The order here is the install order, and features place their steps and rows relative to
  // earlier ones. The list is built on the first call and holds pointers to what each accessor
  // returns.
  static const std::vector<const TFeature *> features{
      &SettingsFeature(), &PagesFeature(),     &ScannerFeature(),  &EditingFeature(),
      &CompilerFeature(), &LiveCheckFeature(), &DebuggerFeature(), &PrintingFeature(),
      &DesktopFeature(),  &HelpFeature(),      &ExercisesFeature()};
  return features;
}

void InstallFeatures(TFeatureHost &host) {
  // The apply hooks registered for an earlier main window are cleared before the features install
  // again and register new ones.
  ResetSettingsApply();
  for (const TFeature *feature : AllFeatures())
    feature->install(host);
}

void ResetProcessState() {
  ResetShellState();
  for (const TFeature *feature : AllFeatures()) {
    // A feature without a reset hook is skipped.
    if (feature->reset)
      feature->reset();
  }
}
