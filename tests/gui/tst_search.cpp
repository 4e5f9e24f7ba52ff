// Search and replace in the running main window: F3 and Shift+F3 with the dialogs' state, the
// history of the boxes, the replace questions and where they appear, replacing accented text,
// one undo for a replace run, and the search across pages with its results in the messages.
#include "app/tfrm_tarveloprincipal.h"
#include "messages/messagelistwidget.h"
#include "common/commands.h"
#include "common/messagemodel.h"
#include "editing/marks.h"
#include "editing/pagesearch.h"
#include "editing/searchdialogs.h"
#include "editing/searchrules.h"
#include "editing/searchstate.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>

namespace {
TPageEditor *AddPage(const QString &name, const QString &text) {
  const int index = Pages().addPage(name, QStringLiteral("-"), 0, TTextFile{text});
  return PageTable[index + 1].editor;
}

void Run(const char *command) {
  Commands().trigger(QLatin1String(command));
}

// Where a found occurrence is: the selection, as (line, index, line, index) 0-based.
QList<int> Selection(TPageEditor *editor) {
  int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
  editor->lineIndexFromPosition(
      int(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)), &l1, &i1);
  editor->lineIndexFromPosition(int(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)),
                                &l2, &i2);
  return {l1, i1, l2, i2};
}

int CaretLine(TPageEditor *editor) {
  return editor->caretLine() - 1;
}

// Answers the search dialogs the way a user fills them, and the confirmations from a list.
struct Script {
  QString search;
  QString replace;
  bool backwards = false;
  bool fromCaret = false;
  bool matchCase = false;
  QList<int> answers; // TConfirmReplaceDialog::Answer for each question
  int searchDialogs = 0;
  int questions = 0;
  QList<QPoint> places;      // where each question was shown
  QList<QPoint> occurrences; // screen position of the occurrence's top-left at each question
  QList<int> lineHeights;
  QStringList labels;

  int run(QDialog &d) {
    if (auto *confirm = qobject_cast<TConfirmReplaceDialog *>(&d)) {
      ++questions;
      places << confirm->pos();
      labels << confirm->lblConfirmation->text();
      TPageEditor *editor = PageTable[CurrentPage].editor;
      const long pos = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
      const int x = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
      const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
      occurrences << editor->viewport()->mapToGlobal(QPoint(x, y));
      lineHeights << int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
      // The answer is given with the dialog's own button.
      const int answer = answers.isEmpty() ? int(TConfirmReplaceDialog::Stop) : answers.takeFirst();
      QPushButton *button = answer == TConfirmReplaceDialog::Replace      ? confirm->btnReplace
                            : answer == TConfirmReplaceDialog::Skip       ? confirm->btnSkip
                            : answer == TConfirmReplaceDialog::ReplaceAll ? confirm->btnReplaceAll
                                                                          : confirm->btnCancel;
      confirm->setResult(-1);
      button->click();
      return confirm->result();
    }
    auto *dialog = qobject_cast<TTextSearchDialog *>(&d);
    if (!dialog)
      return QDialog::Rejected;
    ++searchDialogs;
    dialog->cbSearchText->setEditText(search);
    if (auto *r = qobject_cast<TTextReplaceDialog *>(dialog))
      r->cbReplaceText->setEditText(replace);
    (backwards ? dialog->rbBackward : dialog->rbForward)->setChecked(true);
    dialog->cbSearchFromCursor->setChecked(fromCaret);
    dialog->cbSearchCaseSensitive->setChecked(matchCase);
    dialog->btnOK->click();
    return dialog->result();
  }
};
} // namespace

class TstSearch : public QObject {
  Q_OBJECT
  MainWindowFixture *m_f = nullptr;
  Script *m_script = nullptr;
  int m_beeps = 0;

  QString status() const { return m_f->window()->statusBar()->currentMessage(); }

private slots:
  void init() {
    m_f = new MainWindowFixture;
    m_f->start();
    m_script = new Script;
    m_beeps = 0;
    SetSearchDialogRunner([this](QDialog &d) { return m_script->run(d); });
    SetSearchBeep([this] { ++m_beeps; });
    Messages().clear();
  }
  void cleanup() {
    SetSearchDialogRunner({});
    SetSearchBeep({});
    delete m_f;
    delete m_script;
  }

  void f3RightAfterStartUp() {
    if (PageTable.count() == 0)
      AddPage(QStringLiteral("p"), QStringLiteral("program p;\nbegin\nend.\n"));
    TPageEditor *editor = PageTable[CurrentPage].editor;
    editor->setSelection(1, 0, 1, 3);
    m_f->window()->statusBar()->showMessage(QStringLiteral("antes"));
    Run(Cmd::ProcurarProximo);
    QCOMPARE(m_beeps, 1);
    QCOMPARE(status(), QStringLiteral("Texto não encontrado"));
    // The selection collapses onto its end: nothing is selected, the caret stays.
    QVERIFY(!editor->hasSelectedText());
    QCOMPARE(Selection(editor), QList<int>({1, 3, 1, 3}));
    QCOMPARE(m_script->searchDialogs, 0);
  }

