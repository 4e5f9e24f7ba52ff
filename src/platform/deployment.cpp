// The deployment file: read each time it is needed, so an edited file counts without a restart
// and nothing of it is kept where a reset would have to find it.
#include "platform/deployment.h"

#include <QSettings>

QString TDeployment::filePath(const QString &programDir) {
  QString dir = programDir;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return dir + QStringLiteral("Source/implantacao.ini");
}

TDeployment TDeployment::read(const QString &programDir) {
  const QSettings file(filePath(programDir), QSettings::IniFormat);
  const auto value = [&file](const char *key) {
    return file.value(QStringLiteral("Web/") + QLatin1String(key)).toString().trimmed();
  };
  TDeployment deployment;
  deployment.productWebAddress = value("Produto");
  deployment.makerWebAddress = value("Fabricante");
  deployment.compilerWebAddress = value("Compilador");
  return deployment;
}
