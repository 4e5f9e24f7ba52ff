// The debug session against the real compiler and gdb: every variable a stop can see, read by
// our own reader, is the value the program itself prints at that line; stepping forwards and
// back; how runs end, said in Portuguese.
#include "debugger/debugsession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// A pseudo-terminal for the program, as the console will give one; both ends stay open until
// the test ends, so nothing the program wrote is lost when it exits.
class Terminal {
public:
  Terminal() {
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
      m_name = QString::fromLocal8Bit(name);
      fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
  }
  ~Terminal() {
    if (m_master >= 0)
      ::close(m_master);
    if (m_slave >= 0)
      ::close(m_slave);
  }
  QString name() const { return m_name; }
  // Everything written so far, line ends as the program wrote them.
  QString drain() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(m_master, buffer, sizeof buffer);
      if (n <= 0)
        break;
      m_bytes.append(buffer, n);
    }
    return QString::fromUtf8(m_bytes).remove(QLatin1Char('\r'));
  }
  void type(const QByteArray &text) { (void)!::write(m_master, text.constData(), text.size()); }

private:
  int m_master = -1;
  int m_slave = -1;
  QString m_name;
  QByteArray m_bytes;
};

QString CorpusDir() {
  return QStringLiteral(TEST_DATA_DIR "/debugger/corpus");
}
QString ProgramsDir() {
  return QStringLiteral(TEST_DATA_DIR "/debugger/programs");
}

// Compiles `source` (copied into `folder`) for debugging; the program's path, or "" with the
// compiler's output as a test failure.
QString Compile(const QString &source, const QString &folder) {
  const QString copy = QDir(folder).filePath(QFileInfo(source).fileName());
  QFile::remove(copy);
  if (!QFile::copy(source, copy))
    return {};
  QProcess fpc;
  fpc.setWorkingDirectory(folder);
  fpc.setProcessChannelMode(QProcess::MergedChannels);
  fpc.start(QStringLiteral("fpc"), DebugCompileSwitches() << copy);
  fpc.waitForFinished(60000);
  if (fpc.exitCode() != 0) {
    qWarning("%s", fpc.readAll().constData());
    return {};
  }
  return QDir(folder).filePath(QFileInfo(source).completeBaseName());
}

// Waits for the session's next stop or end.
bool Settle(TDebugSession &session) {
  QSignalSpy paused(&session, &TDebugSession::paused);
  QSignalSpy finished(&session, &TDebugSession::finished);
  for (int i = 0; i < 300 && paused.isEmpty() && finished.isEmpty(); ++i)
    paused.wait(100);
  return !paused.isEmpty() || !finished.isEmpty();
}

// The lines of `source` that print a check line: where the test stops.
QList<int> CheckLines(const QString &source) {
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QList<int> lines;
  int number = 0;
  while (!file.atEnd()) {
    ++number;
    if (file.readLine().contains("('@|"))
      lines << number;
  }
  return lines;
}

// Both sides written the same way: case of names, blanks after commas, hexadecimal addresses.
QString Normal(QString value) {
  value = value.trimmed();
  static const QRegularExpression hex(QStringLiteral("^(?:0x|\\$)([0-9a-fA-F]+)$"));
  const QRegularExpressionMatch m = hex.match(value);
  if (m.hasMatch())
    return QString::number(m.captured(1).toULongLong(nullptr, 16), 16);
  bool isNumber = false;
  const double number = value.toDouble(&isNumber);
  if (isNumber) // the program prints reals with six decimals
    return QString::number(number, 'f', 5);
  value.remove(QStringLiteral(", "));
  value.remove(QLatin1Char(','));
  return value.startsWith(QLatin1Char('\'')) ? value : value.toLower();
}

struct Stop {
  int line = 0;
  TDebugScope scope;
};

const TDebugValue *FindIn(const TDebugScope &scope, const QString &path, QString *root) {
  const QString name = path.section(QRegularExpression(QStringLiteral("[.\\[^]")), 0, 0);
  QList<const QList<TDebugValue> *> layers{&scope.locals};
  for (const auto &outer : scope.enclosing)
    layers << &outer.variables;
  layers << &scope.globals;
  for (const QList<TDebugValue> *layer : layers)
    for (const TDebugValue &v : *layer)
      if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
        *root = v.name;
        return v.find(path);
      }
  return nullptr;
}

