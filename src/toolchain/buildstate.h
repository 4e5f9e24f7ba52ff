// Process-wide state of the tool chain: where the installation lies and the compiler's message
// catalogue.
#pragma once

#include <QString>

struct TInstallation;
class TMessageCatalogue;

// The installation the build subsystem compiles with (program, bin and data folders). The shell
// hands over its own process-wide installation, which tests repoint per test.
void SetBuildInstallation(const TInstallation *installation);
const TInstallation &BuildInstallation();

// The compiler's own catalogue of Portuguese messages, read once from binDir's compiler the first
// time it is needed; read again only when binDir changes. Empty when there is none.
const TMessageCatalogue &CompilerCatalogue(const QString &binDir);
