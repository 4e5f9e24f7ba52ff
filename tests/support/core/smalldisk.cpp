// A real, tiny file system for tests of what happens when the disk is full.
#include "smalldisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// Name of the filler file inside the mounted folder: fill() appends to it and free() deletes it.
const char FillName[] = ".enchimento";
}

TSmallDisk::TSmallDisk() {
  if (!m_dir.isValid()) {
    m_reason = QStringLiteral("no temporary folder");
    return;
  }
  // Mounting needs an effective uid of 0. Any other user keeps m_mounted false and leaves a reason
  // that the test can use to skip.
  if (::geteuid() != 0) {
    m_reason = QStringLiteral("mounting a small tmpfs needs root");
    return;
  }
  const QByteArray where = QFile::encodeName(m_dir.path());
  // The options cap the tmpfs at 64 KiB and give its root the mode 0777. MS_NOSUID and MS_NODEV
  // keep set-uid bits and device files inert on it.
  if (::mount("tarvelo-teste", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              "size=64k,mode=0777") != 0) {
    m_reason = QStringLiteral("mounting a tmpfs was refused: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return;
  }
  m_mounted = true;
}

TSmallDisk::~TSmallDisk() {
  // MNT_DETACH takes the mount away even if a file on it is still open, so the destructor never
  // fails because the mount is busy.
  if (m_mounted)
    ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool TSmallDisk::fill() {
  const QByteArray name = QFile::encodeName(path(QLatin1String(FillName)));
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  const QByteArray block(4096, 'x');
  bool full = false;
  // At most 1024 blocks of 4 KiB, far more than the 64 KiB size, so the loop normally stops at the
  // first ENOSPC.
  for (int i = 0; i < 1024 && !full; ++i) {
    if (::write(fd, block.constData(), size_t(block.size())) < 0)
      full = errno == ENOSPC;
  }
  // A byte at a time into what a partly written last block left.
  while (full && ::write(fd, "x", 1) == 1) {
  }
  ::close(fd);
  // False when the file could not be opened or no write hit ENOSPC.
  return full;
}

void TSmallDisk::free() {
  QFile::remove(path(QLatin1String(FillName)));
}
