// Tests of the settings table, its defaults and fallbacks, and the resets of GravaDefault.
#include "settings/settings.h"
#include "settings/settingstable.h"

#include <QSet>
#include <QTest>

namespace {

// The keys in the order the settings file is written, as a plain list to compare with.
QStringList expectedWriteOrder() {
  // ADICIONA_DIR_UNIT appears twice; the second is the table's repeat row. Colour keys come in
  // groups of items, and within a group every item's FB comes first, then every item's BG, and so
  // on. Item 3 is placed after items 7 and 8, and item 14 after the newer keys. The other tests
  // tie FB to foreground, BG to background, NE to bold and RI to strike-out.
  const char *const plain =
      "DIR_EXE DIR_FNT EDITOR_COR DEL_ASM DEFFILE CODIGOPEQUENO REGISTRADORES OTIMIZACAO "
      "PROCESSADOR SISTEMA BOTOES_HINTS CALHA_EXIBIR CALHA_NUMEROS CALHA_TAMANHO "
      "MENSAGENS_VISIBLE ARQUIVOS_VISIBLE OPERADORESC INLINEC GLOBALC REDUZIR_TAMANHO OVERFLOW "
      "GOTO_LABEL ANSISTRINGS INDENTACAO_AUTO INDENTACAO_TAB DICAS WARNINGS HINTS GERAIS_UNDO "
      "ESTILO TAMANHO_RECENTES MAXIMIZED SALVARAPOSCOMPILAR INTERVALO_AUTOSAVE ESTILO_ASM "
      "MINIMIZAR_EXECUTAR SEMPRE_EXIBIR_LM STATUS_BAR ATUALIZACOES MARGEM_DIR MARGEM_ESQ "
      "MARGEM_TOP MARGEM_BOT TITULO FONTE_EDITOR TAMANHO_FONTE_EDITOR SMARTTAB ADICIONA_DIR_UNIT "
      "LISTA_ARQUIVOS SCANNER "
      "SCN_PROGRAM SCN_FUNCTION SCN_PROCEDURE SCN_CONSTRUCTOR SCN_DESTRUCTOR SCN_FOR SCN_WHILE "
      "SCN_REPEAT SCN_TYPE SCN_CLASSE SCN_INTERFACE SCN_IMPLEMENTATION SCN_PROPERTY SCN_FINALISE "
      "SCN_INITIALIZE SCN_CASE SCN_IF "
      "GUTTER_AUTOSIZE GUTTER_ZEROS GUTTER_COMECAZEROS MARGEMDIR COR_MARGEMDIR ABERTURA "
      "ULTIMO_PROJ ADICIONA_DIR_UNIT REALCETRANS CORTRANS TELA_COMPILACAO RENOMEAR_PROJETO "
      "TIPO_COMPILACAO INFO_LINHAS "
      // items 0, 1, 2
      "V0_FB V1_FB V2_FB V0_BG V1_BG V2_BG V0_IT V1_IT V2_IT V0_NE V1_NE V2_NE "
      "V0_SU V1_SU V2_SU V0_RI V1_RI V2_RI "
      // items 4, 5, 6
      "V4_FB V5_FB V6_FB V4_BG V5_BG V6_BG V4_IT V5_IT V6_IT V4_NE V5_NE V6_NE "
      "V4_SU V5_SU V6_SU V4_RI V5_RI V6_RI "
      // items 7, 8, 3
      "V7_FB V8_FB V3_FB V7_BG V8_BG V3_BG V7_IT V8_IT V3_IT V7_NE V8_NE V3_NE "
      "V7_SU V8_SU V3_SU V7_RI V8_RI V3_RI "
      // items 9, 10, 11
      "V9_FB V10_FB V11_FB V9_BG V10_BG V11_BG V9_IT V10_IT V11_IT V9_NE V10_NE V11_NE "
      "V9_SU V10_SU V11_SU V9_RI V10_RI V11_RI "
      // items 12, 13
      "V12_FB V13_FB V12_BG V13_BG V12_IT V13_IT V12_NE V13_NE V12_SU V13_SU V12_RI V13_RI "
      // newer keys, after everything older files hold
      "ERROS_AO_DIGITAR ZOOM TERMINAL_EXTERNO "
      // item 14, the debugger's current line
      "V14_FB V14_BG V14_IT V14_NE V14_SU V14_RI";
  // SkipEmptyParts drops the empty pieces that doubled spaces would leave.
  return QString::fromLatin1(plain).split(' ', Qt::SkipEmptyParts);
}

// Skips the repeat row, so ADICIONA_DIR_UNIT finds its first row. The pointer refers into the
// caller's list and is valid only while that list lives; an unknown key gives null.
const TSettingEntry *findEntry(const QList<TSettingEntry> &table, const QString &key) {
  for (const TSettingEntry &e : table) {
    if (e.key == key && !e.repeat)
      return &e;
  }
  return nullptr;
}

// The target is a variant of typed pointers. Visiting it turns whichever pointer is held into a
// plain address, so rows of different kinds can be compared and range-checked together.
const void *targetAddress(const TSettingEntry &e) {
  return std::visit([](auto *p) { return static_cast<const void *>(p); }, e.target);
}

// Puts a value different from its fresh default into every variable, and fills the lists, so a
// reset that misses something shows.
void scramble(TSettings &s) {
  // Booleans are negated, strings get "/x" and every other kind gets the fresh default + 7. Each
  // row therefore starts out different from what a full reset writes, with no regard for ranges.
  for (const TSettingEntry &e : SettingsTable(s)) {
    switch (e.kind) {
    case SettingKind::Bool:
      SetSettingValue(e, !e.freshDefault.toBool());
      break;
    case SettingKind::String:
      SetSettingValue(e, e.freshDefault.toString() + "/x");
      break;
    default:
      SetSettingValue(e, e.freshDefault.toInt() + 7);
      break;
    }
  }
  s.editor.completionList = QStringList{"Meu;"};
  s.compiler.includeDirs = QStringList{"inc/"};
  s.compiler.objectDirs = QStringList{"obj/"};
  s.compiler.unitDirs = QStringList{"units/", "mais/"};
}

// Colour values compared as plain ints against what the table holds; the names only label the
// numbers.
constexpr int kWhite = 16777215;
constexpr int kNavy = 8388608;
constexpr int kMaroon = 128;

} // namespace

