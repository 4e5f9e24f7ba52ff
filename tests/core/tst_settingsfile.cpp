// Tests of the settings file and the list files: values, fallbacks, in-place update, recreating
// missing files, failed writes, garbage and a seeded fuzz loop over the INI reader.
#include "settings/inifile.h"
#include "settings/settings.h"
#include "settings/settingsfile.h"
#include "settings/settingstable.h"
#include "smalldisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Same lookup as in the settings tests: the first non-repeat row with that key, or null when it is
// absent. The pointer is valid only while the list lives.
const TSettingEntry *findEntry(const QList<TSettingEntry> &table, const QString &key) {
  for (const TSettingEntry &e : table) {
    if (e.key == key && !e.repeat)
      return &e;
  }
  return nullptr;
}

// A failed open yields a marker rather than empty bytes, so a missing file never equals an
// expected empty file.
QByteArray readAll(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray("<unreadable>");
  return file.readAll();
}

// True only when the file opened and every byte was written.
bool writeAll(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The list files as an existing installation has them.
void writeLists(const QString &dir) {
  // List files use CR LF and trailing backslashes, and dobj.txt is empty. A failing QVERIFY here
  // returns only from this helper, but the test still counts as failed.
  QVERIFY(writeAll(dir + "/comp.txt", "Minha entrada;\r\n"));
  QVERIFY(writeAll(dir + "/dicl.txt", "inc\\\r\n"));
  QVERIFY(writeAll(dir + "/dobj.txt", ""));
  QVERIFY(writeAll(dir + "/dunt.txt", "units\\\r\nmais\\\r\n"));
}

// Every variable of the table compared, so one that is not written or not read shows by name.
void compareSettings(TSettings &actual, TSettings &expected) {
  // Rows are paired by index, so both tables must come out in the same order. The lists are
  // compared for every SettingsList value from 0 to SettingsListCount - 1.
  const QList<TSettingEntry> a = SettingsTable(actual);
  const QList<TSettingEntry> e = SettingsTable(expected);
  for (int i = 0; i < a.size(); ++i)
    QVERIFY2(SettingValue(a[i]) == SettingValue(e[i]), qPrintable(a[i].key));
  for (int l = 0; l < SettingsListCount; ++l) {
    const auto list = static_cast<SettingsList>(l);
    QCOMPARE(SettingsListOf(actual, list), SettingsListOf(expected, list));
  }
}

// Every number with a range lies inside it.
void verifyInRange(TSettings &s) {
  for (const TSettingEntry &e : SettingsTable(s)) {
    // Rows without a minimum have no range; a row with a minimum is expected to carry a maximum
    // too.
    if (!e.minimum)
      continue;
    const int v = SettingValue(e).toInt();
    QVERIFY2(v >= *e.minimum && v <= *e.maximum, qPrintable(e.key + "=" + QString::number(v)));
  }
}

// A value within range and different from both the fresh default and the fallback.
void changeEverything(TSettings &s) {
  for (const TSettingEntry &e : SettingsTable(s)) {
    switch (e.kind) {
    case SettingKind::Bool:
      SetSettingValue(e, !e.freshDefault.toBool());
      break;
    case SettingKind::String:
      // Each string carries a non-ASCII letter and its own key, so no two rows share a value and
      // the text encoding is exercised.
      SetSettingValue(e, QStringLiteral("Relatório ") + e.key + "/x");
      break;
    default: {
      // Margin keys get -3 outright. Any other number tries fresh + 37, then fresh - 37 if that
      // passes the maximum, then the range's other end if it falls below the minimum. For a range
      // 0..1 with default 0, 37 is too big and -37 too small, so 1 is written.
      int v = e.key.startsWith("MARGEM_") ? -3 : e.freshDefault.toInt() + 37;
      if (e.maximum && v > *e.maximum)
        v = e.freshDefault.toInt() - 37;
      if (e.minimum && v < *e.minimum) // a narrow range: its other end
        v = e.freshDefault.toInt() == *e.minimum ? *e.maximum : *e.minimum;
      SetSettingValue(e, v);
      break;
    }
    }
  }
  // List entries with a space, an accent and both kinds of slash.
  s.editor.completionList = QStringList{"Meu;", "Outro com espaço"};
  s.compiler.includeDirs = QStringList{"inc\\"};
  s.compiler.objectDirs = QStringList{"obj/", "ação/"};
  s.compiler.unitDirs = QStringList{"units\\"};
}

} // namespace

