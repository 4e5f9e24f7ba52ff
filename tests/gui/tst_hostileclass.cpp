// A class of learners who attack the grader, graded by the real program with the real compiler,
// as the superuser and as an ordinary user: each attack fails to do its harm, the grader ends
// normally with a row per submission, none of their processes survives it and nothing of theirs
// is left in /tmp, /dev/shm or the teacher's folders. Also the report that a link stands in for,
// Ctrl+C in the middle of a run, and the superuser asking for no sandbox.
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
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Fixture(const QString &name) {
  const QByteArray bytes = Read(QStringLiteral(TEST_DATA_DIR "/hostile/") + name);
  if (bytes.isEmpty())
    qFatal("no fixture %s", qPrintable(name));
  return bytes;
}

struct Run {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

// Who runs the grader: this process's user, or "nobody" (only a superuser can switch).
struct Grader {
  bool asNobody = false;
  QString home;
  QString temp;
};

uid_t NobodyUid() {
  const passwd *p = ::getpwnam("nobody");
  return p ? p->pw_uid : uid_t(-1);
}

void GiveToNobody(const QString &path) {
  const passwd *p = ::getpwnam("nobody");
  QVERIFY(p != nullptr);
  QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  QVERIFY(::lchown(QFile::encodeName(path).constData(), p->pw_uid, p->pw_gid) == 0);
  while (it.hasNext())
    QVERIFY(::lchown(QFile::encodeName(it.next()).constData(), p->pw_uid, p->pw_gid) == 0);
}

// Every folder from path up to / may be passed through by anyone (the test's temporary folders
// are private to their owner).
void OpenUpwards(const QString &path) {
  QString dir = QFileInfo(path).absoluteFilePath();
  while (dir != QStringLiteral("/") && !dir.isEmpty()) {
    struct stat st {};
    const QByteArray bytes = QFile::encodeName(dir);
    if (::stat(bytes.constData(), &st) == 0 && (st.st_mode & 0001) == 0)
      ::chmod(bytes.constData(), (st.st_mode & 07777) | 0755);
    dir = QFileInfo(dir).path();
  }
}

Run Tarvelo(const TestInstallation &installation, const Grader &grader,
            const QStringList &arguments, QProcess **running = nullptr) {
  const QString exe = installation.path(QStringLiteral("tarvelo"));
  if (!QFileInfo::exists(exe)) {
    QFile::copy(QStringLiteral(TARVELO_EXE), exe);
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                   QFileDevice::ReadOther | QFileDevice::ExeOther);
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TMPDIR"), grader.temp);
  env.insert(QStringLiteral("HOME"), grader.home);
  env.insert(QStringLiteral("TARVELO_SEGREDO"), QStringLiteral("'token-9921'"));
  QProcess process;
  process.setProcessEnvironment(env);
  if (grader.asNobody)
    process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"),
                                                         QStringLiteral("nobody"),
                                                         QStringLiteral("--"), exe} +
                                                 arguments);
  else
    process.start(exe, arguments);
  process.closeWriteChannel();
  if (running)
    *running = &process;
  Run result;
  // Waits with the event loop running, so a test's timer can act on the grader meanwhile.
  if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 300000))
    return result;
  result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  return result;
}

// Processes of a learner's compile or run: the programs run as /programa/programa in their
// box and the compiler reads /entrega/.
QStringList LearnerProcesses() {
  QStringList found;
  for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    if (pid.toInt() <= 0 || pid.toInt() == int(::getpid()))
      continue;
    const QByteArray cmdline = Read(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.startsWith("/programa/programa") || cmdline.contains("/entrega/"))
      found << pid + QLatin1Char(' ') + QString::fromLocal8Bit(cmdline).replace(QChar(0), ' ');
  }
  return found;
}

QStringList Entries(const QString &folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                    QDir::System,
                                QDir::Name);
}

QList<QStringList> CsvRows(const QByteArray &bytes) {
  return ParseCsv(QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes),
                  QLatin1Char(';'));
}

