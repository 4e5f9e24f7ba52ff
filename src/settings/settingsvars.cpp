// The process-wide settings record and the names the program reads its parts by.
#include "settings/settings.h"

TSettings Settings;
TEditorSettings &EditorSettings = Settings.editor;
TPreferences &Preferences = Settings.preferences;
TScannerKinds &ScannerKinds = Settings.scannerKinds;
TCompilerOptions &CompilerOptions = Settings.compiler;
