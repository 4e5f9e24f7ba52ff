// A program on the console's pseudo-terminal: its session, folder and window size, the
// terminal's line editing, Stop reaching the whole process group, and what the end of a run says.
#include "compiler/ptyprocess.h"
#include "compiler/runend.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Collects everything the pseudo-terminal emits and whether it reported its end, so each test can
// start a shell script and then poll for text or for the end within 20 seconds.
struct TRunFixture {
  TPtyProcess pty;
  QByteArray output;
  bool ended = false;

  TRunFixture() {
    // Output accumulates across signals, so waitFor searches everything received so far, not just
    // the latest chunk.
    QObject::connect(&pty, &TPtyProcess::output, [this](const QByteArray &b) { output += b; });
    QObject::connect(&pty, &TPtyProcess::finished, [this] { ended = true; });
  }
  bool start(const QByteArray &script, const QString &folder = QDir::tempPath(), int columns = 80,
             int rows = 24) {
    // Runs the script through /bin/sh -c, so $$ inside the script is the started shell itself; the
    // system environment is passed as a list of NAME=value strings.
    return pty.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(script)},
                     folder, columns, rows,
                     QProcessEnvironment::systemEnvironment().toStringList());
  }
  bool waitFor(const QByteArray &text) {
    // qWaitFor keeps processing events, which is what lets the lambdas above run; it returns false
    // once the timeout passes without a match.
    return QTest::qWaitFor([&] { return output.contains(text); }, 20000);
  }
  bool waitForEnd() { return QTest::qWaitFor([&] { return ended; }, 20000); }
};

// Gone, or a zombie nobody has reaped yet: in either case it no longer runs.
bool ProcessRuns(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly))
    return false;
  const QByteArray text = stat.readAll();
  // The command name in parentheses may itself contain ')', so the last one is used; the state
  // letter sits two bytes after it, e.g. "123 (sh) S 1" gives close 7 and mid(9, 1) = "S".
  const qsizetype close = text.lastIndexOf(')');
  return close > 0 && text.mid(close + 2, 1) != "Z";
}

} // namespace

class TstConsoleRun : public QObject {
  Q_OBJECT
private slots:
  // Its own session and process group, the folder asked for, the terminal's size and kind.
  void sessionFolderAndSize() {
    QTemporaryDir dir;
    TRunFixture run;
    // read splits the stat fields into pid, name, state, parent, process group and session; stty
    // size prints rows before columns.
    QVERIFY(run.start("read -r p c s pp pg sid rest </proc/$$/stat; "
                      "echo \"[$$|$pg|$sid|$(pwd)|$(stty size)|$TERM]\"",
                      dir.path(), 100, 30));
    QVERIFY(run.waitForEnd());
    // The pid is the text between '[' and the first '|'.
    const qint64 pid = run.output.mid(run.output.indexOf('[') + 1).split('|').first().toLongLong();
    QVERIFY(pid > 0);
    // One pid repeated three times means the shell leads both its own process group and its own
    // session; 100 columns by 30 rows reads back as "30 100".
    const QByteArray expected = "[" + QByteArray::number(pid) + "|" + QByteArray::number(pid) +
                                "|" + QByteArray::number(pid) + "|" +
                                QFile::encodeName(dir.path()) + "|30 100|xterm]";
    QVERIFY2(run.output.contains(expected), run.output.constData());
    QCOMPARE(run.pty.exitCode(), 0);
  }

  void windowSizeChangeReachesTheProgram() {
    TRunFixture run;
    // The shell runs the trap between commands, so the loop of short sleeps lets the WINCH handler
    // print soon; it then exits so waitForEnd succeeds.
    QVERIFY(run.start("trap 'echo \"size $(stty size)\"; exit 0' WINCH; echo ready; "
                      "while :; do sleep 0.05; done"));
    QVERIFY(run.waitFor("ready"));
    // Arguments are columns then rows, so 120 by 40 is printed as "40 120".
    run.pty.setWindowSize(120, 40);
    QVERIFY(run.waitFor("size 40 120"));
    QVERIFY(run.waitForEnd());
  }

