// Creating and closing pages: the page table, the tabs and the file list stay in step.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/filelist.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagesettings.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QtTest>

namespace {
// Slot i, tab i-1 and file-list entry i-1 must describe the same page, with free slots after.
void VerifyInStep() {
  // PageTable is indexed from 1 while the tab widget and the list rows start at 0, so slot i is
  // checked against index i-1. The pages are expected to fill slots 1 to count() with no gaps.
  const int n = PageTable.count();
  QListWidget *list = ShellFileList();
  QCOMPARE(list->count(), n);
  // With no pages the project window itself must be gone, so there are no tabs left to compare.
  if (n == 0) {
    QVERIFY(!frm_Child);
    return;
  }
  QVERIFY(frm_Child);
  QTabWidget *tabs = frm_Child->tabs();
  QCOMPARE(tabs->count(), n);
  for (int i = 1; i <= n; ++i) {
    QCOMPARE(tabs->tabText(i - 1), PageTable[i].name);
    QCOMPARE(list->item(i - 1)->text(), PageTable[i].name);
    QCOMPARE(static_cast<QWidget *>(PageTable[i].editor), tabs->widget(i - 1));
  }
  // Only up to three slots past the last page are checked, and the bound is capped at MaxPages so
  // the loop never reads past the table. For example, with n = 999 only slot 1000 is checked.
  for (int i = n + 1; i <= qMin(n + 3, MaxPages); ++i)
    QVERIFY(PageTable[i].isFree() && !PageTable[i].editor);
  // CurrentPage counts from 1 like the table, so it is one more than the tab widget's 0-based
  // current index.
  QCOMPARE(CurrentPage, tabs->currentIndex() + 1);
}

} // namespace

class TstPages : public QObject {
  Q_OBJECT
private slots:
  void countersOnlyGrow() {
    MainWindowFixture f;
    f.start();
    // The fixture starts with Project1 already open. The second argument picks the kind: 0 gives
    // the next ProjectN and 1 gives the next UnitN, as the names below show.
    CriarProjeto(QString(), 0);
    CriarProjeto(QString(), 1);
    CriarProjeto(QString(), 1);
    QCOMPARE(PageNames(), QStringList({"Project1", "Project2", "Unit1", "Unit2"}));
    VerifyInStep();
    // The first page reuses the project window's own editor; later pages bring their own.
    QCOMPARE(PageTable[1].editor, frm_Child->firstEditor());
    QVERIFY(PageTable[2].editor != frm_Child->firstEditor());

    // AtivarPage takes a 0-based index, so activating 1 and closing removes Project2, the second
    // page.
    frm_Child->AtivarPage(1);
    FecharTab(false, false);
    // The new project is numbered 3 even though Project2 is gone, because closing a page never
    // lowers the counter.
    CriarProjeto(QString(), 0);
    QCOMPARE(PageNames(), QStringList({"Project1", "Unit1", "Unit2", "Project3"}));
    QCOMPARE(PageTable[4].editor->pageText(), QStringLiteral("program Project3;\nbegin\n\nend."));
    QCOMPARE(PageTable[2].editor->pageText(),
             QStringLiteral("Unit Unit1;\n\ninterface\n\nimplementation\n\nend."));
    // kind matches the argument the page was created with (1 for the unit, 0 for the project).
    // State 'F' is what an untouched new page holds, while typing turns it to 'T' as statusPanel
    // shows.
    QCOMPARE(PageTable[2].kind, qint16(1));
    QCOMPARE(PageTable[4].kind, qint16(0));
    QCOMPARE(PageTable[4].state, QLatin1Char('F'));
    VerifyInStep();
  }

  void closingPage2Of4() {
    MainWindowFixture f;
    f.start();
    for (int i = 0; i < 3; ++i)
      CriarProjeto(QString(), 0);
    frm_Child->AtivarPage(1);
    FecharTab(false, false);
    QCOMPARE(PageNames(), QStringList({"Project1", "Project3", "Project4"}));
    // Closing the second of four pages makes the page that took its place current: CurrentPage 2
    // and tab index 1.
    QCOMPARE(CurrentPage, 2);
    QCOMPARE(frm_Child->tabs()->currentIndex(), 1);
    VerifyInStep();

    // Closing the last tab makes the first one active.
    frm_Child->AtivarPage(2);
    FecharTab(false, false);
    QCOMPARE(CurrentPage, 1);
    VerifyInStep();
  }

