// Tests of the installation layout, the start-up checks and the first-run marker.
#include "platform/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opening for writing truncates a file that is already there. The QFile closes when it goes out of
// scope, so the file is left empty. On failure the path is shown in the test's failure message.
void touch(const QString &path) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
}

} // namespace

// Each test function builds its own install or data folder in a temporary directory. Only the
// home, config and data locations are shared, and initTestCase sets those up once for the whole
// run.
class TstInstallation : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void layoutPaths();
  void dataDirFallback_data();
  void dataDirFallback();
  void requiredDirs_data();
  void requiredDirs();
  void requiredFiles_data();
  void requiredFiles();
  void firstRunDeletion();
  void firstRunStore();
  void dataFolderMark();

private:
  // A complete installation: Source/ with the icon library and bin/ with the three tools.
  void makeInstall(const QString &root);

  // Fake home for the whole run. The config and data locations below it are what the store, the
  // mark and the read-only fallback resolve against. It is deleted when the test object goes away.
  QTemporaryDir m_home;
};

void TstInstallation::initTestCase() {
  // QSettings and QStandardPaths cache the user's folders on first use, so these go first.
  QVERIFY(m_home.isValid());
  // The tests build their expected paths from these values: the store's file under m_home/config
  // and the fallback data folder under m_home/data.
  qputenv("HOME", m_home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
  // With test mode off, QStandardPaths reads the XDG variables set above rather than its own test
  // folders, so the paths match what the tests expect.
  QStandardPaths::setTestModeEnabled(false);
}

// A failed QVERIFY here only leaves this helper. The calling test still records the failure.
// requiredFiles starts from this full set and then takes pieces away.
void TstInstallation::makeInstall(const QString &root) {
  QVERIFY(QDir().mkpath(root + "/Source"));
  QVERIFY(QDir().mkpath(root + "/bin"));
  touch(root + "/Source/tii.rcc");
  touch(root + "/bin/as");
  touch(root + "/bin/ld");
  touch(root + "/bin/ppcx64");
}

void TstInstallation::layoutPaths() {
  const auto withSlash = TInstallation::forProgramDir("/opt/tv/");
  const auto without = TInstallation::forProgramDir("/opt/tv");
  // Both spellings of the program folder give the same result. Every folder path comes back with
  // one trailing '/', while the icon library is a file path with none.
  for (const TInstallation &inst : {withSlash, without}) {
    QCOMPARE(inst.programDir, QString("/opt/tv/"));
    QCOMPARE(inst.binDir, QString("/opt/tv/bin/"));
    QCOMPARE(inst.dataDir, QString("/opt/tv/Source/"));
    QCOMPARE(inst.iconLibrary, QString("/opt/tv/Source/tii.rcc"));
  }
}

// Each row runs dataDirFallback once, with Source/ either left writable or made read-only.
void TstInstallation::dataDirFallback_data() {
  QTest::addColumn<bool>("readOnly");
  QTest::newRow("writable Source") << false;
  QTest::newRow("read-only Source") << true;
}

void TstInstallation::dataDirFallback() {
  QFETCH(bool, readOnly);
  QTemporaryDir prog;
  makeInstall(prog.path());
  const QString source = prog.path() + "/Source";
  // Expected fallback location: the application's folder under XDG_DATA_HOME, with its own Source/
  // and a trailing '/'.
  const QString userData = m_home.path() + "/data/tarvelo/Source/";
  // m_home lives across rows. Without this, the folder left by the read-only row would break the
  // writable row's check that nothing is created there.
  QDir(userData).removeRecursively();

  if (readOnly) {
    // Read and execute bits only: the folder can still be listed and entered but not written.
    QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther));
    if (QFileInfo(source).isWritable()) {
      // Write access is put back before skipping so that QTemporaryDir can delete the tree.
      QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      QSKIP("Running as root: permission bits do not stop root writing, so Source/ cannot be "
            "made read-only here");
    }
  }

  // forProgramDir checks whether Source/ is writable at the moment of the call, so the permissions
  // must already be in place.
  const TInstallation inst = TInstallation::forProgramDir(prog.path());
  // Restored right after the call, before any QCOMPARE can return early, so the temporary folder
  // is always removable.
  QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  if (readOnly) {
    // When Source/ cannot be written, dataDir moves to the user's data location, and forProgramDir
    // creates that folder.
    QCOMPARE(inst.dataDir, userData);
    QVERIFY(QFileInfo(userData).isDir());
  } else {
    // When Source/ is writable it stays the data folder, and nothing is created in the user's data
    // location.
    QCOMPARE(inst.dataDir, prog.path() + "/Source/");
    QVERIFY(!QFileInfo::exists(userData));
  }
  // The icon library ships with the program and never moves.
  QCOMPARE(inst.iconLibrary, prog.path() + "/Source/tii.rcc");
}

