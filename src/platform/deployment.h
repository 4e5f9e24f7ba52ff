// The values a deployment sets for its users (the web addresses the program opens), read from a
// file beside the icon library so that a school or a packager changes them without a rebuild.
#pragma once

#include <QString>

// Source/implantacao.ini under the program folder, group [Web].
struct TDeployment {
  QString productWebAddress;  // key Produto: "Tarvelo na web" and the product link labels
  QString makerWebAddress;    // key Fabricante: the maker link labels and the update failure text
  QString compilerWebAddress; // key Compilador: "Site do compilador Free Pascal"

  // The file of the installation in `programDir`; a missing file or key gives an empty value.
  static TDeployment read(const QString &programDir);
  static QString filePath(const QString &programDir);
};
