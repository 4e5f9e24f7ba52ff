// The desktop feature: external tools, web links and the update check.
#pragma once

struct TFeature;

const TFeature &DesktopFeature();
