// The deployment file's reader. Hand-written rather than QSettings, whose INI reading turns a
// value with a comma into a list and gives backslashes a meaning: a password must arrive as typed.
#include "platform/deployment.h"

#include <QFile>

QString DeploymentFile(const QString &programDir) {
  QString dir = programDir;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return dir + QStringLiteral("Source/implantacao.ini");
}

TDeployment ReadDeployment(const QString &programDir) {
  QFile file(DeploymentFile(programDir));
  // The file is a few lines; anything much larger is not ours.
  if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
    return {};
  return ParseDeployment(file.readAll());
}

TDeployment ParseDeployment(const QByteArray &bytes) {
  TDeployment d;
  const struct {
    const char *section;
    const char *key;
    QString TDeployment::*field;
  } keys[] = {
      {"web", "produto", &TDeployment::productWebAddress},
      {"web", "fabricante", &TDeployment::makerWebAddress},
      {"web", "compilador", &TDeployment::compilerWebAddress},
      {"atualizacao", "servidor", &TDeployment::updateFtpHost},
      {"atualizacao", "usuario", &TDeployment::updateFtpUser},
      {"atualizacao", "senha", &TDeployment::updateFtpPassword},
  };
  QString section;
  const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
      continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      section = line.mid(1, line.size() - 2).trimmed().toLower();
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0)
      continue;
    const QString key = line.left(equals).trimmed().toLower();
    for (const auto &k : keys) {
      if (section == QLatin1String(k.section) && key == QLatin1String(k.key))
        d.*k.field = line.mid(equals + 1).trimmed();
    }
  }
  return d;
}
