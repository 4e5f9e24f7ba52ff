// Tests of running a built program in a terminal: choosing the terminal, splitting parameters
// without a shell, and the wrapper run through a stand-in terminal that reports what it got.
#include "compiler/terminalrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The variables the wrapper itself uses to carry a run into the program: only these count as
// left behind. The caller's own TARVELO_ settings (a build folder, say) rightly pass through.
#define WRAPPER_VARIABLES "^TARVELO_(ARGC|ARG_[0-9]+|STTY|STARTED|SHELL)="

#include <memory>

namespace {

// A stand-in terminal: drops its "-e", runs the rest with no input (so the pause ends at once)
// and keeps everything the window would have shown in a file.
QString MakeFakeTerminal(const QTemporaryDir &dir) {
  const QString path = dir.filePath(QStringLiteral("fake-term"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    qFatal("cannot write the fake terminal");
  file.write("#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\" >\"$(dirname \"$0\")/screen.txt\" "
             "2>&1 </dev/null\n");
  file.close();
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

QString Screen(const QTemporaryDir &dir) {
  QFile file(dir.filePath(QStringLiteral("screen.txt")));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString WriteScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    qFatal("cannot write %s", qPrintable(name));
  file.write("#!/bin/sh\n" + body);
  file.close();
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

} // namespace

class TstTerminalRun : public QObject {
  Q_OBJECT

private slots:
  void splitParameters_data();
  void splitParameters();
  void findTerminal_data();
  void findTerminal();
  void argumentsArriveUnchanged();
  void howTheProgramEnded_data();
  void howTheProgramEnded();
  void terminalThatCannotStart();
  void watchedRunStillGoing();
  void outputCopy();
  void outputCopyKeepsTheEnd();
  void runsWhenScriptCannot();
  void neverRunsTwiceWhenTheRunFilesGo();
  void smallCodeNamedOnlyWhenTheRuntimeSaysSo_data();
  void smallCodeNamedOnlyWhenTheRuntimeSaysSo();
};

void TstTerminalRun::splitParameters_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("words");
  QTest::newRow("blanks") << "  um   dois\ttrês " << QStringList{"um", "dois", "três"};
  QTest::newRow("double quotes") << "\"dois termos\" x" << QStringList{"dois termos", "x"};
  QTest::newRow("single quotes literal") << "'$HOME \\n' y" << QStringList{"$HOME \\n", "y"};
  QTest::newRow("escapes in double quotes")
      << "\"a\\\"b\\\\c\\$d\\x\"" << QStringList{"a\"b\\c$d\\x"};
  QTest::newRow("backslash outside") << "a\\ b c\\'d" << QStringList{"a b", "c'd"};
  QTest::newRow("joined pieces") << "pre\"fix suf\"'x y'" << QStringList{"prefix sufx y"};
  QTest::newRow("empty arguments") << "'' \"\" z" << QStringList{"", "", "z"};
  QTest::newRow("no expansion") << "$HOME `ls` *.pas ; rm -rf x"
                                << QStringList{"$HOME", "`ls`", "*.pas", ";", "rm", "-rf", "x"};
  QTest::newRow("open quote runs to the end") << "a \"b c" << QStringList{"a", "b c"};
  QTest::newRow("nothing") << "   " << QStringList{};
}

void TstTerminalRun::splitParameters() {
  QFETCH(QString, text);
  QFETCH(QStringList, words);
  QCOMPARE(SplitParameters(text), words);
}

void TstTerminalRun::findTerminal_data() {
  QTest::addColumn<QString>("variable");
  QTest::addColumn<QStringList>("installed");
  QTest::addColumn<QString>("program");
  QTest::addColumn<QStringList>("prefix");
  QTest::newRow("user's choice first") << "/opt/t/myterm" << QStringList{"x-terminal-emulator"}
                                       << "/opt/t/myterm" << QStringList{"-e"};
  QTest::newRow("user's choice, known kind")
      << "gnome-terminal" << QStringList{"gnome-terminal", "x-terminal-emulator"}
      << "/usr/bin/gnome-terminal" << QStringList{"--wait", "--"};
  QTest::newRow("debian's alternative") << "" << QStringList{"x-terminal-emulator", "xterm"}
                                        << "/usr/bin/x-terminal-emulator" << QStringList{"-e"};
  QTest::newRow("known by name") << "" << QStringList{"xfce4-terminal"} << "/usr/bin/xfce4-terminal"
                                 << QStringList{"--disable-server", "-x"};
  QTest::newRow("kitty takes the program bare")
      << "" << QStringList{"kitty"} << "/usr/bin/kitty" << QStringList{};
  QTest::newRow("missing choice falls back")
      << "nothere" << QStringList{"xterm"} << "/usr/bin/xterm" << QStringList{"-e"};
  QTest::newRow("none") << "" << QStringList{} << "" << QStringList{};
}

void TstTerminalRun::findTerminal() {
  QFETCH(QString, variable);
  QFETCH(QStringList, installed);
  QFETCH(QString, program);
  QFETCH(QStringList, prefix);
  const TTerminal terminal = FindTerminal(variable, [&](const QString &name) {
    if (name.startsWith(QLatin1Char('/')))
      return name;
    return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
  });
  QCOMPARE(terminal.program, program);
  QCOMPARE(terminal.isValid(), !program.isEmpty());
  QCOMPARE(terminal.commandPrefix, prefix);
}

// Program path and arguments with blanks, accents and shell syntax reach the program unchanged,
// in its own folder.
void TstTerminalRun::argumentsArriveUnchanged() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("meus programas ção")));
  const QString folder = dir.filePath(QStringLiteral("meus programas ção"));
  const QString program =
      WriteScript(dir, QStringLiteral("meus programas ção/olá mundo"),
                  "pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\nexit 3\n");
  const TTerminal terminal{MakeFakeTerminal(dir), {QStringLiteral("-e")}};
  const QStringList arguments =
      SplitParameters(QStringLiteral("\"dois termos\" $HOME `id` '; rm -rf x' * ''"));
  QCOMPARE(RunAndWait(terminal, program, arguments, folder), 3);
  // The exit code is written before the report is printed, so the wait ends first.
  QVERIFY(QTest::qWaitFor([&] { return Screen(dir).contains(QStringLiteral("Pressione")); }));
  const QString screen = Screen(dir);
  QVERIFY2(screen.startsWith(folder + QStringLiteral("\n[dois termos]\n[$HOME]\n[`id`]\n"
                                                     "[; rm -rf x]\n[*]\n[]\n")),
           qPrintable(screen));
  QVERIFY2(screen.contains(QStringLiteral("O programa terminou com o código de saída 3.")),
           qPrintable(screen));
  QVERIFY(screen.contains(QStringLiteral("Tempo de execução: ")));
  QVERIFY(screen.contains(QStringLiteral("Pressione Enter para fechar...")));
}

