// Rules of opening, saving and editing a page's source that need no window: dialog filters, the
// saved file's name and bytes, the program header and the uses clause.
#pragma once

#include "platform/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// ".tpr" (program), ".tun" (unit), ".pas" (plain Pascal), "" for any other kind.
QString DefaultExtension(int kind);

// Filters in the "description|pattern|description|pattern" form the settings and the dialogs'
// callers speak.
QString OpenDialogFilter();
QString UnitDialogFilter();
QString FirstSaveFilter(); // before the first save of a run
// The save dialog's filter for a page of `kind`; a kind without a filter keeps `previous`.
QString SaveFilterFor(int kind, const QString &previous);
// The same filter as Qt's dialogs read it: descriptions joined by ";;", each ending in its
// patterns in parentheses.
QString QtFilter(const QString &filter);

// The file a save writes when the user confirmed `chosen`: a file name with a full stop is taken
// as typed; otherwise the page's default extension is added. Only the file name counts, never a
// dot in a folder name.
QString SavePathFor(const QString &chosen, int kind);

// The folder of a path up to and including its last separator.
QString FolderOf(const QString &path);
// True when `dirs` holds `dir`, letter case and a trailing separator ignored.
bool ContainsFolder(const QStringList &dirs, const QString &dir);

// The bytes of a saved page: each line of `text` followed by `lineBreak` (the last one too;
// CR LF unless the page's file used another), in the page's encoding, with its byte-order mark
// when it had one. `trimTrailingBlanks` drops blanks and tabs at the end of each line.
QByteArray PageFileBytes(const QString &text, TextEncoding encoding, bool byteOrderMark,
                         bool trimTrailingBlanks,
                         const QString &lineBreak = QStringLiteral("\r\n"));
// False when the encoding cannot hold every character of the text (only Windows-1252 can fail).
bool FitsEncoding(const QString &text, TextEncoding encoding);

// The program header rewritten to "program <newName>;": the reserved word program in code (never
// in a comment, a string or a longer word) through the ';' that ends the header on its line.
// Without a header the line is put before the first line. Every other character stays.
QString RenameProgramHeader(const QString &text, const QString &newName);

// True for a name the compiler takes as a program's name: ASCII letters, digits and '_', not
// starting with a digit, not a reserved word. File names with blanks or accents are not.
bool IsPascalIdentifier(const QString &name);

// The unit `unitName` added to the page's uses clause: right after the first reserved word uses
// in code. Without a uses clause a line "Uses <unitName>;" goes after the line ending the program
// header, or, in a unit, after the line holding interface (a uses clause cannot come before it),
// or after the unit header when there is no interface; with no header at all, before the first
// line. Every character of the text is kept.
QString InsertUsesUnit(const QString &text, const QString &unitName);

// The reason the system gave for a failed file operation, in Portuguese when it is one of the
// usual ones; any other text comes back as it is.
QString PortugueseReason(const QString &systemText);

// The folder an "Abrir" or "Salvar como" dialog starts in: the folder of the file last opened or
// saved through one (while it still is a folder), else the source folder setting when the user
// may write there, else home. A lab's program folder is read-only: a dialog that starts there
// offers a place where saving fails.
QString DialogStartFolder(const QString &lastUsed, const QString &sourceDir, const QString &home);
