// A throw-away installation for one test: a program folder laid out like the build tree, and
// HOME/XDG folders of its own, so no test sees the user's files.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TestInstallation {
public:
  // Copies Source/tii.rcc and links bin/ and units/ like the real installation; points HOME and
  // the XDG folders at a folder of the test program's own (the same for all its tests); sets the
  // process-wide Installation to the new program folder.
  TestInstallation();
  ~TestInstallation();

  QString programDir() const; // with trailing '/'
  QString dataDir() const;
  QString path(const QString &relative) const { return programDir() + relative; }
  bool isValid() const { return m_root.isValid(); }

  // Writes a file under the program folder (folders created as needed).
  void writeFile(const QString &relative, const QByteArray &bytes) const;

private:
  QTemporaryDir m_root;
};
