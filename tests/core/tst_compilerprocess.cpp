// Tests of the compiler runner with stand-in compilers: output order, environment, failed
// starts, odd and huge output, and cancelling from the caller's event loop.
#include "toolchain/compileoutput.h"
#include "toolchain/compilerprocess.h"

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

// Signal 0 sends nothing and only asks whether the pid can be signalled, so this is true while the
// process exists; a child that has exited but not yet been reaped still counts, which is why
// callers poll it with QTRY_VERIFY.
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
  void howItEnded_data();
  void howItEnded();
  void runCompileInAPrivateFolder();
  void listCompileRun_data();
  void listCompileRun();
  void uncompilablePaths_data();
  void uncompilablePaths();
};

void TstCompilerProcess::mergedOutputInOrder() {
  // Written alternately to both channels, with pauses, as a compiler and its linker do.
  const TCompilerRun run =
      RunCompiler(Script("for i in 1 2 3 4 5; do echo out$i; echo err$i >&2; done; printf tail"),
                  QDir::tempPath());
  // The expected text alternates out and err lines, so both channels must land in one buffer in
  // the order written, and the final "tail" without a line break must still be kept.
  QCOMPARE(run.status, TCompilerRun::Status::Finished);
  QCOMPARE(run.output,
           QStringLiteral("out1\nerr1\nout2\nerr2\nout3\nerr3\nout4\nerr4\nout5\nerr5\ntail"));
  QVERIFY(!run.truncated);
}

void TstCompilerProcess::environmentAndFolder() {
  // Set to a Brazilian locale before the run, yet the expected first line is "C": the runner must
  // override LC_ALL for the compiler.
  qputenv("LC_ALL", "pt_BR.UTF-8");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const TCompilerRun run = RunCompiler(
      Script("echo \"$LC_ALL\"; pwd -P; read x && echo got-input; echo end"), dir.path());
  // Unset right after the run so later tests start without the locale.
  qunsetenv("LC_ALL");
  QCOMPARE(run.output, QStringLiteral("C\n") + QFileInfo(dir.path()).canonicalFilePath() +
                           QStringLiteral("\nend\n"));
}

void TstCompilerProcess::emptyOutput() {
  // A nonzero exit with no output is still a Finished run, not a failed start, and yields an empty
  // output.
  const TCompilerRun run = RunCompiler(Script("exit 3"), QDir::tempPath());
  QCOMPARE(run.status, TCompilerRun::Status::Finished);
  QCOMPARE(run.output, QString());
}

void TstCompilerProcess::failedStart_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("workingDir");
  // Each row fails differently: no such file, a file that cannot be executed, no program at all,
  // and an existing shell with a working folder that does not exist.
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
  // The arguments would print "ran" if the program did start, so the fixed message in the output
  // proves nothing ran.
  c.arguments = {QStringLiteral("-c"), QStringLiteral("echo ran")};
  TCompilerProcess process;
  QSignalSpy started(&process, &TCompilerProcess::started);
  const TCompilerRun run = process.run(c, workingDir);
  QCOMPARE(run.status, TCompilerRun::Status::FailedToStart);
  // A failed start must never emit started.
  QCOMPARE(started.count(), 0);
  QCOMPARE(run.output, QStringLiteral("Erro ao executar o compilador"));
}

// Each line is decoded on its own, so one Windows-1252 line leaves its neighbours' UTF-8 be.
void TstCompilerProcess::oddBytes() {
  const TCompilerRun run = RunCompiler(
      Script(R"(printf 'a\303\247\303\243o.pas(1,1) Error: x\n\351rro\r\nnul\000byte\n\377')"),
      QDir::tempPath());
  // Traced: the first line is valid UTF-8 and gives "ação"; the lone byte starting the second line
  // is not, so that line is read as Windows-1252 and gives "é"; the \r before \n, the NUL and the
  // last unterminated byte all survive.
  QCOMPARE(run.output, QStringLiteral("ação.pas(1,1) Error: x\nérro\r\nnul") + QChar(0) +
                           QStringLiteral("byte\nÿ"));
}

