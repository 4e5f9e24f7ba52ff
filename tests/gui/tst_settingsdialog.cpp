// The settings dialog as a user drives it: every control of the settings table on screen, OK
// that changes nothing writing nothing new, the auto-save box, the output folder check, the
// folder lists, the target system, the page each command opens, "Restaurar default", and the
// colour scheme with its example editor.
#include "app/tfrm_tarveloprincipal.h"
#include "editor/pascallexer.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/pages.h"
#include "settings/configcontrols.h"
#include "settings/settings.h"
#include "settings/settingstable.h"
#include "settings/tfrm_config.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// Menu paths as the tests look them up through MenuEntry: captions from the menu bar down, joined
// by " > ", with the "&" of each caption kept as written; Open triggers the entry found.
const QString kConfiguracoes = QStringLiteral("&Opções > Opções do editor > Configurações");
const QString kCores = QStringLiteral("&Opções > Opções do editor > Cores");
const QString kSistemas =
    QStringLiteral("&Opções > Opções do compilador > Tipos e opções > Sistemas operacionais");
const QString kDiretorios = QStringLiteral("&Opções > Opções do compilador > Diretórios");
const QString kPreferencias = QStringLiteral("&Opções > Preferências");

// Reads a whole file; a file that cannot be opened reads as the fixed text "(unreadable)", so a
// comparison does not stop on an open error, though two unreadable reads still compare equal.
QByteArray Bytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The file name is appended straight to dataDir(), so this relies on that folder path ending in a
// separator.
QString IniPath(MainWindowFixture &f) {
  return f.installation().dataDir() + QStringLiteral("tarcfg.ini");
}

// Starts once so the fresh settings file exists, then again with `edit` applied to its text.
void StartWithIni(MainWindowFixture &f, const std::function<void(QByteArray &)> &edit) {
  // The first start writes the fresh settings file; stopping before reading it means the program
  // is no longer running when the file is read and rewritten.
  f.start();
  f.stop();
  QByteArray text = Bytes(IniPath(f));
  edit(text);
  // The edited text is written back through the installation, and the second start reads it as the
  // program's settings.
  f.installation().writeFile(QStringLiteral("Source/tarcfg.ini"), text);
  f.start();
}

// Gives null both when the menu path is not found and when triggering it did not show the dialog,
// so one QVERIFY in the caller covers both. Several tests keep using the first returned pointer
// after later calls, so they rely on SettingsDialog() returning the same dialog each time.
Tfrm_config *Open(MainWindowFixture &f, const QString &path) {
  QAction *entry = MenuEntry(f.window(), path);
  if (!entry)
    return nullptr;
  entry->trigger();
  Tfrm_config *dialog = SettingsDialog();
  return dialog->isVisible() ? dialog : nullptr;
}

// findChild searches all descendants by object name; a missing name or a child of another type
// both give null.
template <typename T> T *Find(QWidget *dialog, const QString &name) {
  return dialog->findChild<T *>(name);
}

// Brings the pages that hold `widget` to the front, as a user clicks their tabs.
void Reveal(QWidget *widget) {
  // A QTabWidget keeps its pages in a QStackedWidget whose parent is the tab widget, so each
  // ancestor that sits in such a stack is made current. Nested tabs are all revealed, from the
  // innermost out; stacks not owned by a tab widget are left alone.
  for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget()) {
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    if (!stack)
      continue;
    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
      tabs->setCurrentWidget(w);
  }
}

// Revealing first makes the widget visible, so the click reaches it.
void Click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint()) {
  Reveal(widget);
  // A box or a round button answers on its mark and caption, not on the empty rest of its row.
  if (at.isNull() && (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)))
    at = QPoint(8, widget->height() / 2);
  QTest::mouseClick(widget, button, {}, at.isNull() ? widget->rect().center() : at);
}

void ClickButton(QWidget *dialog, const QString &name) {
  // The name is put in the failure message so a renamed button is easy to spot.
  auto *button = Find<QAbstractButton>(dialog, name);
  QVERIFY2(button, qPrintable(name));
  Click(button);
}

int CurrentIndex(QWidget *dialog, const char *tabs) {
  return Find<QTabWidget>(dialog, QLatin1String(tabs))->currentIndex();
}

