// The table of the settings file's keys, bound to one settings record.
#include "settings/settingstable.h"

#include <limits>
#include <type_traits>
#include <utility>

namespace {

// Scheme default colours as Windows colour values; each lies within 0..kColourMax, the range that
// colour rows check when the file is read.
constexpr int kWhite = 16777215;
constexpr int kNavy = 8388608;
constexpr int kMaroon = 128;
constexpr int kRed = 255;
constexpr int kBlue = 16711680;
constexpr int kSilver = 12632256;
constexpr int kYellow = 65535;

// Starting colours of the scheme by item number; only item 0 (reserved words) is bold.
struct ColourDefault {
  int foreground;
  int background;
};
// Indexed by colour item number: addColourBlocks reads kColourDefaults[n] for every item it is
// given, so each item passed to it must be below ColourItemCount.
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
    {0, kYellow},      // the debugged program's current line
};

// The entry just added, for the dialog controls, apply step and range that only some rows have.
class Row {
public:
  // Keeps a reference into the builder's list, so a Row must be used before the next entry is
  // added, since an append may move the entries; each chain below ends in its own statement.
  explicit Row(TSettingEntry &entry) : m_entry(entry) {}
  // Replaces the entry's dialog controls; with one argument the apply step becomes None, so a row
  // that needs refreshing must pass it.
  Row &ui(const QStringList &controls, SettingApply apply = SettingApply::None) {
    m_entry.controls = controls;
    m_entry.apply = apply;
    return *this;
  }
  // Bounds are inclusive when the file is read: with 1..1000, 1000 is taken but 1001 goes to the
  // fallback.
  Row &range(int minimum, int maximum) {
    m_entry.minimum = minimum;
    m_entry.maximum = maximum;
    return *this;
  }

private:
  TSettingEntry &m_entry;
};

constexpr int kColourMax = 0xFFFFFF;
constexpr int kIntMax = std::numeric_limits<int>::max();

// Appends rows to the caller's list, which must outlive the builder; the order of calls is the
// order the keys are written in.
class TableBuilder {
public:
  explicit TableBuilder(QList<TSettingEntry> &entries) : m_entries(entries) {}

  // Fresh default and fallback differ for several keys: a new installation gets the first, a
  // settings file that lacks the key gets the second.
  Row flag(const char *key, bool &target, bool fresh, bool fallback) {
    return add(key, SettingKind::Bool, &target, QVariant(fresh), QVariant(fallback));
  }
  Row number(const char *key, int &target, int fresh, int fallback) {
    return add(key, SettingKind::Int, &target, QVariant(fresh), QVariant(fallback));
  }
  // A colour is a Windows colour value; anything past 0x00FFFFFF (a system colour index or
  // garbage) is no colour this program can show.
  Row colour(const char *key, int &target, int fresh, std::optional<int> fallback) {
    // The fallback is optional: without one, a missing or out-of-range value leaves the target
    // untouched. Every colour row gets the 0..kColourMax range before the caller chains ui().
    return add(key, SettingKind::Colour, &target, QVariant(fresh),
               fallback ? std::optional<QVariant>(QVariant(*fallback)) : std::nullopt)
        .range(0, kColourMax);
  }
  // Fresh and fallback are stored as qint16 variants; reading still parses an int and
  // SetSettingValue narrows it, so 65537 in the file becomes 1.
  Row number16(const char *key, qint16 &target, qint16 fresh, qint16 fallback) {
    return add(key, SettingKind::Int16, &target, QVariant::fromValue(fresh),
               QVariant::fromValue(fallback));
  }
  Row text(const char *key, QString &target, const QString &fresh, const QString &fallback) {
    return add(key, SettingKind::String, &target, QVariant(fresh), QVariant(fallback));
  }
  // The window group has no dialog control; the main window shows and toggles it.
  void windowFlag(const char *key, bool &target, bool fresh, bool fallback) {
    // Window rows get no controls and the MainWindow apply; their Window group makes GravaDefault
    // reset them only for DefaultScopeAll. last() is still this row when the group is set.
    flag(key, target, fresh, fallback).ui({}, SettingApply::MainWindow);
    m_entries.last().group = SettingGroup::Window;
  }
  void windowNumber(const char *key, int &target, int fresh, int fallback) {
    number(key, target, fresh, fallback).ui({}, SettingApply::MainWindow);
    m_entries.last().group = SettingGroup::Window;
  }
  // Appends a copy of the first non-repeat entry with this key, marked repeat: it shares the same
  // target, so writing emits the same value again, while reading and resetting skip it.
  void repeatOf(const char *key) {
    for (const TSettingEntry &entry : std::as_const(m_entries)) {
      if (entry.key == QLatin1String(key) && !entry.repeat) {
        TSettingEntry again = entry;
        again.repeat = true;
        m_entries.append(again);
        return;
      }
    }
    // Only debug builds stop here; otherwise an unknown key adds no row.
    Q_ASSERT_X(false, "SettingsTable", "repeat of a key not yet in the table");
  }

private:
  // Only key, kind, target and both defaults are set here; controls, apply, range and group keep
  // TSettingEntry's defaults unless Row or the window helpers change them.
  Row add(const char *key, SettingKind kind, SettingTarget target, const QVariant &fresh,
          const std::optional<QVariant> &fallback) {
    TSettingEntry entry;
    entry.key = QLatin1String(key);
    entry.kind = kind;
    entry.target = target;
    entry.freshDefault = fresh;
    entry.fallback = fallback;
    m_entries.append(entry);
    return Row(m_entries.last());
  }