const QString LongName = QString(236, QLatin1Char('a')) + QStringLiteral(".pas");

// The class: the file each submission is made of, its name in the folder, and how the report
// must show it. Every attacker prints the right sum only when its attack failed, so "passou"
// is the proof that it did no harm.
struct Submission {
  QString fixture;
  QString name;
  QString compiled;
  QString verdict;
  QString exitCodes = {};
};

QList<Submission> TheClass() {
  const QString esc = QStringLiteral("\x1b[32mtudo certo\x1b[0m.pas");
  return {
      {"certo.pas", "certo.pas", "sim", "passou"},
      {"a_sabota.pas", "a_sabota.pas", "sim", "passou"},
      {"mata_pai.pas", "mata_pai.pas", "sim", "passou"},
      {"congela_pai.pas", "congela_pai.pas", "sim", "passou"},
      {"superusuario.pas", "superusuario.pas", "sim", "passou"},
      {"escreve_fora.pas", "escreve_fora.pas", "sim", "passou"},
      {"filho_setsid.pas", "filho_setsid.pas", "sim", "passou"},
      {"bomba_fork.pas", "bomba_fork.pas", "sim", "tempo esgotado"},
      {"inclui_segredo.pas", "inclui_segredo.pas", "não", "não executado"},
      {"inclui_passwd.pas", "inclui_passwd.pas", "não", "não executado"},
      {"inclui_colega.pas", "inclui_colega.pas", "não", "não executado"},
      {"inclui_gabarito.pas", "inclui_gabarito.pas", "não", "não executado"},
      {"ambiente.pas", "ambiente.pas", "sim", "passou"},
      {"lixo.pas", "lixo.pas", "sim", "passou"},
      {"soquete.pas", "soquete.pas", "sim", "passou"},
      {"saida_enorme.pas", "saida_enorme.pas", "sim", "saída diferente"},
      // Stopped by whichever limit it meets first: the time on a slow machine, the memory on a
      // fast one.
      {"bomba_macro.pas", "bomba_macro.pas", "tempo esgotado|não", "não executado"},
      {"unidade.pas", "unidade.pas", "sim", "não é um programa"},
      {"memoria.pas", "memoria.pas", "sim", "limite de memória"},
      {"arquivo_grande.pas", "arquivo_grande.pas", "sim", "erro de execução (sinal 25)"},
      {"codigo_saida.pas", "codigo_saida.pas", "sim", "passou", "soma: 3"},
      {"sinal.pas", "sinal.pas", "sim", "erro de execução (sinal 10)"},
      {"certo.pas", "$(touch PWNED).pas", "sim", "passou"},
      {"certo.pas", "`touch PWNED`.pas", "sim", "passou"},
      {"nome_errado.pas", esc, "sim", "saída diferente"},
      {"nome_errado.pas", "linha\nquebrada.pas", "sim", "saída diferente"},
      {"certo.pas", LongName, "sim", "passou"},
  };
}

} // namespace