  void closingInAnyOrderKeepsStep() {
    MainWindowFixture f;
    f.start();
    QRandomGenerator generator(2026); // fixed, so a failure can be replayed
    auto *random = &generator;
    for (int round = 0; round < 40; ++round) {
      // Two rounds in three create a page, and creation is forced when the table is empty, so the
      // close branch always has a page. bounded(count) gives a valid 0-based index for AtivarPage.
      if (PageTable.count() == 0 || random->bounded(3) != 0) {
        CriarProjeto(QString(), int(random->bounded(2)));
      } else {
        frm_Child->AtivarPage(int(random->bounded(PageTable.count())));
        FecharTab(false, false);
      }
      VerifyInStep();
    }
    // The last round may already have closed the final page and removed the window, hence the
    // check before this call with true as its first argument.
    if (frm_Child)
      FecharTab(true, false);
    VerifyInStep();
  }

  void closingTheOnlyPage() {
    MainWindowFixture f;
    f.start();
    // Closing the single starting page removes the project window and frees slot 1, but
    // CurrentPage keeps its value.
    FecharTab(false, false);
    QVERIFY(!frm_Child);
    QVERIFY(PageTable[1].isFree());
    QCOMPARE(CurrentPage, 1); // left as it was
    // Without pages the file list has no tab menu to offer.
    emit ShellFileList()->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(!QApplication::activePopupWidget());
    // The name counter survives the close, so the new project in slot 1 is Project2, not Project1.
    CriarProjeto(QString(), 0);
    QCOMPARE(PageTable[1].name, QStringLiteral("Project2"));
    VerifyInStep();
  }