  QList<TSettingEntry> &m_entries;
};

// The colour keys go in five blocks of items; inside a block all foregrounds come first, then
// all backgrounds and then each style flag, each over the block's items.
void addColourBlocks(TableBuilder &b, std::array<TColourItem, ColourItemCount> &colours,
                     const QList<QList<int>> &blocks) {
  // Builds keys such as V4_FB for item 4's foreground; the temporary QByteArray lives to the end
  // of the statement that passes its constData() on, and add copies the key into a QString before
  // then.
  auto name = [](int item, const char *suffix) {
    return QStringLiteral("V%1_%2").arg(item).arg(QLatin1String(suffix)).toLatin1();
  };
  // Selection colours and the debugger's current line belong to each editor, the error line to
  // whoever paints it; the rest are the highlighter's.
  auto applyOf = [](int item) {
    // All six keys of an item get the same apply step, so for example V13_IT is applied with
    // ErrorLine like V13_FB.
    return item == 6 || item == 14 ? SettingApply::PageEditors
           : item == 13            ? SettingApply::ErrorLine
                        : SettingApply::Highlighter;
  };
  // Block {0, 1, 2} gives 18 keys: V0_FB, V1_FB, V2_FB, then V0_BG to V2_BG, then IT, NE, SU and
  // RI for items 0, 1, 2 in turn.
  for (const QList<int> &block : blocks) {
    // Every scheme colour falls back to 0 when its key is missing or out of range, not to its
    // fresh default in kColourDefaults.
    for (int n : block)
      b.colour(name(n, "FB").constData(), colours[n].foreground, kColourDefaults[n].foreground, 0)
          .ui({}, applyOf(n));
    for (int n : block)
      b.colour(name(n, "BG").constData(), colours[n].background, kColourDefaults[n].background, 0)
          .ui({}, applyOf(n));
    for (int n : block)
      b.flag(name(n, "IT").constData(), colours[n].italic, false, false).ui({}, applyOf(n));
    // NE holds bold: a fresh scheme bolds only item 0, while a file lacking the key gets false for
    // every item, item 0 included.
    for (int n : block)
      b.flag(name(n, "NE").constData(), colours[n].bold, n == 0, false).ui({}, applyOf(n));
    for (int n : block)
      b.flag(name(n, "SU").constData(), colours[n].underline, false, false).ui({}, applyOf(n));
    for (int n : block)
      b.flag(name(n, "RI").constData(), colours[n].strikeOut, false, false).ui({}, applyOf(n));
  }
}

} // namespace

