// Installation layout beside the executable, the start-up checks on it and the first-run marker.
#pragma once

#include <QString>
#include <QStringList>

// Where the program finds its tool chain, its data files and its icon library. Every path is
// the program directory followed by a fixed relative part, with a trailing '/' on directories.
struct TInstallation {
  QString programDir;  // directory of the executable, with trailing '/'
  QString binDir;      // programDir + "bin/"
  QString dataDir;     // programDir + "Source/", or the per-user fallback (see forProgramDir)
  QString iconLibrary; // programDir + "Source/tii.rcc", always in the program dir

  // dir may come with or without its trailing '/'. When <dir>/Source/ exists but cannot be
  // written (a system-wide install), dataDir becomes $XDG_DATA_HOME/tarvelo/Source/, which is
  // created here so the settings code always finds its folder.
  static TInstallation forProgramDir(const QString &dir);
};

// True when both "Source" and "bin" exist as directories under programDir.
bool VerificaDir(const QString &programDir);

// The reported name of the first missing required file, "" when all exist. Checked in this
// order: Source/tii.rcc ("tii.rcc"), bin/as ("as"), bin/ld ("ld"), bin/<nativeCompiler>.
// Links are followed: a dangling link, like a directory, does not count as the file.
QString VerificaArquivos(const QString &programDir,
                         const QString &nativeCompiler = QStringLiteral(TARVELO_NATIVE_COMPILER));

// The data files removed from dataDir on the first run, in the order they are removed.
QStringList FirstRunDataFiles();

// Removes FirstRunDataFiles() from dataDir; files that are not there are skipped silently.
void DeleteFirstRunFiles(const QString &dataDir);

// The marker whose absence means the program runs for the first time for this user: an INI
// store in the user's config dir ("Morvek Technology/Tarvelo.ini"), group "1.02", key
// "Diretorio Principal" holding the program directory.
namespace FirstRunStore {
bool exists();
// Writes the key and flushes it; false when the store could not be written.
bool create(const QString &programDir);
} // namespace FirstRunStore