// The font size Scintilla holds for the identifier style, used to see whether a size setting has
// reached an open editor.
long TextSize(TPageEditor *editor) {
  return editor->SendScintilla(QsciScintilla::SCI_STYLEGETSIZE,
                               static_cast<unsigned long>(TPascalLexer::StyleIdentifier));
}

// Colour values as the settings store them, compared with EditorSettings and the grid; the two
// grid numbers are cell indexes passed to cellCentre.
const int kRed = 255;
const int kBlue = 16711680;
const int kGridRed = 9;
const int kGridBlue = 12;
} // namespace

// Each test builds its own MainWindowFixture, so a setting changed in one test is not seen by the
// next; the _data slots give the rows that QFETCH reads in the test of the same name.
class TstSettingsDialog : public QObject {
  Q_OBJECT
private slots:
  // Every control the settings table names is in the dialog and shows when its page is chosen;
  // OK with nothing touched writes the same bytes, also for values no control can show.
  void everyControlShownAndOkChangesNothing_data() {
    // Each row is a list of (line in the fresh file, line to put in its place) pairs, applied to
    // the settings text before the second start.
    QTest::addColumn<QList<QByteArrayList>>("edits");
    // No edits: the file exactly as the first start wrote it.
    QTest::newRow("fresh file") << QList<QByteArrayList>{};
    // Values such as a font that does not exist or a size the list may not offer; OK must still
    // write them back unchanged.
    QTest::newRow("values no control shows")
        << QList<QByteArrayList>{{"FONTE_EDITOR=Courier New", "FONTE_EDITOR=Fonte Que Nao Existe"},
                                 {"TAMANHO_FONTE_EDITOR=10", "TAMANHO_FONTE_EDITOR=13"},
                                 {"EDITOR_COR=16777215", "EDITOR_COR=123456"},
                                 {"DEFFILE=0", "DEFFILE=1"},
                                 {"SISTEMA=5", "SISTEMA=2"},
                                 {"CORTRANS=0", "CORTRANS=255"},
                                 {"ABERTURA=0", "ABERTURA=7"},
                                 {"PROCESSADOR=3", "PROCESSADOR=9"},
                                 {"OTIMIZACAO=1", "OTIMIZACAO=0"},
                                 {"GERAIS_UNDO=100", "GERAIS_UNDO=5000"},
                                 {"COR_MARGEMDIR=12632256", "COR_MARGEMDIR=1193046"}};
  }
  void everyControlShownAndOkChangesNothing() {
    QFETCH(QList<QByteArrayList>, edits);
    MainWindowFixture f;
    StartWithIni(f, [&edits, &f](QByteArray &text) {
      for (const QByteArrayList &edit : edits) {
        // The old line must be in the fresh file with its CRLF ending; otherwise the row fails
        // naming that line.
        QVERIFY2(text.contains(edit[0] + "\r\n"), edit[0].constData());
        text.replace(edit[0] + "\r\n", edit[1] + "\r\n");
      }
      // A list the program reads at start-up; the dialog shows it as it was read.
      f.installation().writeFile(QStringLiteral("Source/dunt.txt"), "/opt/units/\r\n");
    });
    // Snapshots taken after the second start, so the comparison is against what that start left,
    // not against the edited text.
    const QByteArray before = Bytes(IniPath(f));
    const QByteArray completionBefore = Bytes(f.installation().dataDir() + "comp.txt");
    const QByteArray unitsBefore = Bytes(f.installation().dataDir() + "dunt.txt");

    Tfrm_config *dialog = Open(f, kConfiguracoes);
    QVERIFY(dialog);
    int controls = 0;
    // Every control named by every entry of the settings table must exist and be visible once its
    // tabs are brought forward.
    for (const TSettingEntry &entry : SettingsTable(Settings)) {
      for (const QString &name : entry.controls) {
        QWidget *control = Find<QWidget>(dialog, name);
        QVERIFY2(control, qPrintable(entry.key + " " + name));
        Reveal(control);
        QVERIFY2(control->isVisible(), qPrintable(entry.key + " " + name));
        ++controls;
      }
    }
    // A floor on the count, so a table that yields few or no controls does not pass the loop above
    // trivially.
    QVERIFY(controls > 80);
    // Controls outside the settings table, checked the same way; two of them feed list files the
    // tests below read (comp.txt and dicl.txt).
    for (const char *name : {"m_complementation", "ed_include", "ed_objetos", "ed_path_units"}) {
      QWidget *control = Find<QWidget>(dialog, QLatin1String(name));
      QVERIFY2(control, name);
      Reveal(control);
      QVERIFY2(control->isVisible(), name);
    }

    ClickButton(dialog, QStringLiteral("bt_ok"));
    QVERIFY(!dialog->isVisible());
    // Compared line by line, so a failure shows the differing line rather than one long byte
    // array.
    QCOMPARE(Bytes(IniPath(f)).split('\n'), before.split('\n'));
    QCOMPARE(Bytes(f.installation().dataDir() + "comp.txt"), completionBefore);
    QCOMPARE(Bytes(f.installation().dataDir() + "dunt.txt"), unitsBefore);
    // Nothing may have been asked of the user while opening and confirming.
    QVERIFY(f.prompts().asked.isEmpty());
  }

