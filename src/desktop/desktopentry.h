// Writing desktop entries: the Exec line's quoting and the file itself.
#pragma once

#include <QString>
#include <QStringList>

// One argument of an Exec line: quoted when it holds a blank or a character the Desktop Entry
// rules reserve, with '%' doubled and the file's own backslash escaping applied.
QString DesktopExecArgument(const QString &argument);

// A string value of the file (Name, Comment): backslash, newline, tab and return escaped.
QString DesktopStringValue(const QString &value);

// The lines of a launcher that starts `program` with the files it is given (`fieldCode`, "%f" for
// one file, "%F" for several). `extraLines` go at the end of the group ("NoDisplay=true").
QByteArray DesktopLauncher(const QString &program, const QString &fieldCode,
                           const QStringList &extraLines = {});

// Writes `bytes` to `path` in one step (a half-written entry is never left), creating the folder;
// `executable` adds the execute bits desktops ask of launchers they show. Empty on success,
// otherwise why it failed.
QString WriteDesktopFile(const QString &path, const QByteArray &bytes, bool executable);