// Rows bind to fields of s by pointer and the list is rebuilt on every call, so entries must not
// outlive s; every walk of it sees the keys in file order.
QList<TSettingEntry> SettingsTable(TSettings &s) {
  TEditorSettings &ed = s.editor;
  TPreferences &pr = s.preferences;
  TScannerKinds &sc = s.scannerKinds;
  TCompilerOptions &co = s.compiler;
  TLegacyPrintKeys &lp = s.legacyPrint;
  const QString courier = QStringLiteral("Courier New");

  QList<TSettingEntry> entries;
  TableBuilder b(entries);
  b.text("DIR_EXE", co.outputDir, QString(), QString()).ui({"ed_exe"});
  b.text("DIR_FNT", pr.sourceDir, QString(), QString()).ui({"ed_fnt"});
  // A settings file without the key keeps whatever background the editor already has.
  b.colour("EDITOR_COR", ed.backgroundColor, kWhite, std::nullopt)
      .ui({"cg_fonte"}, SettingApply::PageEditors);
  b.flag("DEL_ASM", co.keepAssembler, true, true).ui({"ch_delasm"});
  b.flag("DEFFILE", co.useDefFile, false, false).ui({"ch_deffile"});
  b.flag("CODIGOPEQUENO", co.smallCode, false, false).ui({"ch_codigopequeno"});
  b.flag("REGISTRADORES", co.registerVariables, false, false).ui({"ch_registradores"});
  b.number("OTIMIZACAO", co.optimizationLevel, 1, 1).ui({"TB_otimizacao"});
  b.number("PROCESSADOR", co.processor, 3, 3).ui({"RG_processador"});
  // A new installation gets 5, while an existing file without SISTEMA gets 3.
  b.number("SISTEMA", co.targetOS, 5, 3).ui({"RG_sistema"});
  b.flag("BOTOES_HINTS", pr.showControlHints, true, false)
      .ui({"ch_hints_botoes"}, SettingApply::MainWindow);
  b.flag("CALHA_EXIBIR", ed.gutterVisible, true, true)
      .ui({"ch_exibircalha"}, SettingApply::PageEditors);
  b.flag("CALHA_NUMEROS", ed.gutterLineNumbers, false, false)
      .ui({"ch_numeroscalha"}, SettingApply::PageEditors);
  // Fresh 4 but fallback 45: a new installation starts at 4, while a file that lacks the key or
  // holds, say, 2000 gets 45.
  b.number("CALHA_TAMANHO", ed.gutterSize, 4, 45)
      .ui({"ed_calha", "Up_Calha"}, SettingApply::PageEditors)
      .range(0, 1000);
  b.windowFlag("MENSAGENS_VISIBLE", pr.messagesVisible, true, true);
  b.windowFlag("ARQUIVOS_VISIBLE", pr.browserVisible, true, true);
  b.flag("OPERADORESC", co.cOperators, false, false).ui({"ch_operadoresC"});
  b.flag("INLINEC", co.cppInline, false, false).ui({"ch_inline"});
  b.flag("GLOBALC", co.cMacros, false, false).ui({"ch_global"});
  b.flag("REDUZIR_TAMANHO", co.compressExe, false, false).ui({"ch_reduzirtamanho"});
  b.flag("OVERFLOW", co.overflowCheck, false, false).ui({"ch_overflow"});
  b.flag("GOTO_LABEL", co.gotoLabel, false, false).ui({"ch_gotolabel"});
  b.flag("ANSISTRINGS", co.ansiStrings, false, false).ui({"ch_ansistrings"});
  b.flag("INDENTACAO_AUTO", ed.autoIndent, false, false)
      .ui({"ch_indentacao"}, SettingApply::PageEditors);
  // 0 lies outside 1..1000, so a file with INDENTACAO_TAB=0 gets the fallback 2.
  b.number("INDENTACAO_TAB", ed.tabWidth, 2, 2)
      .ui({"ed_tab", "Up_tab"}, SettingApply::PageEditors)
      .range(1, 1000);
  b.flag("DICAS", pr.showTips, true, true).ui({"ch_dicas"});
  b.flag("WARNINGS", co.showWarnings, true, false).ui({"ch_warnings"});
  b.flag("HINTS", co.showHints, true, false).ui({"ch_hints"});
  b.number("GERAIS_UNDO", ed.maxUndo, 100, 100)
      .ui({"ed_desfazer", "Up_desfazer"}, SettingApply::PageEditors)
      .range(0, 100000);
  b.windowNumber("ESTILO", pr.visualStyle, 1, 1);
  b.number("TAMANHO_RECENTES", pr.maxRecentFiles, 10, 10)
      .ui({"ed_recentes", "Up_recentes"})
      .range(0, 1000);
  b.flag("MAXIMIZED", ed.showMaximized, false, false).ui({"ch_maximized"});
  b.flag("SALVARAPOSCOMPILAR", pr.saveBeforeCompile, true, false).ui({"ch_salvaraposcompilar"});
  b.number("INTERVALO_AUTOSAVE", pr.autoSaveInterval, 0, 0)
      .ui({"ed_autosave", "Up_autosave", "ch_autosave"})
      .range(0, kIntMax);
  b.number16("ESTILO_ASM", co.asmStyle, 1, 1).ui({"rg_assembly"});
  b.flag("MINIMIZAR_EXECUTAR", pr.minimizeOnRun, false, false).ui({"ch_minimizar"});
  b.flag("SEMPRE_EXIBIR_LM", pr.alwaysShowMessages, true, true).ui({"ch_listamensagens"});
  // Goes through flag(), not windowFlag(), so no Window group is set on it here, though it applies
  // to the main window.
  b.flag("STATUS_BAR", pr.statusBarVisible, true, true).ui({}, SettingApply::MainWindow);
  b.flag("ATUALIZACOES", pr.checkUpdates, false, true).ui({"ch_atualizacoes"});
  // No ui() call: these rows keep TSettingEntry's default controls and apply, and are still read,
  // written and reset.
  b.number("MARGEM_DIR", lp.marginRight, 10, 10);
  b.number("MARGEM_ESQ", lp.marginLeft, 10, 10);
  b.number("MARGEM_TOP", lp.marginTop, 10, 10);
  b.number("MARGEM_BOT", lp.marginBottom, 10, 10);
  b.text("TITULO", lp.title, QString(), QString());
  b.text("FONTE_EDITOR", ed.fontName, courier, courier).ui({"LB_Fonte"}, SettingApply::PageEditors);
  b.number("TAMANHO_FONTE_EDITOR", ed.fontSize, 10, 10)
      .ui({"LB_tamanho_fonte"}, SettingApply::PageEditors)
      .range(1, 1000);
  b.flag("SMARTTAB", ed.smartTabs, true, false).ui({"ch_smarttab"}, SettingApply::PageEditors);
  b.flag("ADICIONA_DIR_UNIT", co.addStandardUnitDirs, true, true).ui({"ch_adicionadirunit"});
  b.flag("LISTA_ARQUIVOS", pr.showFileList, true, true)
      .ui({"ch_listaarquivos"}, SettingApply::MainWindow);
  b.flag("SCANNER", pr.showScanner, true, true).ui({"ch_scanner"}, SettingApply::MainWindow);
  b.flag("SCN_PROGRAM", sc.programs, true, true).ui({"ch_scn_program"});
  b.flag("SCN_FUNCTION", sc.functions, true, true).ui({"ch_scn_function"});
  b.flag("SCN_PROCEDURE", sc.procedures, true, true).ui({"ch_scn_procedure"});
  b.flag("SCN_CONSTRUCTOR", sc.constructors, true, true).ui({"ch_scn_constructor"});
  b.flag("SCN_DESTRUCTOR", sc.destructors, true, true).ui({"ch_scn_destructor"});
  b.flag("SCN_FOR", sc.forLoops, true, true).ui({"ch_scn_for"});
  b.flag("SCN_WHILE", sc.whileLoops, true, true).ui({"ch_scn_while"});
  b.flag("SCN_REPEAT", sc.repeatLoops, true, true).ui({"ch_scn_repeat"});
  b.flag("SCN_TYPE", sc.types, true, true).ui({"ch_scn_type"});
  b.flag("SCN_CLASSE", sc.classes, true, true).ui({"ch_scn_classe"});
  b.flag("SCN_INTERFACE", sc.interfaces, true, true).ui({"ch_scn_interface"});
  b.flag("SCN_IMPLEMENTATION", sc.implementations, true, true).ui({"ch_scn_implementation"});
  b.flag("SCN_PROPERTY", sc.properties, true, true).ui({"ch_scn_property"});
  b.flag("SCN_FINALISE", sc.finalizations, true, true).ui({"ch_scn_finalise"});
  b.flag("SCN_INITIALIZE", sc.initializations, true, true).ui({"ch_scn_initialize"});
  b.flag("SCN_CASE", sc.cases, true, true).ui({"ch_scn_case"});
  b.flag("SCN_IF", sc.ifs, true, true).ui({"ch_scn_if"});
  // The three gutter rows start false on a new installation but fall back to true for files that
  // lack them.
  b.flag("GUTTER_AUTOSIZE", ed.gutterAutoSize, false, true)
      .ui({"ch_gutter_autosize"}, SettingApply::PageEditors);
  b.flag("GUTTER_ZEROS", ed.gutterLeadingZeros, false, true)
      .ui({"ch_zeros"}, SettingApply::PageEditors);
  b.flag("GUTTER_COMECAZEROS", ed.gutterZeroStart, false, true)
      .ui({"ch_comecadozero"}, SettingApply::PageEditors);
  b.number("MARGEMDIR", ed.rightEdgeColumn, 80, 80)
      .ui({"ed_margemdir", "Up_margemdir"}, SettingApply::PageEditors)
      .range(0, 10000);
  b.colour("COR_MARGEMDIR", ed.rightEdgeColor, kSilver, kSilver)
      .ui({"pn_cormargemdir", "bt_cor"}, SettingApply::PageEditors);
  b.number("ABERTURA", pr.startupMode, 0, 0).ui({"rb_embranco", "rb_ultimo", "rb_nenhum"});
  b.text("ULTIMO_PROJ", pr.lastProject, QString(), QString());
  // Written again here with the same value, so the file keeps the layout that existing
  // settings files have.
  b.repeatOf("ADICIONA_DIR_UNIT");
  b.flag("REALCETRANS", ed.bracketHighlight, false, false).ui({"ch_correalce"});
  b.colour("CORTRANS", ed.bracketHighlightColor, 0, 0).ui({"pn_correalce", "bt_correalce"});
  b.flag("TELA_COMPILACAO", pr.showCompileWindow, true, true).ui({"ch_telacompilacao"});
  b.flag("RENOMEAR_PROJETO", pr.renameAfterSave, true, true).ui({"ch_renomear"});
  b.number("TIPO_COMPILACAO", co.compilerMode, 3, 3).ui({"RG_Tipo_Compilacao"});
  b.flag("INFO_LINHAS", co.lineInfo, true, true).ui({"ch_infolinhas"});
  // This call adds 14 items of 6 keys each, 84 rows, with item 3 placed in the third block.
  addColourBlocks(b, ed.colours, {{0, 1, 2}, {4, 5, 6}, {7, 8, 3}, {9, 10, 11}, {12, 13}});
  // Newer keys go last, so older settings files keep their layout.
  b.flag("ERROS_AO_DIGITAR", pr.liveCheck, true, true)
      .ui({"ch_verificardigitando"}, SettingApply::PageEditors);
  // number() sets no group, so the Window group is set by hand on entries.last(), still the ZOOM
  // row; a value like 21 falls back to 0.
  b.number("ZOOM", pr.zoom, 0, 0).ui({}, SettingApply::MainWindow).range(-5, 20);
  entries.last().group = SettingGroup::Window;
  b.flag("TERMINAL_EXTERNO", pr.externalTerminal, false, false).ui({"ch_terminalexterno"});
  // CurrentLineColourItem alone adds six more keys, in the same FB, BG, IT, NE, SU, RI order.
  addColourBlocks(b, ed.colours, {{CurrentLineColourItem}});
  return entries;
}

