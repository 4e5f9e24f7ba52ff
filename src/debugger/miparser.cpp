// The machine interface's grammar: a record is [token] class-char class (, name=value)*; values
// are C strings, {tuples} or [lists]. Stream records carry one C string.
#include "debugger/miparser.h"

#include <QStringDecoder>

namespace {

// A shared empty string value that operator[] returns by reference when a name is missing, so
// lookups can be chained without checking each step; being a function-local static, it outlives
// every TMiValue that hands it out.
const TMiValue &EmptyValue() {
  static const TMiValue empty;
  return empty;
}

// Bytes to text: UTF-8 when they are valid, else each byte as Windows-1252 (programs built on
// Windows write their strings that way).
QString BytesToText(const QByteArray &bytes) {
  // Stateless, so one decode carries no partial sequence over to another; hasError() then tells
  // whether any byte sequence of this input was invalid UTF-8.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  // When this Qt build lacks the Windows-1252 codec, Latin-1 is the last resort, mapping each byte
  // to the code point of the same number.
  QStringDecoder cp1252("windows-1252");
  if (cp1252.isValid())
    return cp1252.decode(bytes);
  return QString::fromLatin1(bytes);
}

// A cursor over one record's bytes after its class marker. Each method consumes what it recognises
// and advances m_pos; on malformed input it returns nothing without restoring the position, so one
// failure abandons the whole record.
class Reader {
public:
  explicit Reader(QByteArrayView text) : m_text(text) {}

  bool atEnd() const { return m_pos >= m_text.size(); }
  // Returns NUL past the end, so take() and the value() branches fail instead of reading out of
  // range.
  char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
  bool take(char c) {
    if (peek() != c)
      return false;
    ++m_pos;
    return true;
  }

  // Reads up to the grammar's next delimiter. An empty result means the cursor sat on a delimiter
  // or at the end, which result() and the class-name check treat as malformed.
  QString name() {
    const qsizetype start = m_pos;
    while (!atEnd()) {
      const char c = m_text[m_pos];
      if (c == '=' || c == ',' || c == '{' || c == '}' || c == '[' || c == ']' || c == '"')
        break;
      ++m_pos;
    }
    return QString::fromLatin1(m_text.sliced(start, m_pos - start));
  }

  // Dispatches on the first character: '"' starts a C string, '{' a tuple of name=value items, '['
  // a list; anything else is not a value.
  std::optional<TMiValue> value() {
    if (peek() == '"') {
      qsizetype end = 0;
      // DecodeMiCString reads the rest of the text and reports through `end` how many bytes the
      // string took, quotes included, which moves the cursor past it.
      const std::optional<QByteArray> bytes = DecodeMiCString(m_text.sliced(m_pos), &end);
      if (!bytes)
        return std::nullopt;
      m_pos += end;
      return TMiValue::string(BytesToText(*bytes));
    }
    if (take('{')) {
      TMiValue tuple = TMiValue::tuple();
      // {} is an empty tuple; otherwise items are read while a comma follows, and a missing
      // closing brace rejects the tuple.
      if (take('}'))
        return tuple;
      do {
        auto item = result();
        if (!item)
          return std::nullopt;
        tuple.append(item->first, std::move(item->second));
      } while (take(','));
      return take('}') ? std::optional<TMiValue>(tuple) : std::nullopt;
    }
    if (take('[')) {
      TMiValue list = TMiValue::list();
      if (take(']'))
        return list;
      do {
        // A list mixes two shapes. A bare string, tuple or list is stored under an empty name;
        // anything else must be name=value, so [frame={…},frame={…}] keeps both items named
        // "frame".
        if (peek() == '"' || peek() == '{' || peek() == '[') {
          auto item = value();
          if (!item)
            return std::nullopt;
          list.append(QString(), std::move(*item));
        } else {
          auto item = result();
          if (!item)
            return std::nullopt;
          list.append(item->first, std::move(item->second));
        }
      } while (take(','));
      return take(']') ? std::optional<TMiValue>(list) : std::nullopt;
    }
    return std::nullopt;
  }

  // One name=value pair; fails when no name precedes '=' or when the value does not parse.
  std::optional<std::pair<QString, TMiValue>> result() {
    QString n = name();
    if (n.isEmpty() || !take('='))
      return std::nullopt;
    auto v = value();
    if (!v)
      return std::nullopt;
    return std::make_pair(std::move(n), std::move(*v));
  }

  qsizetype pos() const { return m_pos; }
  void skip(qsizetype n) { m_pos += n; }

private:
  QByteArrayView m_text;
  qsizetype m_pos = 0;
};

} // namespace

// The factories only set the kind; a default-constructed TMiValue is already an empty string
// value.
TMiValue TMiValue::string(QString text) {
  TMiValue v;
  v.m_kind = Kind::String;
  v.m_text = std::move(text);
  return v;
}

TMiValue TMiValue::tuple() {
  TMiValue v;
  v.m_kind = Kind::Tuple;
  return v;
}

TMiValue TMiValue::list() {
  TMiValue v;
  v.m_kind = Kind::List;
  return v;
}

void TMiValue::append(QString name, TMiValue value) {
  m_items.append({std::move(name), std::move(value)});
}

// A linear scan that returns the first match, so among duplicate names, as in a list of frames,
// only the first is reachable here; values() and items() reach the rest.
const TMiValue &TMiValue::operator[](const QString &name) const {
  for (const auto &item : m_items)
    if (item.first == name)
      return item.second;
  return EmptyValue();
}

bool TMiValue::has(const QString &name) const {
  for (const auto &item : m_items)
    if (item.first == name)
      return true;
  return false;
}

QList<TMiValue> TMiValue::values() const {
  QList<TMiValue> out;
  out.reserve(m_items.size());
  for (const auto &item : m_items)
    out.append(item.second);
  return out;
}

