// The text rules of the editing commands.
#include "editing/textrules.h"

namespace {
QString MapAscii(QString text, char16_t from, char16_t to) {
  for (QChar &c : text) {
    const char16_t u = c.unicode();
    // Only the 26 code units from `from` onward shift, each by the same offset; with 'a' to 'A',
    // 'q' becomes 'Q' and 'é' stays.
    if (u >= from && u <= from + 25)
      c = QChar(char16_t(u - from + to));
  }
  return text;
}
} // namespace

QString AsciiUpper(const QString &text) {
  return MapAscii(text, u'a', u'A');
}

QString AsciiLower(const QString &text) {
  return MapAscii(text, u'A', u'a');
}

QString DateLine(const QDate &date, const QLocale &locale) {
  return QStringLiteral("{Data: ") + locale.toString(date, QLocale::ShortFormat) + QLatin1Char('}');
}

QString TimeLine(const QTime &time, const QLocale &locale) {
  return QStringLiteral("{Hora: ") + locale.toString(time, QLocale::LongFormat) + QLatin1Char('}');
}

std::optional<int> ParseLineNumber(const QString &answer) {
  bool ok = false;
  // Spaces around the number are dropped first, so " 12 " gives 12; empty, non-numeric or
  // out-of-int-range text fails.
  const int n = answer.trimmed().toInt(&ok);
  if (!ok)
    return std::nullopt;
  return n;
}
