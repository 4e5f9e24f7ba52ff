// Temporary installation and user folders for tests.
#include "testinstallation.h"

#include "app/globals.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

namespace {
// When target is a symlink, the new link points where it points rather than at the link itself.
void LinkOrFail(const QString &target, const QString &link) {
  const QString real =
      QFileInfo(target).symLinkTarget().isEmpty() ? target : QFileInfo(target).symLinkTarget();
  // Without the linked tools no test could run, so a failed link stops the whole test run.
  if (!QFile::link(real, link))
    qFatal("cannot link %s to %s", qPrintable(link), qPrintable(real));
}
} // namespace

TestInstallation::TestInstallation() {
  const QString root = m_root.path() + QLatin1Char('/');
  // TEST_INSTALL_DIR is fixed at build time and names the build tree's installation.
  const QString install = QStringLiteral(TEST_INSTALL_DIR "/");
  QDir().mkpath(root + QStringLiteral("program/Source"));
  QDir().mkpath(root + QStringLiteral("program/bin"));
  if (!QFile::copy(install + QStringLiteral("Source/tii.rcc"),
                   root + QStringLiteral("program/Source/tii.rcc")))
    qFatal("the build tree has no Source/tii.rcc");
  const QDir bin(install + QStringLiteral("bin"));
  // QDir::System also lists special files and broken symlinks, so each entry of bin gets a link,
  // not only regular files.
  for (const QFileInfo &tool : bin.entryInfoList(QDir::Files | QDir::System))
    LinkOrFail(tool.absoluteFilePath(), root + QStringLiteral("program/bin/") + tool.fileName());
  LinkOrFail(install + QStringLiteral("units"), root + QStringLiteral("program/units"));
  LinkOrFail(install + QStringLiteral("guia"), root + QStringLiteral("program/guia"));
  LinkOrFail(install + QStringLiteral("exercicios"), root + QStringLiteral("program/exercicios"));

  // The home folder is set up only on the first call, so every installation in the same test
  // program shares it.
  UseTestHome();
  Installation = TInstallation::forProgramDir(root + QStringLiteral("program"));
  // Registers the icon library so its resources resolve. The destructor unregisters whatever path
  // the process-wide Installation holds at that time.
  QResource::registerResource(Installation.iconLibrary);
}

TestInstallation::~TestInstallation() {
  QResource::unregisterResource(Installation.iconLibrary);
}

QString TestInstallation::programDir() const {
  return Installation.programDir;
}
QString TestInstallation::dataDir() const {
  return Installation.dataDir;
}

void TestInstallation::writeFile(const QString &relative, const QByteArray &bytes) const {
  // programDir() ends with '/', so relative is given without a leading one.
  const QString file = programDir() + relative;
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(file));
}

