// The process-wide settings record and the names the program reads its parts by.
#include "settings/settings.h"

TSettings Settings;
TEditorSettings &EditorSettings = Settings.editor;
TPreferences &Preferences = Settings.preferences;
TScannerKinds &ScannerKinds = Settings.scannerKinds;
TCompilerOptions &CompilerOptions = Settings.compiler;

void ClearSettingsLists() {
  EditorSettings.completionList.clear();
  CompilerOptions.includeDirs.clear();
  CompilerOptions.objectDirs.clear();
  CompilerOptions.unitDirs.clear();
}

void ResetSettingsState() {
  // Assigned field by field through the record, so the names that refer into it stay valid.
  Settings = TSettings{};
}
