// Learners' programs, compiled with the real compiler and run on the console's pseudo-terminal
// with scripted keys: the final screen of our model must be the reference terminal's (pyte, fed
// the very same bytes), text and colours.
#include "compiler/ptyprocess.h"
#include "compiler/screenmodel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The model, the pseudo-terminal and the reference all use this same 80×24 size.
constexpr int Columns = 80;
constexpr int Rows = 24;

QString CorpusDir() {
  return QStringLiteral(TEST_DATA_DIR "/console");
}

// Turns the manifest's escapes into bytes: \r, \n, \x with two hex digits (\x41 gives A), any
// other escaped character as itself, and a trailing lone backslash kept.
QByteArray Unescape(const QString &text) {
  const QByteArray in = text.toUtf8();
  QByteArray out;
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in.at(i) != '\\' || i + 1 >= in.size()) {
      out += in.at(i);
      continue;
    }
    const char next = in.at(++i);
    if (next == 'r')
      out += '\r';
    else if (next == 'n')
      out += '\n';
    else if (next == 'x' && i + 2 < in.size()) {
      out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
      i += 2;
    } else
      out += next;
  }
  return out;
}

QString Token(const TCell &cell) {
  // -1 becomes "d" for the default colour; 0 to 15 fold onto 0 to 7 (9 gives "1"); higher indexes
  // are written as "x" plus the index.
  const auto colour = [](int c) {
    if (c < 0)
      return QStringLiteral("d");
    if (c < 16)
      return QString::number(c % 8); // the reference names bright colours as the basic ones
    return QStringLiteral("x%1").arg(c);
  };
  const bool blank = cell.ch == U' ';
  QString flags;
  if (!blank) {
    if (cell.flags & CellFlag::Bold)
      flags += QLatin1Char('b');
    if (cell.flags & CellFlag::Reverse)
      flags += QLatin1Char('r');
  }
  return QStringLiteral("%1,%2,%3")
      .arg(blank ? QStringLiteral(".") : colour(cell.fg), colour(cell.bg),
           blank ? QStringLiteral(".") : flags);
}

