// Process-wide state of the build subsystem: the painted error line, the cancel flag of the
// progress window, where the installation lies and the compiler's message catalogue.
#pragma once

#include <QString>

struct TInstallation;
class TMessageCatalogue;

// 1-based line the current page's editor paints in the error colours; -1 for none.
extern int ErrorLine;
// Set by the progress window's Cancel or Esc, cleared by every compile.
extern bool CompileCancelled;

// Puts the state above back to its launch values.
void ResetBuildState();

// The installation the build subsystem compiles with (program, bin and data folders). The shell
// hands over its own process-wide installation, which tests repoint per test.
void SetBuildInstallation(const TInstallation *installation);
const TInstallation &BuildInstallation();

// The compiler's own catalogue of Portuguese messages, read once from binDir's compiler the first
// time it is needed; read again only when binDir changes. Empty when there is none.
const TMessageCatalogue &CompilerCatalogue(const QString &binDir);
