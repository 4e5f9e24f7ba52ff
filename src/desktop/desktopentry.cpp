// Desktop entries written by the program: launchers and the entry that opens our file types.
#include "desktop/desktopentry.h"
#include "platform/safewrite.h"

#include <QDir>
#include <QFileInfo>

// The argument is wrapped in double quotes if it is empty or holds any reserved character. Inside
// the quotes, a backslash goes before each double quote, backtick, dollar sign and backslash. For
// example, /opt/My App/tarvelo has a blank, so it becomes "/opt/My App/tarvelo". The text a\b has
// a backslash, so it is first quoted as "a\\b" and then doubled by the file's string escaping to
// "a\\\\b".
QString DesktopExecArgument(const QString &argument) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  // An empty argument must still be written as "" so that it stays an argument and does not vanish
  // from the command line.
  bool quote = argument.isEmpty();
  for (const QChar ch : argument)
    quote = quote || reserved.contains(ch);
  QString result;
  if (quote) {
    result += QLatin1Char('"');
    for (const QChar ch : argument) {
      if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') ||
          ch == QLatin1Char('\\'))
        result += QLatin1Char('\\');
      result += ch;
    }
    result += QLatin1Char('"');
  } else {
    result = argument;
  }
  // A literal '%' would read as a field code; the file's string escaping comes last, so the
  // backslashes of the quoting survive the reader's first pass.
  result.replace(QLatin1Char('%'), QStringLiteral("%%"));
  // This runs after the quoting, so every backslash, including the ones the quoting added, is
  // doubled once more for the file's string reading.
  result.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return result;
}

// Only backslash, newline, tab and carriage return are escaped; every other character, including
// non-ASCII ones, is copied as it is. An empty value gives an empty result.
QString DesktopStringValue(const QString &value) {
  QString result;
  for (const QChar ch : value) {
    switch (ch.unicode()) {
    case '\\':
      result += QStringLiteral("\\\\");
      break;
    case '\n':
      result += QStringLiteral("\\n");
      break;
    case '\t':
      result += QStringLiteral("\\t");
      break;
    case '\r':
      result += QStringLiteral("\\r");
      break;
    default:
      result += ch;
    }
  }
  return result;
}

QByteArray DesktopLauncher(const QString &program, const QString &fieldCode,
                           const QStringList &extraLines) {
  QStringList lines = {
      QStringLiteral("[Desktop Entry]"),
      QStringLiteral("Version=1.4"),
      QStringLiteral("Type=Application"),
      QStringLiteral("Name=Tarvelo"),
      QStringLiteral("GenericName=Pascal IDE"),
      QStringLiteral("GenericName[pt_BR]=Ambiente de programação Pascal"),
      QStringLiteral("Comment=Write, compile and run Pascal programs"),
      QStringLiteral("Comment[pt_BR]=Escreva, compile e execute programas em Pascal"),
      QStringLiteral("Exec=") + DesktopExecArgument(program) +
          (fieldCode.isEmpty() ? QString() : QLatin1Char(' ') + fieldCode),
      QStringLiteral("Icon=tarvelo"),
      QStringLiteral("Terminal=false"),
      QStringLiteral("Categories=Development;IDE;Education;"),
  };
  // The extra lines come after Categories, inside the same [Desktop Entry] group. They are added
  // exactly as given, with no escaping.
  lines += extraLines;
  return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QString WriteDesktopFile(const QString &path, const QByteArray &bytes, bool executable) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder))
    return QStringLiteral("Não foi possível criar a pasta %1.").arg(folder);
  QString reason;
  if (!WriteFileAtomically(path, bytes, &reason))
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason);
  if (executable) {
    // This gives owner read, write and execute, and group and others read and execute only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
  }
  // An empty string means every step succeeded.
  return QString();
}
