// Reads the lines gdb writes in its machine interface: result, asynchronous and stream records
// with their tuples, lists and C strings.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One value of a record: a C string, a tuple ({name=value,…}) or a list ([value,…] or
// [name=value,…]). Tuples and lists keep their items in order; a list of values has empty
// names.
class TMiValue {
public:
  enum class Kind { String, Tuple, List };

  TMiValue() = default;
  static TMiValue string(QString text);
  static TMiValue tuple();
  static TMiValue list();

  Kind kind() const { return m_kind; }
  bool isString() const { return m_kind == Kind::String; }
  // The text of a string value, empty for the other kinds.
  const QString &text() const { return m_text; }
  const QList<std::pair<QString, TMiValue>> &items() const { return m_items; }
  void append(QString name, TMiValue value);

  // The first item named `name` of a tuple (or of a list of results); an empty string value
  // when there is none, so chains like r["frame"]["line"] read naturally.
  const TMiValue &operator[](const QString &name) const;
  bool has(const QString &name) const;
  // A list's values (or a tuple's), whatever their names.
  QList<TMiValue> values() const;

private:
  Kind m_kind = Kind::String;
  QString m_text;
  QList<std::pair<QString, TMiValue>> m_items;
};

struct TMiRecord {
  enum class Type {
    Result,      // ^done ^running ^connected ^error ^exit
    ExecAsync,   // *stopped *running
    StatusAsync, // +download
    NotifyAsync, // =thread-created …
    Console,     // ~ text meant for the gdb user
    Target,      // @ text of the program being debugged
    Log,         // & gdb's own log (its errors)
    Prompt,      // (gdb)
  };
  Type type = Type::Prompt;
  std::optional<qint64> token;
  QString resultClass; // done, running, error, stopped, …
  TMiValue results;    // the record's name=value pairs as a tuple
  QString stream;      // the decoded text of a stream record
};

// Parses one line (without its line end). Returns nothing for a line that is not a record of
// the interface, such as the program's own output when it shares gdb's terminal.
std::optional<TMiRecord> ParseMiRecord(QByteArrayView line);

// Decodes a C string as gdb writes it (the quotes included): \n \t \" \\ and the octal
// escapes it uses for every byte outside ASCII, so "ol\303\241" becomes "olá". Returns
// nothing when the text is not one C string; `end` gets the index after the closing quote.
std::optional<QByteArray> DecodeMiCString(QByteArrayView text, qsizetype *end = nullptr);

// Turns a string in gdb's Pascal notation into the text it stands for: quoted runs with
// doubled quotes and #nnn character codes ('ol'#195#161 is "olá", the bytes read as UTF-8,
// and a byte that is not valid UTF-8 as Windows-1252). Returns nothing when `text` is not
// such a string.
std::optional<QString> DecodePascalString(QStringView text);
