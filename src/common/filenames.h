// File names as the system stores them (bytes) against the Qt strings the program works with.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A file name as the system gives it (bytes) that does not come back the same from a Qt string,
// because a byte of it is not UTF-8: the name shown escaped ("aula%E7.pas"), for a message.
// Empty for a name that can be used.
QString UnusableFileName(const QByteArray &nativeName);

// The entries of a folder whose names cannot be used (UnusableFileName), escaped and sorted. Qt
// lists such an entry under a name that does not exist, so a file dialog never shows it; the
// dialog says so with this list. Empty for a folder that cannot be read.
QStringList UnusableNamesIn(const QString &folder);
