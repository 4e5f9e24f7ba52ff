// Checking an exercise as a learner does, with real keys through the X server: the page holds a
// program, F12 compiles it and runs it on the exercise's cases in the grader's boxes, and the
// pane shows each case, the first differing line side by side and the case's message; a
// visible case runs in the console with its input in one click. The real compiler builds every
// program. Run by run-under-x.sh.
#include "app/tfrm_tarveloprincipal.h"
#include "compiler/consolerun.h"
#include "compiler/consoleview.h"
#include "editor/tpageeditor.h"
#include "exercises/exercisepane.h"
#include "grading/exerciseprogress.h"
#include "mainwindowfixture.h"
#include "realkeys.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QDockWidget>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray Fixture(const QString &name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/exercicios/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ConsoleText() {
  TConsolePane *pane = TConsolePane::instance();
  return pane ? pane->view()->model().screenText() : QString();
}
} // namespace

class TstExerciseKeys : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  // The main window, active, with the book's "maior de três" chosen in the pane and `source` as
  // the current page.
  TExercisePane *openProgram(MainWindowFixture &f, const QString &name, const QByteArray &source) {
    f.start();
    FecharTab(true, false);
    Preferences.externalTerminal = false;
    CriarProjeto(Write(m_dir.filePath(name), source), 0);
    TExercisePane *pane = TExercisePane::instance();
    if (!pane || !pane->selectExercise(QStringLiteral("09-maior-de-tres")))
      return nullptr;
    f.window()->resize(1280, 860);
    f.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(f.window()))
      return nullptr;
    Pages().currentEditor()->setFocus();
    return QTest::qWaitFor([] { return Pages().currentEditor()->hasFocus(); }) ? pane : nullptr;
  }

  // F12 from the page, then the pane's answer.
  static bool PressVerify(TExercisePane *pane) {
    QSignalSpy finished(pane, &TExercisePane::checkFinished);
    return Press(QStringLiteral("F12")) && finished.wait(90000);
  }

private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display with a window manager (run-under-x.sh)");
    QVERIFY(m_dir.isValid());
  }
  void cleanup() { ScriptedPrompts::installNew(); }

  // The book installed with the program is there; a right program passes every case, hidden
  // ones included, the exercise is marked solved and the progress is kept in the data folder.
  void rightProgramPasses() {
    MainWindowFixture f;
    TExercisePane *pane = openProgram(f, QStringLiteral("maior_de_tres.tpr"),
                                      Fixture(QStringLiteral("09-maior-de-tres.pas")));
    QVERIFY(pane);
    QCOMPARE(pane->list()->count(), 34);
    QCOMPARE(pane->summaryText(), QStringLiteral("0 de 34 exercícios resolvidos"));
    QVERIFY(pane->statementText().contains(QStringLiteral("Leia três números inteiros")));
    QVERIFY(PressVerify(pane));
    QDockWidget *dock = f.window()->findChild<QDockWidget *>(QStringLiteral("Exercicios"));
    QVERIFY(dock && dock->isVisible());
    QCOMPARE(pane->caseTexts(), QStringList({"1: passou", "2: passou", "3 (oculto): passou",
                                             "4 (oculto): passou", "5 (oculto): passou"}));
    QCOMPARE(pane->resultText(), QStringLiteral("Resolvido! 5 de 5 casos passaram — nota 100%."));
    QCOMPARE(pane->summaryText(), QStringLiteral("1 de 34 exercícios resolvidos"));
    QCOMPARE(pane->stateText(8), QStringLiteral("resolvido"));
    QCOMPARE(pane->stateText(0), QStringLiteral("não tentado"));
    const TExerciseProgress kept =
        TExerciseProgress::load(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                QLatin1Char('/') + ExerciseProgressFileName);
    QVERIFY(kept.result(pane->current()->folder).solved);
  }

  // A program that forgets the third number fails only a hidden case: the learner reads the
  // case's message, never its data.
  void wrongProgramFailsAHiddenCase() {
    MainWindowFixture f;
    TExercisePane *pane = openProgram(f, QStringLiteral("maior_errado.tpr"),
                                      Fixture(QStringLiteral("09-maior-de-tres-errado.pas")));
    QVERIFY(pane);
    QVERIFY(PressVerify(pane));
    QCOMPARE(pane->caseTexts(), QStringList({"1: passou", "2: passou", "3 (oculto): não passou",
                                             "4 (oculto): passou", "5 (oculto): passou"}));
    QCOMPARE(pane->resultText(), QStringLiteral("4 de 5 casos passaram — nota 80%."));
    QCOMPARE(pane->differenceText(),
             QStringLiteral("Lembre de comparar também o terceiro número."));
    QCOMPARE(pane->stateText(8), QStringLiteral("falhando"));
    QCOMPARE(pane->summaryText(), QStringLiteral("0 de 34 exercícios resolvidos"));
    QVERIFY(!pane->findChild<QPushButton *>(QStringLiteral("exerciciosExecutarCaso"))
                 ->isVisibleTo(pane));
  }

  // A visible case that differs shows its first differing line side by side with the blanks
  // made visible, and runs in the console with its input in one click.
  void visibleDifferenceSideBySide() {
    MainWindowFixture f;
    TExercisePane *pane = openProgram(
        f, QStringLiteral("maior_espacos.tpr"),
        "program maior_espacos;\nvar a, b, c, m: integer;\nbegin\n  readln(a);\n  readln(b);\n"
        "  readln(c);\n  m := a;\n  if b > m then m := b;\n  if c > m then m := c;\n"
        "  writeln('Maior:  ', m);\nend.\n");
    QVERIFY(pane);
    QVERIFY(PressVerify(pane));
    QCOMPARE(pane->caseTexts().first(), QStringLiteral("1: saída diferente"));
    QCOMPARE(pane->caseTexts().at(2), QStringLiteral("3 (oculto): não passou"));
    QCOMPARE(pane->differenceText(), QStringLiteral("esperado linha 1: Maior:·9\n"
                                                    "obtido linha 1: Maior:··9"));
    // A picture of the pane for the project's pages, when asked for.
    if (!qEnvironmentVariableIsEmpty("TARVELO_EXERCISE_SHOT")) {
      QTRY_VERIFY(pane->isEnabled());
      f.window()->grab().save(qEnvironmentVariable("TARVELO_EXERCISE_SHOT"));
    }

    auto *run = pane->findChild<QPushButton *>(QStringLiteral("exerciciosExecutarCaso"));
    QVERIFY(run && run->isVisibleTo(pane));
    QTest::mouseClick(run, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ConsoleText().contains(QStringLiteral("Maior:  9")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!ConsoleProgramRunning(), 20000);
    // The input the case gave, typed in as the learner would have.
    QVERIFY2(ConsoleText().contains(QStringLiteral("3\n9\n2")), qPrintable(ConsoleText()));
  }
};

QTEST_MAIN(TstExerciseKeys)
#include "tst_exercisekeys.moc"
