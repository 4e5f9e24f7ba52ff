// The keyword scanner's part of the main window: its pane in the Browse Inspector.
#pragma once

#include <QString>

struct TFeature;

const TFeature &ScannerFeature();

inline QString ScannerPaneTitle() {
  return QStringLiteral("Scanner");
}
