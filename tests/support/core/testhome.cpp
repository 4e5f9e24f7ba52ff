// A private home for the test program.
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

QString UseTestHome() {
  // Static, so the folder lives until the program ends and every call returns the same root.
  static QTemporaryDir home;
  static bool done = false;
  const QString root = home.path() + QLatin1Char('/');
  // Later calls return at once, so the environment is set only the first time.
  if (done)
    return root;
  done = true;
  for (const char *dir : {"home", "config", "data", "cache", "runtime"})
    QDir().mkpath(root + QLatin1String(dir));
  qputenv("HOME", (root + QStringLiteral("home")).toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", (root + QStringLiteral("data")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (root + QStringLiteral("cache")).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("runtime")).toLocal8Bit());
  // The XDG rules want the runtime folder readable only by its owner (0700), and Qt checks for
  // that.
  QFile::setPermissions(root + QStringLiteral("runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return root;
}
