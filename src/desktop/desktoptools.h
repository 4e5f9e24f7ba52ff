// The desktop's own tools started from the "Ferramentas" menu, and web addresses opened in the
// user's browser.
#pragma once

#include <QString>
#include <QStringList>

enum class TDesktopTool { Calculator, Terminal, FileManager, FileSearch };

struct TToolLaunch {
  QString program; // empty when the system has none of the tool's kind
  QStringList arguments;
  QString workingDir;
};

// What starts `tool` now, looked up on PATH: the file manager and the file search open in
// `folder`, the terminal starts there.
TToolLaunch FindDesktopTool(TDesktopTool tool, const QString &folder);

// The message shown when the system has no tool of that kind.
QString MissingToolMessage(TDesktopTool tool);

// Starts the tool without waiting for it, or says why it cannot.
void OpenDesktopTool(TDesktopTool tool, const QString &folder);

// Opens `address` in the browser; an empty one (the deployment did not set it) or one the
// desktop cannot open is said in a message.
void OpenDeploymentAddress(const QString &address);