// Each row lists the folders and the plain files made directly under the program folder, plus the
// expected answer from VerificaDir.
void TstInstallation::requiredDirs_data() {
  QTest::addColumn<QStringList>("dirs");
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<bool>("ok");
  QTest::newRow("both") << QStringList{"Source", "bin"} << QStringList{} << true;
  QTest::newRow("no Source") << QStringList{"bin"} << QStringList{} << false;
  QTest::newRow("no bin") << QStringList{"Source"} << QStringList{} << false;
  // A plain file named bin does not count: both names must be directories.
  QTest::newRow("bin is a file") << QStringList{"Source"} << QStringList{"bin"} << false;
}

void TstInstallation::requiredDirs() {
  QFETCH(QStringList, dirs);
  QFETCH(QStringList, files);
  QFETCH(bool, ok);
  QTemporaryDir prog;
  for (const QString &d : dirs)
    QVERIFY(QDir(prog.path()).mkdir(d));
  for (const QString &f : files)
    touch(prog.path() + "/" + f);
  // The check must give the same answer whether or not the path ends in '/'.
  QCOMPARE(VerificaDir(prog.path()), ok);
  QCOMPARE(VerificaDir(prog.path() + "/"), ok);
}

void TstInstallation::requiredFiles_data() {
  QTest::addColumn<QStringList>("missing");
  QTest::addColumn<QString>("dangling"); // replaced by a link to nothing
  QTest::addColumn<QString>("folder");   // replaced by a directory of that name
  QTest::addColumn<QString>("reported");
  // reported holds the bare name of the first missing file, or "" when nothing is missing.
  // Together, the ordering rows fix the check order: tii.rcc, then as, then ld, then the compiler.
  QTest::newRow("all present") << QStringList{} << ""
                               << ""
                               << "";
  QTest::newRow("icon library") << QStringList{"Source/tii.rcc"} << ""
                                << ""
                                << "tii.rcc";
  QTest::newRow("as") << QStringList{"bin/as"} << ""
                      << ""
                      << "as";
  QTest::newRow("compiler") << QStringList{"bin/ppcx64"} << ""
                            << ""
                            << "ppcx64";
  QTest::newRow("icon library before as") << QStringList{"bin/as", "Source/tii.rcc"} << ""
                                          << ""
                                          << "tii.rcc";
  QTest::newRow("as before ld") << QStringList{"bin/ld", "bin/as"} << ""
                                << ""
                                << "as";
  QTest::newRow("ld before compiler") << QStringList{"bin/ld", "bin/ppcx64"} << ""
                                      << ""
                                      << "ld";
  // A symbolic link whose target does not exist counts as missing.
  QTest::newRow("dangling link") << QStringList{} << "bin/ld"
                                 << ""
                                 << "ld";
  // A directory with the compiler's name does not count as the compiler file.
  QTest::newRow("folder in place of the compiler") << QStringList{} << ""
                                                   << "bin/ppcx64"
                                                   << "ppcx64";
}

