// The debug session against the real compiler and gdb: stepping forwards and back, a step
// over a long routine, reading input, how runs end, said in Portuguese.
#include "debugtesting.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A program of the programs folder, compiled and started under the debugger, paused at its
// first statement.
struct Started {
  QTemporaryDir folder;
  Terminal terminal;
  TDebugSession session;
  QStringList messages;
  QString ending;
  int exitCode = -2;

  bool start(const QString &name) {
    const QString program = Compile(QDir(ProgramsDir()).filePath(name), folder.path());
    if (program.isEmpty())
      return false;
    QObject::connect(&session, &TDebugSession::message,
                     [this](const QString &text) { messages << text; });
    QObject::connect(&session, &TDebugSession::finished, [this](int code, const QString &text) {
      exitCode = code;
      ending = text;
    });
    return session.start({program, QDir(folder.path()).filePath(name), terminal.name()}) &&
           Settle(session) && session.state() == TDebugSession::State::Paused;
  }
};

} // namespace

class TstDebugSession : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty(), "gdb is needed");
  }

  // A learner's walk through a program: over, into, out, back past the call and the start,
  // to a line, to the end. Each stop is on the line a learner expects, with the values then.
  void stepping() {
    Started run;
    QVERIFY(run.start(QStringLiteral("passos.pas")));
    QCOMPARE(run.session.location().line, 11); // the first statement after the program's begin
    QCOMPARE(ValueOf(run.session, QStringLiteral("x")), QStringLiteral("0"));

    struct Step {
      void (TDebugSession::*action)();
      int line;
      QString x;
    };
    const QList<Step> walk{
        {&TDebugSession::stepOver, 12, QStringLiteral("1")},
        {&TDebugSession::stepOver, 13, QStringLiteral("11")},
        {&TDebugSession::stepInto, 7, QStringLiteral("11")},
        // the call was the line's last instruction: out of the routine is the next line
        {&TDebugSession::stepOut, 14, QStringLiteral("22")},
        {&TDebugSession::stepOver, 15, QStringLiteral("21")},
        {&TDebugSession::stepBack, 14, QStringLiteral("22")},
        {&TDebugSession::stepBack, 13, QStringLiteral("11")}, // the call is undone
        {&TDebugSession::stepBack, 12, QStringLiteral("1")},
        {&TDebugSession::stepBack, 11, QStringLiteral("0")},
    };
    for (const Step &step : walk) {
      (run.session.*step.action)();
      QVERIFY(Settle(run.session));
      QCOMPARE(run.session.location().line, step.line);
      QCOMPARE(ValueOf(run.session, QStringLiteral("x")), step.x);
      if (step.line == 7) {
        const QList<TDebugFrame> frames = run.session.frames();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames.at(0).function, QStringLiteral("Dobrar"));
        QCOMPARE(frames.at(0).arguments, QStringLiteral("v = 11"));
        QCOMPARE(frames.at(1).function, QStringLiteral("programa principal"));
        QCOMPARE(frames.at(1).line, 13);
      }
    }
    QVERIFY(run.messages.isEmpty());
    run.session.stepBack();
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.location().line, 11);
    QCOMPARE(run.messages, QStringList{QStringLiteral("Não há mais passos para voltar")});

    // forwards again after going back, then to a line, then to the end
    run.session.stepOver();
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.location().line, 12);
    run.session.runToLine(15);
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.location().line, 15);
    QCOMPARE(ValueOf(run.session, QStringLiteral("x")), QStringLiteral("21"));
    run.session.continueRun();
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.state(), TDebugSession::State::Finished);
    QCOMPARE(run.ending, QStringLiteral("O programa terminou com código 0"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.terminal.drain().contains(QLatin1String("21\n")));
  }

  void endings_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("line");     // where it stops with the message; 0: it ends
    QTest::addColumn<QString>("said"); // the message at the stop, or the ending
    QTest::addColumn<int>("runtimeError");
    QTest::newRow("halt") << "saida3.pas" << 0 << "O programa terminou com código 3" << 0;
    // The signals reach the runtime, which reports them as the runtime errors a run without
    // the debugger shows.
    QTest::newRow("division by zero") << "divisao.pas" << 7 << "Erro de execução 200" << 200;
    QTest::newRow("nil pointer") << "ponteironil.pas" << 6 << "Erro de execução 216" << 216;
    QTest::newRow("range check") << "faixa.pas" << 8 << "Erro de execução 201" << 201;
  }

  // How a run ends or breaks, in the learner's words, on the line that broke.
  void endings() {
    QFETCH(QString, program);
    QFETCH(int, line);
    QFETCH(QString, said);
    QFETCH(int, runtimeError);
    Started run;
    QVERIFY(run.start(program));
    run.session.continueRun();
    QVERIFY(Settle(run.session));
    if (line == 0) {
      QCOMPARE(run.session.state(), TDebugSession::State::Finished);
      QCOMPARE(run.ending, said);
      return;
    }
    QCOMPARE(run.session.state(), TDebugSession::State::Paused);
    QCOMPARE(run.session.location().line, line);
    QCOMPARE(run.messages, QStringList{said});
    QCOMPARE(run.session.runtimeError(), runtimeError);
    // the variables of the line that broke are readable there
    QVERIFY(!run.session.scope().globals.isEmpty());
    run.session.stop();
    QCOMPARE(run.session.state(), TDebugSession::State::Finished);
    QCOMPARE(run.ending, QStringLiteral("Depuração interrompida pelo usuário"));
  }

  // The program reads what is typed on its terminal while the session waits.
  void input() {
    Started run;
    QVERIFY(run.start(QStringLiteral("leitura.pas")));
    QVERIFY(run.session.setBreakpoint(10, true));
    run.terminal.type("Zé Maria\n42\n");
    run.session.continueRun();
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.location().line, 10);
    QCOMPARE(ValueOf(run.session, QStringLiteral("nome")), QStringLiteral("'Zé Maria'"));
    QCOMPARE(ValueOf(run.session, QStringLiteral("idade")), QStringLiteral("42"));
  }

  void longLine_data() {
    QTest::addColumn<bool>("recordedBefore");
    QTest::newRow("after a recorded step") << true;
    QTest::newRow("first step of the recording") << false;
  }

  // A line that calls a routine with a long loop: recording it instruction by instruction
  // would keep the learner waiting for minutes. The step ends on the next line with the
  // routine's work done once, and the steps go on from there.
  void longLine() {
    QFETCH(bool, recordedBefore);
    Started run;
    QVERIFY(run.start(QStringLiteral("longo.pas")));
    QCOMPARE(run.session.location().line, 14);
    if (recordedBefore)
      run.session.stepOver();
    else
      run.session.runToLine(15);
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.location().line, 15);
    run.session.stepOver();
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.location().line, 16);
    const QString soma = ValueOf(run.session, QStringLiteral("soma"));
    run.session.stepOver();
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.location().line, 17);
    const QString printed = run.terminal.drain();
    QCOMPARE(printed.count(QLatin1String("soma=")), 1);
    QVERIFY2(printed.contains(QStringLiteral("soma=") + soma + QLatin1Char('\n')),
             qPrintable(printed + QStringLiteral(" / ") + soma));
    run.session.stepBack();
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.location().line, 16);
    QVERIFY(run.messages.isEmpty());
  }

  // Back over a line that printed, then on to the end: what the program printed is not
  // printed again, and it ends as it would have.
  void continueAfterBack() {
    Started run;
    QVERIFY(run.start(QStringLiteral("eco.pas")));
    QCOMPARE(run.session.location().line, 5);
    for (int line : {6, 7, 8}) {
      run.session.stepOver();
      QVERIFY(Settle(run.session));
      QCOMPARE(run.session.location().line, line);
    }
    for (int line : {7, 6}) {
      run.session.stepBack();
      QVERIFY(Settle(run.session));
      QCOMPARE(run.session.location().line, line);
    }
    QCOMPARE(ValueOf(run.session, QStringLiteral("n")), QStringLiteral("1"));
    run.session.continueRun();
    QVERIFY(Settle(run.session));
    QCOMPARE(run.session.state(), TDebugSession::State::Finished);
    QCOMPARE(run.ending, QStringLiteral("O programa terminou com código 0"));
    QCOMPARE(run.terminal.drain(), QStringLiteral("linha 1\nlinha 2\n"));
  }

  void withoutGdb() {
    TDebugSession session;
    QSignalSpy failed(&session, &TDebugSession::failed);
    TDebugStart start{QStringLiteral("/bin/true"), QStringLiteral("/nonexistent.pas"), {}};
    start.gdb = QStringLiteral("/nonexistent/gdb");
    QVERIFY(!session.start(start));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("O depurador (gdb) não foi encontrado. Instale o pacote gdb."));
  }
};

QTEST_GUILESS_MAIN(TstDebugSession)
#include "tst_debugsession.moc"
