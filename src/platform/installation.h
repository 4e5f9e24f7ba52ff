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

// The user's record of the installation: an INI store in the user's config dir ("Morvek
// Technology/Tarvelo.ini"), group "1.02", key "Diretorio Principal" holding the program
// directory. It no longer decides the first run alone (see IsFirstRun): a second user of the
// same data folder has none, and must not reset the first user's settings.
namespace FirstRunStore {
bool exists();
// The program directory the store names; empty without one.
QString programDir();
// Writes the key and flushes it; false when the store could not be written.
bool create(const QString &programDir);
// Whether this user was already told that the first-run mark of `dataDir` cannot be written,
// and noting that they were, so the message comes once.
bool unmarkedFolderNoted(const QString &dataDir);
void noteUnmarkedFolder(const QString &dataDir);
// File types are registered per user, so each user is offered them once, whoever first used
// the data folder: whether this user was (a user with a first run of their own was), and
// noting that they were.
bool fileTypesOffered();
void noteFileTypesOffered();
} // namespace FirstRunStore

// The mark that a data folder is in use: a small file in the folder itself (group "1.02", key
// "Diretorio Principal", like the user's store), written by the first run that resets it.
namespace DataFolderMark {
QString path(const QString &dataDir);
bool exists(const QString &dataDir);
// False, with the reason in `error` (when given), when the mark cannot be written.
bool create(const QString &dataDir, const QString &programDir, QString *error = nullptr);
} // namespace DataFolderMark

// "First run" means that this data folder has never been used: it has no mark. A folder used
// before folders carried a mark is recognised by the user's store naming this installation; it
// gets its mark now and is not a first run.
bool IsFirstRun(const TInstallation &installation);
