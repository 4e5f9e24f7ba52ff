// A file named on the command line whose name cannot be used (a byte that is not UTF-8).
#pragma once

#include <QString>

// The name shown escaped (UnusableFileName()), or empty; the start-up says why it opens nothing.
void SetUnusableCommandLineName(const QString &shown);
QString UnusableCommandLineName();
