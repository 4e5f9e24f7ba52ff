// What a page may show of a file, and what saving it back would change. Defined with the
// other readers in textfile.cpp.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct TTextFile; // platform/textfile.h, which callers include to use the result

// The longest line a page opens. The editor lays a line out whole at every change, so a single
// line of megabytes (a minified or generated file) would stop the window for minutes.
inline constexpr qint64 MaxSourceLineBytes = 100 * 1000;

// ReadPageFile(), which besides refuses, with a message naming the file, binary content (control
// characters other than tab, line ends and form feed; a DOS end-of-file mark at the very end is
// text) and a line longer than MaxSourceLineBytes. `saveChanges` gets what saving the untouched
// page would change in the file's bytes (line ends of more than one kind made one; bytes that
// are no text in the file's encoding), in Portuguese, for the question before the first save;
// empty when a save writes the file's own bytes back.
std::optional<TTextFile> ReadPageFileNoting(const QString &path, QString *error,
                                            QString *saveChanges);
