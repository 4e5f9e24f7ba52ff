// The page kind rule by file extension.
#include "common/pagekind.h"

#include <QFileInfo>

PageKind::Kind KindFromPath(const QString &path) {
  // Each test runs regardless of the earlier ones, so the last match wins: "A.PAS.TPR" gives
  // Plain, and "aula.tpr.bak" gives Program.
  const QString upper = path.toUpper();
  PageKind::Kind kind = PageKind::Other;
  if (upper.contains(QLatin1String(".TPR")))
    kind = PageKind::Program;
  if (upper.contains(QLatin1String(".TUN")))
    kind = PageKind::Unit;
  if (upper.contains(QLatin1String(".PAS")))
    kind = PageKind::Plain;
  return kind;
}

QString PageNameFromPath(const QString &path) {
  const QString file = QFileInfo(path).fileName();
  // Cuts at the first dot, so ".bashrc" gives an empty name.
  const qsizetype dot = file.indexOf(QLatin1Char('.'));
  return dot < 0 ? file : file.left(dot);
}
