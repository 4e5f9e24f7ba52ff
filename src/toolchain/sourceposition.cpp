// Positions from the compiler against the bytes it read. The live marks and the message list's
// jump share these, so the caret lands where the underline is.
#include "toolchain/sourceposition.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringView>

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// An empty range counts as all blanks. ExpectedGapBefore relies on this to pass over empty lines
// and to accept an error at column 1.
bool OnlyBlanks(QByteArrayView bytes) {
  for (const char c : bytes) {
    if (!IsBlank(c))
      return false;
  }
  return true;
}

// Gives the offset one past the last non-blank byte, or 0 for an all-blank line; "x := 1;  " gives
// 7.
qsizetype CodeEnd(QByteArrayView line) {
  qsizetype end = line.size();
  while (end > 0 && IsBlank(line.at(end - 1)))
    --end;
  return end;
}
} // namespace

// A CR LF pair ends one line, not two. The text after the last line end always makes a final line,
// even an empty one: "a\r\nb" gives {0,1} and {3,1}, "a\n" gives {0,1} and {2,0}, and an empty
// source gives one empty line.
QList<TSourceLine> SourceLines(QByteArrayView source) {
  QList<TSourceLine> lines;
  qsizetype from = 0;
  const qsizetype size = source.size();
  for (qsizetype at = 0; at < size; ++at) {
    const char c = source.at(at);
    if (c != '\n' && c != '\r')
      continue;
    lines.append({from, at - from});
    if (c == '\r' && at + 1 < size && source.at(at + 1) == '\n')
      ++at;
    from = at + 1;
  }
  lines.append({from, size - from});
  return lines;
}

QByteArrayView SourceLineBytes(QByteArrayView source, const QList<TSourceLine> &lines, int line) {
  if (line < 1 || line > lines.size())
    return {};
  return source.sliced(lines.at(line - 1).from, lines.at(line - 1).size);
}

bool IsUtf8Source(QByteArrayView source) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(source);
  return !decoder.hasError();
}

// On "  média := 1;" the ':' is at byte column 10, since é takes bytes 4 and 5. The nine bytes
// before it hold eight characters, so it is at character column 9. UTF-8 validity is tested over
// the whole source, not just this line, and a line past the end leaves the column unchanged.
int CharacterColumn(QByteArrayView source, int line, int byteColumn) {
  if (byteColumn <= 1)
    return byteColumn;
  const QList<TSourceLine> lines = SourceLines(source);
  const QByteArrayView bytes = SourceLineBytes(source, lines, line);
  if (bytes.isEmpty() || !IsUtf8Source(source))
    return byteColumn;
  // The first line of a file may open with the UTF-8 mark, which the compiler counts and the
  // editor does not show.
  qsizetype start = 0;
  if (line == 1 && bytes.startsWith("\xEF\xBB\xBF"))
    start = 3;
  const qsizetype before = std::min<qsizetype>(byteColumn - 1, bytes.size());
  int characters = 0;
  for (qsizetype i = start; i < before; ++i) {
    // Continuation bytes (10xxxxxx) belong to the character before them.
    if ((static_cast<unsigned char>(bytes.at(i)) & 0xC0) != 0x80)
      ++characters;
  }
  return characters + 1 + int(byteColumn - 1 - before);
}

std::optional<TLineEnd> ExpectedGapBefore(QByteArrayView source, const QList<TSourceLine> &lines,
                                          int line, int byteColumn) {
  if (line < 1 || line > lines.size())
    return std::nullopt;
  const QByteArrayView here = SourceLineBytes(source, lines, line);
  const qsizetype offset = std::max(byteColumn - 1, 0);
  if (!OnlyBlanks(here.first(std::min(offset, here.size()))))
    return std::nullopt;
  int before = line - 1;
  while (before >= 1 && OnlyBlanks(SourceLineBytes(source, lines, before)))
    --before;
  if (before < 1)
    return std::nullopt;
  return TLineEnd{before, CodeEnd(SourceLineBytes(source, lines, before))};
}

// The leading blank means a text that starts with "expected" does not count; letter case is
// ignored.
bool IsExpectedText(QStringView messageText) {
  return messageText.contains(QLatin1String(" expected"), Qt::CaseInsensitive);
}

namespace {
// Bytes from 0x80 up count as name bytes, so every byte of a UTF-8 accented letter stays inside
// the word.
bool IsNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

// Uses the same test as IsUtf8Source. The Latin-1 decoder accepts any bytes, so some text always
// comes back.
QString DecodeSource(QByteArrayView bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  // Files from older installs: one byte a character.
  QStringDecoder latin(QStringDecoder::Latin1);
  return latin.decode(bytes);
}
} // namespace

std::optional<QString> IllegalCharacterText(QStringView messageText, QByteArrayView line,
                                            int byteColumn) {
  static const QRegularExpression illegal(
      QStringLiteral("^illegal character \".*\" \\(\\$([0-9A-Fa-f]{2})\\)$"));
  // Matched against the trimmed text, with exactly two hex digits after the "$".
  const QRegularExpressionMatch m = illegal.match(messageText.trimmed().toString());
  if (!m.hasMatch())
    return std::nullopt;
  const int code = m.captured(1).toInt(nullptr, 16);
  const qsizetype at = byteColumn - 1;
  const bool onLine = at >= 0 && at < line.size();
  // On "média := 1;" at byte column 2 (é's first byte), widening over name bytes takes bytes 0 to
  // 6, which gives Nomes não podem ter acentos: "média".
  if (code >= 0x80) {
    const QString plain = QStringLiteral("Nomes não podem ter acentos");
    if (!onLine)
      return plain;
    qsizetype from = at;
    while (from > 0 && IsNameByte(line.at(from - 1)))
      --from;
    qsizetype to = at;
    while (to < line.size() && IsNameByte(line.at(to)))
      ++to;
    return plain + QStringLiteral(": \"%1\"").arg(DecodeSource(line.sliced(from, to - from)));
  }
  // The quoted text is named only when the column's byte is '"' and another '"' follows on the
  // line. For example, writeln("it's"); gives 'it''s'.
  if (code == 0x22) {
    const QString plain = QStringLiteral("Em Pascal, um texto fica entre apóstrofos");
    const qsizetype close = onLine ? line.indexOf('"', at + 1) : -1;
    if (!onLine || line.at(at) != '"' || close < 0)
      return plain + QStringLiteral(" ('), não entre aspas (\")");
    // An apostrophe inside the text is written twice in Pascal.
    QString inside = DecodeSource(line.sliced(at + 1, close - at - 1));
    inside.replace(QLatin1Char('\''), QStringLiteral("''"));
    return plain + QStringLiteral(": '%1'").arg(inside);
  }
  // Any other character code gets no plain wording.
  return std::nullopt;
}
