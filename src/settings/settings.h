// The user's settings: their records, the process-wide variables and the built-in defaults.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// One entry of the syntax colour scheme. Colours are Windows colour values 0x00BBGGRR, the
// form they take in the settings file.
struct TColourItem {
  int foreground = 0;
  int background = 0;
  bool italic = false;
  bool bold = false;
  bool underline = false;
  bool strikeOut = false;
};

inline constexpr int ColourItemCount = 15;
// The line a debugged program stands on: the last item, after the error line.
inline constexpr int CurrentLineColourItem = 14;

// Fields start zeroed; GravaDefault gives them their real starting values.
struct TEditorSettings {
  QString fontName;
  int fontSize = 0;
  int backgroundColor = 0;
  bool gutterVisible = false;
  bool gutterLineNumbers = false;
  int gutterSize = 0;
  bool gutterAutoSize = false;
  bool gutterLeadingZeros = false;
  bool gutterZeroStart = false;
  bool autoIndent = false;
  int tabWidth = 0;
  bool smartTabs = false;
  int maxUndo = 0;
  int rightEdgeColumn = 0;
  int rightEdgeColor = 0;
  bool bracketHighlight = false;
  int bracketHighlightColor = 0;
  bool showMaximized = false;
  std::array<TColourItem, ColourItemCount> colours{};
  QStringList completionList;
};

struct TPreferences {
  int startupMode = 0; // 0 blank program page, 1 lastProject, 2 nothing
  QString lastProject;
  bool showTips = false;
  bool checkUpdates = false;
  bool saveBeforeCompile = false;
  bool renameAfterSave = false;
  int autoSaveInterval = 0; // seconds, 0 is off
  int maxRecentFiles = 0;
  bool minimizeOnRun = false;
  bool externalTerminal = false; // programs run in a terminal window instead of the console
  bool showControlHints = false;
  bool showCompileWindow = false;
  bool alwaysShowMessages = false;
  bool showFileList = false;
  bool showScanner = false;
  QString sourceDir;
  bool statusBarVisible = false;
  bool liveCheck = false; // errors marked while typing
  // The window group: toggled from the main window, kept by the "settings" reset.
  bool messagesVisible = false;
  bool browserVisible = false;
  int visualStyle = 0; // 0 Windows XP, 1 Office XP, 2 Normal
  int zoom = 0;        // points added to the editors', message list's and terminal's fonts
};

// Which structure kinds the keyword scanner lists.
struct TScannerKinds {
  bool programs = false;
  bool functions = false;
  bool procedures = false;
  bool constructors = false;
  bool destructors = false;
  bool forLoops = false;
  bool whileLoops = false;
  bool repeatLoops = false;
  bool types = false;
  bool classes = false;
  bool interfaces = false;
  bool implementations = false;
  bool properties = false;
  bool finalizations = false;
  bool initializations = false;
  bool cases = false;
  bool ifs = false;
};

// The compiler options kept in the settings file and the directory list files.
struct TCompilerOptions {
  QString outputDir;
  bool keepAssembler = false;
  bool overflowCheck = false;
  bool useDefFile = false;
  bool smallCode = false;
  bool registerVariables = false;
  int optimizationLevel = 0;
  int processor = 0;
  int targetOS = 0;
  bool cOperators = false;
  bool cppInline = false;
  bool cMacros = false;
  bool showWarnings = false;
  bool showHints = false;
  bool gotoLabel = false;
  bool ansiStrings = false;
  bool compressExe = false;
  qint16 asmStyle = 0; // kept in 16 bits: 0 AT&T, other values Intel
  bool addStandardUnitDirs = false;
  int compilerMode = 0;
  QStringList includeDirs;
  QStringList objectDirs;
  QStringList unitDirs;
  // Line information in the built program, so a runtime error names its line.
  bool lineInfo = false;
};

// Print keys that an old settings file carries. Nothing uses them; they are read and written
// back so the file keeps them. The print settings proper live elsewhere.
struct TLegacyPrintKeys {
  int marginRight = 0;  // MARGEM_DIR
  int marginLeft = 0;   // MARGEM_ESQ
  int marginTop = 0;    // MARGEM_TOP
  int marginBottom = 0; // MARGEM_BOT
  QString title;        // TITULO
};

struct TSettings {
  TEditorSettings editor;
  TPreferences preferences;
  TScannerKinds scannerKinds;
  TCompilerOptions compiler;
  TLegacyPrintKeys legacyPrint;
};

// The one settings record of the process and the names the rest of the program reads it by.
// Only window code touches these; the rules in the core library take a TSettings &.
extern TSettings Settings;
extern TEditorSettings &EditorSettings;
extern TPreferences &Preferences;
extern TScannerKinds &ScannerKinds;
extern TCompilerOptions &CompilerOptions;

// The four settings lists live for the whole run; start-up and exit only empty them.
void ClearSettingsLists();
// Every setting back to its launch value (zero, before any default is loaded).
void ResetSettingsState();

// Scopes of GravaDefault.
inline constexpr qint16 DefaultScopeAll = 0;
inline constexpr qint16 DefaultScopeSettings = 2;

// Resets settings to their fresh defaults. Scope 0 resets everything; scope 2 resets all but
// the completion list and the window group (messagesVisible, browserVisible, visualStyle).
// Other scopes change nothing. Writes nothing to disk. (It walks the settings table and is
// defined beside it.)
void GravaDefault(qint16 scope, TSettings &s);

// The 27 code-completion entries of a new installation, in order.
QStringList BuiltInCompletionList();

// The names of the 14 colour scheme items as the settings dialog lists them, by item number.
QStringList ColourItemNames();
