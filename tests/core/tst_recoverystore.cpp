// Tests of the recovery store: the record format, atomic writes, and which texts a starting
// instance is offered (a killed instance's, never a running one's).
#include "pages/recoverystore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

// Registering the record type lets roundTrip_data use it as a QTest column.
Q_DECLARE_METATYPE(TRecoveryRecord)

namespace {
// When this variable is set, main runs the child instead of the tests, and the value is the root
// folder.
const char ChildRootVariable[] = "TST_RECOVERYSTORE_CHILD_ROOT";

TRecoveryRecord Record(const QString &path, const QByteArray &text,
                       TextEncoding encoding = TextEncoding::Utf8, bool mark = false) {
  TRecoveryRecord r;
  r.filePath = path;
  // Records with no path get the name Project1 and kind 0; the others get their base name and kind
  // 2.
  r.name = path.isEmpty() ? QStringLiteral("Project1") : QFileInfo(path).baseName();
  r.kind = path.isEmpty() ? 0 : 2;
  r.encoding = encoding;
  r.byteOrderMark = mark;
  r.text = text;
  return r;
}

// Both records the child writes before it is killed.
QList<TRecoveryRecord> ChildRecords() {
  return {Record(QString(), "program Project1;\nbegin\n  { sem salvar }\nend.\n"),
          Record(QStringLiteral("/tmp/u16.pas"), "{ \xC3\xA7 }\n", TextEncoding::Utf16LE, true)};
}

// The child: one instance that writes its texts and then runs until it is killed.
int RunChild(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  TRecoveryStore store(qEnvironmentVariable(ChildRootVariable));
  if (!store.open())
    return 3;
  const QList<TRecoveryRecord> records = ChildRecords();
  for (int i = 0; i < records.size(); ++i) {
    // Records are written under the keys "1" and "2".
    if (!store.write(QString::number(i + 1), records[i]))
      return 4;
  }
  // std::endl flushes, so the parent's readLine gets the folder; exec then blocks until the child
  // is killed.
  std::cout << qPrintable(store.folder()) << std::endl;
  return QCoreApplication::exec();
}
} // namespace

class TstRecoveryStore : public QObject {
  Q_OBJECT

private slots:
  void roundTrip_data();
  void roundTrip();
  void refused_data();
  void refused();
  void writeReplacesWholeRecord();
  void orderlyEndRemovesTexts();
  void killedInstanceOffered();
  void unreadableRecordLeftAlone();
};

void TstRecoveryStore::roundTrip_data() {
  QTest::addColumn<TRecoveryRecord>("record");
  QTest::newRow("never saved") << Record(QString(), "program Project1;\nbegin\nend.\n");
  QTest::newRow("utf-16 le with mark")
      << Record(QStringLiteral("/home/a/u.pas"), "x\n", TextEncoding::Utf16LE, true);
  QTest::newRow("utf-16 be") << Record(QStringLiteral("/b.pas"), "y", TextEncoding::Utf16BE);
  QTest::newRow("windows-1252") << Record(QStringLiteral("/c/velho.pas"), "a\xC3\xA7\xC3\xA3o\n",
                                          TextEncoding::Windows1252);
  QTest::newRow("utf-8 with mark")
      << Record(QStringLiteral("/d.tpr"), "program d;", TextEncoding::Utf8, true);
  QTest::newRow("empty text") << Record(QStringLiteral("/e.pas"), QByteArray());
  // A text that looks like a header, and a path that would break a header line.
  QTest::newRow("header-like text")
      << Record(QString(), "tarvelo-recuperacao 1\ntamanho: 3\n\nabc\n\n");
  QTest::newRow("path with line break and colon")
      << Record(QStringLiteral("/tmp/a\nb: c%20/olá mundo.pas"), "z\r\n");
  TRecoveryRecord lf = Record(QStringLiteral("/f.pas"), "f\n");
  lf.lineEnd = RecoveryLineEnd::Lf;
  lf.kind = -1;
  QTest::newRow("lf line ends, no kind") << lf;
  TRecoveryRecord cr = lf;
  cr.lineEnd = RecoveryLineEnd::Cr;
  QTest::newRow("cr line ends") << cr;
}