// Rows of text, each with its runs of cells that look alike; blank cells show only their
// background (their text colour and weight are never seen).
QString Dump(const TScreenModel &model) {
  QStringList lines;
  for (int row = 0; row < model.rows(); ++row) {
    const TScreenLine &line = model.line(row);
    QStringList runs;
    QString last;
    int count = 0;
    for (const TCell &cell : line) {
      const QString token = Token(cell);
      // Equal neighbouring tokens are counted, giving runs such as a token followed by "*3" for
      // three alike cells; the last run is flushed after the loop.
      if (token == last) {
        ++count;
        continue;
      }
      if (count)
        runs << QStringLiteral("%1*%2").arg(last).arg(count);
      last = token;
      count = 1;
    }
    runs << QStringLiteral("%1*%2").arg(last).arg(count);
    lines << model.rowText(row) + QLatin1Char('\t') + runs.join(QLatin1Char(' '));
  }
  return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestConsoleCorpus : public QObject {
  Q_OBJECT
  QTemporaryDir m_bin;
  QString m_python;

private slots:
  void initTestCase() {
    const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
    QVERIFY2(!fpc.isEmpty(), "fpc is needed");
    m_python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    probe.start(m_python, {QStringLiteral("-c"), QStringLiteral("import pyte")});
    QVERIFY(probe.waitForFinished(60000));
    QVERIFY2(probe.exitCode() == 0, "python3-pyte is needed");
    QVERIFY(m_bin.isValid());
  }

  void corpus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("steps");
    QFile manifest(CorpusDir() + QStringLiteral("/corpus.txt"));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    int programs = 0;
    // Each line is a program name followed by tab-separated steps; empty lines and lines starting
    // with # are skipped.
    for (const QString &line : QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'))) {
      if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        continue;
      QStringList fields = line.split(QLatin1Char('\t'));
      const QString name = fields.takeFirst();
      QTest::newRow(qPrintable(name)) << name << fields;
      ++programs;
    }
    // Guards against a manifest that lost most of its programs.
    QVERIFY(programs >= 30);
  }

  void corpus() {
    QFETCH(QString, name);
    QFETCH(QStringList, steps);

    QProcess fpc;
    fpc.setWorkingDirectory(m_bin.path());
    fpc.setProcessChannelMode(QProcess::MergedChannels);
    // -v0 silences the compiler and -FE puts the executable in m_bin, where the pseudo-terminal
    // starts it.
    fpc.start(QStringLiteral("fpc"), {QStringLiteral("-v0"), QStringLiteral("-FE") + m_bin.path(),
                                      CorpusDir() + QLatin1Char('/') + name +
                                          QStringLiteral(".pas")});
    QVERIFY(fpc.waitForFinished(120000));
    QVERIFY2(fpc.exitCode() == 0, fpc.readAll().constData());

    TPtyProcess pty;
    TScreenModel model(Columns, Rows);
    QByteArray raw;
    qsizetype searchFrom = 0;
    int step = 0;
    bool ended = false;
    // A step is "wait=>keys": once the wait bytes appear after the previous match, the keys are
    // sent; searchFrom stops one prompt from satisfying two steps, and the loop lets one chunk
    // complete several steps.
    const auto advance = [&] {
      while (step < steps.size()) {
        const QStringList parts = steps.at(step).split(QStringLiteral("=>"));
        const QByteArray wait = Unescape(parts.first());
        const qsizetype at = raw.indexOf(wait, searchFrom);
        if (at < 0)
          return;
        searchFrom = at + wait.size();
        // A step without "=>" sends nothing and only waits.
        pty.write(Unescape(parts.value(1)));
        ++step;
      }
    };
    connect(&pty, &TPtyProcess::output, this, [&](const QByteArray &bytes) {
      // Each chunk is both recorded, to replay to the reference, and fed to the model.
      raw += bytes;
      model.feed(bytes);
      // Answers the model produces to the program's terminal queries go back to the program, as a
      // real terminal's would.
      const QByteArray replies = model.takeReplies();
      if (!replies.isEmpty())
        pty.write(replies);
      advance();
    });
    connect(&pty, &TPtyProcess::finished, this, [&] { ended = true; });
    QVERIFY(pty.start(m_bin.filePath(name), {}, m_bin.path(), Columns, Rows,
                      QProcessEnvironment::systemEnvironment().toStringList()));
    QTRY_VERIFY_WITH_TIMEOUT(ended, 240000);
    // Every step must have been consumed; otherwise the screen shows where the program stopped.
    QVERIFY2(step == steps.size(), qPrintable(QStringLiteral("stuck before step %1; screen:\n%2")
                                                  .arg(step)
                                                  .arg(model.screenText())));

    QFile bytes(m_bin.filePath(name + QStringLiteral(".bytes")));
    QVERIFY(bytes.open(QIODevice::WriteOnly));
    bytes.write(raw);
    bytes.close();
    QProcess reference;
    // The reference replays the exact bytes recorded here and prints its screen in the same format
    // as Dump.
    reference.start(m_python, {QStringLiteral(TARVELO_SOURCE_DIR "/tests/core/screen_reference.py"),
                               bytes.fileName(), QString::number(Columns),
                               QString::number(Rows)});
    QVERIFY(reference.waitForFinished(600000));
    QVERIFY2(reference.exitCode() == 0, reference.readAllStandardError().constData());
    const QString expected = QString::fromUtf8(reference.readAllStandardOutput()).trimmed();
    const QString ours = Dump(model).trimmed();
    if (ours != expected)
      qWarning("ours:\n%s\nreference:\n%s", qPrintable(ours), qPrintable(expected));
    QCOMPARE(ours, expected);
    // Something was shown: an empty screen on both sides proves nothing.
    QVERIFY(!model.screenText().trimmed().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestConsoleCorpus)
#include "tst_consolecorpus.moc"
