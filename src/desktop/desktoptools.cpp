// The tools are looked up each time they are asked for: a calculator installed while the
// program runs counts at once, and nothing is searched for at start-up.
#include "desktop/desktoptools.h"

#include "common/linklabel.h"
#include "common/prompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// This is one program to look for on PATH, together with how it is told which folder to open.
struct TCandidate {
  const char *program;
  // How the folder is passed: "" not at all, "-" as the argument itself, otherwise as the
  // option's value ("--path=" + folder).
  const char *folderOption;
};

// An empty name gives an empty result without any search. This covers an unset TERMINAL variable.
QString Find(const QString &name) {
  return name.isEmpty() ? QString() : QStandardPaths::findExecutable(name);
}

// The list order is the order of preference. The first program found wins, and the ones after it
// are never looked up. If none is found, the result has an empty program, which OpenDesktopTool
// reports as a missing tool.
TToolLaunch FirstOf(std::initializer_list<TCandidate> candidates, const QString &folder) {
  for (const TCandidate &c : candidates) {
    const QString program = Find(QString::fromLatin1(c.program));
    if (program.isEmpty())
      continue;
    TToolLaunch launch{program, {}, QDir::homePath()};
    const QString option = QString::fromLatin1(c.folderOption);
    // For example, {"nautilus", "-"} with /home/a gives the argument /home/a, and {"catfish",
    // "--path="} gives --path=/home/a.
    if (option == QLatin1String("-"))
      launch.arguments << folder;
    else if (!option.isEmpty())
      launch.arguments << option + folder;
    return launch;
  }
  return {};
}

// The user's chosen file manager, when the desktop names one for folders.
bool HasDefaultFileManager() {
  const QString xdgMime = Find(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty())
    return false;
  QProcess query;
  // This runs synchronously, so the caller blocks until xdg-mime answers, for at most five
  // seconds.
  query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                        QStringLiteral("inode/directory")});
  if (!query.waitForFinished(5000)) {
    query.kill();
    // After a kill, a short wait lets the process end before the QProcess object goes out of
    // scope.
    query.waitForFinished(1000);
    return false;
  }
  // A nonzero exit code or blank output both count as no default file manager.
  return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

TToolLaunch FindDesktopTool(TDesktopTool tool, const QString &folder) {
  switch (tool) {
  case TDesktopTool::Calculator:
    return FirstOf({{"gnome-calculator", ""},
                    {"kcalc", ""},
                    {"galculator", ""},
                    {"mate-calc", ""},
                    {"qalculate-gtk", ""},
                    {"qalculate-qt", ""},
                    {"speedcrunch", ""},
                    {"xcalc", ""}},
                   folder);
  case TDesktopTool::Terminal: {
    // The user's own choice first; it names a program, never a command line.
    const QString chosen = Find(qEnvironmentVariable("TERMINAL").trimmed());
    if (!chosen.isEmpty())
      return {chosen, {}, folder};
    TToolLaunch launch = FirstOf({{"x-terminal-emulator", ""},
                                  {"gnome-terminal", ""},
                                  {"konsole", ""},
                                  {"xfce4-terminal", ""},
                                  {"mate-terminal", ""},
                                  {"lxterminal", ""},
                                  {"qterminal", ""},
                                  {"tilix", ""},
                                  {"terminator", ""},
                                  {"alacritty", ""},
                                  {"kitty", ""},
                                  {"xterm", ""}},
                                 folder);
    // None of the candidate terminals is given a folder option, so the folder reaches them only as
    // the working directory. It is set even when nothing was found, and the empty program still
    // marks the tool as missing.
    launch.workingDir = folder;
    return launch;
  }
  case TDesktopTool::FileManager: {
    const QString xdgOpen = Find(QStringLiteral("xdg-open"));
    // xdg-open is used only when xdg-mime names a default handler for folders. Otherwise the named
    // file managers are tried in order, each given the folder as its only argument.
    if (!xdgOpen.isEmpty() && HasDefaultFileManager())
      return {xdgOpen, {folder}, QDir::homePath()};
    return FirstOf({{"nautilus", "-"},
                    {"dolphin", "-"},
                    {"thunar", "-"},
                    {"nemo", "-"},
                    {"caja", "-"},
                    {"pcmanfm-qt", "-"},
                    {"pcmanfm", "-"},
                    {"spacefm", "-"},
                    {"xfe", "-"}},
                   folder);
  }
  case TDesktopTool::FileSearch:
    return FirstOf({{"catfish", "--path="},
                    {"kfind", "-"},
                    {"mate-search-tool", "--path="},
                    {"gnome-search-tool", "--path="}},
                   folder);
  }
  // This is reached only with a value outside the four enum members.
  return {};
}

QString MissingToolMessage(TDesktopTool tool) {
  switch (tool) {
  case TDesktopTool::Calculator:
    return QStringLiteral("Nenhuma calculadora foi encontrada neste computador. Instale uma, "
                          "por exemplo o pacote galculator ou gnome-calculator.");
  case TDesktopTool::Terminal:
    return QStringLiteral("Nenhum terminal foi encontrado neste computador. Instale um, por "
                          "exemplo o pacote xterm.");
  case TDesktopTool::FileManager:
    return QStringLiteral("Nenhum gerenciador de arquivos foi encontrado neste computador. "
                          "Instale um, por exemplo o pacote pcmanfm ou thunar.");
  case TDesktopTool::FileSearch:
    return QStringLiteral("Nenhum programa de procura de arquivos foi encontrado neste "
                          "computador. Instale um, por exemplo o pacote catfish.");
  }
  return QString();
}

void OpenDesktopTool(TDesktopTool tool, const QString &folder) {
  // The lookup is done again on every call, so the result reflects PATH as it is now.
  const TToolLaunch launch = FindDesktopTool(tool, folder);
  if (launch.program.isEmpty()) {
    Prompts::instance().message(MissingToolMessage(tool));
    return;
  }
  // The tool is started detached with its own working directory, and this call does not wait for
  // it.
  if (!QProcess::startDetached(launch.program, launch.arguments, launch.workingDir))
    Prompts::instance().message(
        QStringLiteral("Não foi possível iniciar o programa %1.").arg(launch.program));
}

void OpenDeploymentAddress(const QString &address) {
  // An empty address gets its own message pointing to the deployment file, instead of a failed
  // browser open.
  if (address.isEmpty()) {
    Prompts::instance().message(
        QStringLiteral("O endereço deste link não foi definido nesta instalação do Tarvelo "
                       "(arquivo Source/implantacao.ini)."));
    return;
  }
  if (!OpenWebAddress(address))
    Prompts::instance().message(
        QStringLiteral("Não foi possível abrir o endereço %1 no navegador.").arg(address));
}