class TstSettings : public QObject {
  Q_OBJECT

private slots:
  void writeOrder();
  void everyVariableOnce();
  void tableBindsItsRecord();
  void freshDefaults_data();
  void freshDefaults();
  void resetPutsEveryTableDefault_data();
  void resetPutsEveryTableDefault();
  void freshLists();
  void freshColourScheme();
  void settingsScopeKeepsWindowAndCompletion();
  void otherScopeChangesNothing();
  void fallbacks_data();
  void fallbacks();
  void fallbackEqualsFreshElsewhere();
  void fixedLists();
};

// The table order is the file's write order, repeat row included, so one comparison checks both
// the order and where the repeat sits.
void TstSettings::writeOrder() {
  TSettings s;
  QStringList keys;
  for (const TSettingEntry &e : SettingsTable(s))
    keys << e.key;
  QCOMPARE(keys, expectedWriteOrder());
}

// The table must have exactly one repeat row, for ADICIONA_DIR_UNIT and bound to
// addStandardUnitDirs. Every other row has a key and a variable of its own inside the record.
void TstSettings::everyVariableOnce() {
  TSettings s;
  const QList<TSettingEntry> table = SettingsTable(s);
  QSet<QString> keys;
  QSet<const void *> targets;
  int repeats = 0;
  for (const TSettingEntry &e : table) {
    // The repeat row is skipped before the uniqueness sets, because it shares both key and
    // variable with the earlier row.
    if (e.repeat) {
      ++repeats;
      QCOMPARE(e.key, QString("ADICIONA_DIR_UNIT"));
      QCOMPARE(targetAddress(e), static_cast<const void *>(&s.compiler.addStandardUnitDirs));
      continue;
    }
    QVERIFY2(!keys.contains(e.key), qPrintable(e.key));
    QVERIFY2(!targets.contains(targetAddress(e)), qPrintable(e.key + " shares a variable"));
    // Bound to a variable of this record, not of another one or a process-wide one.
    const auto *address = static_cast<const char *>(targetAddress(e));
    // &s + 1 is one past the record, so this half-open byte range holds exactly the members of s.
    QVERIFY2(address >= reinterpret_cast<const char *>(&s) &&
                 address < reinterpret_cast<const char *>(&s + 1),
             qPrintable(e.key));
    keys.insert(e.key);
    targets.insert(targetAddress(e));
  }
  QCOMPARE(repeats, 1);
}

