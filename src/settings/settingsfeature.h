// The settings dialog's entries: the Opções menu, the Opções toolbar and the tab menu's
// "Propriedades", each opening the dialog on its page.
#pragma once

struct TFeature;
struct TInstallation;
class QWidget;

const TFeature &SettingsFeature();

// Where the dialog reads and writes the settings files and where its folder picker starts. The
// main window hands over its installation before the features install.
void SetSettingsInstallation(const TInstallation *installation);
const TInstallation &SettingsInstallation();
// The window the dialog belongs to (the main window the feature was installed into).
QWidget *SettingsDialogParent();