void TstCompilerProcess::longLineAndHugeOutput() {
  // Ten million characters without a line break.
  TCompilerRun run =
      RunCompiler(Script("head -c 10000000 /dev/zero | tr '\\000' x"), QDir::tempPath());
  // No truncation at ten million characters, so the default limit lies above that.
  QCOMPARE(run.output.size(), 10000000);
  QVERIFY(!run.truncated);

  // Far more than the limit: the compiler is drained to its end, the rest is dropped.
  TCompilerProcess process;
  // 1 << 20 is 1,048,576 characters, far below the roughly 60 million bytes the script writes.
  process.setOutputLimit(1 << 20);
  QElapsedTimer t;
  t.start();
  run = process.run(Script("yes 'hello.pas(1,1) Warning: something' | head -c 60000000; echo; "
                           "echo last"),
                    QDir::tempPath());
  // Finished, not cancelled, although output was dropped: exceeding the limit does not stop the
  // compiler.
  QCOMPARE(run.status, TCompilerRun::Status::Finished);
  QVERIFY(run.truncated);
  // Exactly the limit is kept, taken from the start of the output, so "last" is among what is
  // dropped.
  QCOMPARE(run.output.size(), 1 << 20);
  QVERIFY(run.output.startsWith(QLatin1String("hello.pas(1,1) Warning: something\n")));
  // Only reported; no time bound is asserted.
  qInfo("60 MB of output drained in %lld ms", t.elapsed());
}

// The compiler's own children (assembler, linker) stop with it.
void TstCompilerProcess::cancelStopsEveryProcess() {
  TCompilerProcess process;
  QSignalSpy finished(&process, &TCompilerProcess::finished);
  QTemporaryDir dir;
  const QString started = dir.filePath(QStringLiteral("started"));
  // The mark is left after the child's pid was printed.
  QVERIFY(process.start(Script("sleep 60 & echo $!; : >'" + started + "'; wait"), dir.path()));
  // Waiting for the mark guarantees the pid has been printed before cancelling.
  QTRY_VERIFY(QFileInfo::exists(started));
  process.cancel();
  QTRY_COMPARE(finished.count(), 1);
  QCOMPARE(process.result().status, TCompilerRun::Status::Cancelled);
  const qint64 child = process.result().output.trimmed().toLongLong();
  QVERIFY2(child > 0, qPrintable(process.result().output));
  // The grandchild must die too, so cancel reaches beyond the process it started itself.
  QTRY_VERIFY(!ProcessAlive(child));
}

// The blocking run keeps the caller's event loop going, so a Cancel handled meanwhile works.
void TstCompilerProcess::cancelFromEventLoop() {
  TCompilerProcess process;
  QTemporaryDir dir;
  const QString started = dir.filePath(QStringLiteral("started"));
  // A timer of the caller's event loop cancels once the compiler has printed its first line:
  // only a loop that keeps running while run() waits can deliver it.
  bool cancelledByTimer = false;
  QTimer ticker;
  // The flag keeps cancel to one call even though the timer keeps firing every 20 ms.
  connect(&ticker, &QTimer::timeout, [&] {
    if (!cancelledByTimer && QFileInfo::exists(started)) {
      cancelledByTimer = true;
      process.cancel();
    }
  });
  ticker.start(20);
  const TCompilerRun run =
      process.run(Script("echo started; : >'" + started + "'; sleep 60; echo never"), dir.path());
  QVERIFY(cancelledByTimer);
  QCOMPARE(run.status, TCompilerRun::Status::Cancelled);
  // Only the line printed before the cancel is kept; "never" is cut off by the sleep being
  // stopped.
  QCOMPARE(run.output, QStringLiteral("started\n"));
  QVERIFY(!process.isRunning());
}

