// What the compiler feature lends to another feature that runs the learner's program its own way
// (the debugger): the compile that "Executar" does, and the console where programs run. The
// compiler feature fills these at install; features may not include each other.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TProgramRunHooks {
  // Compiles the current page as "Executar" does, with `extraSwitches` after the usual ones.
  // The built program, or "" when it is not to run (not compiled, or messages listed: the
  // learner was shown why).
  std::function<QString(const QStringList &extraSwitches)> compileCurrentPage;
  // A program of the console's own runs there now.
  std::function<bool()> consoleBusy;
  // Shows the console, cleared, with a terminal on which another process may start the program
  // named `programName`: the terminal's path, or "" when none could be made (said already).
  std::function<QString(const QString &programName)> lendConsole;
  // The program on the lent terminal is over: `lines` go below its output and `status` to the
  // console's state line; the terminal is closed.
  std::function<void(const QStringList &lines, const QString &status)> returnConsole;
  // The keys go to the console (the program waits for what the learner types); whether the
  // console has them now.
  std::function<void()> focusConsole;
  std::function<bool()> consoleHasFocus;
};

// The hooks of this main window; empty functions until the compiler feature installs.
TProgramRunHooks &ProgramRunHooks();
