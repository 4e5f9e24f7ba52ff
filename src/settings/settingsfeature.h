// The settings dialog's entries: the Opções menu, the Opções toolbar and the tab menu's
// "Propriedades", each opening the dialog on its page.
#pragma once

struct TFeature;

const TFeature &SettingsFeature();
