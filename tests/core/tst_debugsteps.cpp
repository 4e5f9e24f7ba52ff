// Random steps in every direction (over, into, out of, back) over the corpus, in two halves
// that run side by side: every step ends, on a line of the program or at its normal end, gdb
// never dies, the frames and variables are readable after each step, and a step back after a
// step over returns to the line the step left.
#include "debugtesting.h"

#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifndef STEPS_PART
#define STEPS_PART 0
#endif

class TstDebugSteps : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty(), "gdb is needed");
  }

  // This half's share of the 1,000 steps. Each program gets the same number of steps; one
  // that ends is started again until it had them. The seed is printed: TARVELO_STEPS_SEED
  // repeats a run.
  void randomSteps() {
    constexpr int Parts = 2;
    constexpr int Steps = 1000 / Parts;
    QStringList programs;
    const QStringList all = CorpusPrograms(false); // the programs that need no typed input
    for (int i = STEPS_PART; i < all.size(); i += Parts)
      programs << all.at(i);
    QVERIFY(programs.size() >= 15);
    const int stepsEach = (Steps + int(programs.size()) - 1) / int(programs.size());
    bool seeded = false;
    const quint32 seed = QProcessEnvironment::systemEnvironment()
                             .value(QStringLiteral("TARVELO_STEPS_SEED"))
                             .toUInt(&seeded);
    const quint32 used = seeded ? seed : 29 + STEPS_PART;
    qInfo("seed %u", used);
    QRandomGenerator random(used);
    QTemporaryDir folder;
    int steps = 0;
    int backsChecked = 0;
    for (const QString &name : programs) {
      const QString program = Compile(QDir(CorpusDir()).filePath(name), folder.path());
      QVERIFY(!program.isEmpty());
      const QString copy = QDir(folder.path()).filePath(name);
      for (int taken = 0; taken < stepsEach;) {
        Terminal terminal;
        TDebugSession session;
        QString ending;
        QStringList messages;
        connect(&session, &TDebugSession::finished, this,
                [&](int, const QString &text) { ending = text; });
        connect(&session, &TDebugSession::message, this,
                [&](const QString &text) { messages << text; });
        QVERIFY(session.start({program, copy, terminal.name()}));
        QVERIFY(Settle(session));
        // the line and depth before the last step, when it was a step over within one routine
        int overFrom = 0;
        qsizetype depth = session.frames().size();
        while (taken < stepsEach && session.state() == TDebugSession::State::Paused) {
          // over 4 in 10, into 3, out 1, back 2; out of the main program runs it to its end,
          // so there it is taken one time in four and the others are a step over
          enum Action { Over, Into, Out, Back };
          const int pick = random.bounded(10);
          Action action = pick < 4 ? Over : pick < 7 ? Into : pick < 8 ? Out : Back;
          if (action == Out && depth <= 1 && random.bounded(4) != 0)
            action = Over;
          const int from = session.location().line;
          const QString where = QStringLiteral("%1, passo %2 (%3) da linha %4")
                                    .arg(name)
                                    .arg(taken)
                                    .arg(QStringLiteral("PESV").at(action))
                                    .arg(from);
          messages.clear();
          if (action == Over)
            session.stepOver();
          else if (action == Into)
            session.stepInto();
          else if (action == Out)
            session.stepOut();
          else
            session.stepBack();
          ++steps;
          ++taken;
          QVERIFY2(Settle(session), qPrintable(where));
          terminal.drain();
          if (session.state() != TDebugSession::State::Paused)
            break;
          const int line = session.location().line;
          QVERIFY2(line > 0, qPrintable(where));
          QCOMPARE(QFileInfo(session.location().file).fileName(), name);
          const QList<TDebugFrame> frames = session.frames();
          QVERIFY2(!frames.isEmpty(), qPrintable(where));
          QCOMPARE(frames.first().line, line);
          if (action == Back && overFrom > 0) {
            // back over the step just taken, or the history ended and it stays
            const bool exhausted =
                messages.contains(QStringLiteral("Não há mais passos para voltar"));
            QVERIFY2(exhausted ? line == from : line == overFrom,
                     qPrintable(where + QStringLiteral(": voltou para a linha %1").arg(line)));
            ++backsChecked;
          }
          overFrom = action == Over && frames.size() == depth && line != from ? from : 0;
          depth = frames.size();
          const TDebugScope scope = session.scope();
          // globals start zeroed; a routine's locals may hold anything before its begin runs
          for (const TDebugValue &v : scope.globals)
            QVERIFY2(!v.failed, qPrintable(where + QStringLiteral(": ") + v.name));
        }
        if (session.state() == TDebugSession::State::Finished)
          QCOMPARE(ending, QStringLiteral("O programa terminou com código 0"));
        session.stop();
      }
    }
    qInfo("%d random steps, %d steps back checked against the line they left", steps, backsChecked);
    QVERIFY(steps >= Steps);
  }
};

QTEST_GUILESS_MAIN(TstDebugSteps)
#include "tst_debugsteps.moc"
