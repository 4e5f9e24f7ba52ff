// The exercises pane in the main window (offscreen), with the real compiler and the grader's
// boxes: the verdicts a learner reads, "Novo programa", the progress kept between sessions,
// and what the pane says when it cannot check.
#include "app/tfrm_tarveloprincipal.h"
#include "editor/tpageeditor.h"
#include "exercises/exercisepane.h"
#include "grading/exerciseprogress.h"
#include "mainwindowfixture.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "testfiles.h"

#include <QDir>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// Divides two numbers; a zero divisor must be told in words. The second case is visible and
// the third hidden, with a message.
void WriteDivide(const QString &folder) {
  Write(folder + QStringLiteral("/enunciado.md"), "# Divisão\n\nLeia a e b e mostre a div b.\n");
  Write(folder + QStringLiteral("/1.entrada"), "6 3\n");
  Write(folder + QStringLiteral("/1.saida"), "2\n");
  Write(folder + QStringLiteral("/2.entrada"), "4 0\n");
  Write(folder + QStringLiteral("/2.saida"), "divisão por zero\n");
  Write(folder + QStringLiteral("/3.entrada"), "-9 2\n");
  Write(folder + QStringLiteral("/3.saida"), "-4\n");
  Write(folder + QStringLiteral("/exercicio.ini"),
        "[exercicio]\ntempo = 0,5\n[3]\noculto = sim\nmensagem = Números negativos também.\n");
}

QString ProgressFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
         ExerciseProgressFileName;
}
} // namespace

