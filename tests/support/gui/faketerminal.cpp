/*
 * Builds a throw-away terminal for built programs. Its shell script runs the command it is given
 * with input.txt as standard input and appends all output to screen.txt in the same temporary
 * folder. screen() reads that file back. The constructor points $TERMINAL at the script and turns
 * on the outside-terminal preference, and the destructor resets both.
 */
#include "faketerminal.h"

#include "testfiles.h"

#include "settings/settings.h"

#include <QFile>
#include <QTest>

FakeTerminal::FakeTerminal(const QByteArray &input) {
  Write(m_dir.filePath(QStringLiteral("input.txt")), input);
  // The script drops a leading -e, the option that comes before the command, and finds its files
  // through its own folder, dirname "$0".
  const QString script = Write(m_dir.filePath(QStringLiteral("fake-term")),
                               "#!/bin/sh\n[ \"$1\" = -e ] && shift\nd=$(dirname \"$0\")\n"
                               "exec \"$@\" >>\"$d/screen.txt\" 2>&1 <\"$d/input.txt\"\n");
  QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  qputenv("TERMINAL", script.toLocal8Bit());
  // Programs run in the console unless the user chose a terminal window.
  Preferences.externalTerminal = true;
}

FakeTerminal::~FakeTerminal() {
  qunsetenv("TERMINAL");
  Preferences.externalTerminal = false;
}

QString FakeTerminal::screen() const {
  QFile file(m_dir.filePath(QStringLiteral("screen.txt")));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool FakeTerminal::waitForScreen(const QString &text) const {
  // Polls the screen file while events run, for up to 20000 ms.
  return QTest::qWaitFor([&] { return screen().contains(text); }, 20000);
}
