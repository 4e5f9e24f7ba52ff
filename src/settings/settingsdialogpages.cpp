// The pages and the example editor other folders give the settings dialog.
#include "settings/settingsdialogpages.h"

namespace {
// A function-local static is built on first call, so installs can register pages regardless of
// static start-up order across files.
QList<TSettingsDialogPage> &Pages() {
  static QList<TSettingsDialogPage> pages;
  return pages;
}
TSettingsExampleEditor &ExampleMaker() {
  static TSettingsExampleEditor maker;
  return maker;
}
} // namespace

// No check on id: several registrations for one page all stay, in the order added.
void RegisterSettingsDialogPage(const TSettingsDialogPage &page) {
  Pages().append(page);
}

const QList<TSettingsDialogPage> &SettingsDialogPages() {
  return Pages();
}

void SetSettingsExampleEditor(const TSettingsExampleEditor &maker) {
  ExampleMaker() = maker;
}

const TSettingsExampleEditor &SettingsExampleEditor() {
  return ExampleMaker();
}

void ResetSettingsDialogPages() {
  Pages().clear();
  ExampleMaker() = {};
}