void TstTerminalRun::howTheProgramEnded_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("told");
  QTest::newRow("normal") << QByteArray("echo oi\n") << 0
                          << "O programa terminou normalmente (código de saída 0).";
  // The Free Pascal runtime ends a program with its runtime error's number.
  QTest::newRow("runtime error 216") << QByteArray("exit 216\n") << 216
                                     << "O programa terminou com o erro de execução 216 "
                                        "(acesso inválido à memória).";
  QTest::newRow("runtime error 106")
      << QByteArray("exit 106\n") << 106 << "erro de execução 106 (formato numérico inválido)";
  QTest::newRow("signal") << QByteArray("kill -SEGV $$\n") << 139
                          << "O programa foi interrompido pelo sinal 11 (SIGSEGV).";
}

void TstTerminalRun::howTheProgramEnded() {
  QFETCH(QByteArray, body);
  QFETCH(int, code);
  QFETCH(QString, told);
  QTemporaryDir dir;
  const QString program = WriteScript(dir, QStringLiteral("prog"), body);
  const TTerminal terminal{MakeFakeTerminal(dir), {QStringLiteral("-e")}};
  QCOMPARE(RunAndWait(terminal, program, {}, dir.path()), code);
  QVERIFY(QTest::qWaitFor([&] { return Screen(dir).contains(QStringLiteral("Pressione")); }));
  QVERIFY2(Screen(dir).contains(told), qPrintable(Screen(dir)));
}

void TstTerminalRun::terminalThatCannotStart() {
  QTemporaryDir dir;
  const TTerminal missing{dir.filePath(QStringLiteral("no-such-terminal")), {}};
  QCOMPARE(RunAndWait(missing, QStringLiteral("/bin/true"), {}, dir.path()), -1);
  QVERIFY(!StartInTerminal(missing, QStringLiteral("/bin/true"), {}, dir.path()));
  QCOMPARE(RunAndWait(TTerminal{}, QStringLiteral("/bin/true"), {}, dir.path()), -1);
  // A terminal that ends without ever running the wrapper is not waited for forever.
  const TTerminal quits{QStringLiteral("/bin/true"), {}};
  QElapsedTimer timer;
  timer.start();
  QCOMPARE(RunAndWait(quits, QStringLiteral("/bin/true"), {}, dir.path()), -1);
  QVERIFY(timer.elapsed() < 30000);
}

