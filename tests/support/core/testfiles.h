// Writing the files a test works on.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes `text` to `path`, making its folders; stops the test run when it cannot. Returns path.
QString Write(const QString &path, const QByteArray &text);

// The rows of a CSV text (RFC 4180: quoted fields, "" for a quote, line ends inside quotes),
// each as its fields, separated by `separator`.
QList<QStringList> ParseCsv(const QString &text, QChar separator = QLatin1Char(','));
