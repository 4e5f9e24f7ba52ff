// What the settings dialog needs from the program around it: where the settings files live and
// the window it belongs to. The main window and the settings feature hand them over at start-up.
#pragma once

struct TInstallation;
class QWidget;

// Where the dialog reads and writes the settings files and where its folder picker starts. The
// main window hands over its installation before the features install.
void SetSettingsInstallation(const TInstallation *installation);
const TInstallation &SettingsInstallation();
// The window the dialog belongs to (the main window the feature was installed into).
void SetSettingsDialogParent(QWidget *parent);
QWidget *SettingsDialogParent();