// The table is built over b, so writes through it land in b. a is never reset and keeps a gutter
// size of zero.
void TstSettings::tableBindsItsRecord() {
  TSettings a;
  TSettings b;
  const QList<TSettingEntry> table = SettingsTable(b);
  SetSettingValue(*findEntry(table, "CALHA_TAMANHO"), 33);
  SetSettingValue(*findEntry(table, "V12_FB"), 0x00FF00);
  SetSettingValue(*findEntry(table, "V12_RI"), true);
  SetSettingValue(*findEntry(table, "ESTILO_ASM"), 70000); // does not fit in 16 bits
  SetSettingValue(*findEntry(table, "TITULO"), QStringLiteral("Relatório"));
  QCOMPARE(b.editor.gutterSize, 33);
  QCOMPARE(b.editor.colours[12].foreground, 0x00FF00);
  QVERIFY(b.editor.colours[12].strikeOut);
  QCOMPARE(b.editor.colours[9].foreground, 0); // item 12 has its own colours
  // 70000 stored in 16 bits wraps to 70000 - 65536 = 4464.
  QCOMPARE(b.compiler.asmStyle, qint16(70000 - 65536));
  QCOMPARE(b.legacyPrint.title, QStringLiteral("Relatório"));
  QCOMPARE(a.editor.gutterSize, 0);
  // Reading back through the same row gives the value as an int QVariant.
  QCOMPARE(SettingValue(*findEntry(table, "V12_FB")), QVariant(0x00FF00));
}

// Expected fresh defaults; ESTILO_ASM's default is built as a qint16 to match its 16-bit variable.
void TstSettings::freshDefaults_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("value");
  QTest::newRow("font") << "FONTE_EDITOR" << QVariant("Courier New");
  QTest::newRow("font size") << "TAMANHO_FONTE_EDITOR" << QVariant(10);
  QTest::newRow("background") << "EDITOR_COR" << QVariant(kWhite);
  QTest::newRow("gutter size") << "CALHA_TAMANHO" << QVariant(4);
  QTest::newRow("gutter auto size") << "GUTTER_AUTOSIZE" << QVariant(false);
  QTest::newRow("smart tabs") << "SMARTTAB" << QVariant(true);
  QTest::newRow("right edge colour") << "COR_MARGEMDIR" << QVariant(12632256);
  QTest::newRow("target OS") << "SISTEMA" << QVariant(5);
  QTest::newRow("asm style") << "ESTILO_ASM" << QVariant::fromValue(qint16(1));
  QTest::newRow("compiler mode") << "TIPO_COMPILACAO" << QVariant(3);
  QTest::newRow("line information") << "INFO_LINHAS" << QVariant(true);
  QTest::newRow("warnings") << "WARNINGS" << QVariant(true);
  QTest::newRow("check updates") << "ATUALIZACOES" << QVariant(false);
  QTest::newRow("save before compile") << "SALVARAPOSCOMPILAR" << QVariant(true);
  QTest::newRow("recent files") << "TAMANHO_RECENTES" << QVariant(10);
  QTest::newRow("last project") << "ULTIMO_PROJ" << QVariant(QString());
  QTest::newRow("visual style") << "ESTILO" << QVariant(1);
  QTest::newRow("scanner kind") << "SCN_CLASSE" << QVariant(true);
  QTest::newRow("print margin") << "MARGEM_BOT" << QVariant(10);
  QTest::newRow("print title") << "TITULO" << QVariant(QString());
  QTest::newRow("live check") << "ERROS_AO_DIGITAR" << QVariant(true);
  QTest::newRow("zoom") << "ZOOM" << QVariant(0);
  QTest::newRow("outside terminal off") << "TERMINAL_EXTERNO" << QVariant(false);
  QTest::newRow("selection background") << "V6_BG" << QVariant(kNavy);
  QTest::newRow("reserved words bold") << "V0_NE" << QVariant(true);
  QTest::newRow("comments not bold") << "V1_NE" << QVariant(false);
}

