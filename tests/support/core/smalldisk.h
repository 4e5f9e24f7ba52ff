// A real, tiny file system for tests of what happens when the disk is full.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Mounts a 64 KiB tmpfs on a private folder (root only; elsewhere isMounted() is false and
// reason() says why, for a QSKIP). fill() takes every free block, so the next write that needs
// one fails with "No space left on device"; the mount goes with the object.
class TSmallDisk {
public:
  TSmallDisk();
  ~TSmallDisk();
  TSmallDisk(const TSmallDisk &) = delete;
  TSmallDisk &operator=(const TSmallDisk &) = delete;

  bool isMounted() const { return m_mounted; }
  QString reason() const { return m_reason; }
  QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
  QString root() const { return m_dir.path(); }

  // Writes a file that takes every block left; returns whether the disk is now full.
  bool fill();
  // Frees what fill() took.
  void free();

private:
  QTemporaryDir m_dir;
  bool m_mounted = false;
  QString m_reason;
};