class TstSettingsFile : public QObject {
  Q_OBJECT

private slots:
  void integers_data();
  void integers();
  void values_data();
  void values();
  void onlyOneKeyGivesFallbacks();
  void stringLimit();
  void freshInstallation();
  void updateInPlace();
  void roundTrip();
  void missingListFile_data();
  void missingListFile();
  void listFiles_data();
  void listFiles();
  void unwritable();
  void fullDiskKeepsEveryFile();
  void garbage_data();
  void garbage();
  void fuzzReader();
};

// ParseIniInteger yields nullopt for anything that is not one whole number in int range. Hex takes
// $ or 0x/0X, and its 32 bits map onto int, so $FFFFFFFF gives -1. A sign may precede the prefix,
// as in -$10 = -16. Blanks are allowed only around the number, and only ASCII digits count.
void TstSettingsFile::integers_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<std::optional<int>>("value");
  using V = std::optional<int>;
  QTest::newRow("decimal") << "10" << V(10);
  QTest::newRow("negative") << "-5" << V(-5);
  QTest::newRow("plus") << "+3" << V(3);
  QTest::newRow("blanks") << "  7 " << V(7);
  QTest::newRow("dollar hex") << "$14" << V(20);
  QTest::newRow("0x hex") << "0x14" << V(20);
  QTest::newRow("0X upper") << "0X1f" << V(31);
  QTest::newRow("hex all bits") << "$FFFFFFFF" << V(-1);
  QTest::newRow("negative hex") << "-$10" << V(-16);
  QTest::newRow("int max") << "2147483647" << V(2147483647);
  QTest::newRow("int min") << "-2147483648" << V(-2147483647 - 1);
  QTest::newRow("past int max") << "2147483648" << V();
  QTest::newRow("huge") << "99999999999999999999999" << V();
  // Nine hex digits need more than 32 bits.
  QTest::newRow("hex too long") << "$100000000" << V();
  QTest::newRow("letters") << "abc" << V();
  QTest::newRow("empty") << "" << V();
  QTest::newRow("only dollar") << "$" << V();
  QTest::newRow("only 0x") << "0x" << V();
  QTest::newRow("exponent") << "1e3" << V();
  QTest::newRow("trailing text") << "12px" << V();
  QTest::newRow("inner blank") << "1 2" << V();
  QTest::newRow("arabic digit") << QString(QChar(0x0663)) << V();
  QTest::newRow("fullwidth digit") << QString(QChar(0xFF13)) << V();
}

void TstSettingsFile::integers() {
  QFETCH(QString, text);
  QFETCH(std::optional<int>, value);
  QCOMPARE(ParseIniInteger(text), value);
}

