// The settings dialog's entries: the Opções menu, the Opções toolbar and the tab menu's
// "Propriedades".
#pragma once

struct TFeature;

const TFeature &SettingsFeature();
