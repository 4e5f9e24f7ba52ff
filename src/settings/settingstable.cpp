// The table of the settings file's keys, bound to one settings record.
#include "settings/settingstable.h"

#include <type_traits>
#include <utility>

namespace {

constexpr int kWhite = 16777215;
constexpr int kNavy = 8388608;
constexpr int kMaroon = 128;
constexpr int kRed = 255;
constexpr int kBlue = 16711680;
constexpr int kSilver = 12632256;

// Starting colours of the scheme by item number; only item 0 (reserved words) is bold.
struct ColourDefault {
  int foreground;
  int background;
};
constexpr ColourDefault kColourDefaults[ColourItemCount] = {
    {0, kWhite},       // reserved word
    {kNavy, kWhite},   // comment
    {kNavy, kWhite},   // compiler directive
    {kWhite, kWhite},  // space
    {0, kWhite},       // identifier
    {0, kWhite},       // symbol
    {kWhite, kNavy},   // selection
    {kMaroon, kWhite}, // assembler
    {kRed, kWhite},    // number
    {kBlue, kWhite},   // string
    {0, kWhite},       // char
    {0, kWhite},       // hex
    {0, kWhite},       // float
    {kWhite, kMaroon}, // error line
};

class TableBuilder {
public:
  explicit TableBuilder(QList<TSettingEntry> &entries) : m_entries(entries) {}

  // Fresh default and fallback differ for several keys: a new installation gets the first, a
  // settings file that lacks the key gets the second.
  void flag(const char *key, bool &target, bool fresh, bool fallback) {
    add(key, SettingKind::Bool, &target, QVariant(fresh), QVariant(fallback));
  }
  void number(const char *key, int &target, int fresh, int fallback) {
    add(key, SettingKind::Int, &target, QVariant(fresh), QVariant(fallback));
  }
  void colour(const char *key, int &target, int fresh, std::optional<int> fallback) {
    add(key, SettingKind::Colour, &target, QVariant(fresh),
        fallback ? std::optional<QVariant>(QVariant(*fallback)) : std::nullopt);
  }
  void number16(const char *key, qint16 &target, qint16 fresh, qint16 fallback) {
    add(key, SettingKind::Int16, &target, QVariant::fromValue(fresh),
        QVariant::fromValue(fallback));
  }
  void text(const char *key, QString &target, const QString &fresh, const QString &fallback) {
    add(key, SettingKind::String, &target, QVariant(fresh), QVariant(fallback));
  }
  void windowFlag(const char *key, bool &target, bool fresh, bool fallback) {
    flag(key, target, fresh, fallback);
    m_entries.last().group = SettingGroup::Window;
  }
  void windowNumber(const char *key, int &target, int fresh, int fallback) {
    number(key, target, fresh, fallback);
    m_entries.last().group = SettingGroup::Window;
  }
  void repeatOf(const char *key) {
    for (const TSettingEntry &entry : std::as_const(m_entries)) {
      if (entry.key == QLatin1String(key) && !entry.repeat) {
        TSettingEntry again = entry;
        again.repeat = true;
        m_entries.append(again);
        return;
      }
    }
    Q_ASSERT_X(false, "SettingsTable", "repeat of a key not yet in the table");
  }

private:
  void add(const char *key, SettingKind kind, SettingTarget target, const QVariant &fresh,
           const std::optional<QVariant> &fallback) {
    TSettingEntry entry;
    entry.key = QLatin1String(key);
    entry.kind = kind;
    entry.target = target;
    entry.freshDefault = fresh;
    entry.fallback = fallback;
    m_entries.append(entry);
  }