// Rows read through ReadSettingsIni. A flag is true for any non-zero number. Section and key names
// ignore case and surrounding blanks. Only keys inside [CONFIG] count, the first of duplicates
// wins, and a lone CR also ends a line.
void TstSettingsFile::values_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("value");
  QTest::newRow("flag 2 is true") << QByteArray("[CONFIG]\nDICAS=2\n") << "DICAS" << QVariant(true);
  QTest::newRow("flag 0 is false")
      << QByteArray("[CONFIG]\nDICAS=0\n") << "DICAS" << QVariant(false);
  QTest::newRow("flag abc falls back")
      << QByteArray("[CONFIG]\nDICAS=abc\n") << "DICAS" << QVariant(true);
  QTest::newRow("dollar hex") << QByteArray("[CONFIG]\nTAMANHO_RECENTES=$14\n")
                              << "TAMANHO_RECENTES" << QVariant(20);
  QTest::newRow("0x hex") << QByteArray("[CONFIG]\nTAMANHO_RECENTES=0x14\n") << "TAMANHO_RECENTES"
                          << QVariant(20);
  QTest::newRow("key ignores case")
      << QByteArray("[config]\ndicas=0\n") << "DICAS" << QVariant(false);
  QTest::newRow("blanks around") << QByteArray("[ CONFIG ]\r\n  DICAS  =  0  \r\n") << "DICAS"
                                 << QVariant(false);
  QTest::newRow("other section not read")
      << QByteArray("[OUTRA]\nDICAS=0\n[CONFIG]\n") << "DICAS" << QVariant(true);
  QTest::newRow("before any section not read")
      << QByteArray("DICAS=0\n[CONFIG]\n") << "DICAS" << QVariant(true);
  QTest::newRow("first of two") << QByteArray("[CONFIG]\nDICAS=0\nDICAS=1\n") << "DICAS"
                                << QVariant(false);
  QTest::newRow("lone CR line ends")
      << QByteArray("[CONFIG]\rCALHA_TAMANHO=9\rDICAS=0\r") << "CALHA_TAMANHO" << QVariant(9);
  QTest::newRow("yellow background")
      << QByteArray("[CONFIG]\nEDITOR_COR=65535\n") << "EDITOR_COR" << QVariant(65535);
  QTest::newRow("colour in hex") << QByteArray("[CONFIG]\nV12_FB=$00FF00\n") << "V12_FB"
                                 << QVariant(0x00FF00);
  // Out-of-range values, like this negative colour, take the row's fallback rather than its fresh
  // default. That gives 0 here, 45 for a gutter of -1 whose fresh default is 4, and 2 for a tab
  // width of 0.
  QTest::newRow("system colour falls back")
      << QByteArray("[CONFIG]\nV12_FB=-16777211\n") << "V12_FB" << QVariant(0);
  QTest::newRow("negative font size") << QByteArray("[CONFIG]\nTAMANHO_FONTE_EDITOR=-12\n")
                                      << "TAMANHO_FONTE_EDITOR" << QVariant(10);
  QTest::newRow("huge font size") << QByteArray("[CONFIG]\nTAMANHO_FONTE_EDITOR=2147483647\n")
                                  << "TAMANHO_FONTE_EDITOR" << QVariant(10);
  QTest::newRow("negative gutter")
      << QByteArray("[CONFIG]\nCALHA_TAMANHO=-1\n") << "CALHA_TAMANHO" << QVariant(45);
  QTest::newRow("zero tab width") << QByteArray("[CONFIG]\nINDENTACAO_TAB=0\n") << "INDENTACAO_TAB"
                                  << QVariant(2);
  QTest::newRow("negative recent files")
      << QByteArray("[CONFIG]\nTAMANHO_RECENTES=-4\n") << "TAMANHO_RECENTES" << QVariant(10);
  // Option numbers keep values their users ignore; only sizes and colours have ranges.
  QTest::newRow("unknown target kept")
      << QByteArray("[CONFIG]\nSISTEMA=17\n") << "SISTEMA" << QVariant(17);
  QTest::newRow("16 bits kept") << QByteArray("[CONFIG]\nESTILO_ASM=70000\n") << "ESTILO_ASM"
                                << QVariant::fromValue(qint16(70000 - 65536));
  // Strings are taken whole after the first '=', keeping backslashes and any later '='.
  QTest::newRow("string as is") << QByteArray("[CONFIG]\nDIR_EXE=C:\\saida\\ x=y\n") << "DIR_EXE"
                                << QVariant("C:\\saida\\ x=y");
  // A lone 0xF3 byte is not valid UTF-8 and is expected to be read as Windows-1252. The next row's
  // UTF-8 is read as UTF-8, and both give the same title.
  QTest::newRow("Windows-1252 string")
      << QByteArray("[CONFIG]\nTITULO=Relat\xf3rio\n") << "TITULO" << QVariant("Relatório");
  QTest::newRow("UTF-8 string") << QByteArray("[CONFIG]\nTITULO=Relatório\n") << "TITULO"
                                << QVariant("Relatório");
}

void TstSettingsFile::values() {
  QFETCH(QByteArray, file);
  QFETCH(QString, key);
  QFETCH(QVariant, value);
  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  ReadSettingsIni(TIniFile::fromBytes(file), s);
  const QList<TSettingEntry> table = SettingsTable(s);
  QCOMPARE(SettingValue(*findEntry(table, key)), value);
}