// scramble runs first, so a row the reset skips keeps its scrambled value and fails. Both the
// row's stated default and the variable after the reset must equal the expected value.
void TstSettings::freshDefaults() {
  QFETCH(QString, key);
  QFETCH(QVariant, value);
  TSettings s;
  scramble(s);
  GravaDefault(DefaultScopeAll, s);
  const QList<TSettingEntry> table = SettingsTable(s);
  const TSettingEntry *entry = findEntry(table, key);
  QVERIFY(entry);
  QCOMPARE(entry->freshDefault, value);
  QCOMPARE(SettingValue(*entry), value);
}

// Every row of the table: a full reset puts the row's fresh default into its variable.
void TstSettings::resetPutsEveryTableDefault_data() {
  QTest::addColumn<int>("row");
  // This table only names and counts the rows. Each test run builds its own table over a fresh
  // record and relies on the same order.
  TSettings s;
  const QList<TSettingEntry> table = SettingsTable(s);
  // Repeat rows get no data row; their variable is checked through the first row.
  for (int row = 0; row < table.size(); ++row) {
    if (!table[row].repeat)
      QTest::newRow(qPrintable(table[row].key)) << row;
  }
}

void TstSettings::resetPutsEveryTableDefault() {
  QFETCH(int, row);
  TSettings s;
  scramble(s);
  // The copied entry still points into s, so s must outlive it.
  const TSettingEntry entry = SettingsTable(s).at(row);
  // Guards the premise: without a change from scramble, the reset would prove nothing for this
  // row.
  QVERIFY(SettingValue(entry) != entry.freshDefault);
  GravaDefault(DefaultScopeAll, s);
  QCOMPARE(SettingValue(entry), entry.freshDefault);
}

// The lists the table does not hold.
void TstSettings::freshLists() {
  TSettings s;
  scramble(s);
  GravaDefault(DefaultScopeAll, s);
  QCOMPARE(s.editor.completionList, BuiltInCompletionList());
  QVERIFY(s.compiler.includeDirs.isEmpty());
  QVERIFY(s.compiler.objectDirs.isEmpty());
  QVERIFY(s.compiler.unitDirs.isEmpty());
}

// Expected foreground and background for each item, in item order. The loop also expects bold on
// item 0 only, and no italic, underline or strike-out on any item.
void TstSettings::freshColourScheme() {
  const struct {
    int foreground;
    int background;
  } scheme[ColourItemCount] = {
      {0, kWhite}, {kNavy, kWhite}, {kNavy, kWhite},   {kWhite, kWhite},  {0, kWhite},
      {0, kWhite}, {kWhite, kNavy}, {kMaroon, kWhite}, {255, kWhite},     {16711680, kWhite},
      {0, kWhite}, {0, kWhite},     {0, kWhite},       {kWhite, kMaroon}, {0, 65535},
  };
  TSettings s;
  scramble(s);
  GravaDefault(DefaultScopeAll, s);
  for (int n = 0; n < ColourItemCount; ++n) {
    const TColourItem &item = s.editor.colours[n];
    const QByteArray where = "item " + QByteArray::number(n);
    QVERIFY2(item.foreground == scheme[n].foreground, where.constData());
    QVERIFY2(item.background == scheme[n].background, where.constData());
    QVERIFY2(item.bold == (n == 0), where.constData());
    QVERIFY2(!item.italic && !item.underline && !item.strikeOut, where.constData());
  }
}

