// The tool chain's process-wide variables.
#include "toolchain/buildstate.h"

#include "toolchain/messagecatalogue.h"
#include "platform/installation.h"

namespace {
// Null until SetBuildInstallation is called; BuildInstallation then falls back to a
// default-constructed installation held for the whole process.
const TInstallation *g_installation = nullptr;

struct CatalogueCache {
  QString binDir;
  bool loaded = false;
  TMessageCatalogue catalogue;
};
CatalogueCache &Cache() {
  static CatalogueCache cache;
  return cache;
}
} // namespace

void SetBuildInstallation(const TInstallation *installation) {
  g_installation = installation;
}

const TInstallation &BuildInstallation() {
  static const TInstallation none;
  return g_installation ? *g_installation : none;
}

const TMessageCatalogue &CompilerCatalogue(const QString &binDir) {
  CatalogueCache &cache = Cache();
  // Only one catalogue is kept, so calling with folder A, then B, then A again reads A's catalogue
  // twice. A reference handed out earlier then shows the newer contents, because the same object
  // is reassigned.
  if (!cache.loaded || cache.binDir != binDir) {
    cache.catalogue = TMessageCatalogue::fromCompilerBinDir(binDir);
    cache.binDir = binDir;
    cache.loaded = true;
  }
  return cache.catalogue;
}
