// Every variable a stop can see, read by our own reader, is the value the program itself
// prints at that line: over a corpus of learner programs (strings, dynamic and 2-D arrays,
// records, sets, pointer lists, nested routines, recursion, var parameters, reading input).
#include "debugtesting.h"

#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TstDebugCorpus : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty(), "gdb is needed");
    QVERIFY(QDir(CorpusDir()).entryList({QStringLiteral("*.pas")}, QDir::Files).size() >= 40);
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
    // every program is looked at in at least five places of its run
    QVERIFY2(stops.size() >= 5, qPrintable(QStringLiteral("%1 paradas").arg(stops.size())));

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

QTEST_GUILESS_MAIN(TstDebugCorpus)
#include "tst_debugcorpus.moc"
