// The commands that reorder pages and change a page's text: the page list dialog and the file
// list's check boxes, "Utilizar unit", "Renomear projeto", case conversion, the date and time
// lines, go to line and read-only, each change one undo step that marks the page modified.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/toolwindows.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/filelist.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagesave.h"
#include "pages/tfrm_child.h"
#include "pages/tfrm_paginas.h"
#include "pagetestsupport.h"
#include "settings/settings.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// Collects the tab captions in tab order, so the tab bar can be checked against the page order
// after a reorder.
QStringList TabNames() {
  QStringList names;
  for (int i = 0; i < frm_Child->tabs()->count(); ++i)
    names << frm_Child->tabs()->tabText(i);
  return names;
}

// Collects the file list's item texts in row order; the reorder checks expect them to match
// PageNames() and TabNames().
QStringList FileListNames() {
  QStringList names;
  for (int i = 0; i < TFileList::instance()->count(); ++i)
    names << TFileList::instance()->item(i)->text();
  return names;
}

// PageTable counts from 1 while tabs and Pages() count from 0: in reorderDialog, CurrentPage 1
// goes with tab index 0.
TPageEditor *Current() {
  return PageTable[CurrentPage].editor;
}

// Three program pages renamed A, B, C, A current.
void ThreePages() {
  // With the page the fixture already opens, these two calls make three pages, renamed by their
  // 0-based positions below.
  CriarProjeto(QString(), 0);
  CriarProjeto(QString(), 0);
  Pages().renamePage(0, QStringLiteral("A"));
  Pages().renamePage(1, QStringLiteral("B"));
  Pages().renamePage(2, QStringLiteral("C"));
  Pages().activate(0);
}
} // namespace

// Each slot builds its own MainWindowFixture, so no page or prompt state carries from one test to
// the next; m_dir holds the files that prompts answer with.
class TstPageCommands : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  // The returned recorder is where a test queues its answers and later reads back what was asked.
  RecordingPrompts *start(MainWindowFixture &f) {
    f.start();
    return RecordingPrompts::installNew();
  }

