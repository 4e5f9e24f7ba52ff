// The teacher's command line with the real Free Pascal compiler: a folder compiled into its two
// reports, a compile stopped at its limit, programs run against test cases in a private folder,
// and one program run on the console with its input, exit code and runtime error.
#include "testfiles.h"
#include "testinstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

QByteArray Read(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Run {
  int code = -1;
  QString out;
  QString err;
};

// The program copied into the test installation, so it compiles with that installation's
// compiler and the test's own settings.
// tempDir, when given, is the temporary folder it gets.
Run Tarvelo(const TestInstallation &installation, const QStringList &arguments,
            const QByteArray &input = QByteArray(), const QString &tempDir = QString()) {
  const QString exe = installation.path(QStringLiteral("tarvelo"));
  if (!QFileInfo::exists(exe)) {
    QFile::copy(QStringLiteral(TARVELO_EXE), exe);
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  QProcess process;
  if (!tempDir.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tempDir);
    process.setProcessEnvironment(env);
  }
  process.start(exe, arguments);
  process.write(input);
  process.closeWriteChannel();
  Run result;
  if (!process.waitForFinished(180000))
    return result;
  result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

// RFC 4180, as a spreadsheet reads it, after the byte order mark.
QList<QStringList> ParseCsv(const QByteArray &bytes) {
  return ParseCsv(QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes),
                  QLatin1Char(';'));
}

QStringList RowOf(const QList<QStringList> &rows, const QString &file) {
  for (const QStringList &row : rows)
    if (!row.isEmpty() && row.first() == file)
      return row;
  return {};
}

// Processes whose command line names the folder: a compiler that was stopped must be gone
// with everything it started.
QStringList ProcessesNaming(const QString &folder) {
  QStringList found;
  const QByteArray needle = QFile::encodeName(folder);
  for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    if (pid.toInt() <= 0 || pid.toInt() == int(::getpid()))
      continue;
    const QByteArray cmdline = Read(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.contains(needle))
      found << pid + QLatin1Char(' ') + QString::fromLocal8Bit(cmdline).replace(QChar(0), ' ');
  }
  return found;
}

const char *const Correct = "program correto;\nvar a, b: integer;\nbegin\n  readln(a, b);\n"
                            "  writeln(a + b);\nend.\n";
const char *const Subtracts = "program subtrai;\nvar a, b: integer;\nbegin\n  readln(a, b);\n"
                              "  writeln(a - b);\nend.\n";
const char *const Divides = "program divide;\nvar a, b: integer;\nbegin\n  readln(a, b);\n"
                            "  writeln(a div b);\nend.\n";
const char *const Faulty = "program erros;\nvar x: integer;\nbegin\n  x := 1;\n"
                           "  writelnx(x);\nend.\n";
const char *const Endless = "program laco;\nbegin\n  while true do ;\nend.\n";
// Each macro stands for eight of the next: the compiler has 8^11 empty statements to read,
// which takes it far longer than any limit, in constant memory.
const char *const EndlessCompile = "program macros;\n{$macro on}\n"
                                   "{$define a:=b b b b b b b b}\n{$define b:=c c c c c c c c}\n"
                                   "{$define c:=d d d d d d d d}\n{$define d:=e e e e e e e e}\n"
                                   "{$define e:=f f f f f f f f}\n{$define f:=g g g g g g g g}\n"
                                   "{$define g:=h h h h h h h h}\n{$define h:=i i i i i i i i}\n"
                                   "{$define i:=j j j j j j j j}\n{$define j:=k k k k k k k k}\n"
                                   "{$define k:=; ; ; ; ; ; ; ;}\nbegin\n  a\nend.\n";

} // namespace

