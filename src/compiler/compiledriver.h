// The compile driver: compiles the current page with the progress window, lists the messages,
// records the built program, and the six commands around it.
#pragma once

#include <QString>

struct TInstallation;
class Tfrm_compilando;

struct TCompileResult {
  // False when nothing was compiled: a never-saved page, a cancelled compile, a compile already
  // running. Run starts nothing then.
  bool compiled = false;
  // Every listed message body, joined with nothing between; empty when nothing was listed.
  QString messageText;
  // Error and fatal messages listed.
  int errors = 0;
};

// The status bar's answer to Run after a compile that listed only warnings or hints.
inline const QString NotRunForWarningsText =
    QStringLiteral("O programa não foi executado: há alertas na lista");

// Compiles the page CurrentPage. The page's file path is read after the page was saved, so a page
// saved for the first time compiles the file just written. noWindow keeps the progress window
// hidden; closeWhenDone closes it at the end and keeps the earlier messages in the list;
// syntaxCheck stops the compiler before linking. The compiler runs while an event loop waits:
// windows paint, the progress window's Cancel and Esc stop the compiler, and meanwhile the
// menus, toolbars, lists, editors and window closing stay disabled.
TCompileResult CompilePage(bool noWindow, bool closeWhenDone, bool syntaxCheck);

// Compiles the current page as "Executar" does, with `extraSwitches` after the usual ones, and
// gives the built program; "" when it is not to run (the learner was shown why).
QString CompileForRun(const QStringList &extraSwitches);

// True while CompilePage runs.
bool IsCompiling();

// The progress window of the main window (created on first use).
Tfrm_compilando *CompileWindow();

// The commands.
void Compilar();
void VerificarSintaxe();
void Executar();
void ExecutarComParametros();
void CompilarTodos();
void CompilarSelecionadas();

// Binds the six commands, and the compiler options' "Geral" entry, to every copy (menus, toolbars,
// the project window's toolbar and tab menu) and keeps the installation whose compiler is used.
void RegisterBuildCommands(const TInstallation &installation);

// Puts the painted error line and the cancel flag back to their launch values.
void ResetBuildState();
