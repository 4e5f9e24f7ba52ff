// Saving and opening where text used to be lost or changed without a word: a full disk, files
// whose own bytes a save would change (line ends of several kinds, bytes that are no text),
// binary files and very long lines, odd names, a second page of one file, a file that became a
// folder.
#include "app/commandlinename.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/filenames.h"
#include "common/replacequestion.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pagefilerules.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagesave.h"
#include "pages/recentfiles.h"
#include "pages/tfrm_child.h"
#include "pagetestsupport.h"
#include "platform/textfile.h"
#include "smalldisk.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {
TPageEditor *Page(int page) {
  return PageTable[page].editor;
}
} // namespace

class TstPageSafety : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

  RecordingPrompts *start(MainWindowFixture &f) {
    f.start();
    [&] { QVERIFY(frm_Child); }();
    ReplaceQuestionsAsked().clear();
    return RecordingPrompts::installNew();
  }

private slots:
  void init() { QVERIFY(m_dir.isValid()); }
  void cleanup() {
    SetUnusableCommandLineName(QString());
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
  }

  // With the disk full, Ctrl+S and the auto-save both fail in words, the file keeps every byte,
  // the page stays modified, and closing it still asks.
  void aFullDiskKeepsTheFileAndThePage_data() {
    QTest::addColumn<int>("padding");
    QTest::newRow("small file") << 0;
    QTest::newRow("15 KiB file") << 15 * 1024;
  }
  void aFullDiskKeepsTheFileAndThePage() {
    QFETCH(int, padding);
    TSmallDisk disk;
    if (!disk.isMounted())
      QSKIP(qPrintable(disk.reason()));
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    const QString file = disk.path(QStringLiteral("prog.pas"));
    const QByteArray old = "program prog;\nbegin\nend.\n{" + QByteArray(padding, 'a') + "}\n";
    WriteBytes(file, old);
    CriarProjeto(file, 0);
    QCOMPARE(PageNames(), QStringList({"Project1", "prog"}));
    QVERIFY(disk.fill());

    TypeInto(Page(2), QStringLiteral("{novo}"));
    Commands().trigger(QLatin1String(Cmd::Salvar));
    QCOMPARE(prompts->messages().size(), 1);
    QVERIFY2(prompts->messages().first().contains(QStringLiteral("não há espaço livre no disco")),
             qPrintable(prompts->messages().first()));
    QVERIFY(prompts->messages().first().contains(file));
    QCOMPARE(FileBytes(file), old);
    QCOMPARE(PageTable[2].state, QLatin1Char('T'));

    emit f.window()->autoSaveDue();
    QCOMPARE(prompts->messages().size(), 1);
    QCOMPARE(FileBytes(file), old);
    QCOMPARE(PageTable[2].state, QLatin1Char('T'));
    QVERIFY2(frm_Child->pathField()->text().contains(QStringLiteral("não há espaço livre")),
             qPrintable(frm_Child->pathField()->text()));

    // Ctrl+F4 asks; Cancel keeps the page.
    prompts->asked.clear();
    prompts->answers << ScriptedPrompts::Cancel();
    Commands().trigger(QLatin1String(Cmd::Fechar));
    QCOMPARE(prompts->kinds(), QStringList{"question"});
    QCOMPARE(PageNames(), QStringList({"Project1", "prog"}));

    // Room again: the same key saves.
    disk.free();
    Commands().trigger(QLatin1String(Cmd::Salvar));
    QCOMPARE(FileBytes(file), "{novo}" + old);
    QCOMPARE(PageTable[2].state, QLatin1Char('F'));
  }

  // Files a page does not open, said in words, and the ones it does.
  void binaryFilesAndLongLinesAreRefusedInWords_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said"); // empty: opens
    QTest::newRow("control characters")
        << QByteArray("program p;\x01\x02\nbegin\rend.\n\x1B") << "arquivo binário";
    QTest::newRow("a line of 200,000 characters")
        << QByteArray("{" + QByteArray(199998, 'a') + "}\nend.\n")
        << "a linha 1 tem 200000 caracteres";
    QTest::newRow("UTF-16 with a control character")
        << EncodeText(QStringLiteral("program p;\x07\n"), TextEncoding::Utf16LE, true)
        << "arquivo binário";
    QTest::newRow("tab, form feed and a DOS end mark")
        << QByteArray("program p;\r\n\tbegin\f\r\nend.\r\n\x1A") << "";
  }
  void binaryFilesAndLongLinesAreRefusedInWords() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    WriteBytes(path("f.pas"), bytes);
    CriarProjeto(path("f.pas"), 0);
    if (said.isEmpty()) {
      QVERIFY(prompts->messages().isEmpty());
      QCOMPARE(PageNames(), QStringList({"Project1", "f"}));
      return;
    }
    QCOMPARE(prompts->messages().size(), 1);
    QVERIFY2(prompts->messages().first().contains(said), qPrintable(prompts->messages().first()));
    QVERIFY(prompts->messages().first().contains(path("f.pas")));
    QCOMPARE(PageNames(), QStringList{"Project1"});
    QCOMPARE(FileBytes(path("f.pas")), bytes);
  }

  // A save that would change bytes the user did not touch asks first; the auto-save leaves it
  // to the user; No writes nothing; once saved, the next save asks nothing.
  void savesThatChangeUntouchedBytesAskFirst_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("mixed line ends") << QByteArray("program m;\r\nbegin\nend.\r\n") << "1 com LF"
                                     << QByteArray("{x}program m;\r\nbegin\r\nend.\r\n");
    QTest::newRow("UTF-16 with an odd last byte")
        << QByteArray("\xFF\xFE"
                      "a\0b\0\n\0"
                      "c",
                      9)
        << "UTF-16" << QByteArray("\xFF\xFE{\0x\0}\0a\0b\0\n\0\xFD\xFF\n\0", 18);
  }
  void savesThatChangeUntouchedBytesAskFirst() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QFETCH(QByteArray, saved);
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    WriteBytes(path("m.pas"), bytes);
    CriarProjeto(path("m.pas"), 0);
    QCOMPARE(PageNames(), QStringList({"Project1", "m"}));
    TypeInto(Page(2), QStringLiteral("{x}"));

    emit f.window()->autoSaveDue();
    QCOMPARE(FileBytes(path("m.pas")), bytes);
    QVERIFY(prompts->asked.isEmpty());
    QVERIFY2(frm_Child->pathField()->text().contains(said),
             qPrintable(frm_Child->pathField()->text()));

    prompts->answers << false;
    QVERIFY(!Salvar(Page(2), false));
    QCOMPARE(ReplaceQuestionsAsked(), QStringList{"Salvar"});
    QVERIFY2(prompts->asked.last().text.contains(said), qPrintable(prompts->asked.last().text));
    QCOMPARE(FileBytes(path("m.pas")), bytes);
    QCOMPARE(PageTable[2].state, QLatin1Char('T'));

    prompts->answers << true;
    QVERIFY(Salvar(Page(2), false));
    QCOMPARE(FileBytes(path("m.pas")), saved);
    prompts->asked.clear();
    TypeInto(Page(2), QStringLiteral("{y}"));
    QVERIFY(Salvar(Page(2), false));
    QVERIFY(prompts->asked.isEmpty());
  }

  // A name with a line break is saved exactly and kept out of the one-path-a-line list; a name
  // given on the command line with a byte that is not UTF-8 is refused in words.
  void oddNames() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    prompts->answers << path("a");
    QVERIFY(Salvar(Page(1), false));
    const QByteArray list = FileBytes(RecentFilesPath());
    TypeInto(Page(1), QStringLiteral("{x}"));
    const QString broken = path(QStringLiteral("linha\nquebrada.tpr"));
    prompts->answers << broken;
    QVERIFY(Salvar(Page(1), true));
    QVERIFY(FileBytes(broken).startsWith("{x}program"));
    QCOMPARE(FileBytes(RecentFilesPath()), list);
    QVERIFY(prompts->messages().isEmpty());
  }
  void aCommandLineNameThatIsNotUtf8IsRefusedInWords() {
    const QByteArray name = QFile::encodeName(m_dir.path()) + "/aula\xE7\xE3o.pas";
    QCOMPARE(UnusableFileName(name), m_dir.path() + QStringLiteral("/aula%E7%E3o.pas"));
    QCOMPARE(UnusableFileName(QFile::encodeName(path(QStringLiteral("ação.pas")))), QString());
    MainWindowFixture f;
    SetUnusableCommandLineName(UnusableFileName(name));
    f.start();
    QCOMPARE(f.prompts().messages().size(), 1);
    QVERIFY2(f.prompts().messages().first().contains(QStringLiteral("/aula%E7%E3o.pas")),
             qPrintable(f.prompts().messages().first()));
    QVERIFY(f.prompts().messages().first().contains(QStringLiteral("não são UTF-8")));
  }

  // "Salvar como" onto a file another page shows is refused; replacing a file asks with "Não"
  // as the answer Enter gives.
  void saveAsOntoAnOpenFileIsRefused() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    WriteBytes(path("a.pas"), "program a;\nbegin\nend.\n");
    WriteBytes(path("b.pas"), "program b;\nbegin\nend.\n");
    CriarProjeto(path("a.pas"), 0);
    CriarProjeto(path("b.pas"), 0);
    TypeInto(Page(3), QStringLiteral("{b}"));
    prompts->answers << path("a.pas");
    QVERIFY(!Salvar(Page(3), true));
    QCOMPARE(prompts->messages().size(), 1);
    QVERIFY2(prompts->messages().first().contains(QStringLiteral("aberto em outra página (a)")),
             qPrintable(prompts->messages().first()));
    QCOMPARE(FileBytes(path("a.pas")), QByteArray("program a;\nbegin\nend.\n"));
    QCOMPARE(PageTable[3].filePath, path("b.pas"));
    QCOMPARE(PageTable[3].state, QLatin1Char('T'));

    // The extension the program adds names a file that exists: asked, "Não" by default.
    WriteBytes(path("c.tpr"), "outro");
    PageTable[1].editor->setFocus();
    prompts->answers << path("c") << false;
    QVERIFY(!Salvar(Page(1), true));
    QCOMPARE(ReplaceQuestionsAsked(), QStringList{"Salvar como"});
    QCOMPARE(FileBytes(path("c.tpr")), QByteArray("outro"));
  }

  // A large file goes into its page by pieces with the window painting between them, and the
  // status bar says how far it got; the page holds every byte.
  void aLargeFileShowsHowFarItGot() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    QByteArray bytes;
    for (int i = 0; bytes.size() < 6 * 1024 * 1024; ++i)
      bytes += "  writeln('linha " + QByteArray::number(i) + "');\n";
    WriteBytes(path("grande.pas"), bytes);
    QStringList shown;
    connect(f.window()->statusBar(), &QStatusBar::messageChanged, this,
            [&shown](const QString &text) { shown << text; });
    CriarProjeto(path("grande.pas"), 0);
    QVERIFY(prompts->messages().isEmpty());
    QCOMPARE(PageNames(), QStringList({"Project1", "grande"}));
    QCOMPARE(Page(2)->pageBytes(), bytes);
    QVERIFY2(shown.size() >= 4, qPrintable(shown.join(u'|')));
    QVERIFY2(shown.contains(QStringLiteral("Abrindo o arquivo: 100%")),
             qPrintable(shown.join(u'|')));
    QVERIFY(shown.first().startsWith(QStringLiteral("Abrindo o arquivo: ")));
    QVERIFY(shown.first() != QStringLiteral("Abrindo o arquivo: 100%"));
    QCOMPARE(f.window()->statusBar()->currentMessage(), QString());
  }

  // A folder made where the page's file was: said as such, and the page can go elsewhere.
  void aFileReplacedByAFolderIsNamedSo() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    WriteBytes(path("p.pas"), "program p;\nbegin\nend.\n");
    CriarProjeto(path("p.pas"), 0);
    TypeInto(Page(2), QStringLiteral("{x}"));
    QVERIFY(QFile::remove(path("p.pas")));
    QVERIFY(QDir().mkpath(path("p.pas")));

    emit f.window()->autoSaveDue();
    QVERIFY(prompts->asked.isEmpty());
    QVERIFY2(frm_Child->pathField()->text().contains(QStringLiteral("pasta")),
             qPrintable(frm_Child->pathField()->text()));

    prompts->answers << false;
    QVERIFY(!Salvar(Page(2), false));
    QCOMPARE(prompts->asked.last().caption, QStringLiteral("Pasta no lugar do arquivo"));
    QVERIFY(prompts->asked.last().text.contains(QStringLiteral("agora existe uma pasta")));
    QVERIFY(!prompts->asked.last().text.contains(QStringLiteral("removido")));

    prompts->answers << true << path("q.pas");
    QVERIFY(Salvar(Page(2), false));
    QCOMPARE(prompts->kinds().mid(1), QStringList({"question", "save"}));
    QCOMPARE(FileBytes(path("q.pas")), QByteArray("{x}program p;\nbegin\nend.\n"));
    QVERIFY(QFileInfo(path("p.pas")).isDir());
  }
};

QTEST_MAIN(TstPageSafety)
#include "tst_pagesafety.moc"
