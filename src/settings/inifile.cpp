// An INI document kept line by line, so an update changes only the lines of the keys it writes.
#include "settings/inifile.h"

#include "platform/textfile.h"

#include <limits>

namespace {

QString normalizedName(const QString &name) {
  return name.trimmed().toLower();
}

// "[name]" with blanks allowed before it; a header without the closing bracket still names the
// section up to the end of the line, which is how the Windows reader took it.
std::optional<QString> headerName(const QString &line) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(QLatin1Char('[')))
    return std::nullopt;
  const int close = trimmed.indexOf(QLatin1Char(']'));
  return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

std::optional<qint64> parseDigits(QStringView digits, int base) {
  if (digits.isEmpty())
    return std::nullopt;
  qint64 value = 0;
  for (const QChar c : digits) {
    const int digit =
        c.isDigit() ? c.unicode() - '0'
        : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
            ? c.toLower().unicode() - 'a' + 10
            : -1;
    if (digit < 0 || c.unicode() > 0x7f)
      return std::nullopt;
    value = value * base + digit;
    // Past 32 bits already; stop before the accumulator itself could overflow.
    if (value > 0xFFFFFFFFLL)
      return std::nullopt;
  }
  return value;
}

} // namespace

std::optional<int> ParseIniInteger(const QString &text) {
  QStringView view = QStringView(text).trimmed();
  bool negative = false;
  if (view.startsWith(QLatin1Char('-')) || view.startsWith(QLatin1Char('+'))) {
    negative = view.front() == QLatin1Char('-');
    view = view.mid(1);
  }
  int base = 10;
  if (view.startsWith(QLatin1Char('$'))) {
    base = 16;
    view = view.mid(1);
  } else if (view.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    view = view.mid(2);
  }
  const std::optional<qint64> magnitude = parseDigits(view, base);
  if (!magnitude)
    return std::nullopt;
  qint64 value = *magnitude;
  if (base == 16) {
    // Hexadecimal names the 32 bits themselves: $FFFFFFFF is -1, as colour constants were written.
    if (value > 0xFFFFFFFFLL)
      return std::nullopt;
    value = static_cast<qint32>(static_cast<quint32>(value));
  }
  if (negative)
    value = -value;
  if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

TIniFile TIniFile::fromBytes(const QByteArray &bytes) {
  TIniFile ini;
  ini.m_sections.append(Section{});
  const QStringList lines = SplitLines(DecodeText(bytes).text);
  for (const QString &line : lines) {
    if (const std::optional<QString> name = headerName(line)) {
      Section section;
      section.name = *name;
      section.lines.append(line);
      ini.m_sections.append(section);
      continue;
    }
    Section &current = ini.m_sections.last();
    current.lines.append(line);
    indexLine(current, current.lines.size() - 1);
  }
  return ini;
}

void TIniFile::indexLine(Section &section, int index) {
  if (section.name.isNull())
    return; // keys before the first header belong to no section
  const QString &line = section.lines.at(index);
  const int equals = line.indexOf(QLatin1Char('='));
  if (equals < 0)
    return;
  const QString key = normalizedName(line.left(equals));
  if (!key.isEmpty() && !section.keyLine.contains(key))
    section.keyLine.insert(key, index);
}

QByteArray TIniFile::toBytes() const {
  QByteArray bytes;
  for (const Section &section : m_sections) {
    for (const QString &line : section.lines) {
      bytes += line.toUtf8();
      bytes += "\r\n";
    }
  }
  return bytes;
}

QStringList TIniFile::lines() const {
  QStringList all;
  for (const Section &section : m_sections)
    all += section.lines;
  return all;
}

TIniFile::Section *TIniFile::findSection(const QString &name) {
  const QString wanted = normalizedName(name);
  for (Section &section : m_sections) {
    if (!section.name.isNull() && normalizedName(section.name) == wanted)
      return &section;
  }
  return nullptr;
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const {
  return const_cast<TIniFile *>(this)->findSection(name);
}

std::optional<QString> TIniFile::value(const QString &section, const QString &key) const {
  const Section *found = findSection(section);
  if (!found)
    return std::nullopt;
  const auto it = found->keyLine.constFind(normalizedName(key));
  if (it == found->keyLine.constEnd())
    return std::nullopt;
  const QString &line = found->lines.at(*it);
  return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed().left(IniStringLimit);
}

void TIniFile::setValue(const QString &section, const QString &key, const QString &value) {
  // A value holding a line break would otherwise write a line, even a section, of its own.
  QString flat = value;
  flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString line = key + QLatin1Char('=') + flat;

  Section *target = findSection(section);
  if (!target) {
    Section added;
    added.name = section;
    added.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    m_sections.append(added);
    target = &m_sections.last();
  }
  const auto it = target->keyLine.constFind(normalizedName(key));
  if (it != target->keyLine.constEnd()) {
    target->lines[*it] = line;
    return;
  }
  // Blank lines that close a section stay between it and the next header. Only blank lines can
  // follow the insertion point, so no indexed key moves.
  int at = target->lines.size();
  while (at > 1 && target->lines.at(at - 1).trimmed().isEmpty())
    --at;
  target->lines.insert(at, line);
  indexLine(*target, at);
}