// The value the reader shows for the variable `name` seen from the current line.
QString ValueOf(TDebugSession &session, const QString &name) {
  const TDebugScope scope = session.scope();
  for (const QList<TDebugValue> *layer : {&scope.locals, &scope.globals})
    for (const TDebugValue &v : *layer)
      if (v.name == name)
        return v.value;
  return QStringLiteral("(ausente)");
}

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

  // Random steps in every direction over the whole corpus (recursion, nesting, lists, sets,
  // strings, dynamic and 2-D arrays): every step ends (no hang), on a line of the program or at
  // its normal end, gdb never dies, and the variables are readable after each one. A program
  // that ends is started again until it had its share of the steps.
  void randomSteps() {
    QStringList programs;
    for (const QFileInfo &file :
         QDir(CorpusDir()).entryInfoList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name)) {
      // the programs that read their input from a file of cases wait for it here
      if (!QFileInfo::exists(QDir(CorpusDir()).filePath(file.completeBaseName() + ".in")))
        programs << file.fileName();
    }
    QVERIFY(programs.size() >= 25);
    constexpr int StepsEach = 12;
    QRandomGenerator random(29);
    QTemporaryDir folder;
    int steps = 0;
    for (const QString &name : programs) {
      const QString source = QDir(CorpusDir()).filePath(name);
      const QString program = Compile(source, folder.path());
      QVERIFY(!program.isEmpty());
      const QString copy = QDir(folder.path()).filePath(name);
      for (int taken = 0; taken < StepsEach;) {
        Terminal terminal;
        TDebugSession session;
        QString ending;
        connect(&session, &TDebugSession::finished, this,
                [&](int, const QString &text) { ending = text; });
        QVERIFY(session.start({program, copy, terminal.name()}));
        QVERIFY(Settle(session));
        for (int i = 0; taken < StepsEach && session.state() == TDebugSession::State::Paused;
             ++i) {
          const int pick = random.bounded(10);
          if (pick < 4)
            session.stepOver();
          else if (pick < 7)
            session.stepInto();
          else if (pick < 8)
            session.stepOut();
          else
            session.stepBack();
          ++steps;
          ++taken;
          QVERIFY2(Settle(session), qPrintable(QStringLiteral("%1, passo %2").arg(name).arg(i)));
          terminal.drain();
          if (session.state() != TDebugSession::State::Paused)
            break;
          QVERIFY(session.location().line > 0);
          QCOMPARE(QFileInfo(session.location().file).fileName(), name);
          const TDebugScope scope = session.scope();
          // globals start zeroed; a routine's locals may hold anything before its begin runs
          for (const TDebugValue &v : scope.globals)
            QVERIFY2(!v.failed, qPrintable(name + QStringLiteral(": ") + v.name));
          QVERIFY(!session.frames().isEmpty());
        }
        if (session.state() == TDebugSession::State::Finished)
          QCOMPARE(ending, QStringLiteral("O programa terminou com código 0"));
        session.stop();
      }
    }
    qInfo("%d random steps", steps);
    QCOMPARE(steps, StepsEach * int(programs.size()));
  }

  void corpus_data() {
    QTest::addColumn<QString>("source");
    const QStringList files =
        QDir(CorpusDir()).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
      QTest::newRow(qPrintable(file)) << QDir(CorpusDir()).filePath(file);
  }

  // Stops at every line that prints a check line, reads every variable in scope there, lets
  // the program print its own values, and compares: every name the program prints, and every
  // variable the reader shows, must agree.
  void corpus() {
    QFETCH(QString, source);
    QTemporaryDir folder;
    const QString program = Compile(source, folder.path());
    QVERIFY(!program.isEmpty());
    const QString copy = QDir(folder.path()).filePath(QFileInfo(source).fileName());
    const QList<int> checks = CheckLines(copy);
    QVERIFY(!checks.isEmpty());

    Terminal terminal;
    TDebugSession session;
    // what the learner would type, when the program reads
    QFile input(source.left(source.size() - 4) + QStringLiteral(".in"));
    if (input.open(QIODevice::ReadOnly))
      terminal.type(input.readAll());
    QVERIFY(session.start({program, copy, terminal.name()}));
    QVERIFY(Settle(session));
    QCOMPARE(session.state(), TDebugSession::State::Paused);
    for (int line : checks)
      QVERIFY2(session.setBreakpoint(line, true), qPrintable(QString::number(line)));

    QList<Stop> stops;
    QString ending;
    connect(&session, &TDebugSession::finished, this,
            [&](int, const QString &text) { ending = text; });
    if (checks.contains(session.location().line))
      stops.append({session.location().line, session.scope()});
    while (session.state() == TDebugSession::State::Paused) {
      session.continueRun();
      QVERIFY(Settle(session));
      if (session.state() == TDebugSession::State::Paused) {
        QVERIFY2(checks.contains(session.location().line),
                 qPrintable(QStringLiteral("parou na linha %1").arg(session.location().line)));
        stops.append({session.location().line, session.scope()});
      }
      QVERIFY(stops.size() < 100);
    }
    QCOMPARE(ending, QStringLiteral("O programa terminou com código 0"));

    QStringList printed;
    for (const QString &line : terminal.drain().split(QLatin1Char('\n')))
      if (line.startsWith(QLatin1String("@|")))
        printed << line.mid(2);
    QCOMPARE(printed.size(), stops.size());

    for (int i = 0; i < stops.size(); ++i) {
      const Stop &stop = stops.at(i);
      QSet<QString> mentioned;
      for (const QString &pair : printed.at(i).split(QLatin1Char('|'))) {
        const QString path = pair.section(QLatin1Char('='), 0, 0);
        const QString expected = pair.section(QLatin1Char('='), 1);
        QString root;
        const TDebugValue *row = FindIn(stop.scope, path, &root);
        const QString where = QStringLiteral("linha %1, %2").arg(stop.line).arg(path);
        QVERIFY2(row, qPrintable(where + QStringLiteral(": não encontrado")));
        mentioned.insert(root.toLower());
        QVERIFY2(!row->failed, qPrintable(where));
        QCOMPARE_EQ(Normal(row->value), Normal(expected));
      }
      // Every variable the pane would show was printed (a local hides the global of its name).
      QSet<QString> shown;
      QList<const QList<TDebugValue> *> layers{&stop.scope.locals};
      for (const auto &outer : stop.scope.enclosing)
        layers << &outer.variables;
      layers << &stop.scope.globals;
      for (const QList<TDebugValue> *layer : layers)
        for (const TDebugValue &v : *layer)
          if (!shown.contains(v.name.toLower())) {
            shown.insert(v.name.toLower());
            QVERIFY2(mentioned.contains(v.name.toLower()),
                     qPrintable(QStringLiteral("linha %1: %2 = %3 não conferido")
                                    .arg(stop.line)
                                    .arg(v.name, v.value)));
          }
    }
  }
};

QTEST_GUILESS_MAIN(TstDebugSession)
#include "tst_debugsession.moc"