// With a file holding one key, LeINI gives every other row its fallback rather than its fresh
// default, for example target OS 3 instead of 5 and colours 0. EDITOR_COR has no fallback, so it
// keeps the 65535 set in memory. The list files are still read.
void TstSettingsFile::onlyOneKeyGivesFallbacks() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  writeLists(dir.path());
  QVERIFY(writeAll(dir.filePath("tarcfg.ini"), "[CONFIG]\r\nCALHA_TAMANHO=7\r\n"));

  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  s.editor.backgroundColor = 65535; // no fallback: memory keeps it
  const TSettingsFileResult result = LeINI(s, dir.path());
  QVERIFY2(result.ok, qPrintable(result.error));

  QCOMPARE(s.editor.gutterSize, 7);
  QCOMPARE(s.editor.backgroundColor, 65535);
  QVERIFY(s.editor.gutterAutoSize);
  QCOMPARE(s.compiler.targetOS, 3);
  QVERIFY(s.preferences.checkUpdates);
  for (const TSettingEntry &e : SettingsTable(s)) {
    if (e.key == "CALHA_TAMANHO" || e.key == "EDITOR_COR")
      continue;
    QVERIFY2(SettingValue(e) == *e.fallback, qPrintable(e.key));
  }
  for (const TColourItem &item : s.editor.colours) {
    QCOMPARE(item.foreground, 0);
    QCOMPARE(item.background, 0);
  }
  QCOMPARE(s.editor.completionList, QStringList{"Minha entrada;"});
  QCOMPARE(s.compiler.unitDirs, (QStringList{"units\\", "mais\\"}));
  // Reading writes nothing.
  QCOMPARE(readAll(dir.filePath("tarcfg.ini")), QByteArray("[CONFIG]\r\nCALHA_TAMANHO=7\r\n"));
}

void TstSettingsFile::stringLimit() {
  // 3003 characters: the writer keeps them all and the reader keeps the first 2047, so FIM is
  // lost.
  const QString longTitle = QString(3000, QLatin1Char('a')) + "FIM";
  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  s.legacyPrint.title = longTitle;
  TIniFile ini;
  WriteSettingsIni(ini, s);
  // Written whole, read back cut to 2047 characters.
  QVERIFY(ini.toBytes().contains("TITULO=" + longTitle.toLatin1() + "\r\n"));
  TSettings back;
  ReadSettingsIni(TIniFile::fromBytes(ini.toBytes()), back);
  QCOMPARE(back.legacyPrint.title, longTitle.left(2047));
}

// With no files at all, LeINI replaces every value of the changed record with its fresh default,
// not its fallback. It also creates the settings file and the four list files.
void TstSettingsFile::freshInstallation() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  TSettings s;
  changeEverything(s);
  const TSettingsFileResult result = LeINI(s, dir.path());
  QVERIFY2(result.ok, qPrintable(result.error));

  TSettings fresh;
  GravaDefault(DefaultScopeAll, fresh);
  compareSettings(s, fresh);

  // One line per key in the written order; the repeated key rewrites its own line.
  QStringList expected{"[CONFIG]"};
  for (const TSettingEntry &e : SettingsTable(fresh)) {
    if (e.repeat)
      continue;
    const QVariant v = e.freshDefault;
    // Booleans are written as 1 or 0, strings as they are, and other kinds as decimal.
    expected << e.key + "=" +
                    (e.kind == SettingKind::Bool     ? QString::number(v.toBool() ? 1 : 0)
                     : e.kind == SettingKind::String ? v.toString()
                                                     : QString::number(v.toInt()));
  }
  const QByteArray ini = readAll(dir.filePath("tarcfg.ini"));
  // Every line, the last included, ends with CR LF, so the split leaves one empty string at the
  // end.
  QCOMPARE(QString::fromUtf8(ini).split("\r\n"), expected + QStringList{""});
  QVERIFY(!ini.contains("\n\n") && !ini.contains("\r\r"));
  QCOMPARE(ini.count("ADICIONA_DIR_UNIT="), 1);

  // comp.txt receives the built-in list, one entry per CR LF line, and the folder lists are
  // created empty.
  QCOMPARE(readAll(dir.filePath("comp.txt")),
           BuiltInCompletionList().join("\r\n").toUtf8() + "\r\n");
  for (const char *name : {"dicl.txt", "dobj.txt", "dunt.txt"})
    QCOMPARE(readAll(dir.filePath(name)), QByteArray());
}

