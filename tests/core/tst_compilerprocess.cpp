// Tests of the compiler runner with stand-in compilers: output order, environment, failed
// starts, odd and huge output, and cancelling from the caller's event loop.
#include "build/compilerprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

// A stand-in compiler: a shell script, run as an argument list like the real one.
TCompilerCommand Script(const QString &script) {
  TCompilerCommand c;
  c.program = QStringLiteral("/bin/sh");
  c.arguments = {QStringLiteral("-c"), script};
  c.text = c.program + QStringLiteral(" -c ") + script;
  return c;
}

bool ProcessAlive(qint64 pid) {
  return ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class TstCompilerProcess : public QObject {
  Q_OBJECT

private slots:
  void mergedOutputInOrder();
  void environmentAndFolder();
  void emptyOutput();
  void failedStart_data();
  void failedStart();
  void oddBytes();
  void longLineAndHugeOutput();
  void cancelStopsEveryProcess();
  void cancelFromEventLoop();
  void busyRefusesSecondStart();
  void asyncFinished();
};

void TstCompilerProcess::mergedOutputInOrder() {
  // Written alternately to both channels, with pauses, as a compiler and its linker do.
  const TCompilerRun run =
      RunCompiler(Script("for i in 1 2 3 4 5; do echo out$i; echo err$i >&2; done; printf tail"),
                  QDir::tempPath());
  QCOMPARE(run.status, TCompilerRun::Status::Finished);
  QCOMPARE(run.output,
           QStringLiteral("out1\nerr1\nout2\nerr2\nout3\nerr3\nout4\nerr4\nout5\nerr5\ntail"));
  QVERIFY(!run.truncated);
}

void TstCompilerProcess::environmentAndFolder() {
  qputenv("LC_ALL", "pt_BR.UTF-8");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const TCompilerRun run = RunCompiler(
      Script("echo \"$LC_ALL\"; pwd -P; read x && echo got-input; echo end"), dir.path());
  qunsetenv("LC_ALL");
  QCOMPARE(run.output, QStringLiteral("C\n") + QFileInfo(dir.path()).canonicalFilePath() +
                           QStringLiteral("\nend\n"));
}

void TstCompilerProcess::emptyOutput() {
  const TCompilerRun run = RunCompiler(Script("exit 3"), QDir::tempPath());
  QCOMPARE(run.status, TCompilerRun::Status::Finished);
  QCOMPARE(run.output, QString());
}

void TstCompilerProcess::failedStart_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("workingDir");
  QTest::newRow("missing compiler") << "/nonexistent/bin/ppcx64" << QDir::tempPath();
  QTest::newRow("not executable") << "/dev/null" << QDir::tempPath();
  QTest::newRow("empty program") << QString() << QDir::tempPath();
  QTest::newRow("missing working folder") << "/bin/sh"
                                          << "/nonexistent/tarvelo/bin/";
}

void TstCompilerProcess::failedStart() {
  QFETCH(QString, program);
  QFETCH(QString, workingDir);
  TCompilerCommand c;
  c.program = program;
  c.arguments = {QStringLiteral("-c"), QStringLiteral("echo ran")};
  const TCompilerRun run = RunCompiler(c, workingDir);
  QCOMPARE(run.status, TCompilerRun::Status::FailedToStart);
  QCOMPARE(run.output, QStringLiteral("Erro ao executar o compilador"));
}

// Each line is decoded on its own, so one Windows-1252 line leaves its neighbours' UTF-8 be.
void TstCompilerProcess::oddBytes() {
  const TCompilerRun run = RunCompiler(
      Script(R"(printf 'a\303\247\303\243o.pas(1,1) Error: x\n\351rro\r\nnul\000byte\n\377')"),
      QDir::tempPath());
  QCOMPARE(run.output, QStringLiteral("ação.pas(1,1) Error: x\nérro\r\nnul") + QChar(0) +
                           QStringLiteral("byte\nÿ"));
}

