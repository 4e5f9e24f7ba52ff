// Reading and writing source text in UTF-8 or in the Windows-1252 of files from older installs.
#include "platform/textfile.h"
#include "platform/pagefilecheck.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <type_traits>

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

QString DetectLineBreak(const QString &text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\n'))
      return QStringLiteral("\n");
    if (text[i] == QLatin1Char('\r'))
      return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? QStringLiteral("\r\n")
                                                                     : QStringLiteral("\r");
  }
  return QStringLiteral("\r\n");
}

namespace {
TTextFile Made(const QString &text, TextEncoding encoding, bool byteOrderMark) {
  TTextFile file;
  file.text = text;
  file.encoding = encoding;
  file.byteOrderMark = byteOrderMark;
  return file;
}

TTextFile Decoded(const QByteArray &bytes) {
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    const bool little = bytes.startsWith("\xFF\xFE");
    QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
    const QString text = utf16.decode(bytes.mid(2));
    return Made(text, little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE, true);
  }
  // Stateless, so a sequence cut short at the end counts as an error instead of being held
  // back for more input. The decoder drops a leading byte-order mark.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return Made(text, TextEncoding::Utf8, bytes.startsWith("\xEF\xBB\xBF"));
  return Made(decodeCp1252(bytes), TextEncoding::Windows1252, false);
}
} // namespace

TTextFile DecodeText(const QByteArray &bytes) {
  TTextFile file = Decoded(bytes);
  file.lineBreak = DetectLineBreak(file.text);
  return file;
}

QByteArray EncodeText(const QString &text, TextEncoding encoding, bool byteOrderMark) {
  switch (encoding) {
  case TextEncoding::Utf8:
    return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
  case TextEncoding::Utf16LE:
  case TextEncoding::Utf16BE: {
    const bool little = encoding == TextEncoding::Utf16LE;
    QStringEncoder utf16(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
    const QByteArray mark = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    return (byteOrderMark ? mark : QByteArray()) + QByteArray(utf16.encode(text));
  }
  case TextEncoding::Windows1252:
    break;
  }
  QByteArray bytes;
  bytes.reserve(text.size());
  // By code point, so a character outside the BMP becomes one '?', not two.
  for (const char32_t ucs : text.toUcs4())
    bytes.append(encodeCp1252(ucs));
  return bytes;
}

namespace {
std::optional<QByteArray> ReadBytes(const QString &path, QString *error) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError)
      return bytes;
  }
  if (error)
    *error = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString());
  return std::nullopt;
}

// The bytes of a file a page may show, or nullopt with the reason it may not.
std::optional<QByteArray> ReadSourceBytes(const QString &path, QString *error) {
  const QFileInfo info(path);
  auto refuse = [&](const QString &reason) -> std::optional<QByteArray> {
    if (error)
      *error = QStringLiteral("O arquivo %1 não pode ser aberto: %2").arg(path, reason);
    return std::nullopt;
  };
  if (!info.isFile())
    return refuse(QStringLiteral("não é um arquivo comum."));
  if (info.size() > MaxSourceFileBytes)
    return refuse(QStringLiteral("ele tem %1 MB e o limite é de %2 MB.")
                      .arg(info.size() / (1024 * 1024))
                      .arg(MaxSourceFileBytes / (1024 * 1024)));
  return ReadBytes(path, error);
}

// What one pass over a text finds that decides whether a page may show it and how a save
// would write it back.
struct TTextScan {
  bool nul = false;
  bool control = false; // a control character no text file holds
  qsizetype crlf = 0, lf = 0, cr = 0;
  QString firstBreak;      // the first line end found, empty for none
  qsizetype longest = 0;   // in code units
  qsizetype longestAt = 0; // its 1-based line
};

template <typename Unit> TTextScan ScanText(const Unit *units, qsizetype n) {
  TTextScan scan;
  qsizetype line = 1;
  qsizetype length = 0;
  const auto endLine = [&](const char *brk) {
    if (scan.firstBreak.isEmpty())
      scan.firstBreak = QString::fromLatin1(brk);
    if (length > scan.longest) {
      scan.longest = length;
      scan.longestAt = line;
    }
    ++line;
    length = 0;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const auto c = static_cast<std::make_unsigned_t<Unit>>(units[i]);
    if (c == '\r') {
      if (i + 1 < n && units[i + 1] == '\n') {
        ++scan.crlf;
        ++i;
        endLine("\r\n");
      } else {
        ++scan.cr;
        endLine("\r");
      }
    } else if (c == '\n') {
      ++scan.lf;
      endLine("\n");
    } else {
      ++length;
      if (c == 0)
        scan.nul = true;
      // Tab and form feed are text; so is the end-of-file mark old DOS editors left at the end.
      else if ((c < 0x20 && c != '\t' && c != '\f' && !(c == 0x1A && i == n - 1)) || c == 0x7F)
        scan.control = true;
    }
  }
  if (length > scan.longest) {
    scan.longest = length;
    scan.longestAt = line;
  }
  return scan;
}

