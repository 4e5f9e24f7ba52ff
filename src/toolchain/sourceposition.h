// Where a position the compiler gives lies in the source it read: the compiler counts columns in
// bytes of the file, and puts an "... expected" error at the word after the gap, which is often
// on the next line.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The lines of a source as byte ranges; CR LF, LF and CR end a line, as the compiler counts them.
struct TSourceLine {
  qsizetype from = 0;
  qsizetype size = 0;
};
QList<TSourceLine> SourceLines(QByteArrayView source);

// The bytes of 1-based line `line` of source (empty past the end).
QByteArrayView SourceLineBytes(QByteArrayView source, const QList<TSourceLine> &lines, int line);

// The 1-based character column of the compiler's 1-based byte column on a line of the file's
// bytes. A file that is valid UTF-8 counts characters of UTF-8 (accented letters take two or
// three bytes); any other file was read as one byte per character. Columns past the line's end
// keep their distance from it; 0 stays 0.
int CharacterColumn(QByteArrayView source, int line, int byteColumn);

// Whether the source is UTF-8 throughout (the editor then holds the same bytes).
bool IsUtf8Source(QByteArrayView source);

// Where an "... expected" error belongs that the compiler reported at (line, byteColumn): when
// only blanks stand before that column, the gap is at the end of the code line before it (blank
// lines skipped). The answer is that line and the 0-based byte offset of the end of its code;
// nullopt when the error is not at a line's first word or there is no code line before it.
struct TLineEnd {
  int line = 0;
  qsizetype endOffset = 0;
};
std::optional<TLineEnd> ExpectedGapBefore(QByteArrayView source, const QList<TSourceLine> &lines,
                                          int line, int byteColumn);

// Whether the compiler's message text is an "... expected" error (as the compiler words it).
bool IsExpectedText(QStringView messageText);

// The plain Portuguese for the compiler's 'illegal character "'c'" ($XX)' (messageText is the
// text after the class word) when the character is one a Portuguese speaker types for a reason:
// an accented letter in a name ("Nomes não podem ter acentos: "média"") or double quotes around
// a text ("Em Pascal, um texto fica entre apóstrofos: 'Olá'"). line is the source line's bytes
// and byteColumn the compiler's column on it; without them the text names nothing. nullopt for
// any other message or character.
std::optional<QString> IllegalCharacterText(QStringView messageText, QByteArrayView line = {},
                                            int byteColumn = 0);