QTEST_GUILESS_MAIN(TstTerminalRun)
#include "tst_terminalrun.moc"

// A program started with the wrapper's files counts as running from its start (a terminal may
// take a moment before the wrapper writes its id) until it ends, not until its window closes.
void TstTerminalRun::watchedRunStillGoing() {
  QTemporaryDir dir;
  const TTerminal terminal{MakeFakeTerminal(dir), {QStringLiteral("-e")}};
  const QString status = dir.filePath(QStringLiteral("status"));
  const QString pid = dir.filePath(QStringLiteral("pid"));
  const QString stop = dir.filePath(QStringLiteral("stop"));
  // Nothing written yet: running within the start grace only.
  QVERIFY(RunStillGoing(status, pid, 0));
  QVERIFY(!RunStillGoing(status, pid, 20000));
  QVERIFY(StartInTerminal(
      terminal, QStringLiteral("/bin/sh"),
      {QStringLiteral("-c"), QStringLiteral("while [ ! -e \"$0\" ]; do sleep 0.05; done"), stop},
      dir.path(), status, pid));
  QTRY_VERIFY(QFileInfo::exists(pid));
  // Long past the grace, the wrapper's id decides.
  QVERIFY(RunStillGoing(status, pid, 20000));
  QFile(stop).open(QIODevice::WriteOnly);
  QTRY_VERIFY(QFileInfo::exists(status));
  QVERIFY(!RunStillGoing(status, pid, 0));
  // A wrapper that is gone without a status (killed with its window) does not run either.
  QFile::remove(status);
  QTRY_VERIFY(!RunStillGoing(status, pid, 20000));
}

// With a copy asked for, the program still writes to a terminal, gets its arguments exactly as
// given (they travel through the environment to the fixed command), leaves nothing of that
// route in its environment, and the copy holds what it showed; reading the copy removes it.
void TstTerminalRun::outputCopy() {
  QTemporaryDir dir;
  const QString program =
      WriteScript(dir, QStringLiteral("olá prog"),
                  "[ -t 1 ] && echo 'saída: terminal'\n"
                  "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
                  "env | grep -cE '" WRAPPER_VARIABLES "' | sed 's/^/restos: /'\n"
                  "echo \"shell: $SHELL\"\nexit 7\n");
  const TTerminal terminal{MakeFakeTerminal(dir), {QStringLiteral("-e")}};
  const QStringList arguments = {QStringLiteral("dois termos"), QStringLiteral("$(id) `id` \"'"),
                                 QStringLiteral("linha\nnova"), QString(), QStringLiteral("*")};
  const QString shellBefore = qEnvironmentVariable("SHELL");
  qputenv("SHELL", "/bin/minha-shell");
  QString output;
  const int code = RunAndWait(terminal, program, arguments, dir.path(), &output);
  if (shellBefore.isEmpty())
    qunsetenv("SHELL");
  else
    qputenv("SHELL", shellBefore.toUtf8());
  QCOMPARE(code, 7);
  output.remove(QLatin1Char('\r'));
  const QString shown = QStringLiteral("saída: terminal\n[dois termos]\n[$(id) `id` \"']\n"
                                       "[linha\nnova]\n[]\n[*]\nrestos: 0\n"
                                       "shell: /bin/minha-shell\n");
  QVERIFY2(output.contains(shown), qPrintable(output));
  // The terminal itself showed the same, followed by the wrapper's report, which is not copied.
  QVERIFY(QTest::qWaitFor([&] { return Screen(dir).contains(QStringLiteral("Pressione")); }));
  QVERIFY2(Screen(dir).remove(QLatin1Char('\r')).contains(shown), qPrintable(Screen(dir)));
  QVERIFY(!output.contains(QStringLiteral("código de saída")));
  // Nothing of the copy is left in the run's folder.
  const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System);
  QVERIFY2(!left.contains(QStringLiteral("saida")) && !left.contains(QStringLiteral("saida.fifo")),
           qPrintable(left.join(u',')));
  QCOMPARE(ReadRunOutput(QString()), QString());
}

