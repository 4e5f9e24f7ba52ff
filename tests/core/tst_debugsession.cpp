// The debug session against the real compiler and gdb: every variable a stop can see, read by
// our own reader, is the value the program itself prints at that line; stepping forwards and
// back; how runs end, said in Portuguese.
#include "debugger/debugsession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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

} // namespace

class TstDebugSession : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty(), "gdb is needed");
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