// The reason a page may not show the scanned text, or an empty string.
QString Refusal(const TTextScan &scan) {
  // The editor would silently cut the text off at a NUL character.
  if (scan.nul)
    return QStringLiteral("ele não é um arquivo de texto (contém caracteres nulos).");
  // Saving would turn line ends and control bytes into something else without a word.
  if (scan.control)
    return QStringLiteral("ele parece ser um arquivo binário, não um texto (contém caracteres "
                          "de controle).");
  if (scan.longest > MaxSourceLineBytes)
    return QStringLiteral("a linha %1 tem %2 caracteres, e o limite de uma linha é de %3. "
                          "Ele não parece ser um programa.")
        .arg(scan.longestAt)
        .arg(scan.longest)
        .arg(MaxSourceLineBytes);
  return QString();
}

bool Refuse(const QString &path, const QString &reason, QString *error) {
  if (reason.isEmpty())
    return false;
  if (error)
    *error = QStringLiteral("O arquivo %1 não pode ser aberto: %2").arg(path, reason);
  return true;
}

QString BreakName(const QString &brk) {
  return brk == QLatin1String("\r\n") ? QStringLiteral("CR LF")
         : brk == QLatin1String("\n") ? QStringLiteral("LF")
                                      : QStringLiteral("CR");
}

// Line ends of several kinds all become the first one when the page is saved.
QString MixedBreaks(const TTextScan &scan) {
  if (int(scan.crlf > 0) + int(scan.lf > 0) + int(scan.cr > 0) < 2)
    return QString();
  QStringList kinds;
  if (scan.crlf > 0)
    kinds << QStringLiteral("%1 com CR LF").arg(scan.crlf);
  if (scan.lf > 0)
    kinds << QStringLiteral("%1 com LF").arg(scan.lf);
  if (scan.cr > 0)
    kinds << QStringLiteral("%1 com CR").arg(scan.cr);
  return QStringLiteral("as linhas terminam de formas diferentes (%1); ao salvar, todas "
                        "terminarão com %2")
      .arg(kinds.join(QStringLiteral(", ")), BreakName(scan.firstBreak));
}

// CR LF and a lone CR become "\n" where they lie: the array is the only copy.
void NormalizeLineBreaksInPlace(QByteArray &bytes) {
  if (!bytes.contains('\r'))
    return;
  char *out = bytes.data();
  const char *in = out;
  const char *end = out + bytes.size();
  while (in < end) {
    if (*in == '\r') {
      *out++ = '\n';
      in += (in + 1 < end && in[1] == '\n') ? 2 : 1;
    } else {
      *out++ = *in++;
    }
  }
  bytes.truncate(out - bytes.data());
}
} // namespace

std::optional<TTextFile> ReadTextFile(const QString &path, QString *error) {
  const std::optional<QByteArray> bytes = ReadBytes(path, error);
  if (!bytes)
    return std::nullopt;
  return DecodeText(*bytes);
}

std::optional<TTextFile> ReadSourceFile(const QString &path, QString *error) {
  const std::optional<QByteArray> bytes = ReadSourceBytes(path, error);
  if (!bytes)
    return std::nullopt;
  TTextFile read = DecodeText(*bytes);
  const TTextScan scan = ScanText(read.text.utf16(), read.text.size());
  if (Refuse(path, Refusal(scan), error))
    return std::nullopt;
  return read;
}

std::optional<TTextFile> ReadPageFile(const QString &path, QString *error) {
  return ReadPageFileNoting(path, error, nullptr);
}

std::optional<TTextFile> ReadPageFileNoting(const QString &path, QString *error,
                                            QString *saveChanges) {
  std::optional<QByteArray> bytes = ReadSourceBytes(path, error);
  if (!bytes)
    return std::nullopt;
  const bool utf16 = bytes->startsWith("\xFF\xFE") || bytes->startsWith("\xFE\xFF");
  if (utf16 || !QByteArrayView(*bytes).isValidUtf8()) {
    TTextFile read = DecodeText(*bytes);
    const TTextScan scan = ScanText(read.text.utf16(), read.text.size());
    if (Refuse(path, Refusal(scan), error))
      return std::nullopt;
    QStringList changes;
    if (const QString mixed = MixedBreaks(scan); !mixed.isEmpty())
      changes << mixed;
    // An odd last byte or half of a character pair has no place in the text: the editor
    // would show and save something else.
    // Checked through UTF-8, the form the editor holds: a lone half of a pair survives a
    // QString but not the editor.
    if (utf16 && EncodeText(QString::fromUtf8(read.text.toUtf8()), read.encoding,
                            read.byteOrderMark) != *bytes)
      changes << QStringLiteral("há bytes que não formam texto UTF-16 válido, e ao salvar eles "
                                "serão substituídos");
    if (saveChanges)
      *saveChanges = changes.join(QStringLiteral("; "));
    bytes.reset();
    read.text = NormalizeLineBreaks(read.text);
    return read;
  }
  const qsizetype mark = bytes->startsWith("\xEF\xBB\xBF") ? 3 : 0;
  const TTextScan scan = ScanText(bytes->constData() + mark, bytes->size() - mark);
  if (Refuse(path, Refusal(scan), error))
    return std::nullopt;
  TTextFile read;
  read.byteOrderMark = mark > 0;
  read.utf8 = std::move(*bytes);
  if (read.byteOrderMark)
    read.utf8.remove(0, 3);
  // The file's own line break is kept for saving; the first one found decides, as for decoded
  // text.
  if (!scan.firstBreak.isEmpty())
    read.lineBreak = scan.firstBreak;
  if (saveChanges)
    *saveChanges = MixedBreaks(scan);
  NormalizeLineBreaksInPlace(read.utf8);
  return read;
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