  QList<TSettingEntry> &m_entries;
};

// The colour keys go in five blocks of items; inside a block all foregrounds come first, then
// all backgrounds and then each style flag, each over the block's items.
void addColourBlocks(TableBuilder &b, std::array<TColourItem, ColourItemCount> &colours) {
  const QList<QList<int>> blocks = {{0, 1, 2}, {4, 5, 6}, {7, 8, 3}, {9, 10, 11}, {12, 13}};
  auto name = [](int item, const char *suffix) {
    return QStringLiteral("V%1_%2").arg(item).arg(QLatin1String(suffix)).toLatin1();
  };
  for (const QList<int> &block : blocks) {
    for (int n : block)
      b.colour(name(n, "FB").constData(), colours[n].foreground, kColourDefaults[n].foreground, 0);
    for (int n : block)
      b.colour(name(n, "BG").constData(), colours[n].background, kColourDefaults[n].background, 0);
    for (int n : block)
      b.flag(name(n, "IT").constData(), colours[n].italic, false, false);
    for (int n : block)
      b.flag(name(n, "NE").constData(), colours[n].bold, n == 0, false);
    for (int n : block)
      b.flag(name(n, "SU").constData(), colours[n].underline, false, false);
    for (int n : block)
      b.flag(name(n, "RI").constData(), colours[n].strikeOut, false, false);
  }
}

} // namespace

