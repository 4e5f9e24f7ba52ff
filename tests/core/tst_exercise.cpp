// The exercise folder: what exercicio.ini says of each case (hidden, weight, message, how the
// output is compared), the comparisons themselves, the weighted score and the learner's
// progress file.
#include "grading/exercise.h"
#include "grading/exerciseprogress.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
using Mode = TCaseComparison::Mode;

// Three cases as a folder would give them, before exercicio.ini is read.
TExercise ThreeCases() {
  // Case names are given as "1", "2", "10", so case "2" is always at index 1, the index that
  // iniCases reads back, and no exercicio.ini has been applied yet.
  TExercise e;
  for (const char *name : {"1", "2", "10"}) {
    TExerciseCase c;
    c.name = QString::fromLatin1(name);
    e.cases << c;
  }
  return e;
}

// Only the kind is set; WeightedScore and ScoreText here need nothing but whether each case
// passed.
TCaseOutcome Outcome(TCaseOutcome::Kind kind) {
  TCaseOutcome o;
  o.kind = kind;
  return o;
}
} // namespace

class TstExercise : public QObject {
  Q_OBJECT

private slots:
  // One row per thing a teacher writes; the columns are what case 2 ends up with.
  void iniCases_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<double>("weight");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("timeLimitMs");

    const int exact = int(Mode::Exact);
    // An empty ini leaves every default in place: visible, weight 1, exact comparison, tolerance
    // 0.001 and a 2000 ms time limit.
    QTest::newRow("no file: visible, weight 1, exact")
        << "" << false << 1.0 << "" << exact << 0.001 << 2000;
    QTest::newRow("hidden with weight and message")
        << "[2]\noculto = sim\npeso = 3\nmensagem = Lembre de mostrar o maior número também\n"
        << true << 3.0 << "Lembre de mostrar o maior número também" << exact << 0.001 << 2000;
    // Keys and values match whatever their case or accents, and a comma serves as the decimal
    // point: "0,05" gives 0.05, "0,5" gives 0.5, and "Não" gives false.
    QTest::newRow("comma decimal, accents and case in keys and values")
        << "[exercicio]\nComparação = NÚMEROS\nTolerância = 0,05\n[2]\nPeso = 0,5\nOculto = Não\n"
        << false << 0.5 << "" << int(Mode::Numbers) << 0.05 << 2000;
    // The case's own comparacao wins even though [2] comes before [exercicio] in the file; tempo
    // is in seconds, so 1,5 gives 1500 ms.
    QTest::newRow("the exercise's default, overridden by the case")
        << "[2]\ncomparacao = exata\n[exercicio]\ncomparacao = flexível\ntempo = 1,5\n"
        << false << 1.0 << "" << exact << 0.001 << 1500;
    // The mode comes from the exercise, but the case's tolerancia of 0.5 replaces the default
    // 0.001.
    QTest::newRow("case's own tolerance")
        << "[exercicio]\ncomparacao = numeros\n[2]\ntolerancia = 0.5\n"
        << false << 1.0 << "" << int(Mode::Numbers) << 0.5 << 2000;
    // A leading UTF-8 byte-order mark is skipped, lines starting with ';' or '#' are comments, and
    // "1" reads as yes for oculto.
    QTest::newRow("comments, blank lines and a byte-order mark")
        << "\xEF\xBB\xBF; o caso 2 é o difícil\n\n# oculto\n[2]\noculto=1\n"
        << true << 1.0 << "" << exact << 0.001 << 2000;
  }
  void iniCases() {
    QFETCH(QString, ini);
    QFETCH(bool, hidden);
    QFETCH(double, weight);
    QFETCH(QString, message);
    QFETCH(int, mode);
    QFETCH(double, tolerance);
    QFETCH(int, timeLimitMs);
    TExercise e = ThreeCases();
    QString error;
    // On failure ApplyExerciseIni returns false and puts the reason in error, which then becomes
    // the test's message.
    QVERIFY2(ApplyExerciseIni(ini, &e, &error), qPrintable(error));
    const TExerciseCase &c = e.cases.at(1);
    QCOMPARE(c.hidden, hidden);
    QCOMPARE(c.weight, weight);
    QCOMPARE(c.message, message);
    QCOMPARE(int(c.comparison.mode), mode);
    QCOMPARE(c.comparison.tolerance, tolerance);
    QCOMPARE(e.timeLimitMs, timeLimitMs);
    // The other cases keep the defaults and the exercise's comparison.
    QVERIFY(!e.cases.at(0).hidden);
    // Case "1" keeps weight 1.0 in every row, including the one where [2] sets peso = 3.
    QCOMPARE(e.cases.at(0).weight, 1.0);
  }

  // A mistake in the file stops the exercise: a mistyped "oculto" would otherwise show a hidden
  // case's data to every learner.
  void iniMistakes_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown key") << "[2]\nocuto = sim\n"
                                 << "exercicio.ini, linha 2: chave desconhecida: ocuto";
    QTest::newRow("not yes or no") << "[2]\noculto = talvez\n"
                                   << "exercicio.ini, linha 2: valor inválido para oculto: talvez";
    QTest::newRow("negative weight") << "[1]\npeso = -1\n"
                                     << "exercicio.ini, linha 2: valor inválido para peso: -1";
    QTest::newRow("unknown comparison")
        << "[exercicio]\ncomparacao = aproximada\n"
        << "exercicio.ini, linha 2: valor inválido para comparacao: aproximada";
    // This error carries no line number; it names the section and the input file that the folder
    // lacks.
    QTest::newRow("a case that is not there")
        << "[7]\noculto = sim\n"
        << "exercicio.ini: a seção [7] não é um caso desta pasta (falta 7.entrada)";
    QTest::newRow("key before any section")
        << "peso = 2\n"
        << "exercicio.ini, linha 1: chave fora de uma seção ([exercicio] ou [número do caso])";
    QTest::newRow("line without =") << "[1]\noculto\n"
                                    << "exercicio.ini, linha 2: esperado chave = valor";
  }
  void iniMistakes() {
    QFETCH(QString, ini);
    QFETCH(QString, error);
    TExercise e = ThreeCases();
    QString why;
    // The whole message is compared word for word, so any change to the wording of an error must
    // be made in these rows too.
    QVERIFY(!ApplyExerciseIni(ini, &e, &why));
    QCOMPARE(why, error);
  }

  // The folder as a whole: cases in number order, the title from the statement, the file read.
  void readsAFolder() {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("03-maior"));
    // The title is the first heading of enunciado.md without its "# ", and the folder's name
    // becomes the id.
    Write(f + QStringLiteral("/enunciado.md"), "# Maior de três\n\nLeia três números...\n");
    for (const char *n : {"1", "2", "10"}) {
      Write(f + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".entrada"), "1 2 3\n");
      Write(f + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".saida"), "3\n");
    }
    Write(f + QStringLiteral("/exercicio.ini"), "[10]\noculto = sim\n");
    TExercise e;
    QString error;
    QVERIFY2(ReadExercise(f, &e, &error), qPrintable(error));
    QCOMPARE(e.id, QStringLiteral("03-maior"));
    QCOMPARE(e.title, QStringLiteral("Maior de três"));
    QStringList names;
    for (const TExerciseCase &c : e.cases)
      names << c.name;
    // The order is by number: plain text order would put "10" before "2".
    QCOMPARE(names, QStringList({"1", "2", "10"}));
    QVERIFY(e.cases.at(2).hidden);
    // The expected output is the .saida file's bytes as they stand, including the final newline.
    QCOMPARE(e.cases.at(0).expected, QByteArray("3\n"));

    // A book: the folders that are exercises, in name order; the others are left out.
    Write(dir.filePath(QStringLiteral("01-ola/enunciado.md")), "# Olá\n");
    // A folder without enunciado.md is not an exercise, so notas is left out, and 01-ola sorts
    // before 03-maior.
    Write(dir.filePath(QStringLiteral("notas/leia.txt")), "nada\n");
    QCOMPARE(ExerciseFolders(dir.path()), QStringList({dir.filePath(QStringLiteral("01-ola")), f}));
    // Given an exercise folder itself, ExerciseFolders returns just that folder.
    QCOMPARE(ExerciseFolders(f), QStringList({f}));

    // An input file with no matching .saida makes the whole folder fail; the same e is reused for
    // this read.
    Write(f + QStringLiteral("/4.entrada"), "1\n");
    QVERIFY(!ReadExercise(f, &e, &error));
    QCOMPARE(error, QStringLiteral("o caso 4 não tem o arquivo 4.saida"));
  }

  // Where two outputs part under each rule, and the line numbers the learner's output has.
  void comparisons_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<int>("line"); // 0: equal
    QTest::addColumn<QString>("want");
    QTest::addColumn<QString>("got");

    const int exact = int(Mode::Exact);
    const int relaxed = int(Mode::Relaxed);
    const int numbers = int(Mode::Numbers);
    // Even the exact rule treats "\r\n" and "\n" as the same line ending.
    QTest::newRow("exact: same") << exact << 0.0 << QByteArray("a b\n") << QByteArray("a b\r\n")
                                 << 0 << ""
                                 << "";
    QTest::newRow("exact: blanks inside count")
        << exact << 0.0 << QByteArray("a b\n") << QByteArray("a  b\n") << 1 << "a b"
        << "a  b";
    QTest::newRow("exact: case counts")
        << exact << 0.0 << QByteArray("Soma: 3\n") << QByteArray("soma: 3\n") << 1 << "Soma: 3"
        << "soma: 3";
    // The relaxed rule ignores case, blanks at either end, runs of blanks and empty lines on both
    // sides.
    QTest::newRow("relaxed: blanks, case and empty lines")
        << relaxed << 0.0 << QByteArray("Soma: 3\nfim\n") << QByteArray("\n  SOMA:   3\t\n\nFim\n")
        << 0 << ""
        << "";
    QTest::newRow("relaxed: the learner's line number")
        << relaxed << 0.0 << QByteArray("a\nb\n") << QByteArray("a\n\n\nc\n") << 4 << "b"
        << "c";
    // Runs of blanks collapse, but a blank between words is not removed, so "12" and "1 2" still
    // differ.
    QTest::newRow("relaxed: words still count")
        << relaxed << 0.0 << QByteArray("12\n") << QByteArray("1 2\n") << 1 << "12"
        << "1 2";
    // When the learner's output ends early, got is empty and the line is one past the learner's
    // last line.
    QTest::newRow("relaxed: a line missing")
        << relaxed << 0.0 << QByteArray("a\nb\n") << QByteArray("a\n") << 2 << "b"
        << "";
    // Here 7.3333… − 7.33 ≈ 0.0033, within 0.01, and the words around the number match regardless
    // of case.
    QTest::newRow("numbers within the tolerance")
        << numbers << 0.01 << QByteArray("Media: 7.33\n")
        << QByteArray("media: 7.3333333333333330E+000\n") << 0 << ""
        << "";
    // A difference equal to the tolerance (1.01 − 1.00 = 0.01) still passes, so the bound is
    // inclusive.
    QTest::newRow("numbers just at the tolerance")
        << numbers << 0.01 << QByteArray("1.00\n") << QByteArray("1.01\n") << 0 << ""
        << "";
    // 2.52 − 2.50 = 0.02 is past 0.01, and the report shows both lines as they were written.
    QTest::newRow("numbers past the tolerance") << numbers << 0.01 << QByteArray("x = 2.50\n")
                                                << QByteArray("x = 2.52\n") << 1 << "x = 2.50"
                                                << "x = 2.52";
    QTest::newRow("numbers: text beside still compared")
        << numbers << 0.5 << QByteArray("total 3\n") << QByteArray("soma 3\n") << 1 << "total 3"
        << "soma 3";
  }
  void comparisons() {
    QFETCH(int, mode);
    QFETCH(double, tolerance);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, actual);
    QFETCH(int, line);
    QFETCH(QString, want);
    QFETCH(QString, got);
    TCaseComparison c;
    c.mode = Mode(mode);
    c.tolerance = tolerance;
    const TOutputComparison d = CompareCaseOutputs(expected, actual, c);
    // d.line of 0 means equal, so the flag and the line number are checked against each other.
    QCOMPARE(d.equal, line == 0);
    QCOMPARE(d.line, line);
    QCOMPARE(d.expected, want);
    QCOMPARE(d.actual, got);
  }

  void visibleBlanks() {
    // Each space becomes a middle dot, a tab becomes an arrow and the escape character becomes
    // "\e", so the hidden bytes of a difference can be seen.
    QCOMPARE(VisibleBlanks(QStringLiteral("a  b\tc")), QStringLiteral("a··b→c"));
    QCOMPARE(VisibleBlanks(QStringLiteral("x\x1b[31m")), QStringLiteral("x\\e[31m"));
  }

  // Weights decide the score; a hidden case counts like any other.
  void weightedScore_data() {
    QTest::addColumn<QList<double>>("weights");
    QTest::addColumn<QList<bool>>("passed");
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("text");
    QTest::newRow("all passed") << QList<double>{1, 1} << QList<bool>{true, true} << 1.0 << "100%";
    // 1 of the total weight 1 + 3 passed: 1 / 4 = 0.25.
    QTest::newRow("heavy case failed")
        << QList<double>{1, 3} << QList<bool>{true, false} << 0.25 << "25%";
    // The text has one decimal and a comma for the point: 1/3 shows as "33,3%".
    QTest::newRow("one of three") << QList<double>{1, 1, 1} << QList<bool>{false, true, false}
                                  << 1.0 / 3 << "33,3%";
    // The failed case has weight 0, so 2 of 2 passed gives 1.0.
    QTest::newRow("weight zero does not count")
        << QList<double>{0, 2} << QList<bool>{false, true} << 1.0 << "100%";
    QTest::newRow("two of three") << QList<double>{1, 1, 1} << QList<bool>{true, true, false}
                                  << 2.0 / 3 << "66,7%";
    // 9999 / 10000 = 0.9999 would be 99.99%; it shows as "99,9%", cut and not rounded, so a failed
    // case never reads as full marks.
    QTest::newRow("never rounded up to full")
        << QList<double>{9999, 1} << QList<bool>{true, false} << 0.9999 << "99,9%";
  }
  void weightedScore() {
    QFETCH(QList<double>, weights);
    QFETCH(QList<bool>, passed);
    QFETCH(double, score);
    QFETCH(QString, text);
    QList<TExerciseCase> cases;
    QList<TCaseOutcome> outcomes;
    for (qsizetype i = 0; i < weights.size(); ++i) {
      TExerciseCase c;
      c.weight = weights.at(i);
      // The second case is always hidden, to show that hiding a case does not change the score.
      c.hidden = i == 1;
      cases << c;
      outcomes << Outcome(passed.at(i) ? TCaseOutcome::Kind::Passed
                                       : TCaseOutcome::Kind::Different);
    }
    QCOMPARE(WeightedScore(cases, outcomes), score);
    QCOMPARE(ScoreText(WeightedScore(cases, outcomes)), text);
  }

  // The best result stays with the date it was reached; the file survives a round trip and a
  // damaged file is no progress, never a failure.
  void progress() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados/") + ExerciseProgressFileName);
    const QString ex = dir.filePath(QStringLiteral("livro/01-ola"));
    const QDateTime monday(QDate(2026, 3, 2), QTime(10, 0));
    const QDateTime tuesday = monday.addDays(1);
    TExerciseProgress p;
    QVERIFY(!p.tried(ex));
    // record returns true only when the score beats the best so far; a lower score still adds a
    // try but keeps the best score and its date.
    QVERIFY(p.record(ex, 0.5, false, monday));
    // A trailing slash names the same folder, so this is the second try at ex.
    QVERIFY(!p.record(ex + QStringLiteral("/"), 0.25, false, tuesday)); // the same folder
    QCOMPARE(p.result(ex).bestScore, 0.5);
    QCOMPARE(p.result(ex).when, monday);
    QCOMPARE(p.result(ex).tries, 2);
    QVERIFY(p.record(ex, 1.0, true, tuesday));
    p.setOpenFolder(dir.filePath(QStringLiteral("livro")));
    QString error;
    // The file sits in dados/, which the test never creates, so save has to make that folder.
    QVERIFY2(p.save(file, &error), qPrintable(error));
    const TExerciseProgress back = TExerciseProgress::load(file);
    QVERIFY(back.tried(ex));
    QVERIFY(back.result(ex).solved);
    QCOMPARE(back.result(ex).bestScore, 1.0);
    QCOMPARE(back.result(ex).when, tuesday);
    QCOMPARE(back.openFolder(), dir.filePath(QStringLiteral("livro")));
    // Text that is not JSON loads as empty progress instead of failing.
    Write(file, "{ não é json");
    QVERIFY(!TExerciseProgress::load(file).tried(ex));
  }
};

QTEST_GUILESS_MAIN(TstExercise)
#include "tst_exercise.moc"