// A hand-edited file is updated rather than replaced: comments, unknown keys and other sections
// survive in their places.
void TstSettingsFile::updateInPlace() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray original = readAll(QStringLiteral(TEST_DATA_DIR "/settings/handedited.ini"));
  QVERIFY(original.startsWith("; Tarvelo"));
  QVERIFY(writeAll(dir.filePath("tarcfg.ini"), original));

  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  s.editor.gutterSize = 33;
  s.preferences.showTips = true;
  s.compiler.outputDir = QStringLiteral("/tmp/saída/");
  s.compiler.addStandardUnitDirs = false;
  const TSettingsFileResult result = GravaINI(s, dir.path());
  QVERIFY2(result.ok, qPrintable(result.error));

  const QByteArray written = readAll(dir.filePath("tarcfg.ini"));
  QVERIFY(written.endsWith("\r\n"));
  QCOMPARE(written.count('\n'), written.count("\r\n"));
  const QStringList lines = QString::fromUtf8(written).split("\r\n");
  const QList<TSettingEntry> table = SettingsTable(s);
  // The table has one row more than it has keys, since ADICIONA_DIR_UNIT appears twice.
  const int keyCount = table.size() - 1; // the repeated key has one line
  // The known keys already in the file are rewritten where they stood, under our spelling.
  const QStringList head = {"; Tarvelo settings, edited by hand",
                            "[Janela]",
                            "Largura=800",
                            "",
                            "[CONFIG]",
                            "DIR_EXE=/tmp/saída/",
                            "; keep this comment",
                            "CHAVE_DESCONHECIDA=abc",
                            "CALHA_TAMANHO=33",
                            "DICAS=1"};
  QCOMPARE(lines.mid(0, head.size()), head);
  // The missing keys follow in the written order, before the blank line that ends the section.
  const int added = keyCount - 3;
  QStringList addedKeys;
  for (const QString &line : lines.mid(head.size(), added))
    addedKeys << line.section('=', 0, 0);
  QStringList expectedKeys;
  for (const TSettingEntry &e : table) {
    if (!e.repeat && e.key != "DIR_EXE" && e.key != "CALHA_TAMANHO" && e.key != "DICAS")
      expectedKeys << e.key;
  }
  QCOMPARE(addedKeys, expectedKeys);
  // addStandardUnitDirs set to false is written as 0 under the repeated key.
  QVERIFY(lines.contains("ADICIONA_DIR_UNIT=0"));
  // [Outra] keeps its own DICAS and CALHA_TAMANHO; only [CONFIG] is written to.
  QCOMPARE(lines.mid(head.size() + added),
           (QStringList{"", "[Outra]", "DICAS=1", "CALHA_TAMANHO=99", ""}));

  // Writing again changes nothing.
  QVERIFY(GravaINI(s, dir.path()).ok);
  QCOMPARE(readAll(dir.filePath("tarcfg.ini")), written);
}

// Whatever changeEverything put into memory must survive GravaINI and then LeINI into a fresh
// record, for every row and every list.
void TstSettingsFile::roundTrip() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  TSettings saved;
  changeEverything(saved);
  saved.editor.colours[12].foreground = 0x00FF00; // item 12 keeps colours of its own
  saved.editor.colours[12].background = 0x123456;
  QVERIFY(GravaINI(saved, dir.path()).ok);

  TSettings loaded;
  GravaDefault(DefaultScopeAll, loaded);
  const TSettingsFileResult result = LeINI(loaded, dir.path());
  QVERIFY2(result.ok, qPrintable(result.error));
  compareSettings(loaded, saved);
  QCOMPARE(loaded.editor.colours[12].foreground, 0x00FF00);
  // Item 9 keeps what changeEverything gave it, untouched by item 12's values.
  QCOMPARE(loaded.editor.colours[9].foreground, saved.editor.colours[9].foreground);
}

void TstSettingsFile::missingListFile_data() {
  QTest::addColumn<QString>("missing");
  QTest::addColumn<QByteArray>("recreated");
  QTest::newRow("comp.txt") << "comp.txt"
                            << QByteArray(BuiltInCompletionList().join("\r\n").toUtf8() + "\r\n");
  QTest::newRow("dicl.txt") << "dicl.txt" << QByteArray();
  QTest::newRow("dobj.txt") << "dobj.txt" << QByteArray();
  QTest::newRow("dunt.txt") << "dunt.txt" << QByteArray();
}