  void directionsAfterDialogSearches() {
    TPageEditor *editor = AddPage(QStringLiteral("d"), QStringLiteral("foo 1\nfoo 2\nfoo 3\n"));
    editor->setCursorPosition(3, 0);
    // A first dialog search without "from the caret" covers the whole text: backwards, it finds
    // the last one wherever the caret was.
    m_script->search = QStringLiteral("foo");
    m_script->backwards = true;
    editor->setCursorPosition(0, 0);
    Run(Cmd::Procurar);
    QCOMPARE(Selection(editor), QList<int>({2, 0, 2, 3}));
    QVERIFY(SearchState.backwards);
    // F3 searches forward even so.
    editor->setCursorPosition(1, 0);
    Run(Cmd::ProcurarProximo);
    QCOMPARE(Selection(editor), QList<int>({1, 0, 1, 3}));

    // Forward from the dialog (whole text again: the first one), then Shift+F3 goes back.
    m_script->backwards = false;
    editor->setCursorPosition(3, 0);
    Run(Cmd::Procurar);
    QCOMPARE(Selection(editor), QList<int>({0, 0, 0, 3}));
    editor->setCursorPosition(2, 0);
    Run(Cmd::ProcurarAnterior);
    QCOMPARE(Selection(editor), QList<int>({1, 0, 1, 3}));
    QCOMPARE(CaretLine(editor), 1);
    Run(Cmd::ProcurarAnterior);
    QCOMPARE(Selection(editor), QList<int>({0, 0, 0, 3}));
    Run(Cmd::ProcurarAnterior);
    QCOMPARE(m_beeps, 1);
    QCOMPARE(status(), QStringLiteral("Texto não encontrado"));
    // Backwards, the selection collapses onto its start.
    QCOMPARE(Selection(editor), QList<int>({0, 0, 0, 0}));

    // A dialog search with the caret box ticked starts at the caret.
    m_script->fromCaret = true;
    editor->setCursorPosition(1, 2);
    Run(Cmd::Procurar);
    QCOMPARE(Selection(editor), QList<int>({2, 0, 2, 3}));
  }

  void history() {
    AddPage(QStringLiteral("h"), QStringLiteral("foo Foo\n"));
    m_script->search = QStringLiteral("foo");
    Run(Cmd::Procurar);
    QCOMPARE(SearchState.searchHistory, QStringLiteral("foo"));
    m_script->search = QStringLiteral("Foo");
    Run(Cmd::Procurar);
    QCOMPARE(SearchState.searchHistory, QStringLiteral("Foo"));
    QCOMPARE(SearchState.searchText, QStringLiteral("Foo"));

    for (int i = 1; i <= 10; ++i) {
      m_script->search = QStringLiteral("t%1").arg(i);
      Run(Cmd::Procurar);
    }
    // Foo was the first of eleven distinct texts: it is gone, t10 is on top.
    const QStringList entries = SearchState.searchHistory.split(QStringLiteral("\r\n"));
    QCOMPARE(entries.size(), 10);
    QCOMPARE(entries.first(), QStringLiteral("t10"));
    QCOMPARE(entries.last(), QStringLiteral("t1"));
    QVERIFY(!entries.contains(QStringLiteral("Foo")));

    // The next dialog opens with the stored history in its list.
    TTextSearchDialog dialog;
    dialog.fill(SearchState);
    QCOMPARE(dialog.cbSearchText->count(), 10);
    QCOMPARE(dialog.cbSearchText->currentText(), QStringLiteral("t10"));
  }

  void replaceEqualToSearchShowsNothing() {
    TPageEditor *editor = AddPage(QStringLiteral("r"), QStringLiteral("foo foo\n"));
    m_script->search = QStringLiteral("foo");
    m_script->replace = QStringLiteral("foo");
    m_script->answers = {TConfirmReplaceDialog::ReplaceAll};
    Run(Cmd::Substituir);
    QCOMPARE(m_script->questions, 0);
    QCOMPARE(editor->text(), QStringLiteral("foo foo\n"));
    QVERIFY(!editor->isModified());
    QCOMPARE(m_beeps, 0);
    QCOMPARE(status(), QString());
    QCOMPARE(SearchState.replaceHistory, QStringLiteral("foo"));
  }