void TstCompilerProcess::busyRefusesSecondStart() {
  TCompilerProcess process;
  // While the first script sleeps, start returns false and run returns FailedToStart at once
  // instead of waiting or running the second command.
  QVERIFY(process.start(Script("sleep 60"), QDir::tempPath()));
  QVERIFY(!process.start(Script("echo second"), QDir::tempPath()));
  const TCompilerRun refused = process.run(Script("echo third"), QDir::tempPath());
  QCOMPARE(refused.status, TCompilerRun::Status::FailedToStart);
  process.cancel();
  // Cancel alone is not enough; the object is reused only once isRunning is false.
  QTRY_VERIFY(!process.isRunning());
  // A finished process may run again.
  QCOMPARE(process.run(Script("echo again"), QDir::tempPath()).output, QStringLiteral("again\n"));
}

void TstCompilerProcess::asyncFinished() {
  TCompilerProcess process;
  QSignalSpy finished(&process, &TCompilerProcess::finished);
  // start returns at once; the merged result is read through result() after finished.
  QVERIFY(process.start(Script("echo one; echo two >&2"), QDir::tempPath()));
  QVERIFY(finished.wait(10000));
  QCOMPARE(finished.count(), 1);
  QCOMPARE(process.result().output, QStringLiteral("one\ntwo\n"));
  // Destroying a running process stops it instead of leaving it behind.
  qint64 pid = 0;
  {
    TCompilerProcess doomed;
    QSignalSpy started(&doomed, &TCompilerProcess::started);
    QVERIFY(doomed.start(Script("sleep 60"), QDir::tempPath()));
    QVERIFY(started.wait(10000));
    // The started signal carries the pid as its first argument, and it matches the QProcess owned
    // as a child of the object.
    pid = started.first().first().toLongLong();
    QCOMPARE(pid, doomed.findChild<QProcess *>()->processId());
    QVERIFY(pid > 0);
  }
  // Leaving the block destroyed the object while sleep ran; the pid must vanish afterwards.
  QTRY_VERIFY(!ProcessAlive(pid));
}

QTEST_GUILESS_MAIN(TstCompilerProcess)
#include "tst_compilerprocess.moc"

void TstCompilerProcess::howItEnded_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<bool>("crashed");
  QTest::addColumn<int>("code");
  // For the crash rows, code holds the signal number that killed the shell, which signals itself
  // through $$.
  QTest::newRow("success") << "exit 0" << false << 0;
  QTest::newRow("status") << "exit 3" << false << 3;
  QTest::newRow("segmentation fault") << "kill -SEGV $$" << true << int(SIGSEGV);
  QTest::newRow("abort") << "kill -ABRT $$" << true << int(SIGABRT);
}

void TstCompilerProcess::howItEnded() {
  QFETCH(QString, script);
  QFETCH(bool, crashed);
  QFETCH(int, code);
  const TCompilerRun run = RunCompiler(Script(script), QDir::tempPath());
  // A crash is still a Finished run; only crashed and exitCode tell the four rows apart.
  QCOMPARE(run.status, TCompilerRun::Status::Finished);
  QCOMPARE(run.crashed, crashed);
  QCOMPARE(run.exitCode, code);
}

