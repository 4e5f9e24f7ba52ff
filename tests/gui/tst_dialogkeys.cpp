// Dialogs driven with real keys through the X server and a window manager, as a user drives
// them: the search and replace boxes keep what was typed, Tab leads through every box of the
// settings dialog to its buttons, the colour grids answer the arrows and Space, and the replace
// question stays clear of the word it asks about. Run by run-under-x.sh.
#include "app/tfrm_tarveloprincipal.h"
#include "editing/searchdialogs.h"
#include "editing/searchrules.h"
#include "editing/searchstate.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "realkeys.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/configcontrols.h"
#include "settings/settings.h"
#include "settings/tfrm_config.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

namespace {
// Shows a dialog the way exec() would and waits until the desktop has made it the active
// window, so the keys that follow reach it.
bool ShowActive(QWidget *dialog) {
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 5000))
    return false;
  // Qt may call a window active before the X server gives it the keyboard; xdotool's keys go
  // where the server says.
  return QProcess::execute(QStringLiteral("xdotool"),
                           {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                            QString::number(dialog->winId())}) == 0;
}

QString FocusName() {
  QWidget *w = QApplication::focusWidget();
  return w ? w->objectName() : QStringLiteral("(nothing)");
}
} // namespace

class TstDialogKeys : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display with a window manager (run-under-x.sh)");
  }
  void cleanup() { SetSearchDialogRunner({}); }

  // A word typed in a box whose history holds it in other letters is searched and kept as it
  // was typed, by the search and by the replace dialog.
  void historyBoxKeepsTypedCase_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("Procurar") << false;
    QTest::newRow("Substituir") << true;
  }
  void historyBoxKeepsTypedCase() {
    QFETCH(bool, replace);
    MainWindowFixture f;
    f.start();
    f.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    TPageEditor *editor = PageTable[1].editor;
    editor->setText(QStringLiteral("texto\nTexto\n"));
    editor->setCursorPosition(0, 0);
    SearchState.searchHistory = QStringLiteral("texto\r\nfoo");
    SearchState.replaceHistory = QStringLiteral("novo");
    SearchState.matchCase = true;

    QString typedSearch;
    QString typedReplace;
    int questions = 0;
    QString questionAbout;
    SetSearchDialogRunner([&](QDialog &dialog) {
      if (auto *question = qobject_cast<TConfirmReplaceDialog *>(&dialog)) {
        ++questions;
        questionAbout = editor->selectedText();
        return int(TConfirmReplaceDialog::Stop);
      }
      auto *search = qobject_cast<TTextSearchDialog *>(&dialog);
      if (!search)
        return int(QDialog::Rejected);
      if (!ShowActive(search))
        return int(QDialog::Rejected);
      // Each box: the word typed, then Tab, as the user moves on; read once the focus has left.
      const auto typeInto = [&](QComboBox *box, const QString &word) {
        (void)QTest::qWaitFor([box] { return box->hasFocus(); }, 3000);
        Type(word);
        (void)QTest::qWaitFor([&] { return box->currentText().size() >= word.size(); }, 3000);
        Press(QStringLiteral("Tab"));
        (void)QTest::qWaitFor([box] { return !box->hasFocus(); }, 3000);
        return box->currentText();
      };
      typedSearch = typeInto(search->cbSearchText, QStringLiteral("Texto"));
      if (replace)
        typedReplace = typeInto(static_cast<TTextReplaceDialog *>(search)->cbReplaceText,
                                QStringLiteral("Novo"));
      Press(QStringLiteral("Return"));
      (void)QTest::qWaitFor([&] { return !search->isVisible(); }, 5000);
      return search->result();
    });
    ShowSearchDialog(replace);

    QCOMPARE(typedSearch, QStringLiteral("Texto"));
    QCOMPARE(SearchState.searchText, QStringLiteral("Texto"));
    QCOMPARE(HistoryEntries(SearchState.searchHistory),
             QStringList({QStringLiteral("Texto"), QStringLiteral("foo")}));
    if (replace) {
      QCOMPARE(typedReplace, QStringLiteral("Novo"));
      QCOMPARE(SearchState.replaceText, QStringLiteral("Novo"));
      QCOMPARE(HistoryEntries(SearchState.replaceHistory).first(), QStringLiteral("Novo"));
      // Matching case, the question is about the second line's word, not the first's.
      QCOMPARE(questions, 1);
      QCOMPARE(questionAbout, QStringLiteral("Texto"));
      QCOMPARE(editor->text(), QStringLiteral("texto\nTexto\n"));
    } else {
      QCOMPARE(editor->selectedText(), QStringLiteral("Texto"));
      int line = 0, index = 0;
      editor->getCursorPosition(&line, &index);
      QCOMPARE(line, 1);
    }
  }

  // From a box that once kept Tab for itself, Tab goes on through the page to OK, and nothing
  // was typed into the box on the way.
  void tabLeadsToTheButtons_data() {
    QTest::addColumn<int>("pc");
    QTest::addColumn<int>("pc2");
    QTest::addColumn<QString>("start");
    QTest::newRow("Complementação de código") << 0 << 0 << "m_complementation";
    QTest::newRow("example editor of Cores") << 0 << 1 << "Editor";
    QTest::newRow("header box of Impressão") << 2 << -1 << "REHeaderLeft";
  }
  void tabLeadsToTheButtons() {
    QFETCH(int, pc);
    QFETCH(int, pc2);
    QFETCH(QString, start);
    MainWindowFixture f;
    f.start();
    OpenSettingsDialog(pc, pc2);
    Tfrm_config *dialog = SettingsDialog();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    if (start == QLatin1String("REHeaderLeft")) {
      auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("PageControl"));
      QVERIFY(tabs);
      tabs->setCurrentIndex(1);
      dialog->findChild<QTabWidget *>()->setCurrentIndex(pc); // the header tab is in front
    }
    QWidget *box = dialog->findChild<QWidget *>(start);
    QVERIFY(box);
    // The header boxes sit behind the footer's tab until theirs is picked.
    if (auto *edit = qobject_cast<QTextEdit *>(box)) {
      for (QTabWidget *t : dialog->findChildren<QTabWidget *>())
        if (int i = t->indexOf(edit->parentWidget()); i >= 0)
          t->setCurrentIndex(i);
    }
    box->setFocus();
    QTRY_COMPARE(FocusName(), start);
    auto *completion = dialog->findChild<QPlainTextEdit *>(QStringLiteral("m_complementation"));
    const QString listBefore = completion->toPlainText();

    QStringList visited;
    for (int i = 0; i < 80 && FocusName() != QLatin1String("bt_ok"); ++i) {
      QVERIFY(Press(QStringLiteral("Tab")));
      const QString before = visited.isEmpty() ? start : visited.last();
      (void)QTest::qWaitFor([&] { return FocusName() != before; }, 1000);
      visited << FocusName();
      QVERIFY2(visited.last() != start || i > 0, "Tab stayed in the box it started from");
    }
    QVERIFY2(visited.contains(QStringLiteral("bt_ok")), qPrintable(visited.join(' ')));
    QCOMPARE(completion->toPlainText(), listBefore);
    // Cancelar comes next, and Shift+Tab goes back to OK.
    QVERIFY(Press(QStringLiteral("Tab")));
    QTRY_COMPARE(FocusName(), QStringLiteral("bt_cancelar"));
    QVERIFY(Press(QStringLiteral("shift+Tab")));
    QTRY_COMPARE(FocusName(), QStringLiteral("bt_ok"));
    dialog->reject();
  }

  // The colour grids by keyboard: the arrows move the focus mark, Space picks the text colour
  // (T), Shift+Space the background (F); the font's grid, which holds a background, marks "F".
  void colourGridByKeyboard() {
    MainWindowFixture f;
    f.start();
    OpenSettingsDialog(0, 1);
    Tfrm_config *dialog = SettingsDialog();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto *grid = dialog->findChild<TColourGrid *>(QStringLiteral("CG"));
    QVERIFY(grid);
    grid->setForegroundIndex(0);
    grid->setBackgroundIndex(15);
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(grid->focusIndex(), 0); // starts on the text colour's cell
    QCOMPARE(grid->cellMark(0), QStringLiteral("T"));
    QCOMPARE(grid->cellMark(15), QStringLiteral("F"));

    for (const char *key : {"Right", "Right", "Down", "Left", "Up", "Up"})
      QVERIFY(Press(QString::fromLatin1(key)));
    QTRY_COMPARE(grid->focusIndex(), 1);
    QVERIFY(Press(QStringLiteral("Down")));
    QTRY_COMPARE(grid->focusIndex(), 5);
    QVERIFY(Press(QStringLiteral("space")));
    QTRY_COMPARE(grid->foregroundIndex(), 5);
    QCOMPARE(grid->backgroundIndex(), 15);
    QVERIFY(Press(QStringLiteral("shift+space")));
    QTRY_COMPARE(grid->backgroundIndex(), 5);
    QCOMPARE(grid->cellMark(5), QStringLiteral("TF"));
    QCOMPARE(grid->cellMark(0), QString());
    QCOMPARE(grid->cellMark(15), QString());
    // The keyboard's choice is the item's colour, as a click is: OK keeps it.
    dialog->findChild<QPushButton *>(QStringLiteral("bt_ok"))->click();
    QCOMPARE(EditorSettings.colours[0].foreground, GridColours().at(5));
    QCOMPARE(EditorSettings.colours[0].background, GridColours().at(5));

    OpenSettingsDialog(0, 0);
    auto *fontGrid = dialog->findChild<TColourGrid *>(QStringLiteral("cg_fonte"));
    fontGrid->setFocus();
    QTRY_VERIFY(fontGrid->hasFocus());
    QVERIFY(Press(QStringLiteral("Right")));
    QVERIFY(Press(QStringLiteral("space")));
    QTRY_COMPARE(fontGrid->foregroundIndex(), fontGrid->focusIndex());
    QCOMPARE(fontGrid->cellMark(fontGrid->foregroundIndex()), QStringLiteral("F"));
    dialog->reject();
  }

  // The question for an occurrence low in the window goes above its line with the whole
  // window, frame and title bar, clear of the line.
  void replaceQuestionClearsTheWord() {
    MainWindowFixture f;
    f.start();
    f.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    TPageEditor *editor = PageTable[1].editor;
    const int visible = int(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    QVERIFY(visible > 6);
    QStringList lines;
    for (int i = 0; i < visible + 10; ++i)
      lines << QStringLiteral("linha");
    const int target = visible - 2; // in the lower third of the window
    lines[target] = QStringLiteral("  alvo := 1;");
    editor->setText(lines.join(QLatin1Char('\n')));
    editor->setCursorPosition(0, 0);
    editor->setFocus();
    SearchState.searchText = QStringLiteral("alvo");
    SearchState.replaceText = QStringLiteral("outro");

    QRect lineOnScreen;
    QRect questionFrame;
    SetSearchDialogRunner([&](QDialog &dialog) {
      if (!qobject_cast<TConfirmReplaceDialog *>(&dialog))
        return int(QDialog::Rejected);
      int line = 0, index = 0;
      editor->getCursorPosition(&line, &index);
      const long pos = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
      const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
      const int h = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
      lineOnScreen = QRect(editor->viewport()->mapToGlobal(QPoint(0, y)),
                           QSize(editor->viewport()->width(), h));
      if (ShowActive(&dialog)) {
        // The desktop reports the frame once the window is mapped and framed.
        (void)QTest::qWaitFor([&] { return dialog.frameGeometry() != dialog.geometry(); }, 3000);
        questionFrame = dialog.frameGeometry();
      }
      dialog.hide();
      return int(TConfirmReplaceDialog::Stop);
    });
    ExecuteSearch(true, false);
    QVERIFY(lineOnScreen.isValid());
    QVERIFY2(questionFrame.isValid() && questionFrame != QRect(), "the question was not shown");
    QVERIFY2(questionFrame.bottom() < lineOnScreen.top(),
             qPrintable(QStringLiteral("question %1,%2 to %3; line %4 to %5")
                            .arg(questionFrame.left())
                            .arg(questionFrame.top())
                            .arg(questionFrame.bottom())
                            .arg(lineOnScreen.top())
                            .arg(lineOnScreen.bottom())));
  }
};

QTEST_MAIN(TstDialogKeys)
#include "tst_dialogkeys.moc"