  void yesToAllAndCancel() {
    TPageEditor *editor =
        AddPage(QStringLiteral("y"), QStringLiteral("foo a\nfoo b\nfoo c\nfoo d\n"));
    m_script->search = QStringLiteral("foo");
    m_script->replace = QStringLiteral("bar");
    m_script->answers = {TConfirmReplaceDialog::Skip, TConfirmReplaceDialog::Replace,
                         TConfirmReplaceDialog::ReplaceAll};
    Run(Cmd::Substituir);
    QCOMPARE(m_script->questions, 3);
    QCOMPARE(editor->text(), QStringLiteral("foo a\nbar b\nbar c\nbar d\n"));
    QCOMPARE(m_script->labels.first(), QStringLiteral("Substituir esta ocorrência por \"foo\"?"));
    QVERIFY(editor->isModified());
    // The whole run is one undo step.
    editor->undo();
    QCOMPARE(editor->text(), QStringLiteral("foo a\nfoo b\nfoo c\nfoo d\n"));

    m_script->questions = 0;
    m_script->answers = {TConfirmReplaceDialog::Replace, TConfirmReplaceDialog::Stop};
    editor->setCursorPosition(0, 0);
    Run(Cmd::Substituir);
    QCOMPARE(m_script->questions, 2);
    QCOMPARE(editor->text(), QStringLiteral("bar a\nfoo b\nfoo c\nfoo d\n"));
    QCOMPARE(m_beeps, 0);
  }

