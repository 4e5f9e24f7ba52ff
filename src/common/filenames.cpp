#include "common/filenames.h"

#include <QFile>

#include <dirent.h>

#include <algorithm>

QString UnusableFileName(const QByteArray &nativeName) {
  if (QFile::encodeName(QFile::decodeName(nativeName)) == nativeName)
    return QString();
  // Only the bytes that are no printable ASCII become %XX; '%' itself too, so the text is exact.
  QString shown;
  for (const char c : nativeName) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '%')
      shown += QLatin1Char(c);
    else
      shown +=
          QLatin1Char('%') + QString::number(b, 16).rightJustified(2, QLatin1Char('0')).toUpper();
  }
  return shown;
}

QStringList UnusableNamesIn(const QString &folder) {
  QStringList names;
  // Read with the system's own calls: Qt's listing already holds the names decoded.
  DIR *dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir)
    return names;
  while (const dirent *entry = ::readdir(dir)) {
    const QString shown = UnusableFileName(QByteArray(entry->d_name));
    if (!shown.isEmpty())
      names << shown;
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}
