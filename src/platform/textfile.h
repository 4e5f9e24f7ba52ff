// Reading and writing source text in UTF-8 or in the Windows-1252 of files from older installs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

enum class TextEncoding { Utf8, Windows1252 };

// A text together with the encoding it was read in, so it can be written back the same way.
struct TTextFile {
  QString text;
  TextEncoding encoding = TextEncoding::Utf8;
};

// Valid UTF-8 (a leading byte-order mark is dropped) decodes as Utf8; anything else decodes
// byte by byte as Windows-1252.
TTextFile DecodeText(const QByteArray &bytes);

// For Windows-1252, characters the code page cannot hold are written as '?'.
QByteArray EncodeText(const QString &text, TextEncoding encoding);

// Reads and decodes a whole file. On failure returns nullopt and, when error is given, a
// message for the user naming the file and the reason.
std::optional<TTextFile> ReadTextFile(const QString &path, QString *error);

// CR LF, a lone CR and a lone LF all become "\n".
QString NormalizeLineBreaks(const QString &text);

// One entry per line, each ended by CR, LF or CR LF; a last line without a break still counts.
// An empty text has no lines.
QStringList SplitLines(const QString &text);