  void autoSaveBox_data() {
    QTest::addColumn<bool>("untick");
    QTest::addColumn<int>("stored");
    QTest::newRow("30 ticked and kept") << false << 30;
    // Unticking the box clears the seconds to 0 and disables them, and 0 is what is stored.
    QTest::newRow("unticking stores 0") << true << 0;
  }
  void autoSaveBox() {
    QFETCH(bool, untick);
    QFETCH(int, stored);
    MainWindowFixture f;
    StartWithIni(f, [](QByteArray &text) {
      // The fresh file holds 0, which would leave the box unticked; 30 makes it open ticked with a
      // value.
      text.replace("INTERVALO_AUTOSAVE=0\r\n", "INTERVALO_AUTOSAVE=30\r\n");
    });
    Tfrm_config *dialog = Open(f, kPreferencias);
    QVERIFY(dialog);
    auto *box = Find<QCheckBox>(dialog, QStringLiteral("ch_autosave"));
    auto *seconds = Find<QLineEdit>(dialog, QStringLiteral("ed_autosave"));
    QVERIFY(box->isChecked());
    QCOMPARE(seconds->text(), QStringLiteral("30"));
    QVERIFY(seconds->isEnabled());
    if (untick) {
      Click(box);
      QVERIFY(!box->isChecked());
      QCOMPARE(seconds->text(), QStringLiteral("0"));
      QVERIFY(!seconds->isEnabled());
    }
    ClickButton(dialog, QStringLiteral("bt_ok"));
    // Both the in-memory preference and the written line must carry the value.
    QCOMPARE(Preferences.autoSaveInterval, stored);
    QVERIFY(
        Bytes(IniPath(f)).contains("INTERVALO_AUTOSAVE=" + QByteArray::number(stored) + "\r\n"));
  }

  // A setting's box shows what the file holds, OK and "Aplicar" store what it shows, and
  // "Restaurar default" ticks it again.
  void settingBox_data() {
    // The settings key as written in the file and the object name of the box showing it.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("box");
    QTest::newRow("line information") << QByteArray("INFO_LINHAS") << "ch_infolinhas";
    QTest::newRow("errors while typing")
        << QByteArray("ERROS_AO_DIGITAR") << "ch_verificardigitando";
  }
  void settingBox() {
    QFETCH(QByteArray, key);
    QFETCH(QString, box);
    MainWindowFixture f;
    StartWithIni(f, [&key](QByteArray &text) {
      // The leading newline makes the key match only at the start of a line, not as the tail of a
      // longer key.
      QVERIFY(text.contains("\n" + key + "=1\r\n"));
      text.replace("\n" + key + "=1\r\n", "\n" + key + "=0\r\n");
    });
    // Reads the value through the settings table; a key the table lacks gives true, so the check
    // at the start fails for a key that is not there.
    auto stored = [&key] {
      for (const TSettingEntry &entry : SettingsTable(Settings))
        if (entry.key == QLatin1String(key))
          return SettingValue(entry).toBool();
      return true;
    };
    auto written = [&f, &key](bool on) {
      return Bytes(IniPath(f)).contains("\n" + key + (on ? "=1\r\n" : "=0\r\n"));
    };
    QVERIFY(!stored());

    Tfrm_config *dialog = Open(f, kConfiguracoes);
    QVERIFY(dialog);
    auto *check = Find<QCheckBox>(dialog, box);
    QVERIFY(check);
    QVERIFY(!check->isChecked());
    // Ticking then OK must both update the setting and write "=1".
    Click(check);
    ClickButton(dialog, QStringLiteral("bt_ok"));
    QVERIFY(stored());
    QVERIFY(written(true));

    // The same check box is used again, since Open returns the same dialog.
    dialog = Open(f, kConfiguracoes);
    QVERIFY(dialog);
    QVERIFY(check->isChecked());
    Click(check);
    // "Aplicar" stores and writes the unticked state while leaving the dialog open for the next
    // step.
    ClickButton(dialog, QStringLiteral("bt_aplicar"));
    QVERIFY(!stored());
    QVERIFY(written(false));
    // "Restaurar default" ticks the box again, but only the OK after it stores and writes that.
    ClickButton(dialog, QStringLiteral("bt_default"));
    QVERIFY(check->isChecked());
    ClickButton(dialog, QStringLiteral("bt_ok"));
    QVERIFY(stored());
    QVERIFY(written(true));
  }