void TstCompilerProcess::longLineAndHugeOutput() {
  // Ten million characters without a line break.
  TCompilerRun run =
      RunCompiler(Script("head -c 10000000 /dev/zero | tr '\\000' x"), QDir::tempPath());
  QCOMPARE(run.output.size(), 10000000);
  QVERIFY(!run.truncated);

  // Far more than the limit: the compiler is drained to its end, the rest is dropped.
  TCompilerProcess process;
  process.setOutputLimit(1 << 20);
  QElapsedTimer t;
  t.start();
  run = process.run(Script("yes 'hello.pas(1,1) Warning: something' | head -c 60000000; echo; "
                           "echo last"),
                    QDir::tempPath());
  QCOMPARE(run.status, TCompilerRun::Status::Finished);
  QVERIFY(run.truncated);
  QCOMPARE(run.output.size(), 1 << 20);
  QVERIFY(run.output.startsWith(QLatin1String("hello.pas(1,1) Warning: something\n")));
  qInfo("60 MB of output drained in %lld ms", t.elapsed());
}

// The compiler's own children (assembler, linker) stop with it.
void TstCompilerProcess::cancelStopsEveryProcess() {
  TCompilerProcess process;
  QSignalSpy finished(&process, &TCompilerProcess::finished);
  QVERIFY(process.start(Script("sleep 60 & echo $!; wait"), QDir::tempPath()));
  QTest::qWait(300); // the script has printed its child's pid by now
  QElapsedTimer t;
  t.start();
  process.cancel();
  QTRY_COMPARE(finished.count(), 1);
  QVERIFY(t.elapsed() < 5000);
  QCOMPARE(process.result().status, TCompilerRun::Status::Cancelled);
  const qint64 child = process.result().output.trimmed().toLongLong();
  QVERIFY2(child > 0, qPrintable(process.result().output));
  QTRY_VERIFY(!ProcessAlive(child));
}

// The blocking run keeps the caller's event loop going, so a Cancel handled meanwhile works.
void TstCompilerProcess::cancelFromEventLoop() {
  TCompilerProcess process;
  int ticks = 0;
  QTimer ticker;
  connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  QTimer::singleShot(400, &process, &TCompilerProcess::cancel);
  QElapsedTimer t;
  t.start();
  const TCompilerRun run =
      process.run(Script("echo started; sleep 60; echo never"), QDir::tempPath());
  QVERIFY(t.elapsed() < 5000);
  QCOMPARE(run.status, TCompilerRun::Status::Cancelled);
  QCOMPARE(run.output, QStringLiteral("started\n"));
  QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
  QVERIFY(!process.isRunning());
}

void TstCompilerProcess::busyRefusesSecondStart() {
  TCompilerProcess process;
  QVERIFY(process.start(Script("sleep 60"), QDir::tempPath()));
  QVERIFY(!process.start(Script("echo second"), QDir::tempPath()));
  const TCompilerRun refused = process.run(Script("echo third"), QDir::tempPath());
  QCOMPARE(refused.status, TCompilerRun::Status::FailedToStart);
  process.cancel();
  QTRY_VERIFY(!process.isRunning());
  // A finished process may run again.
  QCOMPARE(process.run(Script("echo again"), QDir::tempPath()).output, QStringLiteral("again\n"));
}

void TstCompilerProcess::asyncFinished() {
  TCompilerProcess process;
  QSignalSpy finished(&process, &TCompilerProcess::finished);
  QVERIFY(process.start(Script("echo one; echo two >&2"), QDir::tempPath()));
  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.count(), 1);
  QCOMPARE(process.result().output, QStringLiteral("one\ntwo\n"));
  // Destroying a running process stops it instead of leaving it behind.
  qint64 pid = 0;
  {
    TCompilerProcess doomed;
    QVERIFY(doomed.start(Script("sleep 60"), QDir::tempPath()));
    QTRY_VERIFY(doomed.isRunning());
    QTest::qWait(100);
    pid = doomed.findChild<QProcess *>()->processId();
    QVERIFY(pid > 0);
  }
  QTRY_VERIFY(!ProcessAlive(pid));
}

QTEST_GUILESS_MAIN(TstCompilerProcess)
#include "tst_compilerprocess.moc"