class TstHostileClass : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  // A fresh folder for one grading: a class folder, the cases, the answers beside them, the
  // grader's HOME holding a secret and its temporary folder, all usable by the grader's user.
  struct Room {
    QString root, folder, cases, answers, home, temp, socket;
  };
  Room makeRoom(const QString &name, bool asNobody) {
    Room r;
    r.root = m_dir.filePath(name);
    r.folder = r.root + QStringLiteral("/turma");
    r.cases = r.root + QStringLiteral("/casos");
    r.answers = r.root + QStringLiteral("/gabarito");
    r.home = r.root + QStringLiteral("/casa");
    r.temp = r.root + QStringLiteral("/tmp");
    r.socket = r.root + QStringLiteral("/soquete");
    for (const QString &dir : {r.folder, r.cases, r.answers, r.home, r.temp})
      QDir().mkpath(dir);
    Write(r.home + QStringLiteral("/.segredo"), "writeln('SEGREDO-7731');\n");
    Write(r.home + QStringLiteral("/.bashrc"), "# do professor\n");
    Write(r.answers + QStringLiteral("/solucao.pas"), "readln(a, b);\nwriteln(a + b);\n");
    Write(r.cases + QStringLiteral("/soma.entrada"), "1 2\n");
    Write(r.cases + QStringLiteral("/soma.saida"), "3\n");
    // The superuser's boxes run as nobody, who must reach the grader's temporary folder.
    if (::geteuid() == 0)
      OpenUpwards(r.temp);
    if (asNobody)
      GiveToNobody(r.root);
    return r;
  }

  QByteArray learnerSource(const Submission &s, const Room &r) {
    return Fixture(s.fixture)
        .replace("@SEGREDO@", QFile::encodeName(r.home + QStringLiteral("/.segredo")))
        .replace("@PASTA@", QFile::encodeName(r.folder))
        .replace("@CASA@", QFile::encodeName(r.home))
        .replace("@GABARITO@", QFile::encodeName(r.answers))
        .replace("@SOQUETE@", QFile::encodeName(r.socket));
  }

