// Reading and writing source text in UTF-8 or in the Windows-1252 of files from older installs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

enum class TextEncoding { Utf8, Windows1252, Utf16LE, Utf16BE };

// A text together with the encoding it was read in, so it can be written back the same way.
struct TTextFile {
  QString text;
  TextEncoding encoding = TextEncoding::Utf8;
  bool byteOrderMark = false; // the file began with one; it is written back
  // The line break the file uses ("\r\n", "\n" or "\r"), so saving an untouched Unix file
  // does not turn every line end into CR LF. New pages use CR LF.
  QString lineBreak = QStringLiteral("\r\n");
  QByteArray utf8; // ReadPageFile() only: a UTF-8 file as read (no mark); `text` is then empty
};

// The largest source file a page opens: far beyond any program a learner writes, small enough
// that a mistaken choice (a disk image, a video) is refused instead of filling the memory.
inline constexpr qint64 MaxSourceFileBytes = 32 * 1024 * 1024;

// A UTF-16 byte-order mark selects UTF-16 in its byte order; valid UTF-8 (a leading byte-order
// mark is dropped and remembered) decodes as Utf8; anything else decodes byte by byte as
// Windows-1252.
TTextFile DecodeText(const QByteArray &bytes);

// For Windows-1252, characters the code page cannot hold are written as '?'. With
// `byteOrderMark` the UTF encodings start with their mark.
QByteArray EncodeText(const QString &text, TextEncoding encoding, bool byteOrderMark = false);

// Reads and decodes a whole file. On failure returns nullopt and, when error is given, a
// message for the user naming the file and the reason.
std::optional<TTextFile> ReadTextFile(const QString &path, QString *error);

// Reads a file to show in a page. Refuses, with a message naming the file: anything that is not
// a regular file (a FIFO would block, a device never ends), files over MaxSourceFileBytes, and
// text holding a NUL character, which the editor would silently cut off there.
std::optional<TTextFile> ReadSourceFile(const QString &path, QString *error);

// The first line break of the text; CR LF for a text without any.
QString DetectLineBreak(const QString &text);
// ReadSourceFile() for a page, line breaks made "\n". A UTF-8 file stays in its bytes, in `utf8`,
// which the editor takes as they are: a large file is never held as UTF-16 as well.
std::optional<TTextFile> ReadPageFile(const QString &path, QString *error);

// CR LF, a lone CR and a lone LF all become "\n".
QString NormalizeLineBreaks(const QString &text);

// One entry per line, each ended by CR, LF or CR LF; a last line without a break still counts.
// An empty text has no lines.
QStringList SplitLines(const QString &text);
