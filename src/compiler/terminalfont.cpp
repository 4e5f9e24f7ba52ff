// xterm and its wrappers take a FreeType font and size on the command line (-fa, -fs); the other
// terminals we know have no such switch that works without changing the user's profile.
#include "compiler/terminalfont.h"

#include <QFileInfo>

QStringList TerminalFontArguments(const QString &terminalProgram, int pointSize) {
  if (pointSize < 1 || terminalProgram.isEmpty())
    return {};
  static const QStringList xterms = {QStringLiteral("xterm"), QStringLiteral("uxterm"),
                                     QStringLiteral("lxterm"), QStringLiteral("koi8rxterm")};
  const QFileInfo info(terminalProgram);
  // x-terminal-emulator is a chain of links; what it ends at decides.
  const QString real = QFileInfo(info.canonicalFilePath()).fileName();
  if (!xterms.contains(real) && !xterms.contains(info.fileName()))
    return {};
  return {QStringLiteral("-fa"), QStringLiteral("Monospace"), QStringLiteral("-fs"),
          QString::number(pointSize)};
}