// One list file at a time is deleted; each row gives the content that file is expected to come
// back with.
void TstSettingsFile::missingListFile() {
  QFETCH(QString, missing);
  QFETCH(QByteArray, recreated);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  writeLists(dir.path());
  const QByteArray ini = "[CONFIG]\r\nCALHA_TAMANHO=7\r\nDICAS=0\r\nSISTEMA=2\r\n";
  QVERIFY(writeAll(dir.filePath("tarcfg.ini"), ini));
  QHash<QString, QByteArray> before;
  for (const char *name : {"comp.txt", "dicl.txt", "dobj.txt", "dunt.txt"})
    before.insert(name, readAll(dir.filePath(name)));
  QVERIFY(QFile::remove(dir.filePath(missing)));

  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  const TSettingsFileResult result = LeINI(s, dir.path());
  QVERIFY2(result.ok, qPrintable(result.error));

  // The settings just read stay; the settings file is not rewritten.
  QCOMPARE(s.editor.gutterSize, 7);
  QVERIFY(!s.preferences.showTips);
  QCOMPARE(s.compiler.targetOS, 2);
  QCOMPARE(readAll(dir.filePath("tarcfg.ini")), ini);
  // Only the missing file comes back; the others keep their entries.
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    const QByteArray expected = it.key() == missing ? recreated : it.value();
    QCOMPARE(readAll(dir.filePath(it.key())), expected);
  }
  // Memory follows the files: a recreated comp.txt gives the built-in list, and a recreated
  // dunt.txt gives no unit folders.
  QCOMPARE(SettingsListOf(s, SettingsList::Completion),
           missing == "comp.txt" ? BuiltInCompletionList() : QStringList{"Minha entrada;"});
  QCOMPARE(s.compiler.unitDirs,
           missing == "dunt.txt" ? QStringList() : (QStringList{"units\\", "mais\\"}));
}

// Reading splits on CR, LF or CR LF and keeps blank entries, but adds none for a final break.
// Bytes 0xE7 and 0xE3 are read as Windows-1252. Writing ends every entry with CR LF in UTF-8.
void TstSettingsFile::listFiles_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<QByteArray>("saved");
  QTest::newRow("empty") << QByteArray() << QStringList() << QByteArray();
  QTest::newRow("no final break") << QByteArray("units\\") << QStringList{"units\\"}
                                  << QByteArray("units\\\r\n");
  QTest::newRow("mixed breaks") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"}
                                << QByteArray("a\r\nb\r\nc\r\nd\r\n");
  QTest::newRow("blank entry kept")
      << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"} << QByteArray("a\r\n\r\nb\r\n");
  QTest::newRow("Windows-1252") << QByteArray("C:\\a\xe7\xe3o\\\r\n") << QStringList{"C:\\ação\\"}
                                << QByteArray("C:\\ação\\\r\n");
}

void TstSettingsFile::listFiles() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, entries);
  QFETCH(QByteArray, saved);
  const QStringList read = ListFromBytes(bytes);
  QCOMPARE(read, entries);
  QCOMPARE(ListFileBytes(read), saved);
}

// Three failures: GravaINI into a path that is a file, LeINI from that path, and a settings path
// that is a folder.
void TstSettingsFile::unwritable() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());

  // The data folder is a file: nothing can be created in it, even by root.
  const QString notADir = dir.filePath("Source");
  QVERIFY(writeAll(notADir, "x"));
  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  TSettingsFileResult result = GravaINI(s, notADir);
  QVERIFY(!result.ok);
  QVERIFY2(result.error.startsWith(QStringLiteral("Não foi possível gravar o arquivo ")),
           qPrintable(result.error));
  QVERIFY(result.error.contains("tarcfg.ini"));
  QVERIFY(result.error.contains("dunt.txt")); // each file is tried and reported
  QCOMPARE(readAll(notADir), QByteArray("x"));

  // LeINI in such a place reports, and memory holds the fresh defaults.
  changeEverything(s);
  result = LeINI(s, notADir);
  QVERIFY(!result.ok);
  TSettings fresh;
  GravaDefault(DefaultScopeAll, fresh);
  compareSettings(s, fresh);

  // A settings "file" that is a folder is neither read nor replaced; the lists are still saved.
  const QString data = dir.filePath("data");
  QVERIFY(QDir().mkpath(data + "/tarcfg.ini"));
  s.compiler.unitDirs = QStringList{"u\\"};
  result = GravaINI(s, data);
  QVERIFY(!result.ok);
  // The message says the file could not be read, yet the lists are written anyway. A following
  // LeINI fails without touching memory, unlike the not-a-folder case above.
  QVERIFY2(result.error.startsWith(QStringLiteral("Não foi possível ler o arquivo ")),
           qPrintable(result.error));
  QVERIFY(QFileInfo(data + "/tarcfg.ini").isDir());
  QCOMPARE(readAll(data + "/dunt.txt"), QByteArray("u\\\r\n"));
  s.editor.gutterSize = 21;
  result = LeINI(s, data);
  QVERIFY(!result.ok);
  // gutterSize 21 and the unit list stay as set, because nothing was read.
  QCOMPARE(s.editor.gutterSize, 21);
  QCOMPARE(s.compiler.unitDirs, QStringList{"u\\"});
}