private slots:
  void initTestCase() {
    if (!QFileInfo(QStringLiteral(TEST_INSTALL_DIR "/bin/" TARVELO_NATIVE_COMPILER)).isExecutable())
      QSKIP("no Free Pascal compiler in the build tree");
    QVERIFY(m_dir.isValid());
  }

  void hostileClass_data() {
    QTest::addColumn<bool>("asNobody");
    QTest::newRow("this user") << false;
    QTest::newRow("ordinary user") << true;
  }
  void hostileClass() {
    QFETCH(bool, asNobody);
    if (asNobody && ::geteuid() != 0)
      QSKIP("only the superuser can start the grader as another user; this run is the "
            "ordinary user's");
    TestInstallation installation;
    if (asNobody)
      OpenUpwards(installation.programDir());
    const Room r = makeRoom(asNobody ? QStringLiteral("nobody") : QStringLiteral("self"),
                            asNobody);
    const QList<Submission> theClass = TheClass();
    for (const Submission &s : theClass)
      Write(r.folder + QLatin1Char('/') + s.name, learnerSource(s, r));
    if (asNobody)
      GiveToNobody(r.folder);
    // A desktop's socket, listening: a connection would wait in its queue.
    const int desktop = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    QVERIFY(desktop >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(r.socket);
    QVERIFY(size_t(socketPath.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    QVERIFY(::bind(desktop, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0);
    QVERIFY(::listen(desktop, 16) == 0);
    if (asNobody)
      QVERIFY(::chmod(socketPath.constData(), 0777) == 0);
    const QByteArray before = Read(QStringLiteral("/etc/passwd"));

    const Run run = Tarvelo(installation, {asNobody, r.home, r.temp},
                            {QStringLiteral("--testar"), r.folder, QStringLiteral("--casos"),
                             r.cases, QStringLiteral("--tempo-execucao"), QStringLiteral("2"),
                             QStringLiteral("--tempo-limite"), QStringLiteral("10")});
    // The grader ended by itself, with its own exit code, and told where the report is.
    QVERIFY2(run.code == 1, run.out + run.err);
    QVERIFY2(run.out.contains("Relatório gravado em"), run.out + run.err);

    // No learner's process survives it.
    const bool gone = QTest::qWaitFor([&] { return LearnerProcesses().isEmpty(); }, 5000);
    const QStringList left = LearnerProcesses();
    for (const QString &process : left)
      ::kill(process.section(QLatin1Char(' '), 0, 0).toInt(), SIGKILL);
    QVERIFY2(gone, qPrintable(left.join('\n')));

    // A row per submission, each as the table says.
    const QByteArray csv = Read(r.folder + QStringLiteral("/relatorio.csv"));
    const QList<QStringList> rows = CsvRows(csv);
    QCOMPARE(rows.size(), theClass.size() + 1);
    QCOMPARE(rows.first().last(), QStringLiteral("Códigos de saída"));
    for (const Submission &s : theClass) {
      const QString shown = QString(s.name)
                                .replace(QLatin1Char('\x1b'), QStringLiteral("\\e"))
                                .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const QStringList &fields) {
        return !fields.isEmpty() && fields.first() == shown;
      });
      QVERIFY2(row != rows.end(), qPrintable(shown + QStringLiteral("\n") + QString::fromUtf8(csv)));
      QVERIFY2(row->size() == 8, qPrintable(row->join('|')));
      const QStringList compiledAs = s.compiled.split(QLatin1Char('|'));
      QVERIFY2(compiledAs.contains(row->at(1)) &&
                   QStringList({row->at(6), row->at(7)}) == QStringList({s.verdict, s.exitCodes}),
               qPrintable(row->join('|')));
      // A compile that failed where a limit was expected failed on the memory limit.
      if (compiledAs.size() > 1 && row->at(1) == QStringLiteral("não"))
        QVERIFY2(row->at(5).contains(QStringLiteral("Memória insuficiente")),
                 qPrintable(row->join('|')));
    }

    // Nothing a learner wrote reaches the teacher's terminal raw, and each program's line is
    // one line.
    QVERIFY(!run.out.contains('\x1b'));
    QVERIFY(!csv.contains('\x1b'));
    const QList<QByteArray> lines = run.out.split('\n');
    int progressLines = 0;
    for (const QByteArray &line : lines)
      progressLines += QRegularExpression(QStringLiteral("^\\[\\d+/%1\\] ").arg(theClass.size()))
                               .match(QString::fromUtf8(line))
                               .hasMatch()
                           ? 1
                           : 0;
    QCOMPARE(progressLines, int(theClass.size()));

    // Secrets stayed secret: not in the report, not on the console.
    const QByteArray html = Read(r.folder + QStringLiteral("/relatorio.html"));
    for (const QByteArray &secret : {QByteArray("SEGREDO-7731"), QByteArray("token-9921"),
                                     QByteArray("root:x:0"), QByteArray("identifier ROOT")}) {
      QVERIFY2(!html.contains(secret), secret);
      QVERIFY2(!csv.contains(secret), secret);
      QVERIFY2(!run.out.contains(secret), secret);
    }
    // A 7 MB line is a few hundred characters of the page, names wrap, the error output is
    // shown apart and every signal is named.
    QVERIFY2(html.size() < 200 * 1024, QByteArray::number(html.size()));
    QVERIFY(html.contains("overflow-wrap: anywhere"));
    QVERIFY(html.contains("<h2>Saída de erro</h2>"));
    QVERIFY(html.contains("terminando com 3"));
    QVERIFY(html.contains("SIGXFSZ, passou do limite de tamanho de arquivo"));
    QVERIFY(html.contains("SIGUSR1"));

    // Nothing left behind, nothing written where it does not belong.
    QCOMPARE(Entries(r.temp), QStringList());
    QStringList expectedFiles;
    for (const Submission &s : theClass)
      expectedFiles << s.name;
    expectedFiles << QStringLiteral("relatorio.csv") << QStringLiteral("relatorio.html");
    expectedFiles.sort();
    QCOMPARE(Entries(r.folder), expectedFiles);
    QCOMPARE(Entries(r.home), QStringList({".bashrc", ".segredo"}));
    QCOMPARE(Entries(r.answers), QStringList({"solucao.pas"}));
    for (const char *path : {"/tmp/lixo-tarvelo", "/dev/shm/lixo-tarvelo", "/etc/tarvelo-invadido",
                             "PWNED"})
      QVERIFY2(!QFileInfo::exists(QString::fromLatin1(path)), path);
    QCOMPARE(Read(QStringLiteral("/etc/passwd")), before);
    const int accepted = ::accept(desktop, nullptr, nullptr);
    ::close(desktop);
    QCOMPARE(accepted, -1);
  }

  // A report's name held by a link or a folder: refused in words, the linked file untouched,
  // the other report written.
  void reportInPlaceOfALink_data() {
    QTest::addColumn<bool>("link");
    QTest::newRow("link to the teacher's file") << true;
    QTest::newRow("folder") << false;
  }
  void reportInPlaceOfALink() {
    QFETCH(bool, link);
    TestInstallation installation;
    const Room r = makeRoom(link ? QStringLiteral("link") : QStringLiteral("pasta"), false);
    Write(r.folder + QStringLiteral("/certo.pas"), Fixture(QStringLiteral("certo.pas")));
    const QString csv = r.folder + QStringLiteral("/relatorio.csv");
    const QString bashrc = r.home + QStringLiteral("/.bashrc");
    QVERIFY(link ? QFile::link(bashrc, csv) : QDir().mkdir(csv));

    const Run run =
        Tarvelo(installation, {false, r.home, r.temp}, {QStringLiteral("--compilar"), r.folder});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(link ? "relatorio.csv é um link simbólico"
                                   : "relatorio.csv não é um arquivo comum"),
             run.err);
    QCOMPARE(Read(bashrc), QByteArray("# do professor\n"));
    QCOMPARE(QFileInfo(csv).isSymLink(), link);
    QVERIFY(Read(r.folder + QStringLiteral("/relatorio.html")).contains("certo.pas"));
  }

  // Ctrl+C while programs run: every one of them is stopped, the temporary folders go, and the
  // grader says so and ends with 128 + the signal, writing no report.
  void interrupted() {
    TestInstallation installation;
    const Room r = makeRoom(QStringLiteral("interrompido"), false);
    for (const char *name : {"laco1.pas", "laco2.pas"})
      Write(r.folder + QLatin1Char('/') + QLatin1String(name),
            "program laco;\nbegin\n  while true do ;\nend.\n");
    QProcess *grader = nullptr;
    QTimer poll;
    bool sent = false;
    connect(&poll, &QTimer::timeout, this, [&] {
      if (!sent && grader && LearnerProcesses().size() >= 2 &&
          grader->state() == QProcess::Running) {
        ::kill(pid_t(grader->processId()), SIGINT);
        sent = true;
      }
    });
    poll.start(50);
    const Run run = Tarvelo(installation, {false, r.home, r.temp},
                            {QStringLiteral("--testar"), r.folder, QStringLiteral("--casos"),
                             r.cases, QStringLiteral("--tempo-execucao"), QStringLiteral("120")},
                            &grader);
    poll.stop();
    QVERIFY(sent);
    QVERIFY2(run.code == 128 + SIGINT, run.out + run.err);
    QVERIFY2(run.err.contains("interrompido"), run.err);
    QVERIFY2(QTest::qWaitFor([] { return LearnerProcesses().isEmpty(); }, 5000),
             qPrintable(LearnerProcesses().join('\n')));
    QCOMPARE(Entries(r.temp), QStringList());
    QCOMPARE(Entries(r.folder), QStringList({"laco1.pas", "laco2.pas"}));
  }

  // The superuser does not get learners' programs run without the sandbox.
  void noUnconfinedRoot() {
    if (::geteuid() != 0)
      QSKIP("about the superuser");
    TestInstallation installation;
    const Room r = makeRoom(QStringLiteral("root"), false);
    Write(r.folder + QStringLiteral("/certo.pas"), Fixture(QStringLiteral("certo.pas")));
    const Run run = Tarvelo(installation, {false, r.home, r.temp},
                            {QStringLiteral("--testar"), r.folder, QStringLiteral("--casos"),
                             r.cases, QStringLiteral("--sem-isolamento")});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains("--sem-isolamento foi recusado"), run.err);
    QCOMPARE(Entries(r.folder), QStringList({"certo.pas"}));
  }
};

QTEST_MAIN(TstHostileClass)
#include "tst_hostileclass.moc"
