// Installation layout beside the executable, the start-up checks on it and the first-run marker.
#include "platform/installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString withTrailingSlash(const QString &dir) {
  if (dir.isEmpty())
    return QStringLiteral("./");
  return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// QFileInfo::isFile() follows links, so a link to the host's tool counts and a dangling one
// does not; a directory in the place of a file does not count either.
bool isPresentFile(const QString &path) {
  return QFileInfo(path).isFile();
}

// The group keeps the version "1.02" on purpose: every later version must recognise the
// marker that an earlier one left.
const QString kFirstRunKey = QStringLiteral("1.02/Diretorio Principal");
const QString kOrganisation = QStringLiteral("Morvek Technology");
const QString kApplication = QStringLiteral("Tarvelo");
// Data folders whose mark could not be written, and which this user was told about.
const QString kUnmarkedKey = QStringLiteral("1.02/Pastas sem marca");
const QString kFileTypesOfferedKey = QStringLiteral("1.02/Tipos de arquivo oferecidos");

} // namespace

TInstallation TInstallation::forProgramDir(const QString &dir) {
  TInstallation inst;
  inst.programDir = withTrailingSlash(dir);
  inst.binDir = inst.programDir + QStringLiteral("bin/");
  inst.iconLibrary = inst.programDir + QStringLiteral("Source/tii.rcc");
  inst.dataDir = inst.programDir + QStringLiteral("Source/");

  // A missing Source/ is left alone: VerificaDir reports it and the program stops. Only an
  // existing but read-only one (installed under /usr by root) moves the data to the user.
  const QFileInfo source(inst.dataDir);
  if (source.isDir() && !source.isWritable()) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!base.isEmpty()) {
      inst.dataDir = base + QStringLiteral("/tarvelo/Source/");
      QDir().mkpath(inst.dataDir);
    }
  }
  return inst;
}

bool VerificaDir(const QString &programDir) {
  const QString dir = withTrailingSlash(programDir);
  return QFileInfo(dir + QStringLiteral("Source")).isDir() &&
         QFileInfo(dir + QStringLiteral("bin")).isDir();
}

QString VerificaArquivos(const QString &programDir, const QString &nativeCompiler) {
  const QString dir = withTrailingSlash(programDir);
  const struct {
    QString path;
    QString name;
  } required[] = {
      {QStringLiteral("Source/tii.rcc"), QStringLiteral("tii.rcc")},
      {QStringLiteral("bin/as"), QStringLiteral("as")},
      {QStringLiteral("bin/ld"), QStringLiteral("ld")},
      {QStringLiteral("bin/") + nativeCompiler, nativeCompiler},
  };
  for (const auto &file : required) {
    if (!isPresentFile(dir + file.path))
      return file.name;
  }
  return QString();
}

QStringList FirstRunDataFiles() {
  return {QStringLiteral("comp.txt"), QStringLiteral("recentes.txt"), QStringLiteral("tarcfg.ini"),
          QStringLiteral("dicl.txt"), QStringLiteral("dobj.txt"),     QStringLiteral("dunt.txt")};
}

void DeleteFirstRunFiles(const QString &dataDir) {
  const QString dir = withTrailingSlash(dataDir);
  for (const QString &name : FirstRunDataFiles())
    QFile::remove(dir + name); // false for a missing file, which is fine
}

namespace FirstRunStore {

bool exists() {
  const QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
  return store.contains(kFirstRunKey);
}

QString programDir() {
  const QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
  return store.value(kFirstRunKey).toString();
}

bool create(const QString &programDir) {
  QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
  store.setValue(kFirstRunKey, programDir);
  store.sync();
  return store.status() == QSettings::NoError;
}

bool unmarkedFolderNoted(const QString &dataDir) {
  const QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
  return store.value(kUnmarkedKey).toStringList().contains(dataDir);
}

void noteUnmarkedFolder(const QString &dataDir) {
  QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
  QStringList noted = store.value(kUnmarkedKey).toStringList();
  if (!noted.contains(dataDir))
    store.setValue(kUnmarkedKey, noted << dataDir);
}

bool fileTypesOffered() {
  const QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
  // A user whose store names an installation went through a first run, and its welcome.
  return store.value(kFileTypesOfferedKey).toBool() || store.contains(kFirstRunKey);
}

void noteFileTypesOffered() {
  QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
  store.setValue(kFileTypesOfferedKey, true);
  store.sync();
}

} // namespace FirstRunStore

namespace DataFolderMark {

QString path(const QString &dataDir) {
  return withTrailingSlash(dataDir) + QStringLiteral("primeira-execucao.ini");
}

bool exists(const QString &dataDir) {
  return QFileInfo(path(dataDir)).isFile();
}

bool create(const QString &dataDir, const QString &programDir, QString *error) {
  const QString file = path(dataDir);
  if (QFileInfo(file).isDir()) {
    if (error)
      *error = QStringLiteral("há uma pasta com o nome do arquivo");
    return false;
  }
  QSettings mark(file, QSettings::IniFormat);
  mark.setValue(kFirstRunKey, programDir);
  mark.sync();
  if (mark.status() == QSettings::NoError && QFileInfo(file).isFile())
    return true;
  if (error)
    *error = QStringLiteral("a pasta não pode ser gravada");
  return false;
}

} // namespace DataFolderMark

bool IsFirstRun(const TInstallation &installation) {
  if (DataFolderMark::exists(installation.dataDir))
    return false;
  if (FirstRunStore::programDir() == installation.programDir) {
    DataFolderMark::create(installation.dataDir, installation.programDir);
    return false;
  }
  return true;
}
