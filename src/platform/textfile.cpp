// Reading and writing source text in UTF-8 or in the Windows-1252 of files from older installs.
#include "platform/textfile.h"

#include <QFile>
#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. Qt's core has no codec for it without
// ICU, so the row is spelled out. The five bytes the code page leaves undefined keep their
// Latin-1 control code, which lets every byte survive a read and a write unchanged.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

QString decodeCp1252(const QByteArray &bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar *out = text.data();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
  }
  return text;
}

char encodeCp1252(char32_t ucs) {
  if (ucs < 0x80 || (ucs >= 0xA0 && ucs <= 0xFF))
    return static_cast<char>(ucs);
  for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == ucs)
      return static_cast<char>(0x80 + i);
  }
  return '?';
}

} // namespace

TTextFile DecodeText(const QByteArray &bytes) {
  // Stateless, so a sequence cut short at the end counts as an error instead of being held
  // back for more input. The decoder drops a leading byte-order mark.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return {text, TextEncoding::Utf8};
  return {decodeCp1252(bytes), TextEncoding::Windows1252};
}

QByteArray EncodeText(const QString &text, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8)
    return text.toUtf8();
  QByteArray bytes;
  bytes.reserve(text.size());
  // By code point, so a character outside the BMP becomes one '?', not two.
  for (const char32_t ucs : text.toUcs4())
    bytes.append(encodeCp1252(ucs));
  return bytes;
}

std::optional<TTextFile> ReadTextFile(const QString &path, QString *error) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError)
      return DecodeText(bytes);
  }
  if (error)
    *error = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString());
  return std::nullopt;
}

QString NormalizeLineBreaks(const QString &text) {
  QString result = text;
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return result;
}

QStringList SplitLines(const QString &text) {
  if (text.isEmpty())
    return {};
  QStringList lines = NormalizeLineBreaks(text).split(QLatin1Char('\n'));
  // The break after the last line ends that line; it does not open another one.
  if (lines.last().isEmpty())
    lines.removeLast();
  return lines;
}