// The settings reset ("Restaurar default") leaves the window group and the completion list as
// they are and resets every other row and the folder lists.
void TstSettings::settingsScopeKeepsWindowAndCompletion() {
  TSettings s;
  scramble(s);
  // scramble depends only on the table's fresh defaults, so a second scrambled record shows
  // exactly what s held before the reset.
  TSettings scrambled;
  scramble(scrambled);
  const QStringList *unitDirs = &s.compiler.unitDirs;
  GravaDefault(DefaultScopeSettings, s);

  const QList<TSettingEntry> table = SettingsTable(s);
  const QList<TSettingEntry> before = SettingsTable(scrambled);
  int windowRows = 0;
  for (int row = 0; row < table.size(); ++row) {
    const TSettingEntry &e = table[row];
    if (e.group == SettingGroup::Window) {
      ++windowRows;
      QVERIFY2(SettingValue(e) == SettingValue(before[row]), qPrintable(e.key));
    } else {
      QVERIFY2(SettingValue(e) == e.freshDefault, qPrintable(e.key));
    }
  }
  // Without window rows, the loop above would pass without testing the kept group.
  QVERIFY(windowRows > 0);
  QVERIFY(!s.preferences.messagesVisible); // the window group holds the tool windows' state
  QVERIFY(!s.preferences.browserVisible);

  QCOMPARE(s.editor.completionList, QStringList{"Meu;"});
  QVERIFY(s.compiler.includeDirs.isEmpty());
  QVERIFY(s.compiler.objectDirs.isEmpty());
  QVERIFY(s.compiler.unitDirs.isEmpty());
  QCOMPARE(&s.compiler.unitDirs, unitDirs);
}

// With scope 1 the test expects no change at all. Values stay as scramble left them: 4 + 7 = 11
// for the gutter size and 1 + 7 = 8 for the visual style, and the lists keep their entries.
void TstSettings::otherScopeChangesNothing() {
  TSettings s;
  scramble(s);
  GravaDefault(1, s);
  QCOMPARE(s.editor.gutterSize, 4 + 7);
  QCOMPARE(s.preferences.visualStyle, 8);
  QCOMPARE(s.compiler.unitDirs.size(), 2);
  QCOMPARE(s.editor.completionList, QStringList{"Meu;"});
}

// The fallback is the value a key absent from the file is expected to read as. These rows list
// keys whose fallback differs from their fresh default.
void TstSettings::fallbacks_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("fresh");
  QTest::addColumn<QVariant>("fallback");
  QTest::newRow("gutter size") << "CALHA_TAMANHO" << QVariant(4) << QVariant(45);
  QTest::newRow("gutter auto size") << "GUTTER_AUTOSIZE" << QVariant(false) << QVariant(true);
  QTest::newRow("gutter zeros") << "GUTTER_ZEROS" << QVariant(false) << QVariant(true);
  QTest::newRow("gutter zero start") << "GUTTER_COMECAZEROS" << QVariant(false) << QVariant(true);
  QTest::newRow("smart tabs") << "SMARTTAB" << QVariant(true) << QVariant(false);
  QTest::newRow("check updates") << "ATUALIZACOES" << QVariant(false) << QVariant(true);
  QTest::newRow("save before compile") << "SALVARAPOSCOMPILAR" << QVariant(true) << QVariant(false);
  QTest::newRow("control hints") << "BOTOES_HINTS" << QVariant(true) << QVariant(false);
  QTest::newRow("target OS") << "SISTEMA" << QVariant(5) << QVariant(3);
  QTest::newRow("warnings") << "WARNINGS" << QVariant(true) << QVariant(false);
  QTest::newRow("hints") << "HINTS" << QVariant(true) << QVariant(false);
  // The colour scheme falls back to black, unstyled.
  QTest::newRow("reserved word bold") << "V0_NE" << QVariant(true) << QVariant(false);
  QTest::newRow("comment colour") << "V1_FB" << QVariant(kNavy) << QVariant(0);
  QTest::newRow("error line background") << "V13_BG" << QVariant(kMaroon) << QVariant(0);
  QTest::newRow("space background") << "V3_BG" << QVariant(kWhite) << QVariant(0);
}