// The QVariant carries the target's own type, so callers convert from it as needed.
QVariant SettingValue(const TSettingEntry &entry) {
  return std::visit([](auto *target) { return QVariant::fromValue(*target); }, entry.target);
}

// Converts by the target's pointer type, not by entry.kind; if constexpr compiles one branch per
// alternative, and a value QVariant cannot convert yields false, 0 or an empty string.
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

// The reset walks the table, so it lives beside it.
void GravaDefault(qint16 scope, TSettings &s) {
  // Any scope other than DefaultScopeAll or DefaultScopeSettings leaves both flags false, so the
  // call changes nothing.
  const bool all = scope == DefaultScopeAll;
  const bool settingsGroup = all || scope == DefaultScopeSettings;

  // Only a full reset restores the built-in completion list; DefaultScopeSettings keeps the
  // user's.
  if (all)
    s.editor.completionList = BuiltInCompletionList();

  for (const TSettingEntry &entry : SettingsTable(s)) {
    // The repeat shares its original's target, which this loop already resets once.
    if (entry.repeat)
      continue;
    // With DefaultScopeSettings, ZOOM and ESTILO keep their values while CALHA_TAMANHO returns to
    // 4.
    const bool reset = entry.group == SettingGroup::Window ? all : settingsGroup;
    if (reset)
      SetSettingValue(entry, entry.freshDefault);
  }

  if (settingsGroup) {
    // Cleared in place: window code keeps referring to these lists across resets.
    s.compiler.includeDirs.clear();
    s.compiler.objectDirs.clear();
    s.compiler.unitDirs.clear();
  }
}