  void outputFolder_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("existing folder") << true;
    QTest::newRow("missing folder") << false;
  }
  void outputFolder() {
    QFETCH(bool, exists);
    MainWindowFixture f;
    f.start();
    // The temporary folder is removed when the test ends; the missing case names a subfolder that
    // is never created.
    QTemporaryDir folder;
    const QString path = exists ? folder.path() : folder.path() + QStringLiteral("/nao-existe");
    const QByteArray before = Bytes(IniPath(f));
    Tfrm_config *dialog = Open(f, kDiretorios);
    QVERIFY(dialog);
    auto *exe = Find<QLineEdit>(dialog, QStringLiteral("ed_exe"));
    exe->setText(path);
    ClickButton(dialog, QStringLiteral("bt_ok"));
    if (exists) {
      QVERIFY(!dialog->isVisible());
      // The stored folder gets a trailing "/" added to what was typed.
      QCOMPARE(CompilerOptions.outputDir, path + QLatin1Char('/'));
      QVERIFY(f.prompts().messages().isEmpty());
    } else {
      // An invalid folder shows one message, keeps the dialog open, stores nothing and leaves the
      // file unchanged; "Aplicar" runs the same check and shows a second message.
      QCOMPARE(f.prompts().messages(),
               QStringList{QStringLiteral("Diretório do executável inválido")});
      QVERIFY(dialog->isVisible());
      QCOMPARE(CompilerOptions.outputDir, QString());
      QCOMPARE(Bytes(IniPath(f)), before);
      ClickButton(dialog, QStringLiteral("bt_aplicar"));
      QCOMPARE(f.prompts().messages().size(), 2);
      QVERIFY(dialog->isVisible());
      QCOMPARE(Bytes(IniPath(f)), before);
    }
  }

  void includeFolderOnce_data() {
    QTest::addColumn<QString>("second");
    QTest::newRow("same folder twice") << QStringLiteral("/opt/Biblioteca/Inc");
    // Differs from the first answer in case and by a trailing slash; it must still not be added a
    // second time.
    QTest::newRow("differing only in case") << QStringLiteral("/OPT/biblioteca/INC/");
  }
  void includeFolderOnce() {
    QFETCH(QString, second);
    MainWindowFixture f;
    f.start();
    Tfrm_config *dialog = Open(f, kDiretorios);
    QVERIFY(dialog);
    // The prompt answers are queued; each click on SpeedButton3 asks for a folder and takes the
    // next answer.
    f.prompts().answers << QStringLiteral("/opt/Biblioteca/Inc") << second;
    ClickButton(dialog, QStringLiteral("SpeedButton3"));
    ClickButton(dialog, QStringLiteral("SpeedButton3"));
    auto *list = Find<QComboBox>(dialog, QStringLiteral("ed_include"));
    QCOMPARE(list->count(), 1);
    // The first spelling is kept, with the trailing slash added.
    QCOMPARE(list->itemText(0), QStringLiteral("/opt/Biblioteca/Inc/"));
    QCOMPARE(f.prompts().asked.size(), 2);
    QCOMPARE(f.prompts().asked.at(0).kind, QStringLiteral("folder"));
    QCOMPARE(f.prompts().asked.at(0).caption, QStringLiteral("Procurar Pasta"));
    ClickButton(dialog, QStringLiteral("bt_ok"));
    QCOMPARE(CompilerOptions.includeDirs, QStringList{QStringLiteral("/opt/Biblioteca/Inc/")});
    // The include folders are written to their own file, one per line with CRLF endings.
    QCOMPARE(Bytes(f.installation().dataDir() + "dicl.txt"),
             QByteArray("/opt/Biblioteca/Inc/\r\n"));
  }

  void targetSystemDefFile() {
    MainWindowFixture f;
    f.start();
    Tfrm_config *dialog = Open(f, kSistemas);
    QVERIFY(dialog);
    // Opening from "Sistemas operacionais" selects these tab indexes in the three named tab
    // widgets.
    QCOMPARE(CurrentIndex(dialog, "PC"), 1);
    QCOMPARE(CurrentIndex(dialog, "PC3"), 0);
    QCOMPARE(CurrentIndex(dialog, "PC4"), 3);
    auto *system = Find<QGroupBox>(dialog, QStringLiteral("RG_sistema"));
    auto radio = [system](const QString &caption) {
      for (QRadioButton *r : system->findChildren<QRadioButton *>())
        if (r->text() == caption)
          return r;
      return static_cast<QRadioButton *>(nullptr);
    };
    auto *defFile = Find<QCheckBox>(dialog, QStringLiteral("ch_deffile"));
    // At start "Padrão" is the selected system, and the definition-file box is disabled for it.
    QVERIFY(!defFile->isEnabled()); // "Padrão"
    Click(radio(QStringLiteral("Windows 32 Bit")));
    QVERIFY(defFile->isEnabled());
    Click(defFile);
    QVERIFY(defFile->isChecked());
    // Choosing Linux both unticks and disables the box; going back to Windows 32 Bit enables it
    // again but does not restore the tick.
    Click(radio(QStringLiteral("Linux")));
    QVERIFY(!defFile->isChecked());
    QVERIFY(!defFile->isEnabled());
    Click(radio(QStringLiteral("Windows 32 Bit")));
    QVERIFY(defFile->isEnabled());
    QVERIFY(!defFile->isChecked());
  }

  void pagesOfTheCommands() {
    MainWindowFixture f;
    f.start();
    // Each command opens the dialog on its own tab; Escape closes it without OK.
    Tfrm_config *dialog = Open(f, kCores);
    QVERIFY(dialog);
    QCOMPARE(CurrentIndex(dialog, "PC"), 0);
    QCOMPARE(CurrentIndex(dialog, "PC2"), 1);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());

    QAction *preferences = MenuEntry(f.window(), kPreferencias);
    // F10 is the shortcut of "Preferências".
    QCOMPARE(preferences->shortcut(), QKeySequence(Qt::Key_F10));
    QVERIFY(Open(f, kPreferencias));
    QCOMPARE(CurrentIndex(dialog, "PC"), 3);
    ClickButton(dialog, QStringLiteral("bt_cancelar"));

    QVERIFY(Open(f, kConfiguracoes));
    QCOMPARE(CurrentIndex(dialog, "PC"), 0);
    QCOMPARE(CurrentIndex(dialog, "PC2"), 0);
    ClickButton(dialog, QStringLiteral("bt_cancelar"));

    // The toolbar's "Opções" and the tab menu's "Propriedades" open the editor page too.
    QVERIFY(Open(f, kPreferencias));
    // Closing from the "Preferências" tab first shows that the toolbar button selects the editor
    // tab itself rather than keeping the last tab shown.
    ClickButton(dialog, QStringLiteral("bt_cancelar"));
    ToolbarButton(Toolbar(f.window(), QStringLiteral("Opções")), QStringLiteral("Opções"))
        ->trigger();
    QVERIFY(dialog->isVisible());
    QCOMPARE(CurrentIndex(dialog, "PC"), 0);
    QCOMPARE(CurrentIndex(dialog, "PC2"), 0);
    ClickButton(dialog, QStringLiteral("bt_cancelar"));
  }

  // The defaults reach the editors at once and the file only at exit.
  void restoreDefaultsThenCancel() {
    MainWindowFixture f;
    StartWithIni(f, [](QByteArray &text) {
      text.replace("TAMANHO_FONTE_EDITOR=10\r\n", "TAMANHO_FONTE_EDITOR=16\r\n");
      text.replace("V8_FB=255\r\n", "V8_FB=32768\r\n");
    });
    // A page the start-up opened, showing the size read from the edited file.
    TPageEditor *editor = PageTable[1].editor;
    QCOMPARE(TextSize(editor), 16L);
    const QByteArray before = Bytes(IniPath(f));
    Tfrm_config *dialog = Open(f, kConfiguracoes);
    QVERIFY(dialog);
    // The default font size appears at once as the current item of the size list.
    ClickButton(dialog, QStringLiteral("bt_default"));
    QCOMPARE(Find<QListWidget>(dialog, QStringLiteral("LB_tamanho_fonte"))->currentItem()->text(),
             QStringLiteral("10"));
    // After cancelling, the editors and the colours keep the defaults, while the file stays as it
    // was until the window closes.
    ClickButton(dialog, QStringLiteral("bt_cancelar"));
    QCOMPARE(TextSize(editor), 10L);
    QCOMPARE(EditorSettings.colours[8].foreground, kRed);
    QCOMPARE(Bytes(IniPath(f)), before);
    // Closing the window must succeed, and it is then that the defaults are written.
    QVERIFY(f.window()->close());
    const QByteArray after = Bytes(IniPath(f));
    QVERIFY(after.contains("TAMANHO_FONTE_EDITOR=10\r\n"));
    QVERIFY(after.contains("V8_FB=255\r\n"));
  }

  void spaceItemStoresColoursClearsFlags() {
    MainWindowFixture f;
    StartWithIni(f, [](QByteArray &text) {
      // These four style flags are turned on in the file for item 3, so the test can see a colour
      // click clear them.
      for (const char *key : {"V3_IT", "V3_NE", "V3_SU", "V3_RI"})
        text.replace(QByteArray(key) + "=0\r\n", QByteArray(key) + "=1\r\n");
    });
    Tfrm_config *dialog = Open(f, kCores);
    QVERIFY(dialog);
    auto *items = Find<QListWidget>(dialog, QStringLiteral("lb_itens"));
    items->setCurrentRow(3);
    QCOMPARE(items->currentItem()->text(), QStringLiteral("Espaço"));
    // For the "Espaço" item every style box is disabled.
    for (const char *name : {"ch_italico", "ch_negrito", "ch_sublinhado", "ch_riscado"})
      QVERIFY2(!Find<QCheckBox>(dialog, QLatin1String(name))->isEnabled(), name);
    auto *grid = Find<TColourGrid>(dialog, QStringLiteral("CG"));
    // A left click on a grid cell sets the item's foreground colour, and for this item it also
    // clears all four flags.
    Click(grid, Qt::LeftButton, grid->cellCentre(kGridRed));
    const TColourItem &space = EditorSettings.colours[3];
    QCOMPARE(space.foreground, kRed);
    QVERIFY(!space.italic && !space.bold && !space.underline && !space.strikeOut);
    ClickButton(dialog, QStringLiteral("bt_ok"));
    const QByteArray after = Bytes(IniPath(f));
    // OK writes the new colour and the cleared flags back to the file.
    QVERIFY(after.contains("V3_FB=255\r\n"));
    QVERIFY(after.contains("V3_NE=0\r\n"));
  }

  void editorClick_data() {
    // Each row: a line of the example editor, a text on that line, and the item row the click
    // should select.
    QTest::addColumn<int>("line"); // from 1, as the example shows them
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("item");
    QTest::newRow("add") << 13 << QStringLiteral("add") << 7;
    QTest::newRow("blank") << 3 << QStringLiteral("  Num") << 3;
    QTest::newRow("readln on line 11") << 11 << QStringLiteral("readln") << 13;
    QTest::newRow("variavel on line 11") << 11 << QStringLiteral("variavel") << 13;
    QTest::newRow("123") << 9 << QStringLiteral("123") << 8;
    QTest::newRow("Texto") << 8 << QStringLiteral("Texto") << 4;
    QTest::newRow("String is no reserved word") << 2 << QStringLiteral("String") << 5;
    QTest::newRow("part of Comentário1") << 6 << QStringLiteral("Coment") << 5;
  }
  void editorClick() {
    QFETCH(int, line);
    QFETCH(QString, at);
    QFETCH(int, item);
    MainWindowFixture f;
    f.start();
    Tfrm_config *dialog = Open(f, kCores);
    QVERIFY(dialog);
    auto *items = Find<QListWidget>(dialog, QStringLiteral("lb_itens"));
    items->setCurrentRow(5); // a row none of the clicks names
    QsciScintilla *editor = dialog->exampleEditor();
    // The click goes one character into the text, so it lands inside the word and not on its
    // boundary with the character before.
    const int index = int(editor->text(line - 1).indexOf(at));
    QVERIFY(index >= 0);
    // Scrolled into view first, so the computed coordinates fall inside the viewport.
    editor->ensureLineVisible(line - 1);
    const long pos = editor->positionFromLineIndex(line - 1, index + 1);
    const int x = int(editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos));
    const int height = int(editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line - 1));
    // One pixel right of the character's left edge and half a line down, inside that character's
    // cell.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(x + 1, y + height / 2));
    int l = -1;
    int i = -1;
    editor->getCursorPosition(&l, &i);
    // The caret must be on the clicked line before the item is checked.
    QCOMPARE(l, line - 1);
    QCoreApplication::processEvents(); // the click is read once the editor has moved the caret
    QCOMPARE(items->currentRow(), item);
    // The grid and the boxes show the chosen item.
    auto *grid = Find<TColourGrid>(dialog, QStringLiteral("CG"));
    // The grid marks a foreground only when that colour is one of its cells; otherwise it reports
    // -1.
    QCOMPARE(grid->foregroundValue(),
             GridColours().contains(EditorSettings.colours[item].foreground)
                 ? EditorSettings.colours[item].foreground
                 : -1);
  }

  void rightClickChangesOnlyTheBackground() {
    MainWindowFixture f;
    f.start();
    const auto before = EditorSettings.colours;
    Tfrm_config *dialog = Open(f, kCores);
    QVERIFY(dialog);
    auto *items = Find<QListWidget>(dialog, QStringLiteral("lb_itens"));
    // Row 8, "Números", is the only item the right click may change.
    items->setCurrentRow(8);
    QCOMPARE(items->currentItem()->text(), QStringLiteral("Números"));
    auto *grid = Find<TColourGrid>(dialog, QStringLiteral("CG"));
    Click(grid, Qt::RightButton, grid->cellCentre(kGridBlue));
    // Every item keeps its foreground, bold and italic; only item 8's background becomes the blue
    // value.
    for (int n = 0; n < ColourItemCount; ++n) {
      const TColourItem &now = EditorSettings.colours[n];
      QCOMPARE(now.foreground, before[n].foreground);
      QCOMPARE(now.background, n == 8 ? kBlue : before[n].background);
      QCOMPARE(now.bold, before[n].bold);
      QCOMPARE(now.italic, before[n].italic);
    }
    QCOMPARE(grid->backgroundValue(), kBlue);
    // The grid shows the new background while its foreground stays that of item 8.
    QCOMPARE(grid->foregroundValue(), kRed);
  }

  // The completion list is kept in its own file; a change to it still reaches the open pages.
  void completionListReachesTheEditors() {
    MainWindowFixture f;
    f.start();
    Tfrm_config *dialog = Open(f, kConfiguracoes);
    QVERIFY(dialog);
    Find<QPlainTextEdit>(dialog, QStringLiteral("m_complementation"))
        ->setPlainText(QStringLiteral("Writeln();\nReadln();"));
    // OK updates the list the editors use and writes it to its own file, one entry per line with
    // CRLF endings.
    ClickButton(dialog, QStringLiteral("bt_ok"));
    QCOMPARE(EditorSettings.completionList,
             (QStringList{QStringLiteral("Writeln();"), QStringLiteral("Readln();")}));
    QCOMPARE(Bytes(f.installation().dataDir() + "comp.txt"),
             QByteArray("Writeln();\r\nReadln();\r\n"));
  }
};

// QTEST_MAIN creates the application and runs every private slot of the class, the _data slots
// supplying rows for their tests.
QTEST_MAIN(TstSettingsDialog)
#include "tst_settingsdialog.moc"