// A program that writes without end leaves only the end of its output in the copy.
void TstTerminalRun::outputCopyKeepsTheEnd() {
  QTemporaryDir dir;
  const QString program =
      WriteScript(dir, QStringLiteral("prog"),
                  "i=0; while [ $i -lt 6000 ]; do echo \"linha $i ........................"
                  "................................................................\"; "
                  "i=$((i + 1)); done\necho fim\n");
  const TTerminal terminal{MakeFakeTerminal(dir), {QStringLiteral("-e")}};
  QString output;
  QCOMPARE(RunAndWait(terminal, program, {}, dir.path(), &output), 0);
  QVERIFY2(output.size() <= 262144, qPrintable(QString::number(output.size())));
  QVERIFY(output.size() > 200000);
  QVERIFY(output.contains(QStringLiteral("linha 5999 ")));
  QVERIFY(!output.contains(QStringLiteral("linha 0 ")));
  QVERIFY(output.indexOf(QStringLiteral("\nfim")) > output.indexOf(QStringLiteral("linha 5999 ")));
}

// Exit codes below 100 are also what a program's own Halt(n) gives: they are named as runtime
// errors only when the runtime printed its report.
void TstTerminalRun::smallCodeNamedOnlyWhenTheRuntimeSaysSo_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("told");
  QTest::newRow("halt(2)") << QByteArray("exit 2\n")
                           << "O programa terminou com o código de saída 2.";
  QTest::newRow("runtime error 2")
      << QByteArray("echo 'Runtime error 2 at $0000000000401234'\nexit 2\n")
      << "O programa terminou com o erro de execução 2 (arquivo não encontrado).";
}

void TstTerminalRun::smallCodeNamedOnlyWhenTheRuntimeSaysSo() {
  QFETCH(QByteArray, body);
  QFETCH(QString, told);
  QTemporaryDir dir;
  const QString program = WriteScript(dir, QStringLiteral("prog"), body);
  const TTerminal terminal{MakeFakeTerminal(dir), {QStringLiteral("-e")}};
  QString output;
  QCOMPARE(RunAndWait(terminal, program, {}, dir.path(), &output), 2);
  QVERIFY(QTest::qWaitFor([&] { return Screen(dir).contains(QStringLiteral("Pressione")); }));
  QVERIFY2(Screen(dir).contains(told), qPrintable(Screen(dir)));
}

// Where script cannot give the program a terminal (no pseudo-terminals), the program still runs,
// only without a copy.
void TstTerminalRun::runsWhenScriptCannot() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
  WriteScript(dir, QStringLiteral("bin/script"),
              "echo 'script: failed to create pseudo-terminal' >&2\nexit 1\n");
  const QString program =
      WriteScript(dir, QStringLiteral("prog"),
                  "echo \"[$1]\"; env | grep -cE '" WRAPPER_VARIABLES "'\nexit 5\n");
  const TTerminal terminal{MakeFakeTerminal(dir), {QStringLiteral("-e")}};
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", dir.filePath(QStringLiteral("bin")).toLocal8Bit() + ':' + path);
  QString output;
  const int code =
      RunAndWait(terminal, program, {QStringLiteral("dois termos")}, dir.path(), &output);
  qputenv("PATH", path);
  QCOMPARE(code, 5);
  QVERIFY(QTest::qWaitFor([&] { return Screen(dir).contains(QStringLiteral("Pressione")); }));
  QVERIFY2(Screen(dir).contains(QStringLiteral("[dois termos]\n0\n")), qPrintable(Screen(dir)));
  QVERIFY(!output.contains(QStringLiteral("[dois termos]")));
}

// Closing the IDE removes the run's private folder while the program still runs in its terminal
// window; the program must not run a second time when it ends.
void TstTerminalRun::neverRunsTwiceWhenTheRunFilesGo() {
  QTemporaryDir dir;
  const QString program = WriteScript(
      dir, QStringLiteral("prog"),
      "echo run >>\"$1/runs.txt\"\nwhile [ ! -e \"$1/go\" ]; do sleep 0.05; done\n");
  auto runFiles = std::make_unique<QTemporaryDir>();
  QProcess wrapper;
  const QStringList command = RunWrapperCommand(
      runFiles->filePath(QStringLiteral("status")), runFiles->filePath(QStringLiteral("pid")),
      false, program, {dir.path()}, runFiles->filePath(QStringLiteral("saida")));
  wrapper.setStandardInputFile(QProcess::nullDevice());
  wrapper.start(command.first(), command.mid(1));
  QVERIFY(wrapper.waitForStarted());
  const auto runs = [&] {
    QFile file(dir.filePath(QStringLiteral("runs.txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().count("run") : 0;
  };
  QTRY_COMPARE_WITH_TIMEOUT(runs(), 1, 20000);
  runFiles.reset(); // the IDE closed
  WriteScript(dir, QStringLiteral("go"), "");
  QVERIFY(wrapper.waitForFinished(20000));
  QCOMPARE(runs(), 1);
}