// Requires the text to start with a quote. Bytes after the closing quote are left for the caller,
// and `end` points at them.
std::optional<QByteArray> DecodeMiCString(QByteArrayView text, qsizetype *end) {
  if (text.isEmpty() || text[0] != '"')
    return std::nullopt;
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      if (end)
        *end = i + 1;
      return out;
    }
    if (c != '\\') {
      out.append(c);
      continue;
    }
    // A backslash as the last byte is an unfinished escape, which fails the decode.
    if (++i >= text.size())
      return std::nullopt;
    const char e = text[i];
    switch (e) {
    case 'n':
      out.append('\n');
      break;
    case 't':
      out.append('\t');
      break;
    case 'r':
      out.append('\r');
      break;
    case 'a':
      out.append('\a');
      break;
    case 'b':
      out.append('\b');
      break;
    case 'f':
      out.append('\f');
      break;
    case 'v':
      out.append('\v');
      break;
    case 'e':
      out.append('\x1b');
      break;
    default:
      // Takes up to three octal digits: \303 gives 3*64 + 0*8 + 3 = 195. The loop leaves i one
      // past the last digit, so --i lets the for loop's ++i land exactly there. Codes above 0377
      // keep only their low byte.
      if (e >= '0' && e <= '7') {
        int code = 0;
        int digits = 0;
        while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
          code = code * 8 + (text[i] - '0');
          ++i;
          ++digits;
        }
        --i;
        out.append(char(code & 0xff));
      } else {
        out.append(e); // \" \\ and any other character stand for themselves
      }
    }
  }
  return std::nullopt; // no closing quote
}

std::optional<TMiRecord> ParseMiRecord(QByteArrayView line) {
  // Strips trailing CR and LF, so a line ending in \r\n parses like one ending in \n.
  while (!line.isEmpty() && (line.back() == '\r' || line.back() == '\n'))
    line.chop(1);
  TMiRecord record;
  if (line.trimmed() == "(gdb)") {
    record.type = TMiRecord::Type::Prompt;
    return record;
  }
  qsizetype i = 0;
  // A leading run of digits is the token that ties a result record to the command that sent it;
  // "12^done" gives token 12 and class "done".
  while (i < line.size() && line[i] >= '0' && line[i] <= '9')
    ++i;
  if (i > 0)
    record.token = line.first(i).toLongLong();
  // An empty line, or one made only of digits, has no marker and is not a record.
  if (i >= line.size())
    return std::nullopt;
  const char marker = line[i];
  const QByteArrayView rest = line.sliced(i + 1);
  switch (marker) {
  case '~':
  case '@':
  case '&': {
    // Rejects a stream line that has a digit prefix, and also one with any bytes after its closing
    // quote.
    if (record.token)
      return std::nullopt;
    qsizetype end = 0;
    const std::optional<QByteArray> bytes = DecodeMiCString(rest, &end);
    if (!bytes || end != rest.size())
      return std::nullopt;
    record.type = marker == '~'   ? TMiRecord::Type::Console
                  : marker == '@' ? TMiRecord::Type::Target
                                  : TMiRecord::Type::Log;
    record.stream = BytesToText(*bytes);
    return record;
  }
  case '^':
    record.type = TMiRecord::Type::Result;
    break;
  case '*':
    record.type = TMiRecord::Type::ExecAsync;
    break;
  case '+':
    record.type = TMiRecord::Type::StatusAsync;
    break;
  case '=':
    record.type = TMiRecord::Type::NotifyAsync;
    break;
  default:
    return std::nullopt;
  }
  // The class name runs up to the first comma, and results follow as ",name=value" pairs. Leftover
  // bytes reject the line, so program output that merely starts with a marker character is mostly
  // not taken for a record.
  Reader reader(rest);
  record.resultClass = reader.name();
  if (record.resultClass.isEmpty())
    return std::nullopt;
  // results is a tuple even when there are no pairs, so lookups on it behave the same for every
  // record.
  record.results = TMiValue::tuple();
  while (reader.take(',')) {
    auto item = reader.result();
    if (!item)
      return std::nullopt;
    record.results.append(item->first, std::move(item->second));
  }
  if (!reader.atEnd())
    return std::nullopt;
  return record;
}

// Builds raw bytes first and decodes them once at the end, so a UTF-8 character split across #nnn
// codes, as in 'ol'#195#161, comes back whole.
std::optional<QString> DecodePascalString(QStringView text) {
  text = text.trimmed();
  if (text.isEmpty())
    return std::nullopt;
  QByteArray bytes;
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c == QLatin1Char('\'')) {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == QLatin1Char('\'')) {
          // A doubled quote inside a run stands for one quote: 'it''s' gives it's.
          if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
            bytes.append('\'');
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        // Characters inside quotes are already text. ASCII goes in as one byte and anything else
        // as its UTF-8 bytes, so they survive the final decode.
        bytes.append(text[i].unicode() < 0x80 ? QByteArray(1, char(text[i].unicode()))
                                              : QString(text[i]).toUtf8());
        ++i;
      }
      if (!closed)
        return std::nullopt;
    } else if (c == QLatin1Char('#')) {
      ++i;
      const qsizetype start = i;
      while (i < text.size() && text[i].isDigit())
        ++i;
      if (i == start)
        return std::nullopt;
      const int code = text.sliced(start, i - start).toInt();
      // A code above 255 does not fit one byte, so the whole string is rejected, as it is for a
      // '#' without digits.
      if (code > 255)
        return std::nullopt;
      bytes.append(char(code));
    } else {
      // Any other character between parts, such as a space, rejects the text.
      return std::nullopt;
    }
  }
  return BytesToText(bytes);
}