  void confirmationBesideItsOccurrence() {
    QString text;
    for (int i = 0; i < 300; ++i)
      text += QStringLiteral("linha %1\n").arg(i);
    TPageEditor *editor = AddPage(QStringLiteral("c"), text);
    const int onScreen = int(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    QVERIFY(onScreen > 6);
    const int first = 100;
    editor->setFirstVisibleLine(first);
    const int upper = first + 1;
    const int lower = first + onScreen - 2;
    const QString upperText = QStringLiteral("linha %1\n").arg(upper);
    const QString lowerText = QStringLiteral("linha %1\n").arg(lower);
    m_script->replace = QStringLiteral("x");
    m_script->fromCaret = true;
    m_script->answers = {TConfirmReplaceDialog::Skip};
    for (const QString &wanted : {upperText, lowerText}) {
      m_script->search = wanted.trimmed();
      editor->setCursorPosition(first, 0);
      editor->setFirstVisibleLine(first);
      Run(Cmd::Substituir);
    }
    QCOMPARE(m_script->questions, 2);
    const QSize size(337, 98);
    // Upper part of the window: 4 pixels below the line; lower third: 4 pixels above it.
    QCOMPARE(m_script->places[0].y(), m_script->occurrences[0].y() + m_script->lineHeights[0] + 4);
    // Above the line it is the whole window, frame included, that ends 4 pixels short of it; the
    // question's frame is the main window's kind of frame.
    const QWidget *main = m_f->window();
    const int frameHeight = main->frameGeometry().height() - main->geometry().height();
    QCOMPARE(m_script->places[1].y(),
             m_script->occurrences[1].y() - size.height() - frameHeight - 4);
    // The window is wider than the dialog: it starts at the occurrence's left edge.
    QVERIFY(frm_Child->width() > size.width());
    QCOMPARE(m_script->places[0].x(), m_script->occurrences[0].x());
    QCOMPARE(editor->text(), text); // skipped, and the run stopped
  }

  void accentedTextStaysWhole() {
    TPageEditor *editor =
        AddPage(QStringLiteral("a"), QStringLiteral("informação é café\nação é\n"));
    m_script->search = QStringLiteral("ção");
    Run(Cmd::Procurar);
    QCOMPARE(editor->selectedText(), QStringLiteral("ção"));
    Run(Cmd::ProcurarProximo);
    QCOMPARE(editor->selectedText(), QStringLiteral("ção"));
    QCOMPARE(Selection(editor), QList<int>({1, 1, 1, 4}));

    m_script->search = QStringLiteral("é");
    m_script->replace = QStringLiteral("e");
    m_script->answers = {TConfirmReplaceDialog::Replace, TConfirmReplaceDialog::ReplaceAll};
    editor->setCursorPosition(0, 0);
    Run(Cmd::Substituir);
    QCOMPARE(editor->text(), QStringLiteral("informação e cafe\nação e\n"));
    // Valid text through and through: the bytes decode back to the same characters.
    const QByteArray bytes = editor->text().toUtf8();
    QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
    QCOMPARE(long(bytes.size()), editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  }

  void replaceAllIsOneUndoAndKeepsMarks() {
    QString text;
    text.reserve(100000 * 12);
    for (int i = 0; i < 100000; ++i)
      text += QStringLiteral("x := foo;\n");
    TPageEditor *editor = AddPage(QStringLiteral("big"), text);
    editor->markerAdd(500, 3);
    editor->markerAdd(500, 12);
    editor->markerAdd(99999, 0);
    m_script->search = QStringLiteral("foo");
    m_script->replace = QStringLiteral("barra");
    m_script->answers = {TConfirmReplaceDialog::ReplaceAll};
    Run(Cmd::Substituir);
    QCOMPARE(m_script->questions, 1);
    const QString replaced = editor->text();
    QCOMPARE(replaced.count(QStringLiteral("barra")), 100000);
    QVERIFY(!replaced.contains(QStringLiteral("foo")));
    QCOMPARE(editor->lines(), 100001);
    QCOMPARE(editor->markersAtLine(500), (1 << 3) | (1 << 12));
    QCOMPARE(editor->markersAtLine(99999), 1);
    QCOMPARE(editor->markersAtLine(0), 0);
    editor->undo();
    QCOMPARE(editor->text(), text);
    QVERIFY(!editor->isUndoAvailable());
  }

  // Three pages; the search lists every matching line once, in page and line order.
  void searchAcrossPages() {
    Pages().removeFrom(0); // the start-up page is left out
    AddPage(QStringLiteral("um"), QStringLiteral("begin\nx\nBEGIN end\n"));
    AddPage(QStringLiteral("dois"), QStringLiteral("program dois;\nvar a;\nBegin\nend.\n"));
    AddPage(QStringLiteral("tres"), QStringLiteral("ação\nAÇÃO\n"));
    Messages().publish(TMessageRecord{QLatin1String(MessageCategory::Compiler),
                                      TMessageSeverity::Error, QString(), 0, 0,
                                      QStringLiteral("compilador"), QString(), 0});

    Run(Cmd::ProcurarNasPaginas);
    TFindPagesDialog *dialog = FindPagesDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    dialog->findText->setText(QStringLiteral("begin"));
    dialog->findButton->click();
    QVERIFY(!dialog->isVisible());

    QStringList texts;
    for (const TMessageRecord &r : Messages().records()) {
      if (r.category == QLatin1String(MessageCategory::Search))
        texts << r.text;
    }
    const QStringList expected{
        QStringLiteral(">   [Procura] um(0): \"begin\""),
        QStringLiteral(">   [Procura] um(2): \"BEGIN end\""),
        QStringLiteral(">   [Procura] dois(2): \"Begin\""),
    };
    QCOMPARE(texts, expected);
    const TMessageRecord &third = Messages().record(3);
    QCOMPARE(third.page, 2);
    QCOMPARE(third.line, 3); // records count from 1; the text keeps the 0-based index
    QVERIFY(third.navigates());
    QCOMPARE(Messages().record(0).text, QStringLiteral("compilador"));

    // The find button again without the menu command: nothing runs.
    dialog->findText->setText(QStringLiteral("end"));
    dialog->findButton->click();
    QCOMPARE(Messages().rowCount(), 4);

    // The same search again adds nothing; ASCII-only folding leaves AÇÃO apart from ação.
    Run(Cmd::ProcurarNasPaginas);
    dialog->findText->setText(QStringLiteral("BEGIN"));
    dialog->findButton->click();
    QCOMPARE(Messages().rowCount(), 4);
    Run(Cmd::ProcurarNasPaginas);
    dialog->findText->setText(QStringLiteral("ação"));
    dialog->findButton->click();
    QCOMPARE(Messages().rowCount(), 5);
    QCOMPARE(Messages().record(4).text, QStringLiteral(">   [Procura] tres(0): \"ação\""));
    // With match case only the exact text.
    Run(Cmd::ProcurarNasPaginas);
    dialog->findText->setText(QStringLiteral("Begin"));
    dialog->matchCase->setChecked(true);
    dialog->findButton->click();
    QCOMPARE(Messages().rowCount(), 5);

    // The "Mensagens" window shows the rows as published; a double click on a result lands on
    // its page and line; "Apagar os restultados de procura" leaves the other rows.
    TMessageList *list = ShellMessageList();
    QCOMPARE(list->texts(), Messages().texts());
    list->setCurrentRow(3);
    QVERIFY(list->ClickMensagens());
    QCOMPARE(CurrentPage, 2);
    int line = -1, column = -1;
    PageTable[2].editor->getCursorPosition(&line, &column);
    QCOMPARE(line, 2);
    list->ApagarProcura();
    QCOMPARE(list->texts(), QStringList{QStringLiteral("compilador")});
    QCOMPARE(Messages().texts(), QStringList{QStringLiteral("compilador")});
  }
};

QTEST_MAIN(TstSearch)
#include "tst_search.moc"
