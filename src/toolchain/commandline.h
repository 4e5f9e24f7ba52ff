// The compiler command line built from the compiler options and the page being compiled.
#pragma once

#include "toolchain/compilerprofile.h"
#include "common/pagekind.h"

#include <QString>
#include <QStringList>

struct TCompilerOptions;

// What starting the compiler takes. `text` is the whole command line as one text, the form
// the user and the logs see; the process itself gets `program` and `arguments` and never a
// shell, so no blank, quote or other character in a path can change what runs.
struct TCompilerCommand {
  QString text;
  QString program;
  QStringList arguments; // one per switch, its framing blanks trimmed
};

// Page kinds as the page table keeps them.
inline constexpr int PageKindProgram = PageKind::Program;
inline constexpr int PageKindUnit = PageKind::Unit;
inline constexpr int PageKindPlain = PageKind::Plain;

// programDir (with or without its trailing separator) + "bin" + the profile's compiler.
QString CompilerPath(const QString &programDir, const TCompilerProfile &profile);
// The folder the compiler runs in, with its trailing separator: the standard unit folders
// are relative to it.
QString CompilerDir(const QString &programDir, const TCompilerProfile &profile);

// The command line that compiles the saved file sourcePath, a page of kind pageKind
// (PageKindProgram, PageKindUnit, PageKindPlain or anything else). syntaxCheck stops the
// compiler before linking.
TCompilerCommand
BuildCompilerCommandLine(const TCompilerOptions &options, const QString &sourcePath, int pageKind,
                         bool syntaxCheck, const QString &programDir,
                         const TCompilerProfile &profile = TCompilerProfile::native());

// Paths need no short form here, so this is the path itself without trailing separators
// (a lone root separator stays).
QString ShortPathOf(const QString &path, QChar separator = QLatin1Char('/'));

// The last component of fileName, cut before its first dot: "my.prog.pas" gives "my".
QString BaseNameOf(const QString &fileName, QChar separator = QLatin1Char('/'));

// A configured directory as written behind a directory switch: as configured, or without its
// trailing separator when it holds a blank. An absolute directory, also one inside the
// page's own folder, reaches the compiler as it is and is found from its working directory;
// a relative one is relative to the compiler's folder, like the standard unit folders.
QString DirArgument(const QString &dir, QChar separator = QLatin1Char('/'));

// The command with the compiler's switch for line information in the built program appended
// last (text and arguments): a runtime error then names its function, file and line. The rest
// of the line stays exactly as built.
TCompilerCommand WithLineInfo(const TCompilerCommand &command);

// The command as the compiler gets it when it runs in a private working folder: every relative
// folder behind a folder switch (-Fu, -Fi, -Fo, -Fl, -FE, -FU) made absolute against
// compilerDir, where it was meant to be found. The text stays as the user knows it.
TCompilerCommand WithAbsoluteDirs(const TCompilerCommand &command, const QString &compilerDir);
