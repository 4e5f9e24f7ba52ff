/*
 * Writes the files a test starts from and splits CSV text into rows of fields, so a test can check
 * exported tables cell by cell.
 */
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString Write(const QString &path, const QByteArray &text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

QList<QStringList> ParseCsv(const QString &text, QChar separator) {
  QList<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote: the field "a""b" gives a"b.
      if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
        field += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == separator) {
      row << field;
      field.clear();
    } else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
               text.at(i + 1) == QLatin1Char('\n')) {
      row << field;
      field.clear();
      rows << row;
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  // Keeps a last row that has no final CR LF. An empty text gives no rows.
  if (!field.isEmpty() || !row.isEmpty())
    rows << (row << field);
  return rows;
}