void TstRecoveryStore::roundTrip() {
  QFETCH(TRecoveryRecord, record);
  // Every field is compared below, not just the text, so the header must carry the path, name,
  // kind, encoding, mark and line end.
  const std::optional<TRecoveryRecord> back = DecodeRecoveryRecord(EncodeRecoveryRecord(record));
  QVERIFY(back);
  QCOMPARE(back->filePath, record.filePath);
  QCOMPARE(back->name, record.name);
  QCOMPARE(back->kind, record.kind);
  QCOMPARE(back->encoding, record.encoding);
  QCOMPARE(back->byteOrderMark, record.byteOrderMark);
  QVERIFY(back->lineEnd == record.lineEnd);
  QCOMPARE(back->text, record.text);
}

void TstRecoveryStore::refused_data() {
  QTest::addColumn<QByteArray>("bytes");
  // Each row alters one part of a good encoding. The header has the record's default line end as
  // crlf and its kind 2 as "tipo: 2".
  const QByteArray good = EncodeRecoveryRecord(Record(QStringLiteral("/a.pas"), "abcdef"));
  QVERIFY(DecodeRecoveryRecord(good));
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("cut off in the text") << good.left(good.size() - 1);
  QTest::newRow("cut off in the header") << good.left(good.indexOf("tamanho"));
  // One extra byte is refused as well as one missing byte: the stated length must match exactly.
  QTest::newRow("longer than stated") << good + "g";
  QTest::newRow("other format") << QByteArray(good).replace("recuperacao 1", "recuperacao 2");
  QTest::newRow("unknown encoding") << QByteArray(good).replace("utf-8", "ebcdic");
  QTest::newRow("unknown line end")
      << QByteArray(good).replace("fim-de-linha: crlf", "fim-de-linha: x");
  QTest::newRow("mark neither 0 nor 1") << QByteArray(good).replace("bom: 0", "bom: 2");
  QTest::newRow("kind not a number") << QByteArray(good).replace("tipo: 2", "tipo: z");
  // A header that lacks one of its keys is refused.
  QTest::newRow("key missing") << QByteArray(good).replace("nome: a\n", "");
}

void TstRecoveryStore::refused() {
  QFETCH(QByteArray, bytes);
  QVERIFY(!DecodeRecoveryRecord(bytes));
}

void TstRecoveryStore::writeReplacesWholeRecord() {
  QTemporaryDir root;
  TRecoveryStore store(root.path());
  QVERIFY(store.open());
  // Each open store gets its own folder under the root.
  QVERIFY(store.folder().startsWith(root.path() + QLatin1Char('/')));
  QVERIFY(store.write(QStringLiteral("7"), Record(QString(), "first version, longer")));
  // The second text is shorter, so any bytes left over from the first write would show up as a
  // longer text.
  QVERIFY(store.write(QStringLiteral("7"), Record(QString(), "second")));
  QFile file(store.fileFor(QStringLiteral("7")));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(DecodeRecoveryRecord(file.readAll())->text, QByteArray("second"));
  // Nobody but the user reads what they typed.
  QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
           QFileDevice::Permissions());
  // Only the record and the lock: no temporary file of the replaced write stays.
  QCOMPARE(QDir(store.folder()).entryList(QDir::Files | QDir::Hidden),
           QStringList({QStringLiteral("7.rec"), QStringLiteral("instancia.lock")}));
  // Removing a record that is already gone still reports success, so a second remove is harmless.
  QVERIFY(store.remove(QStringLiteral("7")));
  QVERIFY(!file.exists());
  QVERIFY(store.remove(QStringLiteral("7")));
}

void TstRecoveryStore::orderlyEndRemovesTexts() {
  QTemporaryDir root;
  QString folder;
  {
    TRecoveryStore store(root.path());
    QVERIFY(store.open());
    folder = store.folder();
    QVERIFY(store.write(QStringLiteral("1"), Record(QString(), "x")));
  }
  // Destroying the store at the end of the block removes its folder and the texts in it.
  QVERIFY(!QFileInfo::exists(folder));
  TRecoveryStore next(root.path());
  QVERIFY(next.open());
  // Nothing is offered after an orderly end.
  QVERIFY(next.takeOrphans().isEmpty());
}