void TstSettings::fallbacks() {
  QFETCH(QString, key);
  QFETCH(QVariant, fresh);
  QFETCH(QVariant, fallback);
  TSettings s;
  const QList<TSettingEntry> table = SettingsTable(s);
  const TSettingEntry *entry = findEntry(table, key);
  QVERIFY(entry);
  QCOMPARE(entry->freshDefault, fresh);
  // fallback is an optional, and every row checked here must carry one.
  QVERIFY(entry->fallback.has_value());
  QCOMPARE(*entry->fallback, fallback);
}

void TstSettings::fallbackEqualsFreshElsewhere() {
  // Outside the colour scheme only these keys read a missing value differently from a fresh
  // install; EDITOR_COR alone keeps what memory holds.
  const QSet<QString> differing = {"CALHA_TAMANHO",
                                   "GUTTER_AUTOSIZE",
                                   "GUTTER_ZEROS",
                                   "GUTTER_COMECAZEROS",
                                   "SMARTTAB",
                                   "ATUALIZACOES",
                                   "SALVARAPOSCOMPILAR",
                                   "BOTOES_HINTS",
                                   "SISTEMA",
                                   "WARNINGS",
                                   "HINTS"};
  TSettings s;
  for (const TSettingEntry &e : SettingsTable(s)) {
    if (e.key == "EDITOR_COR") {
      QVERIFY(!e.fallback.has_value());
      continue;
    }
    QVERIFY2(e.fallback.has_value(), qPrintable(e.key));
    // Keys shaped V<item>_<attribute> form the colour scheme. Their fallback is 0 of the fresh
    // default's type, so a bool attribute falls back to false.
    if (e.key.startsWith('V') && e.key.contains('_')) {
      QVERIFY2(e.fallback->toInt() == 0, qPrintable(e.key));
      QCOMPARE(e.fallback->typeId(), e.freshDefault.typeId());
    } else if (differing.contains(e.key)) {
      QVERIFY2(*e.fallback != e.freshDefault, qPrintable(e.key));
    } else {
      QVERIFY2(*e.fallback == e.freshDefault, qPrintable(e.key));
    }
  }
}

// Fixed built-in content: 27 completion templates and one name per colour item, checked at the
// ends and at fixed positions.
void TstSettings::fixedLists() {
  const QStringList completion = BuiltInCompletionList();
  QCOMPARE(completion.size(), 27);
  QCOMPARE(completion.first(), QString("Read();"));
  QCOMPARE(completion.at(4), QString("For to do begin end;"));
  QCOMPARE(completion.at(23), QString("If then begin end else end;"));
  QCOMPARE(completion.last(), QString("Asm end;"));

  const QStringList names = ColourItemNames();
  // The name count must match ColourItemCount, the same count the colour array uses.
  QCOMPARE(names.size(), ColourItemCount);
  QCOMPARE(names.at(0), QString("Palavra reservada"));
  QCOMPARE(names.at(7), QStringLiteral("Código assembler"));
  QCOMPARE(names.at(13), QString("Linha com erro"));
  QCOMPARE(names.at(14), QStringLiteral("Linha em execução"));
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
