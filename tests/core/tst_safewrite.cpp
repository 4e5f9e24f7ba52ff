// The one way the program writes a file: new bytes whole and on the disk, or the old file as it
// was, with the reason in Portuguese; on a real full disk as well as on an ordinary folder.
#include "platform/safewrite.h"
#include "smalldisk.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
QByteArray Bytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

unsigned Mode(const QString &path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QStringList Entries(const QString &folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}
} // namespace

class TstSafeWrite : public QObject {
  Q_OBJECT

private slots:
  void fullDiskKeepsTheOldFile_data();
  void fullDiskKeepsTheOldFile();
  void replacesWholeAndKeepsWhatTheFileWas();
};

void TstSafeWrite::fullDiskKeepsTheOldFile_data() {
  QTest::addColumn<int>("oldSize");
  QTest::addColumn<int>("newSize");
  // Below the size a buffered device holds back until it is closed, and above it.
  QTest::newRow("a few bytes") << 30 << 31;
  QTest::newRow("15 KiB") << 15 * 1024 << 15 * 1024 + 5;
  QTest::newRow("20 KiB") << 20 * 1024 << 20 * 1024 + 5;
  QTest::newRow("a new file") << -1 << 10;
}

void TstSafeWrite::fullDiskKeepsTheOldFile() {
  QFETCH(int, oldSize);
  QFETCH(int, newSize);
  TSmallDisk disk;
  if (!disk.isMounted())
    QSKIP(qPrintable(disk.reason()));
  const QString path = disk.path(QStringLiteral("prog.pas"));
  const QByteArray old(qMax(oldSize, 0), 'a');
  if (oldSize >= 0)
    Write(path, old);
  QVERIFY(disk.fill());
  const QStringList before = Entries(disk.root());

  QString error;
  QCOMPARE(WriteFileAtomically(path, QByteArray(newSize, 'b'), &error), false);
  QCOMPARE(error, QStringLiteral("não há espaço livre no disco"));
  QCOMPARE(Bytes(path), oldSize >= 0 ? old : QByteArray("<missing>"));
  // No half-written file is left to fill the disk further.
  QCOMPARE(Entries(disk.root()), before);

  // Room again: the same call writes.
  disk.free();
  QVERIFY2(WriteFileAtomically(path, QByteArray(newSize, 'b'), &error), qPrintable(error));
  QCOMPARE(Bytes(path), QByteArray(newSize, 'b'));
}

// A replaced file keeps its mode; a fixed mode wins; a link stays a link and its target gets the
// bytes; a name that is a folder is refused in words.
void TstSafeWrite::replacesWholeAndKeepsWhatTheFileWas() {
  QTemporaryDir dir;
  const QString shared = dir.filePath(QStringLiteral("partilhado.pas"));
  Write(shared, "velho");
  QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0640) == 0);
  QString error;
  QVERIFY(WriteFileAtomically(shared, "novo", &error));
  QCOMPARE(Bytes(shared), QByteArray("novo"));
  QCOMPARE(Mode(shared), 0640u);

  const QString secret = dir.filePath(QStringLiteral("texto.rec"));
  Write(secret, "velho");
  QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0644) == 0);
  QVERIFY(WriteFileAtomically(secret, "novo", &error, TWriteOptions{0600}));
  QCOMPARE(Mode(secret), 0600u);

  QDir().mkpath(dir.filePath(QStringLiteral("alvo")));
  const QString target = dir.filePath(QStringLiteral("alvo/real.pas"));
  Write(target, "velho");
  const QString link = dir.filePath(QStringLiteral("atalho.pas"));
  QVERIFY(QFile::link(QStringLiteral("alvo/real.pas"), link));
  QVERIFY(WriteFileAtomically(link, "pelo atalho", &error));
  QVERIFY(QFileInfo(link).isSymLink());
  QCOMPARE(Bytes(target), QByteArray("pelo atalho"));

  const QString dangling = dir.filePath(QStringLiteral("pendente.pas"));
  QVERIFY(QFile::link(QStringLiteral("alvo/novo.pas"), dangling));
  QVERIFY(WriteFileAtomically(dangling, "criado", &error));
  QVERIFY(QFileInfo(dangling).isSymLink());
  QCOMPARE(Bytes(dir.filePath(QStringLiteral("alvo/novo.pas"))), QByteArray("criado"));

  QVERIFY(!WriteFileAtomically(dir.filePath(QStringLiteral("alvo")), "x", &error));
  QCOMPARE(error, QStringLiteral("o nome é de uma pasta"));
  QVERIFY(QFileInfo(dir.filePath(QStringLiteral("alvo"))).isDir());

  // Nothing but the files themselves is left behind.
  QCOMPARE(Entries(dir.path()),
           QStringList({"alvo", "atalho.pas", "partilhado.pas", "pendente.pas", "texto.rec"}));
}

QTEST_GUILESS_MAIN(TstSafeWrite)
#include "tst_safewrite.moc"