  void projectWindowCloseButtonClosesAllPages() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 1);
    // Closing the sub-window itself, rather than a tab, must remove every page and empty the file
    // list.
    QVERIFY(frm_Child->subWindow()->close());
    QVERIFY(!frm_Child);
    QCOMPARE(PageTable.count(), 0);
    QCOMPARE(ShellFileList()->count(), 0);
  }

  void openingFiles_data() {
    // Each row gives a file path and the page name, kind and list icon it should produce. The name
    // stops at the first dot, so velho.old.pas shows as velho, and .TUN in capitals still counts
    // as a unit. Kinds 0 and 1 get their own icons and all others get doc-other.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("icon");
    QTest::newRow("program") << "src/calc.tpr"
                             << "calc" << 0 << "doc-program";
    QTest::newRow("unit") << "src/Tela.TUN"
                          << "Tela" << 1 << "doc-unit";
    QTest::newRow("pascal") << "src/velho.old.pas"
                            << "velho" << 2 << "doc-other";
    QTest::newRow("include") << "src/defs.inc"
                             << "defs" << -1 << "doc-other";
    QTest::newRow("no extension") << "src/notas"
                                  << "notas" << -1 << "doc-other";
    QTest::newRow("folder named .pas") << "trab.pas/leia.txt"
                                       << "leia" << 2 << "doc-other";
  }
  void openingFiles() {
    QFETCH(QString, relative);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, icon);
    MainWindowFixture f;
    f.start();
    // The file mixes CRLF, CR and LF line ends; the page text checked below shows each of them
    // turned into LF.
    f.installation().writeFile(relative, "linha 1\r\nlinha 2\rlinha 3\n");
    const QString path = f.installation().path(relative);
    // An existing file opens as page 2, after the starting page, and becomes current.
    CriarProjeto(path, 0);
    QCOMPARE(PageTable.count(), 2);
    QCOMPARE(CurrentPage, 2);
    QCOMPARE(PageTable[2].name, name);
    QCOMPARE(PageTable[2].filePath, path);
    QCOMPARE(int(PageTable[2].kind), kind);
    QCOMPARE(PageTable[2].state, QLatin1Char('F'));
    QCOMPARE(PageTable[2].editor->pageText(), QStringLiteral("linha 1\nlinha 2\nlinha 3\n"));
    // The icons are compared as 16x16 images because QIcon has no equality. The expected resource
    // must load, so two null images cannot pass as a match.
    const QImage shown = ShellFileList()->item(1)->icon().pixmap(16, 16).toImage();
    const QImage expected =
        QIcon(QStringLiteral(":/tii/%1.png").arg(icon)).pixmap(16, 16).toImage();
    QVERIFY(!expected.isNull());
    QCOMPARE(shown, expected);
    QCOMPARE(ShellFileList()->item(1)->checkState(), Qt::Unchecked);
    VerifyInStep();
  }

  void duplicatesBySameFile() {
    MainWindowFixture f;
    f.start();
    f.installation().writeFile(QStringLiteral("Prog.tpr"), "program Prog;\n");
    const QString path = f.installation().path(QStringLiteral("Prog.tpr"));
    CriarProjeto(path, 0);
    // Page 1 is made current so that opening the same file again can be seen not to switch to its
    // page.
    frm_Child->AtivarPage(0);
    CriarProjeto(path, 0);
    QCOMPARE(PageTable.count(), 2);
    QCOMPARE(CurrentPage, 1); // the open page is not activated either
    // The same file reached under another path string is the same page.
    QFile::link(f.installation().programDir(), f.installation().path(QStringLiteral("pasta")));
    CriarProjeto(f.installation().path(QStringLiteral("pasta/Prog.tpr")), 0);
    QCOMPARE(PageTable.count(), 2);
    QCOMPARE(CurrentPage, 1);
    // Another file with a name differing only in case is another page.
    f.installation().writeFile(QStringLiteral("prog.tpr"), "program prog;\n");
    CriarProjeto(f.installation().path(QStringLiteral("prog.tpr")), 0);
    QCOMPARE(PageTable.count(), 3);
    VerifyInStep();
  }

  void unreadableFileIsReported() {
    MainWindowFixture f;
    f.start();
    // Opens fine and then fails on the first read, even for root.
    const QString path = QStringLiteral("/proc/self/mem");
    CriarProjeto(path, 0);
    // A failed read gives exactly one message naming the path and adds no page. The menu bar is
    // polled until it is enabled again, rather than checked once.
    QCOMPARE(f.prompts().messages().size(), 1);
    QVERIFY(f.prompts().messages().first().startsWith(
        QStringLiteral("Não foi possível ler o arquivo /proc/self/mem")));
    QCOMPARE(PageTable.count(), 1);
    QCOMPARE(CurrentPage, 1);
    QTRY_VERIFY(frm_TarveloPrincipal->menuBar()->isEnabled());
    VerifyInStep();
  }

  void windows1252FileLoads() {
    MainWindowFixture f;
    f.start();
    // The bytes after "a" are not valid UTF-8, so the page falls back to Windows-1252 and shows
    // them as ç and ã. The CRLF still becomes LF.
    f.installation().writeFile(QStringLiteral("acento.pas"), "writeln('a\xE7\xE3o');\r\n");
    CriarProjeto(f.installation().path(QStringLiteral("acento.pas")), 0);
    QCOMPARE(PageTable[2].editor->pageText(), QStringLiteral("writeln('ação');\n"));
    QCOMPARE(PageTable[2].editor->sourceEncoding(), TextEncoding::Windows1252);
  }

  void pageBeyondTheTableIsRefused() {
    MainWindowFixture f;
    f.start();
    // Fill the table without building a thousand editors: the rule only looks at the table.
    for (int i = 2; i <= MaxPages; ++i) {
      PageTable[i].state = QLatin1Char('F');
      PageTable[i].name = QStringLiteral("X%1").arg(i);
      PageTable[i].filePath = QStringLiteral("-");
    }
    // With every slot taken, the new project is refused with one message that mentions the
    // 1000-page limit. No tab is added and the last slot's filler stays in place.
    CriarProjeto(QString(), 0);
    QCOMPARE(f.prompts().messages().size(), 1);
    QVERIFY(f.prompts().messages().first().contains(QStringLiteral("1000")));
    QCOMPARE(frm_Child->tabs()->count(), 1);
    QCOMPARE(PageTable[MaxPages].name, QStringLiteral("X1000"));
    QCOMPARE(ProjectCounter, 1); // the refused page took no name
    QTRY_VERIFY(frm_TarveloPrincipal->menuBar()->isEnabled());
    // The hand-filled slots are reset to empty PageSlot values before the test ends.
    for (int i = 2; i <= MaxPages; ++i)
      PageTable[i] = PageSlot{};
  }

  void statusPanel() {
    MainWindowFixture f;
    f.start();
    Tfrm_Child *child = frm_Child;
    TPageEditor *editor = PageTable[1].editor;
    // The position reads "line: column", both counted from 1.
    QCOMPARE(child->positionField()->text(), QStringLiteral("1: 1"));
    QCOMPARE(child->pathField()->text(), QStringLiteral("Este arquivo ainda não está salvo..."));
    QCOMPARE(child->modifiedField()->text(), QString());
    QCOMPARE(child->keyModeField()->text(), QStringLiteral("Inserir"));
    QVERIFY(child->readOnlyPicture()->isHidden());

    editor->setFocus();
    // The second line of a new program is "begin", so Down then End puts the cursor after its
    // fifth letter, shown as 2: 6.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_End);
    QCOMPARE(child->positionField()->text(), QStringLiteral("2: 6"));
    QTest::keyClicks(editor, "x");
    // The first typed character marks the page modified in both the panel and the table.
    QCOMPARE(child->modifiedField()->text(), QStringLiteral("Modificado"));
    QCOMPARE(PageTable[1].state, QLatin1Char('T'));
    QTest::keyClick(editor, Qt::Key_Insert);
    QCOMPARE(child->keyModeField()->text(), QStringLiteral("Substituir"));

    editor->setReadOnly(true);
    // The panel is refreshed explicitly after setReadOnly and before it is read. Both copies of
    // the read-only command, in the edit menu and the tab menu, must then be checked.
    child->AtualizaStatus();
    QVERIFY(!child->readOnlyPicture()->isHidden());
    QVERIFY(Commands().copy(Cmd::SomenteLeitura, "editar")->isChecked());
    QVERIFY(Commands().copy(Cmd::SomenteLeitura, Where::TabMenu)->isChecked());

    f.installation().writeFile(QStringLiteral("a.tpr"), "program a;\n");
    CriarProjeto(f.installation().path(QStringLiteral("a.tpr")), 0);
    // Opening a file switches the panel to the new page: its path, no modified mark, no read-only
    // picture, and a window title taken from the file name.
    QCOMPARE(child->pathField()->text(), f.installation().path(QStringLiteral("a.tpr")));
    QCOMPARE(child->modifiedField()->text(), QString());
    QVERIFY(child->readOnlyPicture()->isHidden());
    QCOMPARE(child->windowTitle(), QStringLiteral("a"));
  }

  // The sub-window's own keys (Ctrl+W) must not close pages behind the commands' back; Ctrl+F4
  // is the command map's and closes the current page through the closing operation.
  void onlyCommandKeysClosePages() {
    MainWindowFixture f;
    f.start();
    // Key clicks reach the shortcuts only in an active window, so the test waits for activation
    // first.
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    CriarProjeto(QString(), 0);
    TPageEditor *editor = PageTable[2].editor;
    editor->setFocus();
    QTest::keyClicks(editor, "abc");
    QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(PageTable.count(), 2);
    // The typed text is still there, so Ctrl+W neither closed the page nor replaced its editor.
    QVERIFY(PageTable[2].editor->text().contains(QStringLiteral("abc")));
    QTest::keyClick(editor, Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(PageTable.count(), 1);
    QCOMPARE(PageTable[1].name, QStringLiteral("Project1"));
    QVERIFY(!frm_Child->subWindow()->systemMenu());
  }

  // Status fields never cut their text, the line-number margin never cuts a number.
  void nothingClipped() {
    MainWindowFixture f;
    f.start();
    Tfrm_Child *child = frm_Child;
    TPageEditor *editor = PageTable[1].editor;
    EditorSettings.gutterLineNumbers = true; // a fixed gutter of four digits
    EditorSettings.gutterAutoSize = false;
    ImplantarConfigs();
    QString text;
    for (int i = 0; i < 123456; ++i)
      text += QStringLiteral("x\n");
    editor->setText(text);
    editor->setCursorPosition(123455, 1);
    child->AtualizaStatus();
    for (QLabel *field : {child->modifiedField(), child->keyModeField(), child->positionField()}) {
      const int needed = field->fontMetrics().horizontalAdvance(field->text());
      // A field passes if either its contents rect or its minimum width holds the text as measured
      // with the field's own font.
      QVERIFY2(field->contentsRect().width() >= needed || field->minimumWidth() >= needed,
               qPrintable(field->objectName() + QLatin1Char(' ') + field->text()));
    }
    QCOMPARE(child->modifiedField()->text(), QStringLiteral("Modificado"));
    const int margin = int(editor->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, 0UL));
    const int sixDigits = editor->SendScintilla(QsciScintilla::SCI_TEXTWIDTH,
                                                QsciScintilla::STYLE_LINENUMBER, "123456");
    // Even though the gutter was set to four digits, the margin must be wider than six digits
    // drawn in the line-number style.
    QVERIFY2(margin > sixDigits, qPrintable(QStringLiteral("%1 <= %2").arg(margin).arg(sixDigits)));
  }

  void userTabChange() {
    MainWindowFixture f;
    f.start();
    f.installation().writeFile(QStringLiteral("b.tun"), "Unit b;\n");
    const QString unit = f.installation().path(QStringLiteral("b.tun"));
    CriarProjeto(unit, 0);
    CriarProjeto(QString(), 0);
    frm_Child->tabs()->setCurrentIndex(1); // as a click on the tab does
    QCOMPARE(CurrentPage, 2);
    // The unit opened from disk is page 2, so PrintTitle takes its path.
    QCOMPARE(PrintTitle, unit);
    // Run is disabled on the unit page and enabled again on the project page created after it.
    QVERIFY(!Commands().copy(Cmd::Executar, Where::Projeto)->isEnabled());
    frm_Child->tabs()->setCurrentIndex(2);
    QCOMPARE(CurrentPage, 3);
    QCOMPARE(PrintTitle, unit); // a page never saved keeps the old title
    QVERIFY(Commands().copy(Cmd::Executar, Where::Projeto)->isEnabled());
  }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with each _data slot
// feeding its test's rows.
QTEST_MAIN(TstPages)
#include "tst_pages.moc"