QList<TSettingEntry> SettingsTable(TSettings &s) {
  TEditorSettings &ed = s.editor;
  TPreferences &pr = s.preferences;
  TScannerKinds &sc = s.scannerKinds;
  TCompilerOptions &co = s.compiler;
  TLegacyPrintKeys &lp = s.legacyPrint;
  const QString courier = QStringLiteral("Courier New");

  QList<TSettingEntry> entries;
  TableBuilder b(entries);
  b.text("DIR_EXE", co.outputDir, QString(), QString());
  b.text("DIR_FNT", pr.sourceDir, QString(), QString());
  // A settings file without the key keeps whatever background the editor already has.
  b.colour("EDITOR_COR", ed.backgroundColor, kWhite, std::nullopt);
  b.flag("DEL_ASM", co.keepAssembler, true, true);
  b.flag("DEFFILE", co.useDefFile, false, false);
  b.flag("CODIGOPEQUENO", co.smallCode, false, false);
  b.flag("REGISTRADORES", co.registerVariables, false, false);
  b.number("OTIMIZACAO", co.optimizationLevel, 1, 1);
  b.number("PROCESSADOR", co.processor, 3, 3);
  b.number("SISTEMA", co.targetOS, 5, 3);
  b.flag("BOTOES_HINTS", pr.showControlHints, true, false);
  b.flag("CALHA_EXIBIR", ed.gutterVisible, true, true);
  b.flag("CALHA_NUMEROS", ed.gutterLineNumbers, false, false);
  b.number("CALHA_TAMANHO", ed.gutterSize, 4, 45);
  b.windowFlag("MENSAGENS_VISIBLE", pr.messagesVisible, true, true);
  b.windowFlag("ARQUIVOS_VISIBLE", pr.browserVisible, true, true);
  b.flag("OPERADORESC", co.cOperators, false, false);
  b.flag("INLINEC", co.cppInline, false, false);
  b.flag("GLOBALC", co.cMacros, false, false);
  b.flag("REDUZIR_TAMANHO", co.compressExe, false, false);
  b.flag("OVERFLOW", co.overflowCheck, false, false);
  b.flag("GOTO_LABEL", co.gotoLabel, false, false);
  b.flag("ANSISTRINGS", co.ansiStrings, false, false);
  b.flag("INDENTACAO_AUTO", ed.autoIndent, false, false);
  b.number("INDENTACAO_TAB", ed.tabWidth, 2, 2);
  b.flag("DICAS", pr.showTips, true, true);
  b.flag("WARNINGS", co.showWarnings, true, false);
  b.flag("HINTS", co.showHints, true, false);
  b.number("GERAIS_UNDO", ed.maxUndo, 100, 100);
  b.windowNumber("ESTILO", pr.visualStyle, 1, 1);
  b.number("TAMANHO_RECENTES", pr.maxRecentFiles, 10, 10);
  b.flag("MAXIMIZED", ed.showMaximized, false, false);
  b.flag("SALVARAPOSCOMPILAR", pr.saveBeforeCompile, true, false);
  b.number("INTERVALO_AUTOSAVE", pr.autoSaveInterval, 0, 0);
  b.number16("ESTILO_ASM", co.asmStyle, 1, 1);
  b.flag("MINIMIZAR_EXECUTAR", pr.minimizeOnRun, false, false);
  b.flag("SEMPRE_EXIBIR_LM", pr.alwaysShowMessages, true, true);
  b.flag("STATUS_BAR", pr.statusBarVisible, true, true);
  b.flag("ATUALIZACOES", pr.checkUpdates, false, true);
  b.number("MARGEM_DIR", lp.marginRight, 10, 10);
  b.number("MARGEM_ESQ", lp.marginLeft, 10, 10);
  b.number("MARGEM_TOP", lp.marginTop, 10, 10);
  b.number("MARGEM_BOT", lp.marginBottom, 10, 10);
  b.text("TITULO", lp.title, QString(), QString());
  b.text("FONTE_EDITOR", ed.fontName, courier, courier);
  b.number("TAMANHO_FONTE_EDITOR", ed.fontSize, 10, 10);
  b.flag("SMARTTAB", ed.smartTabs, true, false);
  b.flag("ADICIONA_DIR_UNIT", co.addStandardUnitDirs, true, true);
  b.flag("LISTA_ARQUIVOS", pr.showFileList, true, true);
  b.flag("SCANNER", pr.showScanner, true, true);
  b.flag("SCN_PROGRAM", sc.programs, true, true);
  b.flag("SCN_FUNCTION", sc.functions, true, true);
  b.flag("SCN_PROCEDURE", sc.procedures, true, true);
  b.flag("SCN_CONSTRUCTOR", sc.constructors, true, true);
  b.flag("SCN_DESTRUCTOR", sc.destructors, true, true);
  b.flag("SCN_FOR", sc.forLoops, true, true);
  b.flag("SCN_WHILE", sc.whileLoops, true, true);
  b.flag("SCN_REPEAT", sc.repeatLoops, true, true);
  b.flag("SCN_TYPE", sc.types, true, true);
  b.flag("SCN_CLASSE", sc.classes, true, true);
  b.flag("SCN_INTERFACE", sc.interfaces, true, true);
  b.flag("SCN_IMPLEMENTATION", sc.implementations, true, true);
  b.flag("SCN_PROPERTY", sc.properties, true, true);
  b.flag("SCN_FINALISE", sc.finalizations, true, true);
  b.flag("SCN_INITIALIZE", sc.initializations, true, true);
  b.flag("SCN_CASE", sc.cases, true, true);
  b.flag("SCN_IF", sc.ifs, true, true);
  b.flag("GUTTER_AUTOSIZE", ed.gutterAutoSize, false, true);
  b.flag("GUTTER_ZEROS", ed.gutterLeadingZeros, false, true);
  b.flag("GUTTER_COMECAZEROS", ed.gutterZeroStart, false, true);
  b.number("MARGEMDIR", ed.rightEdgeColumn, 80, 80);
  b.colour("COR_MARGEMDIR", ed.rightEdgeColor, kSilver, kSilver);
  b.number("ABERTURA", pr.startupMode, 0, 0);
  b.text("ULTIMO_PROJ", pr.lastProject, QString(), QString());
  // Written again here with the same value, so the file keeps the layout that existing
  // settings files have.
  b.repeatOf("ADICIONA_DIR_UNIT");
  b.flag("REALCETRANS", ed.bracketHighlight, false, false);
  b.colour("CORTRANS", ed.bracketHighlightColor, 0, 0);
  b.flag("TELA_COMPILACAO", pr.showCompileWindow, true, true);
  b.flag("RENOMEAR_PROJETO", pr.renameAfterSave, true, true);
  b.number("TIPO_COMPILACAO", co.compilerMode, 3, 3);
  addColourBlocks(b, ed.colours);
  return entries;
}

QVariant SettingValue(const TSettingEntry &entry) {
  return std::visit([](auto *target) { return QVariant::fromValue(*target); }, entry.target);
}

void SetSettingValue(const TSettingEntry &entry, const QVariant &value) {
  std::visit(
      [&value](auto *target) {
        using T = std::remove_pointer_t<decltype(target)>;
        if constexpr (std::is_same_v<T, bool>)
          *target = value.toBool();
        else if constexpr (std::is_same_v<T, int>)
          *target = value.toInt();
        else if constexpr (std::is_same_v<T, qint16>)
          *target = static_cast<qint16>(value.toInt());
        else
          *target = value.toString();
      },
      entry.target);
}
