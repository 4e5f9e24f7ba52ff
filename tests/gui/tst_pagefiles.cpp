// Saving and closing pages as a user does it: names and headers, the questions on closing, a Yes
// whose save does not happen, failed writes, encodings, files changed by another program, the
// recent-file list and its menus.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/replacequestion.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/filelist.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagesave.h"
#include "pages/recentfiles.h"
#include "pages/tfrm_child.h"
#include "pagetestsupport.h"
#include "settings/settings.h"

#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
TPageEditor *Page(int page) {
  return PageTable[page].editor;
}

QStringList RecentMenuCaptions(const char *where) {
  return MenuCaptions(Commands().menu(QLatin1String(where)));
}
} // namespace

class TstPageFiles : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

  // A started window with the one blank page of the start-up, and prompts that record.
  RecordingPrompts *start(MainWindowFixture &f) {
    f.start();
    [&] { QVERIFY(frm_Child); }();
    return RecordingPrompts::installNew();
  }

private slots:
  void init() { QVERIFY(m_dir.isValid()); }
  void cleanup() {
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
  }

  void saveAsNamesThePageAndRewritesTheHeader() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    QCOMPARE(PageNames(), QStringList{"Project1"});
    prompts->answers << path("teste");
    Commands().trigger(QLatin1String(Cmd::Salvar));

    QCOMPARE(prompts->kinds(), QStringList{"save"});
    QCOMPARE(prompts->filters.first(), QStringLiteral("Projetos do Tarvelo (*.tpr)"));
    QCOMPARE(FileBytes(path("teste.tpr")), QByteArray("program teste;\r\nbegin\r\n\r\nend.\r\n"));
    QCOMPARE(PageTable[1].name, QStringLiteral("teste"));
    QCOMPARE(PageTable[1].filePath, path("teste.tpr"));
    QCOMPARE(PageTable[1].state, QLatin1Char('F'));
    QCOMPARE(Page(1)->pageText(), QStringLiteral("program teste;\nbegin\n\nend."));
    QCOMPARE(frm_Child->tabs()->tabText(0), QStringLiteral("teste"));
    QCOMPARE(TFileList::instance()->item(0)->text(), QStringLiteral("teste"));
    QCOMPARE(frm_Child->modifiedField()->text(), QString());
    QCOMPARE(Preferences.lastProject, path("teste.tpr"));

    // The recent-file list was made with that one path, and both menus show it.
    QCOMPARE(FileBytes(RecentFilesPath()), (path("teste.tpr") + "\r\n").toUtf8());
    const QStringList menu{"Limpar recentes", "-", path("teste.tpr")};
    QCOMPARE(RecentMenuCaptions(Where::Recentes), menu);
    QCOMPARE(RecentMenuCaptions(Where::RecentesButton), menu);

    // The header rewrite is one undo step, and the page asks nothing when it closes.
    prompts->asked.clear();
    Commands().trigger(QLatin1String(Cmd::Fechar));
    QVERIFY(prompts->asked.isEmpty());
    QVERIFY(!frm_Child);
  }

  void typedExtensionsAndPagesWithoutKind() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    TypeInto(Page(1), QStringLiteral("{ x }\n"));
    prompts->answers << path("prog.bak");
    QVERIFY(Salvar(Page(1), true));
    QVERIFY(QFile::exists(path("prog.bak")));
    QVERIFY(!QFile::exists(path("prog.bak.tpr")));
    QCOMPARE(PageTable[1].name, QStringLiteral("prog"));
    QVERIFY(FileBytes(path("prog.bak")).startsWith("{ x }\r\nprogram prog;\r\n"));

    // A page of no known kind is written without any extension, and its header stays.
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/pages/notas"), path("notas")));
    CriarProjeto(path("notas"), 0);
    QCOMPARE(PageTable[2].kind, qint16(-1));
    prompts->answers << path("outras");
    QVERIFY(Salvar(Page(2), true));
    QCOMPARE(FileBytes(path("outras")), QByteArray("apenas notas\r\n"));
    QCOMPARE(PageTable[2].name, QStringLiteral("outras"));
  }

  void anAddedExtensionNeverOverwritesSilently() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    WriteBytes(path("teste.tpr"), "antigo\r\n");
    prompts->answers << path("teste") << false;
    QVERIFY(!Salvar(Page(1), true));
    QCOMPARE(prompts->kinds(), QStringList({"save", "question"}));
    QCOMPARE(FileBytes(path("teste.tpr")), QByteArray("antigo\r\n"));
    QCOMPARE(PageTable[1].filePath, QStringLiteral("-"));
    QCOMPARE(PageTable[1].name, QStringLiteral("Project1"));
  }

  void saveAllAsksOncePerNeverSavedPageWithThatPageActive() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    CriarProjeto(QString(), 1);
    prompts->answers << path("um") << path("dois");
    Commands().trigger(QLatin1String(Cmd::SalvarTodos));
    QCOMPARE(prompts->kinds(), QStringList({"save", "save"}));
    QCOMPARE(prompts->currentAtAsk, QStringList({"Project1", "Unit1"}));
    QVERIFY(QFile::exists(path("um.tpr")));
    QVERIFY(QFile::exists(path("dois.tun")));
    QCOMPARE(PageNames(), QStringList({"um", "dois"}));
  }

  void closingAllAsksLastToFirstByName() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    CriarProjeto(QString(), 0);
    CriarProjeto(QString(), 0);
    frm_Child->AtivarPage(0);
    TypeInto(Page(1), QStringLiteral("{1}"));
    frm_Child->AtivarPage(2);
    TypeInto(Page(3), QStringLiteral("{3}"));
    prompts->answers << true << path("tres") << true << path("um");
    Commands().trigger(QLatin1String(Cmd::FecharTodos));
    QCOMPARE(prompts->questionTexts(),
             QStringList({"O arquivo Project3 foi modificado, deseja salva-lo?",
                          "O arquivo Project1 foi modificado, deseja salva-lo?"}));
    QCOMPARE(prompts->currentAtAsk, QStringList({"Project3", "Project3", "Project1", "Project1"}));
    QVERIFY(FileBytes(path("tres.tpr")).startsWith("{3}program tres;"));
    QVERIFY(FileBytes(path("um.tpr")).startsWith("{1}program um;"));
    QVERIFY(!frm_Child);
    QCOMPARE(TFileList::instance()->count(), 0);
  }

  void yesThenCancelKeepsThePage() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);

    // One page.
    TypeInto(Page(1), QStringLiteral("{a}"));
    prompts->answers << true << QVariant();
    QVERIFY(!FecharTab(false, false));
    QCOMPARE(PageNames(), QStringList{"Project1"});
    QCOMPARE(PageTable[1].state, QLatin1Char('T'));

    // All pages: the pages after the kept one close, the ones before stay.
    CriarProjeto(QString(), 0);
    CriarProjeto(QString(), 0);
    frm_Child->AtivarPage(1);
    TypeInto(Page(2), QStringLiteral("{b}"));
    prompts->answers << true << QVariant();
    Commands().trigger(QLatin1String(Cmd::FecharTodos));
    QCOMPARE(PageNames(), QStringList({"Project1", "Project2"}));
    QCOMPARE(CurrentPage, 2);
    QCOMPARE(TFileList::instance()->count(), 2);

    // The project window's own close.
    prompts->answers << true << QVariant();
    frm_Child->subWindow()->close();
    QVERIFY(frm_Child);
    QCOMPARE(PageNames(), QStringList({"Project1", "Project2"}));

    // The program: the main window stays, and so do the pages.
    prompts->answers << true << QVariant();
    f.window()->close();
    QVERIFY(f.window()->isVisible());
    QCOMPARE(PageNames(), QStringList({"Project1", "Project2"}));

    // The tray's "Fechar" asks too; No to both ends the program.
    QAction *fechar = f.window()->trayMenu()->findChild<QAction *>(QStringLiteral("tray.fechar"));
    QVERIFY(fechar);
    prompts->answers << true << QVariant();
    fechar->trigger();
    QVERIFY(!f.window()->programEnded());
    QVERIFY(frm_Child);
    prompts->asked.clear();
    prompts->answers << false << false;
    fechar->trigger();
    QCOMPARE(prompts->questionTexts().size(), 2);
    QVERIFY(f.window()->programEnded());
  }

  // Escape on the close question (or its close box) cancels: the page stays modified with its
  // text, its file is not touched, and a close of several pages (or of the program) asks nothing
  // more and closes nothing else.
  void cancelOnTheCloseQuestionKeepsEveryPage_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Fechar (Ctrl+F4)") << "fechar";
    QTest::newRow("Fechar todos (Ctrl+Shift+F4)") << "todos";
    QTest::newRow("closing the program (Alt+F4)") << "programa";
    QTest::newRow("project window's close box") << "janela";
    QTest::newRow("tray Fechar") << "bandeja";
  }
  void cancelOnTheCloseQuestionKeepsEveryPage() {
    QFETCH(QString, how);
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    WriteBytes(path("um.tpr"), "program um;\r\nbegin\r\nend.\r\n");
    CriarProjeto(path("um.tpr"), 0);
    TypeInto(Page(1), QStringLiteral("{uma hora de trabalho}"));
    TypeInto(Page(2), QStringLiteral("{outra}"));
    prompts->answers << ScriptedPrompts::Cancel() << ScriptedPrompts::Cancel();
    if (how == QLatin1String("fechar"))
      Commands().trigger(QLatin1String(Cmd::Fechar));
    else if (how == QLatin1String("todos"))
      Commands().trigger(QLatin1String(Cmd::FecharTodos));
    else if (how == QLatin1String("programa"))
      f.window()->close();
    else if (how == QLatin1String("janela"))
      frm_Child->subWindow()->close();
    else
      f.window()->trayMenu()->findChild<QAction *>(QStringLiteral("tray.fechar"))->trigger();

    QCOMPARE(prompts->questionTexts(),
             QStringList{"O arquivo um foi modificado, deseja salva-lo?"});
    QVERIFY(frm_Child);
    QVERIFY(!f.window()->programEnded());
    QCOMPARE(PageNames(), QStringList({"Project1", "um"}));
    QCOMPARE(PageTable[1].state, QLatin1Char('T'));
    QCOMPARE(PageTable[2].state, QLatin1Char('T'));
    QVERIFY(Page(1)->pageText().startsWith(QStringLiteral("{uma hora de trabalho}")));
    QVERIFY(Page(2)->pageText().startsWith(QStringLiteral("{outra}")));
    QCOMPARE(FileBytes(path("um.tpr")), QByteArray("program um;\r\nbegin\r\nend.\r\n"));
    QCOMPARE(CurrentPage, 2);
  }

  // A failed write leaves the file on disk as it was and the page as it was, says why in
  // Portuguese, and the window goes on working.
  void failedWritesChangeNothing() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    prompts->answers << path("a");
    QVERIFY(Salvar(Page(1), false));
    const QByteArray saved = FileBytes(path("a.tpr"));
    TypeInto(Page(1), QStringLiteral("{novo}"));

    QVERIFY(QFile::link(QStringLiteral("/dev/full"), path("cheio.tpr")));
    prompts->answers << path("cheio.tpr");
    QVERIFY(!Salvar(Page(1), true));
    QCOMPARE(prompts->messages().size(), 1);
    QVERIFY2(prompts->messages().last().contains(path("cheio.tpr")),
             qPrintable(prompts->messages().last()));
    QVERIFY2(prompts->messages().last().contains(QStringLiteral("não há espaço livre no disco")),
             qPrintable(prompts->messages().last()));
    QVERIFY(QFileInfo(path("cheio.tpr")).isSymLink());

    // A folder that is really a file.
    prompts->answers << path("a.tpr/dentro.tpr");
    QVERIFY(!Salvar(Page(1), true));
    QCOMPARE(prompts->messages().size(), 2);
    QVERIFY(prompts->messages().last().startsWith(
        QStringLiteral("Não foi possível salvar o arquivo ") + path("a.tpr/dentro.tpr")));

    QCOMPARE(FileBytes(path("a.tpr")), saved);
    QCOMPARE(PageTable[1].name, QStringLiteral("a"));
    QCOMPARE(PageTable[1].filePath, path("a.tpr"));
    QCOMPARE(PageTable[1].state, QLatin1Char('T'));
    QVERIFY(Page(1)->pageText().startsWith(QStringLiteral("{novo}program a;")));
    QCOMPARE(FileBytes(RecentFilesPath()), (path("a.tpr") + "\r\n").toUtf8());

    // Usable afterwards: the menus are enabled and the next save works.
    QTRY_VERIFY(f.window()->menuBar()->isEnabled());
    QVERIFY(Commands().copies(QLatin1String(Cmd::Salvar)).first()->isEnabled());
    Commands().trigger(QLatin1String(Cmd::Salvar));
    QVERIFY(FileBytes(path("a.tpr")).startsWith("{novo}program a;"));
    QCOMPARE(PageTable[1].state, QLatin1Char('F'));
  }

  void pagesAreWrittenInTheEncodingTheyWereReadIn() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/pages/cp1252.tpr"), path("velho.tpr")));
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/pages/bom.tun"), path("marca.tun")));
    QFile::setPermissions(path("velho.tpr"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(path("marca.tun"), QFile::ReadOwner | QFile::WriteOwner);
    CriarProjeto(path("velho.tpr"), 0);
    CriarProjeto(path("marca.tun"), 0);
    frm_Child->AtivarPage(1);
    QVERIFY(Salvar(Page(2), false));
    QCOMPARE(FileBytes(path("velho.tpr")),
             QByteArray("program velho;\r\n{ a\xe7\xe3o }\r\nbegin\r\nend.\r\n"));
    frm_Child->AtivarPage(2);
    QVERIFY(Salvar(Page(3), false));
    QCOMPARE(FileBytes(path("marca.tun")),
             FileBytes(QStringLiteral(TEST_DATA_DIR "/pages/bom.tun")));

    // A character the old code page lacks is not lost: the file becomes UTF-8, asked first
    // ("Não" writes nothing), since every accented letter of the file is rewritten.
    frm_Child->AtivarPage(1);
    TypeInto(Page(2), QStringLiteral("{ → }\n"));
    const QByteArray before = FileBytes(path("velho.tpr"));
    ReplaceQuestionsAsked().clear();
    prompts->answers << false;
    QVERIFY(!Salvar(Page(2), false));
    QCOMPARE(ReplaceQuestionsAsked(), QStringList{"Salvar em UTF-8"});
    QCOMPARE(FileBytes(path("velho.tpr")), before);
    QCOMPARE(PageTable[2].state, QLatin1Char('T'));
    prompts->answers << true;
    QVERIFY(Salvar(Page(2), false));
    QCOMPARE(
        FileBytes(path("velho.tpr")),
        QByteArray(
            "{ \xe2\x86\x92 }\r\nprogram velho;\r\n{ a\xc3\xa7\xc3\xa3o }\r\nbegin\r\nend.\r\n"));
    QVERIFY(prompts->messages().isEmpty());
  }

  void aFileChangedByAnotherProgramIsNotOverwrittenSilently() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    WriteBytes(path("p.tpr"), "program p;\r\nbegin\r\nend.\r\n");
    CriarProjeto(path("p.tpr"), 0);
    const QByteArray other = "program p; { escrito por outro programa }\r\nbegin\r\nend.\r\n";
    WriteBytes(path("p.tpr"), other);
    QFile file(path("p.tpr"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();

    TypeInto(Page(2), QStringLiteral("{x}"));
    prompts->answers << false;
    QVERIFY(!Salvar(Page(2), false));
    QCOMPARE(prompts->asked.last().caption, QStringLiteral("Arquivo alterado"));
    QCOMPARE(FileBytes(path("p.tpr")), other);

    prompts->answers << true;
    QVERIFY(Salvar(Page(2), false));
    QCOMPARE(FileBytes(path("p.tpr")), QByteArray("{x}program p;\r\nbegin\r\nend.\r\n"));
    // Once saved, the next save asks nothing.
    prompts->asked.clear();
    TypeInto(Page(2), QStringLiteral("{y}"));
    QVERIFY(Salvar(Page(2), false));
    QVERIFY(prompts->asked.isEmpty());
    QVERIFY(FileBytes(path("p.tpr")).startsWith("{y}{x}program p;"));
  }

  void recentFiles() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    // A fresh start shows empty menus.
    QCOMPARE(RecentMenuCaptions(Where::Recentes), QStringList{"Recentes vazio"});
    QVERIFY(!Commands().menu(QLatin1String(Where::Recentes))->actions().first()->isEnabled());

    Preferences.maxRecentFiles = 3;
    WriteBytes(RecentFilesPath(), "A\r\nB\r\nC\r\n");
    prompts->answers << path("D");
    QVERIFY(Salvar(Page(1), false));
    QCOMPARE(FileBytes(RecentFilesPath()), ("A\r\nB\r\n" + path("D.tpr") + "\r\n").toUtf8());
    // Saving a listed path again changes nothing.
    QVERIFY(Salvar(Page(1), false));
    QCOMPARE(FileBytes(RecentFilesPath()), ("A\r\nB\r\n" + path("D.tpr") + "\r\n").toUtf8());
    QCOMPARE(RecentMenuCaptions(Where::RecentesButton),
             QStringList({"Limpar recentes", "-", "A", "B", path("D.tpr")}));

    // A lowered maximum never cuts a longer list.
    Preferences.maxRecentFiles = 2;
    prompts->answers << path("E");
    QVERIFY(Salvar(Page(1), true));
    QCOMPARE(FileBytes(RecentFilesPath()),
             ("A\r\nB\r\n" + path("D.tpr") + "\r\n" + path("E.tpr") + "\r\n").toUtf8());

    // An entry whose file is gone is reported and stays; an existing one opens.
    QMenu *menu = Commands().menu(QLatin1String(Where::Recentes));
    menu->actions().at(2)->trigger(); // "A"
    QCOMPARE(prompts->messages(),
             QStringList{"Este arquivo não foi encontrado.\n" + QStringLiteral("A")});
    FecharTab(true, false);
    QVERIFY(!frm_Child);
    menu->actions().at(4)->trigger(); // D.tpr
    QCOMPARE(PageNames(), QStringList{"D"});

    // "Limpar recentes" empties both menus and deletes the file.
    menu->actions().first()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!QFile::exists(RecentFilesPath()));
    QCOMPARE(RecentMenuCaptions(Where::Recentes), QStringList{"Recentes vazio"});
    QCOMPARE(RecentMenuCaptions(Where::RecentesButton), QStringList{"Recentes vazio"});
  }

  // The auto-save never opens a dialog (it would take the user's keys), never asks, writes only
  // a modified page in the line ends its file had, and leaves a file another program changed
  // alone, saying so in the status panel.
  void autoSaveNeverAsksAndWritesOnlyModifiedPages() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    // A never-saved page, modified: no "Salvar como", nothing written.
    TypeInto(Page(1), QStringLiteral("{palavras digitadas}"));
    emit f.window()->autoSaveDue();
    QVERIFY(prompts->asked.isEmpty());
    QCOMPARE(PageTable[1].filePath, QStringLiteral("-"));
    QCOMPARE(PageTable[1].state, QLatin1Char('T'));

    // An untouched LF file stays as it is, time included.
    const QByteArray lf = "program lf;\nbegin\nend.\n";
    WriteBytes(path("lf.pas"), lf);
    QFile file(path("lf.pas"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
    file.close();
    CriarProjeto(path("lf.pas"), 0);
    emit f.window()->autoSaveDue();
    QCOMPARE(FileBytes(path("lf.pas")), lf);
    QCOMPARE(QFileInfo(path("lf.pas")).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch());

    // Modified: written, with its own line ends.
    TypeInto(Page(2), QStringLiteral("{a}"));
    emit f.window()->autoSaveDue();
    QCOMPARE(FileBytes(path("lf.pas")), QByteArray("{a}") + lf);
    QCOMPARE(PageTable[2].state, QLatin1Char('F'));

    // Another program appends; the page is modified again: the other text stays, nobody asks.
    const QByteArray other = QByteArray("{a}") + lf + "{do outro programa}\n";
    WriteBytes(path("lf.pas"), other);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();
    TypeInto(Page(2), QStringLiteral("{b}"));
    emit f.window()->autoSaveDue();
    emit f.window()->autoSaveDue();
    QCOMPARE(FileBytes(path("lf.pas")), other);
    QCOMPARE(PageTable[2].state, QLatin1Char('T'));
    QVERIFY(prompts->asked.isEmpty());
    QVERIFY2(frm_Child->pathField()->text().contains(QStringLiteral("alterado por outro programa")),
             qPrintable(frm_Child->pathField()->text()));
    // The user's own save asks, and once it is saved the note goes.
    prompts->answers << true;
    Commands().trigger(QLatin1String(Cmd::Salvar));
    QCOMPARE(prompts->kinds(), QStringList{"question"});
    QCOMPARE(FileBytes(path("lf.pas")), QByteArray("{b}{a}") + lf);
    QCOMPARE(frm_Child->pathField()->text(), path("lf.pas"));
  }

  // A write the auto-save cannot make is noted in the status panel, never in a message box
  // every few seconds; the page keeps its text and stays modified.
  void autoSaveFailureIsNotedQuietly() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    WriteBytes(path("fixo.pas"), "program fixo;\nbegin\nend.\n");
    CriarProjeto(path("fixo.pas"), 0);
    TypeInto(Page(2), QStringLiteral("{novo}"));
    const QByteArray file = QFile::encodeName(path("fixo.pas"));
    bool immutable = false;
    if (::geteuid() == 0) {
      immutable = QProcess::execute(QStringLiteral("chattr"), {"+i", path("fixo.pas")}) == 0;
      if (!immutable)
        QSKIP("chattr cannot make the file immutable here");
    } else {
      QVERIFY(::chmod(file.constData(), 0444) == 0);
      QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0555) == 0);
    }
    emit f.window()->autoSaveDue();
    const QString shown = frm_Child->pathField()->text();
    if (immutable)
      QProcess::execute(QStringLiteral("chattr"), {"-i", path("fixo.pas")});
    else
      ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    QVERIFY(prompts->asked.isEmpty());
    QVERIFY2(shown.startsWith(QStringLiteral("Não salvo automaticamente (falha ao gravar: ")),
             qPrintable(shown));
    QVERIFY2(shown.endsWith(path("fixo.pas")), qPrintable(shown));
    QCOMPARE(PageTable[2].state, QLatin1Char('T'));
    QCOMPARE(FileBytes(path("fixo.pas")), QByteArray("program fixo;\nbegin\nend.\n"));
  }

  // A file removed while its page is open: the save says so and offers its own path back,
  // instead of a "Salvar como" in the program folder with an empty name. The auto-save skips it.
  void aRemovedFileIsSavedBackAtItsOwnPath() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    QDir().mkpath(path("aulas"));
    WriteBytes(path("aulas/ex1.pas"), "program ex1;\r\nbegin\r\nend.\r\n");
    CriarProjeto(path("aulas/ex1.pas"), 0);
    TypeInto(Page(2), QStringLiteral("{resposta}"));
    QVERIFY(QFile::remove(path("aulas/ex1.pas")));

    emit f.window()->autoSaveDue();
    QVERIFY(prompts->asked.isEmpty());
    QVERIFY(!QFile::exists(path("aulas/ex1.pas")));
    QVERIFY2(frm_Child->pathField()->text().contains(QStringLiteral("removido")),
             qPrintable(frm_Child->pathField()->text()));

    // Declined: nothing written, the page keeps its text.
    prompts->answers << false;
    Commands().trigger(QLatin1String(Cmd::Salvar));
    QCOMPARE(prompts->kinds(), QStringList{"question"});
    QVERIFY(prompts->asked.last().text.contains(path("aulas/ex1.pas")));
    QVERIFY(!QFile::exists(path("aulas/ex1.pas")));
    QCOMPARE(PageTable[2].state, QLatin1Char('T'));

    // Accepted: back at its own path, even when it was never modified since it was opened.
    prompts->answers << true;
    Commands().trigger(QLatin1String(Cmd::Salvar));
    QCOMPARE(prompts->kinds(), QStringList({"question", "question"}));
    QCOMPARE(FileBytes(path("aulas/ex1.pas")),
             QByteArray("{resposta}program ex1;\r\nbegin\r\nend.\r\n"));
    QCOMPARE(PageTable[2].filePath, path("aulas/ex1.pas"));
    QCOMPARE(PageTable[2].state, QLatin1Char('F'));
    QVERIFY(QFile::remove(path("aulas/ex1.pas")));
    prompts->answers << true;
    Commands().trigger(QLatin1String(Cmd::Salvar));
    QVERIFY(QFile::exists(path("aulas/ex1.pas")));

    // "Salvar como" starts at the page's own folder and name.
    prompts->asked.clear();
    Commands().trigger(QLatin1String(Cmd::SalvarComo));
    QCOMPARE(prompts->kinds(), QStringList{"save"});
    QCOMPARE(prompts->asked.last().text, path("aulas/ex1.pas"));
  }

  // "Abrir" and the first "Salvar como" start where the learner can write: home at first (never
  // the program folder of a lab install), the source folder setting when it is a folder, and
  // from then on the folder of the last file opened or saved through a dialog.
  void dialogsStartWhereTheLearnerWrites() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    const QString home = QDir::homePath();
    QVERIFY(!home.startsWith(f.installation().path(QString())));
    const auto startOf = [&](const char *command) {
      prompts->asked.clear();
      prompts->answers << QString(); // the dialog is cancelled
      Commands().trigger(QLatin1String(command));
      return prompts->asked.isEmpty() ? QStringLiteral("(no dialog)") : prompts->asked.last().text;
    };
    Preferences.sourceDir.clear();
    QCOMPARE(startOf(Cmd::Abrir), home);
    QCOMPARE(startOf(Cmd::Salvar), home);
    Preferences.sourceDir = path("nao-existe");
    QCOMPARE(startOf(Cmd::Abrir), home);
    QVERIFY(QDir().mkpath(path("fontes")));
    Preferences.sourceDir = path("fontes");
    QCOMPARE(startOf(Cmd::Abrir), path("fontes"));

    QVERIFY(QDir().mkpath(path("aulas")));
    prompts->answers << path("aulas/primeiro");
    Commands().trigger(QLatin1String(Cmd::Salvar));
    QVERIFY(QFile::exists(path("aulas/primeiro.tpr")));
    QCOMPARE(startOf(Cmd::Abrir), path("aulas"));
    CriarProjeto(QString(), 0);
    QCOMPARE(startOf(Cmd::Salvar), path("aulas"));
  }

  // A name that is a folder is refused in words that say so, never "O arquivo … já existe".
  void savingOverAFolderIsRefused() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    QVERIFY(QDir().mkpath(path("trabalho.tpr")));
    prompts->answers << path("trabalho");
    QVERIFY(!Salvar(Page(1), false));
    QCOMPARE(prompts->kinds(), QStringList({"save", "message"}));
    QVERIFY(prompts->messages().first().contains(path("trabalho.tpr")));
    QVERIFY(prompts->messages().first().contains(QStringLiteral("pasta")));
    QVERIFY(QFileInfo(path("trabalho.tpr")).isDir());
    QCOMPARE(PageTable[1].filePath, QStringLiteral("-"));
  }

  // Files whose replacement by a new file would lose something are written in place: their
  // other hard links see the new text, their owner and mode stay, and a writable file in a
  // folder that takes no new files is saved at all.
  void filesAreWrittenInPlaceWhenReplacingThemWouldLoseSomething_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("other hard link") << "link";
    QTest::newRow("other owner") << "owner";
    QTest::newRow("read-only folder") << "folder";
  }
  void filesAreWrittenInPlaceWhenReplacingThemWouldLoseSomething() {
    QFETCH(QString, how);
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    QVERIFY(QDir().mkpath(path("pasta")));
    const QString file = path("pasta/a.pas");
    WriteBytes(file, "program a;\nbegin\nend.\n");
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    if (how == QLatin1String("link"))
      QVERIFY(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(path("outro-nome.pas")).constData()) == 0);
    if (how == QLatin1String("owner") &&
        ::chown(QFile::encodeName(file).constData(), 65534, 65534) != 0)
      QSKIP("only the administrator can give the file to another user here");
    CriarProjeto(file, 0);
    TypeInto(Page(2), QStringLiteral("{novo}"));
    struct stat before {};
    QVERIFY(::stat(QFile::encodeName(file).constData(), &before) == 0);

    // A folder that takes no new file: read-only, or for the administrator, immutable.
    const QByteArray folder = QFile::encodeName(path("pasta"));
    bool immutable = false;
    if (how == QLatin1String("folder")) {
      if (::geteuid() == 0) {
        immutable = QProcess::execute(QStringLiteral("chattr"), {"+i", path("pasta")}) == 0;
        if (!immutable)
          QSKIP("chattr cannot make the folder immutable here");
      } else {
        QVERIFY(::chmod(folder.constData(), 0555) == 0);
      }
    }
    const bool saved = Salvar(Page(2), false);
    if (immutable)
      QProcess::execute(QStringLiteral("chattr"), {"-i", path("pasta")});
    else
      ::chmod(folder.constData(), 0755);
    QVERIFY2(saved, qPrintable(prompts->messages().join('\n')));

    const QByteArray expected = "{novo}program a;\nbegin\nend.\n";
    QCOMPARE(FileBytes(file), expected);
    struct stat after {};
    QVERIFY(::stat(QFile::encodeName(file).constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode & 07777, mode_t(0640));
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    if (how == QLatin1String("link"))
      QCOMPARE(FileBytes(path("outro-nome.pas")), expected);
    QVERIFY(QDir(path("pasta")).entryList(QDir::Files | QDir::Hidden) == QStringList{"a.pas"});
  }

  // An ordinary save still replaces the file whole, keeping its mode.
  void anOrdinarySaveKeepsTheMode() {
    MainWindowFixture f;
    start(f);
    WriteBytes(path("b.pas"), "program b;\r\nbegin\r\nend.\r\n");
    QVERIFY(::chmod(QFile::encodeName(path("b.pas")).constData(), 0604) == 0);
    CriarProjeto(path("b.pas"), 0);
    TypeInto(Page(2), QStringLiteral("{x}"));
    QVERIFY(Salvar(Page(2), false));
    QCOMPARE(FileBytes(path("b.pas")), QByteArray("{x}program b;\r\nbegin\r\nend.\r\n"));
    QCOMPARE(QFileInfo(path("b.pas")).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ReadUser | QFile::WriteUser |
                                                         QFile::ReadOther);
  }

  // One file, one page, whichever way its path is spelled.
  void oneFileOpensOnePage_data() {
    QTest::addColumn<QString>("again");
    QTest::newRow("symbolic link") << "link";
    QTest::newRow("double slash") << "//";
    QTest::newRow("dot folder") << "/./";
    QTest::newRow("folder and back") << "/pasta/../";
  }
  void oneFileOpensOnePage() {
    QFETCH(QString, again);
    MainWindowFixture f;
    start(f);
    QVERIFY(QDir().mkpath(path("pasta")));
    WriteBytes(path("um.pas"), "program um;\nbegin\nend.\n");
    CriarProjeto(path("um.pas"), 0);
    QString alias;
    if (again == QLatin1String("link")) {
      QVERIFY(QFile::link(path("um.pas"), path("atalho.pas")));
      alias = path("atalho.pas");
    } else {
      alias = m_dir.path() + again + QStringLiteral("um.pas");
    }
    QVERIFY(QFileInfo::exists(alias));
    CriarProjeto(alias, 0);
    QCOMPARE(PageNames(), QStringList({"Project1", "um"}));
    QCOMPARE(CurrentPage, 2);
  }



  // An ampersand in a file name is shown as itself, not as an access letter, in the tabs and
  // the recent-file menus; the entry still opens its file, and a missing one is named.
  void ampersandsAreShownAsThemselves() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    const QString file = path("P&D.pas");
    WriteBytes(file, "program pd;\nbegin\nend.\n");
    WriteBytes(RecentFilesPath(), (file + "\r\n" + path("sumiu.pas") + "\r\n").toUtf8());
    LeRecentes();
    QMenu *menu = Commands().menu(QLatin1String(Where::Recentes));
    const QString shown = QString(file).replace(QLatin1String("&"), QLatin1String("&&"));
    QCOMPARE(RecentMenuCaptions(Where::Recentes),
             QStringList({"Limpar recentes", "-", shown, path("sumiu.pas")}));
    QCOMPARE(RecentMenuCaptions(Where::RecentesButton).at(2), shown);
    menu->actions().at(2)->trigger();
    QCOMPARE(PageNames(), QStringList({"Project1", "P&D"}));
    QCOMPARE(frm_Child->tabs()->tabText(1), QStringLiteral("P&&D"));
    QCOMPARE(frm_Child->windowTitle(), QStringLiteral("P&D"));
    QCOMPARE(TFileList::instance()->item(1)->text(), QStringLiteral("P&D"));

    menu->actions().at(3)->trigger();
    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("Este arquivo não foi encontrado.\n") + path("sumiu.pas")});
  }
};

QTEST_MAIN(TstPageFiles)
#include "tst_pagefiles.moc"