void TstInstallation::requiredFiles() {
  QFETCH(QStringList, missing);
  QFETCH(QString, dangling);
  QFETCH(QString, folder);
  QFETCH(QString, reported);
  QTemporaryDir prog;
  makeInstall(prog.path());
  const QString root = prog.path() + "/";
  for (const QString &f : missing)
    QVERIFY(QFile::remove(root + f));
  if (!dangling.isEmpty()) {
    QVERIFY(QFile::remove(root + dangling));
    // QFile::link(target, link): the link is put where the removed file was and points at a path
    // that is never created.
    QVERIFY(QFile::link(root + "nowhere", root + dangling));
  }
  if (!folder.isEmpty()) {
    QVERIFY(QFile::remove(root + folder));
    QVERIFY(QDir(root).mkdir(folder));
  }
  // The second argument is the compiler's file name. The check looks for it under bin/ and reports
  // it by that name.
  QCOMPARE(VerificaArquivos(prog.path(), "ppcx64"), reported);
}

void TstInstallation::firstRunDeletion() {
  QTemporaryDir data;
  const QString dir = data.path() + "/";
  // Two of the six are absent already; the window placement file and the user's own files
  // are not first-run data and stay.
  for (const char *name : {"comp.txt", "tarcfg.ini", "dicl.txt", "dunt.txt", "tarscrcfg.ini",
                           "recentes.txt.bak", "meu.tpr"})
    touch(dir + name);
  // Files that are already absent must not make the deletion fail or stop early.
  DeleteFirstRunFiles(dir);
  // The listing is sorted by name, so the expected list is alphabetical. Exactly four of the seven
  // files are gone.
  QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name),
           QStringList({"meu.tpr", "recentes.txt.bak", "tarscrcfg.ini"}));
}

void TstInstallation::firstRunStore() {
  const QString storeFile = m_home.path() + "/config/Morvek Technology/Tarvelo.ini";
  // The home is fresh and no earlier test writes the store, so the store must start absent.
  QVERIFY(!FirstRunStore::exists());

  // A folder where the store's file belongs cannot be written, even by root.
  QVERIFY(QDir().mkpath(storeFile));
  // create reports failure, and exists must not mistake the directory for a store.
  QVERIFY(!FirstRunStore::create("/opt/tv/"));
  QVERIFY(!FirstRunStore::exists());
  // The directory is cleared so that the next create can write the file.
  QVERIFY(QDir(storeFile).removeRecursively());

  QVERIFY(FirstRunStore::create("/opt/tv/"));
  QVERIFY(FirstRunStore::exists());
  // Read back straight from disk. Only the group "1.02" is present, and it holds the program
  // folder exactly as it was given, trailing '/' included.
  const QSettings onDisk(storeFile, QSettings::IniFormat);
  QCOMPARE(onDisk.childGroups(), QStringList{"1.02"});
  QCOMPARE(onDisk.value("1.02/Diretorio Principal").toString(), QString("/opt/tv/"));
}

void TstInstallation::dataFolderMark() {
  QTemporaryDir data;
  const QString dir = data.path();
  // exists is given the folder once without and once with a trailing '/', and both forms must
  // work.
  QVERIFY(!DataFolderMark::exists(dir));
  QVERIFY(DataFolderMark::create(dir, "/opt/tv/"));
  QVERIFY(DataFolderMark::exists(dir + "/"));
  // path(dir) names the mark's file. It uses the same INI layout as the first-run store.
  const QSettings onDisk(DataFolderMark::path(dir), QSettings::IniFormat);
  QCOMPARE(onDisk.value("1.02/Diretorio Principal").toString(), QString("/opt/tv/"));
  // The mark is not one of the files a first run deletes.
  DeleteFirstRunFiles(dir);
  QVERIFY(DataFolderMark::exists(dir));

  // A folder in the mark's place cannot be replaced, even by root.
  QTemporaryDir other;
  // Creating a child under the mark's path makes a non-empty directory there, so it cannot simply
  // be overwritten.
  QVERIFY(QDir().mkpath(DataFolderMark::path(other.path()) + "/x"));
  QString error;
  // When given a QString pointer, a failed create fills it with a message.
  QVERIFY(!DataFolderMark::create(other.path(), "/opt/tv/", &error));
  QVERIFY(!error.isEmpty());
  // A directory at the mark's path does not count as the mark.
  QVERIFY(!DataFolderMark::exists(other.path()));
}

QTEST_GUILESS_MAIN(TstInstallation)
#include "tst_installation.moc"