void TstRecoveryStore::killedInstanceOffered() {
  QTemporaryDir root;
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QLatin1String(ChildRootVariable), root.path());
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {});
  QVERIFY(child.waitForStarted());
  // Waits up to 20 seconds for the child's folder line, or for the child to exit early.
  QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.state() != QProcess::Running, 20000);
  // If the child exited, its error output shows why.
  QVERIFY2(child.state() == QProcess::Running, qPrintable(child.readAllStandardError()));
  const QString childFolder = QString::fromLocal8Bit(child.readLine()).trimmed();

  // While the other instance runs, its texts are its own.
  TRecoveryStore second(root.path());
  QVERIFY(second.open());
  // The child still runs and holds its folder, so nothing is offered yet.
  QVERIFY(second.takeOrphans().isEmpty());
  second.releaseOrphans();
  QVERIFY(QFileInfo::exists(childFolder));

  child.kill(); // SIGKILL: no destructor, no clean-up
  QVERIFY(child.waitForFinished());
  // After the kill the child's folder is left behind, and its records are now offered.
  const QList<TRecoveredText> texts = second.takeOrphans();
  const QList<TRecoveryRecord> expected = ChildRecords();
  QCOMPARE(texts.size(), expected.size());
  QSet<QByteArray> offered;
  for (const TRecoveredText &text : texts) {
    QVERIFY(text.file.startsWith(childFolder + QLatin1Char('/')));
    QVERIFY(expected.contains(text.record));
    // Collecting the texts in a set shows that each of the two records was offered once, not one
    // record twice.
    offered.insert(text.record.text);
  }
  QCOMPARE(offered.size(), expected.size());

  // A third instance starting now leaves them to the one that took them.
  TRecoveryStore third(root.path());
  QVERIFY(third.open());
  // The second store still holds the texts it took, so the third gets none.
  QVERIFY(third.takeOrphans().isEmpty());
  third.releaseOrphans();

  // Texts that were neither recovered nor discarded wait for the next start.
  second.releaseOrphans();
  QVERIFY(QFileInfo::exists(childFolder));
  QCOMPARE(third.takeOrphans().size(), expected.size());
  for (const TRecoveredText &text : texts)
    QVERIFY(QFile::remove(text.file));
  third.releaseOrphans();
  QVERIFY(!QFileInfo::exists(childFolder));
}

void TstRecoveryStore::unreadableRecordLeftAlone() {
  QTemporaryDir root;
  // A folder the test makes by hand with no lock file; open treats it as one whose instance is
  // gone.
  const QString dead = root.filePath(QStringLiteral("1-1"));
  QVERIFY(QDir().mkpath(dead));
  QFile bad(dead + QStringLiteral("/1.rec"));
  QVERIFY(bad.open(QIODevice::WriteOnly));
  // A record that ends after its path line cannot be decoded, so it is skipped and not offered.
  bad.write("tarvelo-recuperacao 1\ncaminho: \n");
  bad.close();
  QFile good(dead + QStringLiteral("/2.rec"));
  QVERIFY(good.open(QIODevice::WriteOnly));
  good.write(EncodeRecoveryRecord(Record(QString(), "ok")));
  good.close();
  TRecoveryStore store(root.path());
  QVERIFY(store.open());
  const QList<TRecoveredText> texts = store.takeOrphans();
  QCOMPARE(texts.size(), 1);
  QCOMPARE(texts[0].record.text, QByteArray("ok"));
  QVERIFY(QFile::remove(texts[0].file));
  store.releaseOrphans();
  // The bad record is still on disk after the release.
  QVERIFY(bad.exists());
}

// The test binary also runs as the child that killedInstanceOffered starts from its own file path.
int main(int argc, char **argv) {
  if (qEnvironmentVariableIsSet(ChildRootVariable))
    return RunChild(argc, argv);
  QCoreApplication app(argc, argv);
  TstRecoveryStore test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_recoverystore.moc"