private slots:
  void reorderDialog() {
    MainWindowFixture f;
    start(f);
    ThreePages();
    // The editor pointers are kept so the checks can show that the page objects moved, not only
    // their names.
    const QList<TPageEditor *> editors{PageTable[1].editor, PageTable[2].editor,
                                       PageTable[3].editor};
    // Checks C, to see the mark follow C to its new row.
    TFileList::instance()->item(2)->setCheckState(Qt::Checked);

    Tfrm_paginas dialog;
    dialog.fill();
    QCOMPARE(dialog.list()->currentRow(), 0);
    dialog.upButton()->click(); // the first entry does not move
    // Two clicks on row 2 move C up: A B C, then A C B, then C A B.
    dialog.list()->setCurrentRow(2);
    dialog.upButton()->click();
    dialog.upButton()->click();
    QCOMPARE(PageNames(), QStringList({"A", "B", "C"})); // nothing applied yet
    dialog.okButton()->click();
    const QStringList order{"C", "A", "B"};
    QCOMPARE(PageNames(), order);
    QCOMPARE(TabNames(), order);
    QCOMPARE(FileListNames(), order);
    QCOMPARE(PageTable[1].editor, editors[2]);
    QCOMPARE(PageTable[2].editor, editors[0]);
    // In each apply here, the entry selected in the dialog ends up current: C at row 0 gives
    // CurrentPage 1.
    QCOMPARE(CurrentPage, 1);
    QCOMPARE(frm_Child->tabs()->currentIndex(), 0);
    // The check mark travelled with its page.
    QVERIFY(TFileList::instance()->isChecked(0));
    QVERIFY(!TFileList::instance()->isChecked(2));

    // "Aplicar", another move, then "Cancelar": the first apply stays.
    Tfrm_paginas again;
    again.fill();
    // The dialog starts from the applied order C A B, so row 2 is B, and one click gives C B A.
    again.list()->setCurrentRow(2); // B
    again.upButton()->click();
    again.applyButton()->click();
    QCOMPARE(PageNames(), QStringList({"C", "B", "A"}));
    // B sits at row 1 after the move: one click takes it to row 2, and the second has nowhere to
    // go.
    again.downButton()->click();
    again.downButton()->click(); // the last entry does not move further
    again.cancelButton()->click();
    QCOMPARE(PageNames(), QStringList({"C", "B", "A"}));
    // Cancel keeps the applied order and B, selected at the apply, as current page 2.
    QCOMPARE(CurrentPage, 2);
  }

  void pageListCommandShowsTheDialog() {
    MainWindowFixture f;
    start(f);
    ThreePages();
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
      auto *dialog = qobject_cast<Tfrm_paginas *>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      seen = true;
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Páginas"));
      dialog->list()->setCurrentRow(1);
      dialog->downButton()->click();
      // A double click applies and closes.
      emit dialog->list()->itemDoubleClicked(dialog->list()->currentItem());
    });
    Commands().trigger(QLatin1String(Cmd::Paginas));
    QVERIFY(seen);
    // B at row 1 moved down gives A C B, and B, still selected, becomes current at PageTable 3.
    QCOMPARE(PageNames(), QStringList({"A", "C", "B"}));
    QCOMPARE(CurrentPage, 3);
  }

  void fileListChecksAndDoubleClick() {
    MainWindowFixture f;
    start(f);
    ThreePages();
    // The list is shown first so its rows have real geometry for the mouse events below.
    f.window()->showToolWindow(QLatin1String(ToolWindowId::BrowseInspector));
    TFileList *list = TFileList::instance();
    const QRect second = list->visualItemRect(list->item(1));
    // Five pixels in from the row's corner lands on the check box, so each click toggles the mark.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(5, 5));
    QVERIFY(list->isChecked(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(5, 5));
    QVERIFY(!list->isChecked(1));
    list->setCurrentRow(2);
    list->setFocus();
    // Space toggles the current row's mark without changing the current page.
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(list->isChecked(2));
    QCOMPARE(CurrentPage, 1);
    // Thirty pixels right of the row's centre hits the name, away from the check box.
    const QPoint name = second.center() + QPoint(30, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    QCOMPARE(CurrentPage, 1); // a single click only selects
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, name);
    QCOMPARE(CurrentPage, 2);
  }

  void saveCheckedPagesOnly() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    ThreePages();
    // With no page checked, the command saves nothing and asks nothing.
    Commands().trigger(QLatin1String(Cmd::SalvarSelecionadas));
    QVERIFY(prompts->asked.isEmpty());
    TFileList::instance()->item(1)->setCheckState(Qt::Checked);
    prompts->answers << m_dir.filePath(QStringLiteral("bee"));
    Commands().trigger(QLatin1String(Cmd::SalvarSelecionadas));
    // currentAtAsk shows B was made current before its save prompt; the page then takes the chosen
    // file's base name.
    QCOMPARE(prompts->currentAtAsk, QStringList{"B"});
    QCOMPARE(PageNames(), QStringList({"A", "bee", "C"}));
  }

  void utilizarUnit() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    // The trailing slash is part of the stored folder, so the unitDirs comparison below needs it.
    const QString unitsA = m_dir.filePath(QStringLiteral("Units")) + QLatin1Char('/');
    CompilerOptions.unitDirs.clear();
    // The brace comment in front of the heading checks that the Uses line still lands right after
    // "program p;".
    Current()->setPageText(QStringLiteral("{ this causes trouble }\nprogram p;\nbegin\nend."));

    // With no unit folders the folder goes in without a question and is written at once.
    prompts->answers << unitsA + QStringLiteral("minha.tun");
    Commands().trigger(QLatin1String(Cmd::UtilizarUnit));
    QCOMPARE(prompts->kinds(), QStringList{"open"});
    QCOMPARE(prompts->filters.first(), QStringLiteral("Units do Tarvelo (*.tun);;Arquivos Pascal "
                                                      "(*.pas);;Todos os arquivos (*.*)"));
    QCOMPARE(CompilerOptions.unitDirs, QStringList{unitsA});
    // The folder list is written to dunt.txt in the data folder as soon as it changes.
    QVERIFY(FileBytes(f.installation().dataDir() + QStringLiteral("dunt.txt"))
                .contains(unitsA.toUtf8()));
    QCOMPARE(Current()->pageText(),
             QStringLiteral("{ this causes trouble }\nprogram p;\nUses minha;\nbegin\nend."));
    QCOMPARE(PageTable[CurrentPage].state, QLatin1Char('T'));

    // A folder already listed, in another letter case, asks nothing; the clause grows.
    prompts->asked.clear();
    // The same folder in upper case counts as already listed, and the new unit goes at the front
    // of the clause.
    prompts->answers << unitsA.toUpper() + QStringLiteral("outra.pas");
    Commands().trigger(QLatin1String(Cmd::UtilizarUnit));
    QCOMPARE(prompts->kinds(), QStringList{"open"});
    QVERIFY(Current()->pageText().contains(QStringLiteral("Uses outra, minha;")));

    // A new folder is asked about; No adds nothing but the unit still joins the clause.
    prompts->asked.clear();
    // The second answer, false, is the reply No to the question about adding the new folder.
    prompts->answers << QStringLiteral("/outro/lugar/crt.tun") << false;
    Commands().trigger(QLatin1String(Cmd::UtilizarUnit));
    QCOMPARE(prompts->kinds(), QStringList({"open", "question"}));
    QCOMPARE(prompts->asked.last().caption, QStringLiteral("Atenção"));
    QCOMPARE(CompilerOptions.unitDirs, QStringList{unitsA});
    QVERIFY(Current()->pageText().contains(QStringLiteral("Uses crt, outra, minha;")));

    // Cancelling changes nothing; each insertion was one undo step.
    const QString before = Current()->pageText();
    // No answer is queued, so the open prompt is cancelled and the page stays as it was.
    Commands().trigger(QLatin1String(Cmd::UtilizarUnit));
    QCOMPARE(Current()->pageText(), before);
    // One undo removes only crt, so each insertion was its own step.
    Commands().trigger(QLatin1String(Cmd::Desfazer));
    QVERIFY(Current()->pageText().contains(QStringLiteral("Uses outra, minha;")));
  }

  void renomearProjeto() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    Current()->setPageText(QStringLiteral("{ program de teste }\nprogram velho;\nbegin\nend."));
    prompts->answers << QStringLiteral("novo");
    Commands().trigger(QLatin1String(Cmd::RenomearProjeto));
    QCOMPARE(prompts->asked.first().caption, QStringLiteral("Renomear projeto"));
    QCOMPARE(prompts->asked.first().text, QStringLiteral("Digite o novo nome"));
    QCOMPARE(Current()->pageText(),
             QStringLiteral("{ program de teste }\nprogram novo;\nbegin\nend."));
    QCOMPARE(PageTable[CurrentPage].state, QLatin1Char('T'));
    QCOMPARE(frm_Child->modifiedField()->text(), QStringLiteral("Modificado"));
    // Only the program heading in the text changes; the page keeps its name.
    QCOMPARE(PageTable[CurrentPage].name, QStringLiteral("Project1")); // only the text changes
    Commands().trigger(QLatin1String(Cmd::Desfazer));
    QCOMPARE(Current()->pageText(),
             QStringLiteral("{ program de teste }\nprogram velho;\nbegin\nend."));

    // An empty answer does nothing; a unit page is never touched.
    prompts->answers << QString();
    Commands().trigger(QLatin1String(Cmd::RenomearProjeto));
    // Argument 1 makes a unit page, which RenomearProjeto, called directly, must leave alone.
    CriarProjeto(QString(), 1);
    const QString unit = Current()->pageText();
    RenomearProjeto(QStringLiteral("x"));
    QCOMPARE(Current()->pageText(), unit);
  }

  void caseConversionDateAndGoToLine() {
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    TPageEditor *editor = Current();
    editor->setPageText(QStringLiteral("var ação: Integer;\nbegin\nend."));
    QVERIFY(editor->findFirst(QStringLiteral("ação"), false, false, false, false));
    QCOMPARE(editor->selectedText(), QStringLiteral("ação"));
    Commands().trigger(QLatin1String(Cmd::Maiusculas));
    // Only the ASCII letters change case here: ç and ã stay as they were.
    QCOMPARE(editor->pageText(), QStringLiteral("var AçãO: Integer;\nbegin\nend."));
    QCOMPARE(editor->selectedText(), QStringLiteral("AçãO"));
    QCOMPARE(PageTable[CurrentPage].state, QLatin1Char('T'));
    // This selects the whole declaration, so the lower-case step also changes Integer.
    QVERIFY(editor->findFirst(QStringLiteral("var AçãO: Integer"), false, false, false, false, true,
                              0, 0));
    Commands().trigger(QLatin1String(Cmd::Minusculas));
    QCOMPARE(editor->pageText(), QStringLiteral("var ação: integer;\nbegin\nend."));
    // One undo brings back the whole upper-case text, so the conversion was a single step.
    Commands().trigger(QLatin1String(Cmd::Desfazer));
    QCOMPARE(editor->pageText(), QStringLiteral("var AçãO: Integer;\nbegin\nend."));

    // Date then time: the newer line is the first.
    Commands().trigger(QLatin1String(Cmd::InserirData));
    Commands().trigger(QLatin1String(Cmd::InserirHora));
    const QStringList lines = editor->pageText().split(QLatin1Char('\n'));
    QVERIFY(lines[0].startsWith(QStringLiteral("{Hora: ")) && lines[0].endsWith(QLatin1Char('}')));
    QVERIFY(lines[1].startsWith(QStringLiteral("{Data: ")) && lines[1].endsWith(QLatin1Char('}')));
    QCOMPARE(lines[2], QStringLiteral("var AçãO: Integer;"));

    // Go to line: clamped to the page, "12a" refused.
    prompts->answers << QStringLiteral("4") << QStringLiteral("0") << QStringLiteral("99")
                     << QStringLiteral("12a") << QVariant();
    Commands().trigger(QLatin1String(Cmd::IrParaLinha));
    QCOMPARE(editor->caretLine(), 4);
    // The position field reads "line: column".
    QCOMPARE(frm_Child->positionField()->text(), QStringLiteral("4: 1"));
    Commands().trigger(QLatin1String(Cmd::IrParaLinha));
    QCOMPARE(editor->caretLine(), 1);
    Commands().trigger(QLatin1String(Cmd::IrParaLinha));
    QCOMPARE(editor->caretLine(), 5);
    Commands().trigger(QLatin1String(Cmd::IrParaLinha));
    QCOMPARE(prompts->messages(), QStringList{"linha inválida"});
    QCOMPARE(editor->caretLine(), 5);
    Commands().trigger(QLatin1String(Cmd::IrParaLinha)); // cancelled: nothing
    QCOMPARE(prompts->messages().size(), 1);
  }

  void readOnlyFollowsThePage() {
    MainWindowFixture f;
    start(f);
    // A second page makes PageTable[2] the current page that the action acts on.
    CriarProjeto(QString(), 0);
    const QList<QAction *> copies = Commands().copies(QLatin1String(Cmd::SomenteLeitura));
    QCOMPARE(copies.size(), 2); // the edit menu and the tab menu
    copies.last()->trigger();   // from the tab menu
    QVERIFY(PageTable[2].editor->isReadOnly());
    for (QAction *copy : copies)
      QVERIFY(copy->isChecked());
    // Page 1 is not read-only, so every copy of the action clears and the read-only picture hides.
    frm_Child->tabs()->setCurrentIndex(0); // the user picks the other tab
    for (QAction *copy : copies)
      QVERIFY(!copy->isChecked());
    QVERIFY(frm_Child->readOnlyPicture()->isHidden());
    frm_Child->tabs()->setCurrentIndex(1);
    for (QAction *copy : copies)
      QVERIFY(copy->isChecked());
  }
};

// QTEST_MAIN builds the QApplication these tests need for the dialogs, widgets and event loop.
QTEST_MAIN(TstPageCommands)
#include "tst_pagecommands.moc"
