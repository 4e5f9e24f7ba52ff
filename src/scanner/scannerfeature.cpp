// The scanner view as a pane of the Browse Inspector. The thread is fed by whoever owns the pages.
#include "scanner/scannerfeature.h"

#include "common/feature.h"
#include "common/toolwindows.h"
#include "scanner/scannerview.h"
#include "settings/settings.h"

namespace {
void Install(TFeatureHost &host) {
  TToolPane pane;
  pane.window = QLatin1String(ToolWindowId::BrowseInspector);
  pane.title = ScannerPaneTitle();
  pane.create = [] { return new TScannerView; };
  pane.visibleWhen = [] { return Preferences.showScanner; };
  host.toolWindows.addPane(pane);
}

void Reset() {}
} // namespace

const TFeature &ScannerFeature() {
  static const TFeature feature{"scanner", &Install, &Reset};
  return feature;
}