void TstSettingsFile::garbage_data() {
  QTest::addColumn<QByteArray>("file");
  // Inputs that make no sense as settings; every one must load as fallbacks or defaults and stay
  // in range.
  QTest::newRow("0 bytes") << QByteArray();
  QTest::newRow("only the header") << QByteArray("[CONFIG]");
  QByteArray random(64 * 1024, '\0');
  // A fixed seed makes the 64 KiB of random bytes the same on every run.
  QRandomGenerator gen(20240611);
  for (char &c : random)
    c = static_cast<char>(gen.bounded(256));
  QTest::newRow("random bytes") << random;
  QTest::newRow("random bytes after the header") << QByteArray("[CONFIG]\r\n") + random;
  QByteArray sizes = "[CONFIG]\r\n";
  // Each listed key gets the smallest int, and the next row replaces it with a number far past int
  // range.
  for (const char *key :
       {"TAMANHO_FONTE_EDITOR", "CALHA_TAMANHO", "INDENTACAO_TAB", "GERAIS_UNDO", "MARGEMDIR",
        "TAMANHO_RECENTES", "INTERVALO_AUTOSAVE", "EDITOR_COR", "COR_MARGEMDIR", "V0_FB", "V6_BG"})
    sizes += QByteArray(key) + "=-2147483648\r\n";
  QTest::newRow("negative sizes") << sizes;
  QByteArray huge = sizes;
  huge.replace("=-2147483648", "=99999999999999999999999999999");
  QTest::newRow("huge numbers") << huge;
  // Three NULs sit inside the value. sizeof - 1 drops only the literal's terminator, so the
  // embedded NULs reach the reader.
  static const char nul[] = "[CONFIG]\r\nTAMANHO_FONTE_EDITOR=1\0\0\0\r\n";
  QTest::newRow("NUL bytes") << QByteArray(nul, sizeof nul - 1);
}

void TstSettingsFile::garbage() {
  QFETCH(QByteArray, file);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  writeLists(dir.path());
  QVERIFY(writeAll(dir.filePath("tarcfg.ini"), file));
  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  QVERIFY(LeINI(s, dir.path()).ok);
  verifyInRange(s);
  // Each range-checked size comes back as its fallback, such as 45 for the gutter whose fresh
  // default is 4. The background has no fallback, so it keeps the 16777215 that GravaDefault put
  // there.
  QCOMPARE(s.editor.fontSize, 10);
  QCOMPARE(s.editor.gutterSize, 45);
  QCOMPARE(s.editor.tabWidth, 2);
  QCOMPARE(s.editor.rightEdgeColumn, 80);
  QCOMPARE(s.editor.backgroundColor, 16777215); // kept from memory
  QCOMPARE(s.preferences.maxRecentFiles, 10);
  QVERIFY(s.editor.fontName == "Courier New");

  // Writing over the garbage keeps it and adds every key, which reads back the same.
  QVERIFY(GravaINI(s, dir.path()).ok);
  TSettings back;
  GravaDefault(DefaultScopeAll, back);
  QVERIFY(LeINI(back, dir.path()).ok);
  compareSettings(back, s);
}