class TstExercisePane : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString m_book;

  TExercisePane *start(MainWindowFixture &f) {
    f.start();
    FecharTab(true, false);
    TExercisePane *pane = TExercisePane::instance();
    return pane && pane->openFolder(m_book) ? pane : nullptr;
  }

  void openPage(const QString &name, const QByteArray &source) {
    CriarProjeto(Write(m_dir.filePath(name), source), 0);
  }

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_book = m_dir.filePath(QStringLiteral("livro"));
    WriteDivide(m_book + QStringLiteral("/01-divisao"));
    Write(m_book + QStringLiteral("/02-ola/enunciado.md"), "# Olá\n");
    Write(m_book + QStringLiteral("/02-ola/1.entrada"), "");
    Write(m_book + QStringLiteral("/02-ola/1.saida"), "Olá\n");
    Write(m_book + QStringLiteral("/03-eco/1.entrada"), "x\n");
    Write(m_book + QStringLiteral("/03-eco/1.saida"), "x\n");
  }
  void cleanup() {
    TExercisePane::setSandboxProbe({});
    ScriptedPrompts::installNew();
  }

  // What each case says, for programs a learner writes.
  void verdicts_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("cases");
    QTest::addColumn<QString>("result");
    const QByteArray head = "program divisao;\nvar a, b: integer;\nbegin\n  readln(a, b);\n";
    QTest::newRow("right") << head + "  if b = 0 then\n    writeln('divisão por zero')\n"
                                     "  else\n    writeln(a div b);\nend.\n"
                           << QStringList{"1: passou", "2: passou", "3 (oculto): passou"}
                           << "Resolvido! 3 de 3 casos passaram — nota 100%.";
    QTest::newRow("runtime error with its line")
        << head + "  writeln(a div b);\nend.\n"
        << QStringList{"1: passou", "2: erro de execução 200 na linha 5", "3 (oculto): passou"}
        << "2 de 3 casos passaram — nota 66,7%.";
    QTest::newRow("time is up") << head +
                                       "  while a <> 0 do\n    b := b + 1;\n  writeln(b);\nend.\n"
                                << QStringList{"1: tempo esgotado", "2: tempo esgotado",
                                               "3 (oculto): não passou"}
                                << "0 de 3 casos passaram — nota 0%.";
    QTest::newRow("does not compile")
        << head + "  writeln(a div c);\nend.\n"
        << QStringList{} << "O programa não compilou: veja os erros na lista de mensagens.";
  }
  void verdicts() {
    QFETCH(QByteArray, source);
    QFETCH(QStringList, cases);
    QFETCH(QString, result);
    MainWindowFixture f;
    TExercisePane *pane = start(f);
    QVERIFY(pane);
    openPage(QStringLiteral("divisao.tpr"), source);
    QVERIFY(pane->selectExercise(QStringLiteral("01-divisao")));
    pane->verify();
    QCOMPARE(pane->caseTexts(), cases);
    QCOMPARE(pane->resultText(), result);
  }

  // A page named after an exercise is checked against that one, whichever the list showed.
  void pageNamedAfterItsExercise() {
    MainWindowFixture f;
    TExercisePane *pane = start(f);
    QVERIFY(pane);
    QVERIFY(pane->selectExercise(QStringLiteral("03-eco")));
    openPage(QStringLiteral("Divisao.tpr"),
             "program divisao;\nvar a, b: integer;\nbegin\n  readln(a, b);\n  if b = 0 then\n"
             "    writeln('divisão por zero')\n  else\n    writeln(a div b);\nend.\n");
    pane->verify();
    QCOMPARE(pane->current()->id, QStringLiteral("01-divisao"));
    QCOMPARE(pane->resultText(), QStringLiteral("Resolvido! 3 de 3 casos passaram — nota 100%."));
  }

  // A hidden case that fails shows its message and nothing of its data.
  void hiddenCaseShowsOnlyItsMessage() {
    MainWindowFixture f;
    TExercisePane *pane = start(f);
    QVERIFY(pane);
    openPage(QStringLiteral("divisao.tpr"),
             "program divisao;\nvar a, b: integer;\nbegin\n  readln(a, b);\n  if b = 0 then\n"
             "    writeln('divisão por zero')\n  else\n    writeln(abs(a) div b);\nend.\n");
    QVERIFY(pane->selectExercise(QStringLiteral("01-divisao")));
    pane->verify();
    QCOMPARE(pane->caseTexts().at(2), QStringLiteral("3 (oculto): não passou"));
    QCOMPARE(pane->differenceText(), QStringLiteral("Números negativos também."));
  }

  // The page is named after the exercise and starts with its program's head.
  void newProgramFromTheTemplate() {
    MainWindowFixture f;
    TExercisePane *pane = start(f);
    QVERIFY(pane);
    QVERIFY(pane->selectExercise(QStringLiteral("01-divisao")));
    pane->newProgram();
    QCOMPARE(PageNames(), QStringList({"divisao"}));
    const QString text = Pages().currentEditor()->text();
    QVERIFY2(text.startsWith(QStringLiteral("program divisao;\n{ Exercício: Divisão\n")),
             qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral("begin\n\nend.")));
  }

  // Where no box can be made the program is not run at all, the learner is told why, and
  // nothing counts as a try.
  void noSandboxNoRun() {
    MainWindowFixture f;
    TExercisePane *pane = start(f);
    QVERIFY(pane);
    TExercisePane::setSandboxProbe([](const TSandboxUser &) {
      return QStringLiteral("o bubblewrap (bwrap) não está instalado; instale o pacote "
                            "\"bubblewrap\"");
    });
    openPage(QStringLiteral("eco.tpr"), "program eco;\nvar s: string;\nbegin\n  readln(s);\n"
                                        "  writeln(s);\nend.\n");
    QVERIFY(pane->selectExercise(QStringLiteral("03-eco")));
    const QString folder = pane->current()->folder;
    const int tries = TExerciseProgress::load(ProgressFile()).result(folder).tries;
    pane->verify();
    QCOMPARE(pane->resultText(),
             QStringLiteral("Os casos não foram executados: o programa não pode ser executado "
                            "isolado aqui: o bubblewrap (bwrap) não está instalado; instale o "
                            "pacote \"bubblewrap\"."));
    QCOMPARE(pane->caseTexts(), QStringList());
    QCOMPARE(TExerciseProgress::load(ProgressFile()).result(folder).tries, tries);
  }

  // A teacher's book opened with "Abrir pasta..." is the one the next session shows.
  void openedFolderComesBack() {
    MainWindowFixture f;
    f.start();
    TExercisePane *pane = TExercisePane::instance();
    QVERIFY(pane);
    QCOMPARE(pane->folder(), QDir::cleanPath(DefaultExerciseBook()));
    f.prompts().answers.enqueue(m_book);
    auto *open = pane->findChild<QToolButton *>(QStringLiteral("exerciciosAbrir"));
    QVERIFY(open);
    open->click();
    QCOMPARE(pane->list()->count(), 3);
    f.stop();

    MainWindowFixture again;
    again.start();
    QCOMPARE(TExercisePane::instance()->folder(), m_book);
    QCOMPARE(TExercisePane::instance()->list()->count(), 3);
    // Back to the installed book: nothing is noted any more.
    again.prompts().answers.enqueue(DefaultExerciseBook());
    TExercisePane::instance()->findChild<QToolButton *>(QStringLiteral("exerciciosAbrir"))->click();
    QCOMPARE(TExerciseProgress::load(ProgressFile()).openFolder(), QString());
  }

  // The states come back in the next session from the learner's data folder; a book with an
  // exercise that cannot be read shows the others and says which one and why.
  void progressAndBrokenExercises() {
    MainWindowFixture f;
    TExercisePane *pane = start(f);
    QVERIFY(pane);
    TExerciseProgress progress;
    progress.record(m_book + QStringLiteral("/01-divisao"), 1.0, true,
                    QDateTime::currentDateTime());
    progress.record(m_book + QStringLiteral("/02-ola"), 0.0, false, QDateTime::currentDateTime());
    QString error;
    QVERIFY2(progress.save(ProgressFile(), &error), qPrintable(error));
    f.stop();

    const QString broken = m_dir.filePath(QStringLiteral("outro"));
    WriteDivide(broken + QStringLiteral("/a-divisao"));
    Write(broken + QStringLiteral("/b-ruim/1.entrada"), "1\n");
    Write(broken + QStringLiteral("/b-ruim/1.saida"), "1\n");
    Write(broken + QStringLiteral("/b-ruim/exercicio.ini"), "[1]\nocuto = sim\n");

    MainWindowFixture again;
    pane = start(again);
    QVERIFY(pane);
    QCOMPARE(pane->summaryText(), QStringLiteral("1 de 3 exercícios resolvidos"));
    QCOMPARE(pane->stateText(0), QStringLiteral("resolvido"));
    QCOMPARE(pane->stateText(1), QStringLiteral("falhando"));
    QCOMPARE(pane->stateText(2), QStringLiteral("não tentado"));

    QVERIFY(pane->openFolder(broken));
    QCOMPARE(pane->list()->count(), 1);
    QCOMPARE(again.prompts().messages().last(),
             QStringLiteral("Alguns exercícios não puderam ser lidos:\nb-ruim: exercicio.ini, "
                            "linha 2: chave desconhecida: ocuto"));
    QVERIFY(!pane->openFolder(m_dir.filePath(QStringLiteral("livro/01-divisao/nada"))));
  }
};

QTEST_MAIN(TstExercisePane)
#include "tst_exercisepane.moc"
