// The values the deployment brings with the installation: the web addresses the program opens
// and the update server with its login. They live in one file beside the icon library,
// Source/implantacao.ini, so a deployment changes them without a new build; none of them is
// compiled in, and the login is never written anywhere else, logged or shown.
#pragma once

#include <QString>

struct TDeployment {
  QString productWebAddress;  // [web] produto
  QString makerWebAddress;    // [web] fabricante
  QString compilerWebAddress; // [web] compilador
  QString updateFtpHost;      // [atualizacao] servidor, a host name with an optional ":port"
  QString updateFtpUser;      // [atualizacao] usuario
  QString updateFtpPassword;  // [atualizacao] senha
};

// programDir (with or without its trailing '/') + "Source/implantacao.ini".
QString DeploymentFile(const QString &programDir);

// Reads the deployment file of the installation in programDir. A missing file or key leaves
// its value empty. Values are taken as written, only their framing blanks trimmed: a password
// may hold any character, commas and semicolons included.
TDeployment ReadDeployment(const QString &programDir);
// The same from the file's bytes (UTF-8; "[section]" lines, "key=value" lines, lines starting
// with ';' or '#' are comments).
TDeployment ParseDeployment(const QByteArray &bytes);