class TstBatchFolder : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    if (!QFileInfo(QStringLiteral(TEST_INSTALL_DIR "/bin/" TARVELO_NATIVE_COMPILER)).isExecutable())
      QSKIP("no Free Pascal compiler in the build tree");
  }

  // Six programs: one faulty, one with an accent in a name (told in plain words, naming it, as the
  // window does), one with accents and a comma in its name, one the compiler never finishes, one
  // that reads input, one plain. Both reports get six rows; the endless compile is stopped at the
  // limit with the assembler or linker it might have started.
  void folderReports() {
    TestInstallation installation;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("turma"));
    Write(folder + QStringLiteral("/com_erro.pas"), Faulty);
    Write(folder + QStringLiteral("/acento.pas"), "program m;\nvar média: integer;\nbegin\nend.\n");
    Write(folder + QStringLiteral("/média, turma B.tpr"), Correct);
    Write(folder + QStringLiteral("/sem_fim.pas"), EndlessCompile);
    Write(folder + QStringLiteral("/le_entrada.pas"), Subtracts);
    Write(folder + QStringLiteral("/ola.pas"), "program ola;\nbegin\n  writeln('olá');\nend.\n");

    const Run run = Tarvelo(installation, {QStringLiteral("--compilar"), folder,
                                           QStringLiteral("--tempo-limite"), QStringLiteral("4")});
    QCOMPARE(run.code, 1);
    QVERIFY2(QTest::qWaitFor([&] { return ProcessesNaming(folder).isEmpty(); }, 5000),
             qPrintable(ProcessesNaming(folder).join('\n')));

    const QStringList progress = run.out.split(QLatin1Char('\n'))
                                     .filter(QRegularExpression(QStringLiteral("^\\[\\d/6\\] ")));
    QCOMPARE(progress.size(), 6);

    struct Expected {
      QString file, compiled, errors, line, firstError;
    };
    const QList<Expected> expected = {
        {"com_erro.pas", "não", "1", "5", "Identificador \"writelnx\" não encontrado"},
        {"acento.pas", "não", "1", "2", "Nomes não podem ter acentos: \"média\""},
        {"média, turma B.tpr", "sim", "0", "", ""},
        {"sem_fim.pas", "tempo esgotado", "1", "", "a compilação passou de 4 s e foi interrompida"},
        {"le_entrada.pas", "sim", "0", "", ""},
        {"ola.pas", "sim", "0", "", ""},
    };
    const QByteArray csv = Read(folder + QStringLiteral("/relatorio.csv"));
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = ParseCsv(csv);
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows.first().mid(0, 6),
             QStringList({"Arquivo", "Compilado", "Erros", "Avisos", "Linha", "Primeiro erro"}));
    const QString html = QString::fromUtf8(Read(folder + QStringLiteral("/relatorio.html")));
    QCOMPARE(html.count(QStringLiteral("<tr><td>")), 6);
    for (const Expected &e : expected) {
      const QStringList row = RowOf(rows, e.file);
      QVERIFY2(row.size() == 6, qPrintable(e.file + QStringLiteral(": ") + row.join('|')));
      QCOMPARE(row.at(1), e.compiled);
      QCOMPARE(row.at(2), e.errors);
      QCOMPARE(row.at(4), e.line);
      QCOMPARE(row.at(5), e.firstError);
      QVERIFY2(progress.filter(QStringLiteral("] ") + e.file + QStringLiteral(": ")).size() == 1,
               qPrintable(e.file));
      QVERIFY2(html.contains(QStringLiteral("<tr><td>") + e.file.toHtmlEscaped() +
                             QStringLiteral("</td>")),
               qPrintable(e.file));
    }
    // The programs and compiled units went to folders of their own, not beside the sources.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             QStringList({"acento.pas", "com_erro.pas", "le_entrada.pas", "média, turma B.tpr",
                          "ola.pas", "relatorio.csv", "relatorio.html", "sem_fim.pas"}));
  }

  // Each program compiled once and run on three cases; each verdict as it should be, the first
  // differing line in the page.
  void testCases() {
    TestInstallation installation;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("entregas"));
    const QString cases = dir.filePath(QStringLiteral("casos"));
    Write(folder + QStringLiteral("/certo.pas"), Correct);
    Write(folder + QStringLiteral("/subtrai.pas"), Subtracts);
    Write(folder + QStringLiteral("/divide.pas"), Divides);
    Write(folder + QStringLiteral("/laco.pas"), Endless);
    Write(folder + QStringLiteral("/quebrado.pas"), Faulty);
    Write(cases + QStringLiteral("/1_pequeno.entrada"), "1 2\n");
    Write(cases + QStringLiteral("/1_pequeno.saida"), "3\n");
    // Written on another system: CR LF, blanks at the end, an empty last line.
    Write(cases + QStringLiteral("/2_grande.entrada"), "10 5\r\n");
    Write(cases + QStringLiteral("/2_grande.saida"), "15   \r\n\r\n");
    Write(cases + QStringLiteral("/3_zero.entrada"), "4 0\n");
    Write(cases + QStringLiteral("/3_zero.saida"), "4");
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temp));

    const Run run = Tarvelo(installation,
                            {QStringLiteral("--testar"), folder, QStringLiteral("--casos"), cases,
                             QStringLiteral("--tempo-execucao"), QStringLiteral("1")},
                            QByteArray(), temp);
    QCOMPARE(run.code, 1);
    // Every compile's and every run's private folder is gone.
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QVERIFY2(QTest::qWaitFor([&] { return ProcessesNaming(folder).isEmpty(); }, 5000),
             qPrintable(ProcessesNaming(folder).join('\n')));

    const QList<QStringList> rows = ParseCsv(Read(folder + QStringLiteral("/relatorio.csv")));
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.first().mid(6), QStringList({"Caso 1_pequeno", "Caso 2_grande", "Caso 3_zero",
                                               "Códigos de saída"}));
    const QList<QStringList> expected = {
        {"certo.pas", "sim", "passou", "passou", "passou"},
        {"subtrai.pas", "sim", "saída diferente", "saída diferente", "passou"},
        {"divide.pas", "sim", "saída diferente", "saída diferente", "erro de execução 200"},
        {"laco.pas", "sim", "tempo esgotado", "tempo esgotado", "tempo esgotado"},
        {"quebrado.pas", "não", "não executado", "não executado", "não executado"},
    };
    for (const QStringList &e : expected) {
      const QStringList row = RowOf(rows, e.first());
      QCOMPARE(row.size(), 10);
      QCOMPARE(QStringList({row.at(0), row.at(1), row.at(6), row.at(7), row.at(8)}), e);
    }
    QVERIFY(run.out.contains(QStringLiteral("certo.pas: 3 de 3 casos passaram")));
    QVERIFY(run.out.contains(QStringLiteral("subtrai.pas: 1 de 3 casos passaram")));

    const QString html = QString::fromUtf8(Read(folder + QStringLiteral("/relatorio.html")));
    QVERIFY(html.contains(QStringLiteral("<strong>subtrai.pas</strong>, caso <strong>1_pequeno"
                                         "</strong>: primeira diferença na linha 1\n"
                                         "<pre>esperado: «3»\nobtido:   «-1»</pre>")));
    QVERIFY(html.contains(QStringLiteral("<strong>divide.pas</strong>, caso <strong>2_grande"
                                         "</strong>: primeira diferença na linha 1\n"
                                         "<pre>esperado: «15»\nobtido:   «2»</pre>")));
    QVERIFY2(html.contains(QStringLiteral("<li><strong>divide.pas</strong>, caso <strong>3_zero"
                                          "</strong>: erro de execução 200: divisão por zero, "
                                          "na linha 5 de divide.pas</li>")),
             qPrintable(html));
  }

  // A learner's program in a test run sees only its own box: its working folder is its HOME,
  // the environment holds four variables (PATH, LANG, HOME, PWD), the submissions and the cases
  // are out of its sight, and it may start a few processes of its own.
  // The cases folder is an exercise's: exercicio.ini weighs the cases, hides one from the
  // learners and compares loosely; the teacher sees every case in full and a weighted score per
  // program in the console, the CSV and the page.
  void weightedScoreFromAnExercise() {
    TestInstallation installation;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("entregas"));
    const QString exercise = dir.filePath(QStringLiteral("soma"));
    const QByteArray read = "program p;\nvar a, b: integer;\nbegin\n  readln(a, b);\n";
    // Capitals and blanks of its own: right under the loose comparison.
    Write(folder + QStringLiteral("/certo.pas"), read + "  writeln('SOMA:   ', a + b);\nend.\n");
    Write(folder + QStringLiteral("/positivos.pas"),
          read + "  writeln('Soma: ', abs(a) + abs(b));\nend.\n");
    Write(exercise + QStringLiteral("/enunciado.md"), "# Soma\n\nLeia dois inteiros...\n");
    Write(exercise + QStringLiteral("/1.entrada"), "1 2\n");
    Write(exercise + QStringLiteral("/1.saida"), "Soma: 3\n");
    Write(exercise + QStringLiteral("/2.entrada"), "10 -4\n");
    Write(exercise + QStringLiteral("/2.saida"), "Soma: 6\n");
    Write(exercise + QStringLiteral("/exercicio.ini"),
          "[exercicio]\ncomparacao = flexivel\n[2]\noculto = sim\npeso = 3\n"
          "mensagem = Some também os negativos.\n");

    const Run run = Tarvelo(
        installation, {QStringLiteral("--testar"), folder, QStringLiteral("--casos"), exercise});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.out.contains(QStringLiteral("certo.pas: 2 de 2 casos passaram, nota 100%")),
             qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("positivos.pas: 1 de 2 casos passaram, nota 25%")));

    const QList<QStringList> rows = ParseCsv(Read(folder + QStringLiteral("/relatorio.csv")));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.first().mid(6),
             QStringList({"Caso 1", "Caso 2 (oculto, peso 3)", "Nota", "Códigos de saída"}));
    QCOMPARE(RowOf(rows, QStringLiteral("certo.pas")).mid(6),
             QStringList({"passou", "passou", "100%", ""}));
    QCOMPARE(RowOf(rows, QStringLiteral("positivos.pas")).mid(6),
             QStringList({"passou", "saída diferente", "25%", ""}));

    const QString html = QString::fromUtf8(Read(folder + QStringLiteral("/relatorio.html")));
    QVERIFY(html.contains(QStringLiteral("<th>2 (oculto, peso 3)</th><th>Nota</th>")));
    QVERIFY(html.contains(QStringLiteral("<td class=\"num\">25%</td>")));
    // The hidden case in full, for the teacher.
    QVERIFY2(html.contains(QStringLiteral("<strong>positivos.pas</strong>, caso <strong>2"
                                          "</strong>: primeira diferença na linha 1\n"
                                          "<pre>esperado: «Soma: 6»\nobtido:   «Soma: 14»</pre>")),
             qPrintable(html));
  }

  void caseRunsAreConfined() {
    TestInstallation installation;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("entregas"));
    const QString cases = dir.filePath(QStringLiteral("casos"));
    const QString source = folder + QStringLiteral("/espia.pas");
    const QString caseFile = Write(cases + QStringLiteral("/a.entrada"), "\n");
    Write(source,
          QStringLiteral("program espia;\nuses sysutils;\nvar r: string;\nbegin\n"
                         "  writeln('fonte: ', FileExists('%1'));\n"
                         "  writeln('caso: ', FileExists('%2'));\n"
                         "  writeln('home: ', GetEnvironmentVariable('HOME') = GetCurrentDir);\n"
                         "  writeln('pasta: ', Pos('%3', GetCurrentDir) = 1);\n"
                         "  writeln('variaveis: ', GetEnvironmentVariableCount);\n"
                         "  try\n    r := IntToStr(ExecuteProcess('/bin/true', []));\n"
                         "  except\n    r := 'falhou';\n  end;\n"
                         "  writeln('processo: ', r);\nend.\n")
              .arg(source, caseFile, dir.path())
              .toUtf8());
    Write(cases + QStringLiteral("/a.saida"), "fonte: FALSE\ncaso: FALSE\nhome: TRUE\npasta: FALSE\n"
                                              "variaveis: 4\nprocesso: 0\n");
    const Run run = Tarvelo(installation,
                            {QStringLiteral("--testar"), folder, QStringLiteral("--casos"), cases});
    const QString html = QString::fromUtf8(Read(folder + QStringLiteral("/relatorio.html")));
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err + html));
  }

  // A process the program started and left behind is stopped with it.
  void runStopsWhatTheProgramStarted() {
    TestInstallation installation;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("entregas"));
    const QString cases = dir.filePath(QStringLiteral("casos"));
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temp));
    Write(folder + QStringLiteral("/deixa_filho.pas"),
          "program deixa_filho;\nuses baseunix, sysutils;\nbegin\n  if fpFork = 0 then\n"
          "    repeat Sleep(50) until false;\n  writeln('pai');\nend.\n");
    Write(cases + QStringLiteral("/a.entrada"), "");
    Write(cases + QStringLiteral("/a.saida"), "pai\n");
    const Run run = Tarvelo(installation,
                            {QStringLiteral("--testar"), folder, QStringLiteral("--casos"), cases},
                            QByteArray(), temp);
    // A killed process takes a moment to leave.
    const bool gone = QTest::qWaitFor([&] { return ProcessesNaming(QStringLiteral("/programa/programa")).isEmpty(); }, 5000);
    const QStringList left = ProcessesNaming(QStringLiteral("/programa/programa"));
    for (const QString &process : left)
      ::kill(process.section(QLatin1Char(' '), 0, 0).toInt(), SIGKILL);
    QVERIFY2(gone, qPrintable(left.join('\n')));
    QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
  }

  // One program on the console: its input passes through, its output is its own, its exit code
  // is ours, and a runtime error is told in Portuguese with its line.
  void executeProgram_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("errParts");
    QTest::newRow("input, arguments, exit code")
        << QByteArray("program eco;\nvar s: string;\nbegin\n  readln(s);\n"
                      "  writeln('eco: ', s, ' [', paramstr(1), '] ', paramcount);\n"
                      "  writeln(stderr, 'só no erro');\n  halt(3);\nend.\n")
        << QStringList{"um dois", "$HOME;true"} << QByteArray("olá mundo\n") << 3
        << "eco: olá mundo [um dois] 2\n"
        << QStringList{"só no erro\n"};
    QTest::newRow("runtime error")
        << QByteArray(Divides) << QStringList() << QByteArray("7 0\n") << 200 << ""
        << QStringList{"Erro de execução 200: divisão por zero", "na linha 5 de programa.pas"};
    // The runtime names the error the exception stands for; the program exits with 217.
    QTest::newRow("uncaught exception")
        << QByteArray("program excecao;\nuses sysutils;\nvar a, b: integer;\nbegin\n"
                      "  readln(a, b);\n  writeln(a div b);\nend.\n")
        << QStringList() << QByteArray("1 0\n") << 217 << ""
        << QStringList{"Erro de execução 200: divisão por zero", "exceção EDivByZero",
                       "na linha 6 de programa.pas"};
    QTest::newRow("does not compile")
        << QByteArray(Faulty) << QStringList() << QByteArray() << 1
        << ">   [Erro] programa.pas(5,3): Identificador \"writelnx\" não encontrado\n"
           ">   [Fatal] programa: Existe 1 erro na compilação do módulo.\n"
           ">   [Fatal] Compilação abortada\n"
        << QStringList();
  }
  void executeProgram() {
    QFETCH(QByteArray, source);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QStringList, errParts);
    TestInstallation installation;
    QTemporaryDir dir;
    const QString path = Write(dir.filePath(QStringLiteral("programa.pas")), source);
    const Run run =
        Tarvelo(installation, QStringList{QStringLiteral("--executar"), path} + arguments, input);
    QVERIFY2(run.code == code, qPrintable(run.out + run.err));
    QCOMPARE(run.out, out);
    for (const QString &part : errParts)
      QVERIFY2(run.err.contains(part), qPrintable(run.err));
    if (errParts.isEmpty() && code != 1)
      QCOMPARE(run.err, QString());
  }

  void helpNamesTheOptions() {
    TestInstallation installation;
    const Run run = Tarvelo(installation, {QStringLiteral("--help")});
    QCOMPARE(run.code, 0);
    for (const char *option :
         {"--executar ARQUIVO [PARÂMETROS...]", "--compilar PASTA", "--testar PASTA --casos CASOS",
          "--tarefas N", "--tempo-limite S", "--tempo-execucao S"})
      QVERIFY2(run.out.contains(QString::fromUtf8(option)), option);
  }

  void wrongOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no cases") << QStringList{"--testar", "."} << "--testar pede --casos CASOS";
    QTest::newRow("unknown option")
        << QStringList{"--compilar", ".", "--rapido", "1"} << "opção desconhecida: --rapido";
    QTest::newRow("tasks not a number") << QStringList{"--compilar", ".", "--tarefas", "dois"}
                                        << "valor inválido para --tarefas: dois";
    QTest::newRow("limit missing")
        << QStringList{"--compilar", ".", "--tempo-limite"} << "--tempo-limite pede um valor";
    QTest::newRow("no file to run") << QStringList{"--executar"} << "--executar pede um ARQUIVO";
  }
  void wrongOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TestInstallation installation;
    const Run run = Tarvelo(installation, arguments);
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("tarvelo: ") + message + QLatin1Char('\n')),
             qPrintable(run.err));
  }
};

QTEST_MAIN(TstBatchFolder)
#include "tst_batchfolder.moc"