// The compiler runs in a folder of its own that is gone afterwards with what was left in it,
// and the relative folders reach it made absolute against the compiler's folder.
void TstCompilerProcess::runCompileInAPrivateFolder() {
  QTemporaryDir install;
  const QString bin = install.filePath(QStringLiteral("bin"));
  QVERIFY(QDir().mkpath(bin));
  // The script prints its working folder, leaves two files behind, then echoes each argument on
  // its own line.
  TCompilerCommand c = Script(QStringLiteral("pwd -P; touch link1.res ppas.sh; "
                                             "for a in \"$@\"; do echo \"$a\"; done"));
  // With sh -c, the first argument after the script becomes $0 and is not echoed, so 7 lines are
  // expected: the folder plus six arguments.
  c.arguments << QStringLiteral("sh") << QStringLiteral("-Fu../units")
              << QStringLiteral("-Fu/abs/units") << QStringLiteral("-FE../saida/")
              << QStringLiteral("-Fi.") << QStringLiteral("-oola") << QStringLiteral("-Fu");
  const TCompilerRun run = RunCompile(c, bin + QLatin1Char('/'));
  QCOMPARE(run.status, TCompilerRun::Status::Finished);
  const QStringList lines = run.output.split(u'\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 7);
  QVERIFY2(lines[0] != QFileInfo(bin).canonicalFilePath(), qPrintable(lines[0]));
  QVERIFY2(!QFileInfo::exists(lines[0]), qPrintable(lines[0]));
  // Relative switches are resolved against bin: ../units becomes install/units, ../saida/ keeps
  // its slash, and "." becomes bin itself; absolute paths, -oola and a bare -Fu pass unchanged.
  QCOMPARE(lines.mid(1),
           QStringList({"-Fu" + install.filePath("units"), "-Fu/abs/units",
                        "-FE" + install.filePath("saida") + "/", "-Fi" + bin, "-oola", "-Fu"}));
  // bin stays empty, so link1.res and ppas.sh were left in the private folder and went with it.
  QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TstCompilerProcess::listCompileRun_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("output");
  QTest::addColumn<bool>("crashed");
  QTest::addColumn<int>("code");
  // Only the leading items are compared exactly; count checks the total.
  QTest::addColumn<QStringList>("first"); // the first items, exactly
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("errors");
  const int finished = int(TCompilerRun::Status::Finished);
  const QString linking = QStringLiteral("Compiling /x/p.tpr\nLinking /x/p\n");
  const QString summary = QStringLiteral("p.tpr(4,1) Error: Error while linking\n"
                                         "p.tpr(4,1) Fatal: There were 1 errors compiling "
                                         "module, stopping\nFatal: Compilation aborted\n");
  QTest::newRow("clean") << finished << linking + "4 lines compiled, 0.1 sec\n"
                         << false << 0 << QStringList() << 0 << 0;
  // With no message in the output, a crash or failure adds one item describing how the compiler
  // ended, and it counts as an error.
  QTest::newRow("crash with nothing listed")
      << finished << QStringLiteral("Compiling /x/p.tpr\n") << true << 11
      << QStringList({CompilerMessageItem(CompilerEndedBody(true, 11))}) << 1 << 1;
  QTest::newRow("failure with nothing listed")
      << finished << QString() << false << 1
      << QStringList({CompilerMessageItem(CompilerEndedBody(false, 1))}) << 1 << 1;
  // Once an error is already listed, the crash adds no item of its own.
  QTest::newRow("crash after an error")
      << finished << QStringLiteral("p.tpr(3,1) Fatal: Syntax error, \";\" expected\n") << true
      << 11 << QStringList() << 1 << 1;
  QTest::newRow("could not start")
      << int(TCompilerRun::Status::FailedToStart) << CompilerStartFailedText << false << 0
      << QStringList({CompilerMessageItem(CompilerStartFailedBody("/p/bin/ppcx64"))}) << 1 << 1;
  // The ld line precedes the three summary lines; all four are listed and each counts as an error.
  QTest::newRow("linker") << finished
                          << linking +
                                 "/usr/bin/ld.bfd: cannot find -lfoo: No such file or directory\n" +
                                 summary
                          << false << 1
                          << QStringList({CompilerMessageItem(LinkerLineBody(
                                 "/usr/bin/ld.bfd: cannot find -lfoo: No such file or directory"))})
                          << 4 << 4;
  QString many;
  for (int i = 0; i < 30; ++i)
    many += QStringLiteral("p.o: undefined reference to `f%1'\n").arg(i);
  // Of 30 undefined-reference lines, only MaxLinkerLines are listed, plus the three summary lines.
  QTest::newRow("linker lines kept to a few")
      << finished << linking + many + summary << false << 1
      << QStringList({CompilerMessageItem(LinkerLineBody("p.o: undefined reference to `f0'"))})
      << MaxLinkerLines + 3 << MaxLinkerLines + 3;
  // The words in a quoted text are no link failure: nothing is taken for the linker's.
  QTest::newRow("no linking line")
      << finished
      << QStringLiteral("Hint: Start of reading config file /etc/fpc.cfg\nld: x\n") +
             "p.tpr(3,9) Error: Identifier not found \"Error while linking\"\n"
      << false << 1 << QStringList() << 1 << 1;
}

void TstCompilerProcess::listCompileRun() {
  QFETCH(int, status);
  QFETCH(QString, output);
  QFETCH(bool, crashed);
  QFETCH(int, code);
  QFETCH(QStringList, first);
  QFETCH(int, count);
  QFETCH(int, errors);
  TCompilerRun run;
  run.status = TCompilerRun::Status(status);
  run.output = output;
  run.crashed = crashed;
  run.exitCode = code;
  const TCompileListing listing =
      ListCompileRun(run, QStringLiteral("/p/bin/ppcx64"), TListingOptions());
  QCOMPARE(listing.items.mid(0, first.size()), first);
  QCOMPARE(listing.items.size(), count);
  QCOMPARE(listing.errors, errors);
  if (count > 0)
    QVERIFY(!listing.messageText.isEmpty());
}

void TstCompilerProcess::uncompilablePaths_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("links");
  QTest::addColumn<QString>("start"); // "" for a path the compiler takes
  const QString folderChar = QStringLiteral("[Erro] O compilador Free Pascal não aceita %1 no "
                                            "caminho do arquivo: renomeie a pasta \"");
  const QString tooLong = QStringLiteral("[Erro] O caminho do arquivo é longo demais para o "
                                         "compilador Free Pascal (%1 bytes; o limite é 255");
  // Blanks, accents, apostrophe, dollar and braces are all accepted.
  QTest::newRow("blanks and accents") << "/home/ana/meus programas/olá.tpr" << true << "";
  QTest::newRow("apostrophe, dollar, braces") << "/home/ana/d'a$b{c}/p.tpr" << true << "";
  QTest::newRow("quote") << "/home/ana/a\"b/p.tpr" << true << folderChar.arg("aspas (\")");
  QTest::newRow("semicolon") << "/home/ana/a;b/p.tpr" << true
                             << folderChar.arg("ponto e vírgula (;)");
  // Only the linker's script breaks on these: a unit or a syntax check compiles.
  QTest::newRow("quote, no linking") << "/home/ana/a\"b/p.pas" << false << "";
  QTest::newRow("semicolon, no linking") << "/home/ana/a;b/p.pas" << false << "";
  // A backslash is refused even without linking, unlike the quote and the semicolon.
  QTest::newRow("backslash") << "/home/ana/a\\b/p.tpr" << true
                             << folderChar.arg("barra invertida (\\)");
  QTest::newRow("backslash, no linking")
      << "/home/ana/a\\b/p.pas" << false << folderChar.arg("barra invertida (\\)");
  // When the offending character is in the file name, the message asks to rename the file rather
  // than a folder.
  QTest::newRow("semicolon in the file name")
      << "/home/ana/p;q.tpr" << true
      << "[Erro] O compilador Free Pascal não aceita ponto e vírgula (;) no caminho do arquivo: "
         "renomeie o arquivo \"p;q.tpr\"";
  const QString base = QStringLiteral("/home/");
  // "/home/" and "/p.tpr" add 12 bytes, so 243 letters give exactly 255 bytes and 244 give 256,
  // one over.
  QTest::newRow("255 bytes") << base + QString(255 - 12, u'a') + "/p.tpr" << true << "";
  QTest::newRow("256 bytes") << base + QString(256 - 12, u'a') + "/p.tpr" << true
                             << tooLong.arg(256);
  QTest::newRow("256 bytes, no linking")
      << base + QString(256 - 12, u'a') + "/p.pas" << false << tooLong.arg(256);
  QTest::newRow("accents count two")
      << base + QString(122, QChar(0xE7)) + "/p.tpr" << true << tooLong.arg(256);
}

void TstCompilerProcess::uncompilablePaths() {
  QFETCH(QString, path);
  QFETCH(bool, links);
  QFETCH(QString, start);
  const QString body = UncompilablePathBody(path, links);
  if (start.isEmpty())
    QCOMPARE(body, QString());
  else
    QVERIFY2(body.startsWith(start), qPrintable(body));
}