  // The terminal edits the line before the program reads it: Backspace takes a whole accented
  // letter, Ctrl+U the line so far; Ctrl+D ends the input.
  void lineEditing_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("read");
    // The literal is split so the hex escape \x7f does not swallow the following 'c'; \r stands in
    // for Enter.
    QTest::newRow("backspace") << QByteArray("abx\x7f" "c\r") << QByteArray("[abc]");
    // \xc3\xa3 is one two-byte UTF-8 character, and a single erase must remove both bytes to leave
    // "po".
    QTest::newRow("backspace over an accent") << QByteArray("p\xc3\xa3\x7fo\r") << QByteArray("[po]");
    QTest::newRow("ctrl+u") << QByteArray("lixo\x15" "bom\r") << QByteArray("[bom]");
    // Ctrl+D on an empty line gives end of input, so read fails and the else branch prints [fim].
    QTest::newRow("ctrl+d on an empty line") << QByteArray("\x04") << QByteArray("[fim]");
  }
  void lineEditing() {
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, read);
    TRunFixture run;
    QVERIFY(run.start("echo pronto; if read -r x; then echo \"[$x]\"; else echo '[fim]'; fi"));
    QVERIFY(run.waitFor("pronto"));
    run.pty.write(keys);
    QVERIFY(run.waitForEnd());
    QVERIFY2(run.output.contains(read), run.output.constData());
  }

  void ctrlCInterrupts() {
    TRunFixture run;
    // Prints the process group, the terminal's foreground group, the ignored and blocked signal
    // masks and the terminal settings, so a failed wait shows them in its message.
    QVERIFY(run.start("read -r p c s pp pg sid tty tpgid rest </proc/$$/stat; "
                      "echo \"pronto $pg $tpgid\"; grep -E 'SigIgn|SigBlk' /proc/$$/status; "
                      "stty -a | head -3; sleep 100"));
    QVERIFY(run.waitFor("pronto"));
    // \x03 is the terminal's interrupt key; the shell is expected to end by SIGINT rather than
    // exit with a code.
    run.pty.write("\x03");
    QVERIFY2(run.waitForEnd(), run.output.constData());
    QCOMPARE(run.pty.exitSignal(), SIGINT);
  }

  // Stop reaches the whole group: a program that ignores SIGINT and a child it started in the
  // background both end.
  void stopEndsTheWholeGroup() {
    TRunFixture run;
    // Ignoring SIGINT means an interrupt alone cannot end the shell, and $! reports the background
    // sleep's pid.
    QVERIFY(run.start("trap '' INT; sleep 1000 & echo \"child $!\"; while :; do sleep 0.05; done"));
    QVERIFY(run.waitFor("\r\n"));
    // The terminal turns \n into \r\n, so the pid ends at '\r'.
    const qint64 child =
        run.output.mid(run.output.indexOf("child ") + 6).split('\r').first().toLongLong();
    QVERIFY(child > 0);
    QVERIFY(ProcessRuns(child));
    run.pty.stop(200);
    QVERIFY(run.waitForEnd());
    // SIGKILL as the reported signal shows that stop went past the ignored SIGINT.
    QCOMPARE(run.pty.exitSignal(), SIGKILL);
    // The background child is polled because it ends independently of the shell; a zombie already
    // counts as ended.
    QVERIFY(QTest::qWaitFor([&] { return !ProcessRuns(child); }, 5000));
  }

  // Owning the terminal means owning the program: it ends with its owner.
  void ownerGoneProgramGone() {
    qint64 pid = 0;
    {
      TRunFixture run;
      QVERIFY(run.start("echo pronto; sleep 1000"));
      QVERIFY(run.waitFor("pronto"));
      // The pid is taken before the fixture goes out of scope at the closing brace.
      pid = run.pty.pid();
    }
    // Checked at once with no wait: destroying the fixture must already have ended the program.
    QVERIFY(!ProcessRuns(pid));
  }

  void howItEnded_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("signal");
    // printf adds no newline, so the text is the last thing written before the end.
    QTest::newRow("exit 0 after output") << QByteArray("printf ultima") << 0 << 0;
    QTest::newRow("exit 3") << QByteArray("printf ultima; exit 3") << 3 << 0;
    // The shell sends SIGSEGV to itself, so the expected exit code is 0 and the signal is SIGSEGV.
    QTest::newRow("memory fault") << QByteArray("printf ultima; kill -SEGV $$") << 0 << SIGSEGV;
  }
  void howItEnded() {
    QFETCH(QByteArray, script);
    QFETCH(int, code);
    QFETCH(int, signal);
    TRunFixture run;
    QVERIFY(run.start(script));
    QVERIFY(run.waitForEnd());
    // What it wrote last arrived before the end was told.
    QVERIFY(run.output.contains("ultima"));
    QCOMPARE(run.pty.exitCode(), code);
    QCOMPARE(run.pty.exitSignal(), signal);
  }

  void programThatCannotStart() {
    TPtyProcess pty;
    QByteArray output;
    bool ended = false;
    connect(&pty, &TPtyProcess::output, this, [&](const QByteArray &b) { output += b; });
    connect(&pty, &TPtyProcess::finished, this, [&] { ended = true; });
    // start succeeds even for a missing program; the failure arrives later as exit code 127 plus a
    // message in the output.
    QVERIFY(pty.start(QStringLiteral("/nao/existe"), {}, QDir::tempPath(), 80, 24, {}));
    QVERIFY(QTest::qWaitFor([&] { return ended; }, 20000));
    QCOMPARE(pty.exitCode(), 127);
    QVERIFY(output.contains("Não foi possível iniciar o programa."));
  }

  void endLines_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("first");
    QTest::newRow("normal") << 0 << 0 << false << "" << 0
                            << "O programa terminou normalmente (código de saída 0).";
    QTest::newRow("own exit code") << 3 << 0 << false << "" << 0
                                   << "O programa terminou com o código de saída 3.";
    QTest::newRow("runtime error with its line")
        << 200 << 0 << false << "Runtime error 200 at $0000000000401234\r\n" << 7
        << "O programa terminou com o erro de execução 200 (divisão por zero) na linha 7 de "
           "prova.pas.";
    // Code 2 gets a description only because the output carries the runtime's "Runtime error 2"
    // line; the next row, with no such line, is a plain exit code.
    QTest::newRow("small code named only when the runtime says so")
        << 2 << 0 << false << "Runtime error 2 at $0000000000401234\r\n" << 0
        << "O programa terminou com o erro de execução 2 (arquivo não encontrado).";
    QTest::newRow("halt 2 is not an error") << 2 << 0 << false << "" << 0
                                            << "O programa terminou com o código de saída 2.";
    QTest::newRow("stopped by the user") << 0 << SIGINT << true << "" << 0
                                         << "Programa interrompido pelo usuário";
    QTest::newRow("memory fault") << 0 << SIGSEGV << false << "" << 0
                                  << "O programa foi interrompido pelo sinal 11 (SIGSEGV).";
    QTest::newRow("not found") << 127 << 0 << false << "" << 0
                               << "O programa não foi encontrado (código de saída 127).";
  }
  void endLines() {
    QFETCH(int, code);
    QFETCH(int, signal);
    QFETCH(bool, stopped);
    QFETCH(QString, output);
    QFETCH(int, line);
    QFETCH(QString, first);
    TRunEnd end;
    end.exitCode = code;
    end.signal = signal;
    end.stoppedByUser = stopped;
    end.output = output;
    end.errorLine = line;
    end.errorFile = QStringLiteral("prova.pas");
    // 1234 ms is expected to be shown as "1,234 s", with a comma as the decimal separator.
    end.milliseconds = 1234;
    const QStringList lines = RunEndLines(end);
    // value() gives an empty string past the end of the list, so a short result fails the
    // comparison instead of crashing.
    QCOMPARE(lines.value(0), first);
    QCOMPARE(lines.value(1), QStringLiteral("Tempo de execução: 1,234 s"));
  }
};

QTEST_GUILESS_MAIN(TstConsoleRun)
#include "tst_consolerun.moc"