void TstSettingsFile::fuzzReader() {
  // Documents made of known keys with random values, random lines and random bytes. For each:
  // reading never leaves a size or colour out of range, and writing the settings back into the
  // document and reading that again gives the same settings. Seed and count can be changed
  // from the environment to run longer.
  const quint32 seed = qEnvironmentVariableIsSet("TARVELO_FUZZ_SEED")
                           ? qEnvironmentVariableIntValue("TARVELO_FUZZ_SEED")
                           : 7031;
  const int rounds = qEnvironmentVariableIsSet("TARVELO_FUZZ_ROUNDS")
                         ? qEnvironmentVariableIntValue("TARVELO_FUZZ_ROUNDS")
                         : 3000;
  QRandomGenerator gen(seed);
  TSettings keys;
  QStringList names;
  for (const TSettingEntry &e : SettingsTable(keys))
    names << e.key;
  // Pieces that probe the reader: section brackets, each kind of line break, hex prefixes, signs,
  // comment marks, NUL, lone high bytes, and numbers near int and 16-bit limits.
  const QList<QByteArray> pieces = {"=",
                                    "[",
                                    "]",
                                    "[CONFIG]",
                                    "\r\n",
                                    "\n",
                                    "\r",
                                    "$",
                                    "0x",
                                    "-",
                                    " ",
                                    ";",
                                    "\t",
                                    QByteArray(1, '\0'),
                                    "\xff",
                                    "\xc3",
                                    "999999999999",
                                    "2147483648",
                                    "65535",
                                    "-1"};
  auto randomBytes = [&gen](int n) {
    QByteArray b(n, '\0');
    for (char &c : b)
      c = static_cast<char>(gen.bounded(256));
    return b;
  };

  QElapsedTimer timer;
  timer.start();
  for (int round = 0; round < rounds; ++round) {
    QByteArray doc;
    // Each document has 1 to 199 parts, since bounded's upper end is exclusive.
    const int parts = static_cast<int>(gen.bounded(1, 200));
    for (int p = 0; p < parts; ++p) {
      // Cases 2 to 4 share the default, so three parts in five are a key line. Its value is a
      // piece followed by a random 32-bit number shifted right by 0 to 31 bits, which spreads the
      // values from 0 or -1 up to the full range.
      switch (gen.bounded(5)) {
      case 0:
        doc += randomBytes(static_cast<int>(gen.bounded(1, 40)));
        break;
      case 1:
        doc += pieces.at(static_cast<int>(gen.bounded(pieces.size())));
        break;
      default:
        doc += "\r\n" + names.at(static_cast<int>(gen.bounded(names.size()))).toLatin1() + "=" +
               pieces.at(static_cast<int>(gen.bounded(pieces.size()))) +
               QByteArray::number(static_cast<qint32>(gen.generate()) >> gen.bounded(32));
        break;
      }
    }
    // Seed and round identify the failing document so it can be rebuilt.
    const QByteArray where =
        "seed " + QByteArray::number(seed) + " round " + QByteArray::number(round);
    TSettings first;
    GravaDefault(DefaultScopeAll, first);
    TIniFile ini = TIniFile::fromBytes(doc);
    ReadSettingsIni(ini, first);
    verifyInRange(first);
    // QVERIFY inside verifyInRange returns only from the helper, so the loop checks the failure
    // flag and stops here with the seed and round.
    if (QTest::currentTestFailed())
      QFAIL(where.constData());

    // Writing into the same parsed document keeps its garbage lines, so the second read checks the
    // written keys among everything else the document holds.
    WriteSettingsIni(ini, first);
    TSettings second;
    GravaDefault(DefaultScopeAll, second);
    ReadSettingsIni(TIniFile::fromBytes(ini.toBytes()), second);
    compareSettings(second, first);
    if (QTest::currentTestFailed())
      QFAIL(where.constData());
  }
  qInfo("fuzz: %d documents (seed %u) in %lld ms without a fault", rounds, seed,
        static_cast<long long>(timer.elapsed()));
}

// On a full disk the settings file and every list file stay as they were (not 0 bytes), and each
// failure is reported.
void TstSettingsFile::fullDiskKeepsEveryFile() {
  // Skipped when no small disk can be mounted; the reason is printed.
  TSmallDisk disk;
  if (!disk.isMounted())
    QSKIP(qPrintable(disk.reason()));
  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  s.compiler.unitDirs = QStringList{"antes\\"};
  QVERIFY(GravaINI(s, disk.root()).ok);
  const QStringList files = QDir(disk.root()).entryList(QDir::Files);
  // The first write, with space left, creates five files: the settings file and the four lists.
  QCOMPARE(files.size(), 5);
  QList<QByteArray> before;
  for (const QString &file : files)
    before << readAll(disk.path(file));
  // After filling the disk, a second save with a changed unit list must fail, name the settings
  // file, and leave each file byte for byte as before.
  QVERIFY(disk.fill());

  s.compiler.unitDirs = QStringList{"depois\\"};
  const TSettingsFileResult result = GravaINI(s, disk.root());
  QVERIFY(!result.ok);
  QVERIFY2(result.error.contains(QStringLiteral("não há espaço livre no disco")),
           qPrintable(result.error));
  QVERIFY(result.error.contains("tarcfg.ini"));
  for (int i = 0; i < files.size(); ++i)
    QCOMPARE(readAll(disk.path(files[i])), before[i]);
}

QTEST_GUILESS_MAIN(TstSettingsFile)
#include "tst_settingsfile.moc"
