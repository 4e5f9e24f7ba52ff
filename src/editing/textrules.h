// The text rules of the editing commands that need no window: case conversion, the date and time
// lines, the line number typed by the user.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// Only the ASCII letters change; accented letters and every other character stay as they are.
QString AsciiUpper(const QString &text);
QString AsciiLower(const QString &text);

// "{Data: <short date>}" and "{Hora: <long time>}" in the given locale: Pascal comments, so the
// page still compiles.
QString DateLine(const QDate &date, const QLocale &locale);
QString TimeLine(const QTime &time, const QLocale &locale);

// The line number typed into "Ir para linha...": nullopt for a text that is not an integer.
std::optional<int> ParseLineNumber(const QString &answer);
