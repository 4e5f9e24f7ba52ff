// Writing a whole file so that it is either the new bytes, on the disk for good, or the old file
// untouched. A buffered device may keep the last few kilobytes until it is closed and then lose
// them to a full disk without a word, leaving an empty file where the user's text was; so the
// bytes go out with plain write() calls, each checked, and nothing is renamed before the file
// has its full size and is on the disk.
#include "platform/safewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString SystemErrorReason(int errorNumber) {
  switch (errorNumber) {
  case ENOSPC:
    return QStringLiteral("não há espaço livre no disco");
  case EDQUOT:
    return QStringLiteral("a cota de disco foi excedida");
  case EACCES:
    return QStringLiteral("permissão negada");
  case EPERM:
    return QStringLiteral("operação não permitida");
  case EROFS:
    return QStringLiteral("o sistema de arquivos é somente leitura");
  case ENOENT:
    return QStringLiteral("o arquivo ou a pasta não existe");
  case ENOTDIR:
    return QStringLiteral("uma parte do caminho não é uma pasta");
  case EISDIR:
    return QStringLiteral("o nome é de uma pasta");
  case ENAMETOOLONG:
    return QStringLiteral("o nome do arquivo é longo demais");
  case EIO:
    return QStringLiteral("erro de entrada e saída no disco");
  case EFBIG:
    return QStringLiteral("o arquivo ficaria grande demais");
  default:
    return QString::fromLocal8Bit(std::strerror(errorNumber));
  }
}

namespace {

// Closes a descriptor and removes the half-made file unless it was renamed into place.
struct TNewFile {
  int fd = -1;
  QByteArray path;
  bool kept = false;
  ~TNewFile() {
    if (fd >= 0)
      ::close(fd);
    if (!kept && !path.isEmpty())
      ::unlink(path.constData());
  }
};

bool WriteAll(int fd, const QByteArray &bytes) {
  const char *data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    if (n == 0) { // no progress and no reason: treat it as a full disk rather than spin
      errno = ENOSPC;
      return false;
    }
    data += n;
    left -= n;
  }
  return true;
}

} // namespace

WriteOutcome WriteFileReplacing(const QString &path, const QByteArray &bytes, QString *error,
                                const TWriteOptions &options) {
  auto fail = [&](WriteOutcome outcome, int errorNumber) {
    if (error)
      *error = SystemErrorReason(errorNumber);
    return outcome;
  };

  QString target = path;
  const QFileInfo link(path);
  if (link.isSymLink()) {
    target = link.canonicalFilePath();
    if (target.isEmpty())            // a dangling link: its target is created
      target = link.symLinkTarget(); // absolute, as QFileInfo gives it
  }
  const QFileInfo info(target);
  const QByteArray finalPath = QFile::encodeName(info.absoluteFilePath());
  const QByteArray folder = QFile::encodeName(info.absolutePath());

  struct stat old {};
  const bool exists = ::stat(finalPath.constData(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode))
    return fail(WriteOutcome::Failed, EISDIR);

  TNewFile file;
  for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
    const QByteArray name = folder + "/." + QFile::encodeName(info.fileName()) + '.' +
                            QByteArray::number(QRandomGenerator::global()->generate(), 36) +
                            ".novo";
    // 0666 lets the umask decide, as for any new file the user makes.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          options.mode ? mode_t(*options.mode) : mode_t(0666));
    if (fd >= 0) {
      file.fd = fd;
      file.path = name;
    } else if (errno != EEXIST) {
      return fail(WriteOutcome::NotCreated, errno);
    }
  }
  if (file.fd < 0)
    return fail(WriteOutcome::NotCreated, EEXIST);

  if (options.mode) {
    if (::fchmod(file.fd, mode_t(*options.mode)) != 0)
      return fail(WriteOutcome::AttributesNotKept, errno);
  } else if (exists) {
    if (::fchmod(file.fd, old.st_mode & 07777) != 0)
      return fail(WriteOutcome::AttributesNotKept, errno);
    if (old.st_gid != ::getegid() && ::fchown(file.fd, uid_t(-1), old.st_gid) != 0)
      return fail(WriteOutcome::AttributesNotKept, errno);
  }

  if (!WriteAll(file.fd, bytes))
    return fail(WriteOutcome::Failed, errno);
  if (::fsync(file.fd) != 0)
    return fail(WriteOutcome::Failed, errno);
  struct stat written {};
  if (::fstat(file.fd, &written) != 0)
    return fail(WriteOutcome::Failed, errno);
  if (written.st_size != bytes.size())
    return fail(WriteOutcome::Failed, EIO);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0)
    return fail(WriteOutcome::Failed, errno);

  if (::rename(file.path.constData(), finalPath.constData()) != 0)
    return fail(WriteOutcome::Failed, errno);
  file.kept = true;

  // The rename itself lives in the folder; without this a power cut may bring the old name back.
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const int synced = ::fsync(dir);
    const int syncError = errno;
    ::close(dir);
    // Some file systems cannot sync a folder at all; that says nothing about the write.
    if (synced != 0 && syncError != EINVAL && syncError != EROFS)
      return fail(WriteOutcome::Failed, syncError);
  }
  return WriteOutcome::Written;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error,
                         const TWriteOptions &options) {
  return WriteFileReplacing(path, bytes, error, options) == WriteOutcome::Written;
}
