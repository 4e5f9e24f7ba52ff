// An INI document kept line by line, so an update changes only the lines of the keys it writes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A string value is read up to this many characters, as the Windows profile functions did with
// their 2048-byte buffers; files written by the Windows version rely on nothing longer.
inline constexpr int IniStringLimit = 2047;

// Reads an integer the way the settings file has always allowed: decimal with an optional sign,
// or hexadecimal after "$" or "0x" (up to eight digits, so $FFFFFFFF is -1). Blanks around the
// number are allowed. Anything else, or a decimal outside 32 bits, gives nullopt.
std::optional<int> ParseIniInteger(const QString &text);

// Section and key names match ignoring case; the first section of a name and the first key of a
// name in it are the ones read and updated. Lines that are neither a section header nor a
// key=value line (comments, blank lines, garbage) are kept as they are.
class TIniFile {
public:
  // Valid UTF-8 is read as such, anything else as Windows-1252; CR, LF and CR LF all end a line.
  static TIniFile fromBytes(const QByteArray &bytes);

  // UTF-8, every line ended by CR LF.
  QByteArray toBytes() const;

  // The value after the first "=", without surrounding blanks, cut to IniStringLimit characters;
  // nullopt when the section or the key is missing.
  std::optional<QString> value(const QString &section, const QString &key) const;

  // Replaces the key's line in place, or adds "key=value" after the last non-blank line of the
  // section, or adds the section at the end of the document. Line breaks inside the value become
  // blanks: a value can never start a line of its own.
  void setValue(const QString &section, const QString &key, const QString &value);

  QStringList lines() const;

private:
  struct Section {
    QString name;                // empty for the lines before the first header
    QStringList lines;           // the header line first, when there is one
    QHash<QString, int> keyLine; // lower-case key -> index in lines, first occurrence only
  };

  Section *findSection(const QString &name);
  const Section *findSection(const QString &name) const;
  static void indexLine(Section &section, int index);

  QList<Section> m_sections;
};
