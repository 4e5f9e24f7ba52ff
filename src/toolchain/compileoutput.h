// From the compiler's captured output to the items of the message list: which lines are listed,
// their Portuguese wording, the counts, the outcome and where the program was built.
#pragma once

#include "toolchain/compilermessages.h"

#include <QString>
#include <QStringList>

class TMessageCatalogue;

// The message body for one listed line. The fixed phrase table decides first and keeps its exact
// wording; a line it leaves unchanged becomes the tag, the position part, ": " and the Portuguese
// of our own override texts (TMessageCatalogue::overrides()) or else of the compiler's own
// catalogue. catalogue may be null or empty.
QString TranslateListedLine(const QString &line, const QString &pageName,
                            const TMessageCatalogue *catalogue);

struct TListingOptions {
  bool showWarnings = true;
  bool showHints = true;
  QString pageName; // the page being compiled, named by two of the phrases
  const TMessageCatalogue *catalogue = nullptr;
};

// What one compile listed.
struct TCompileListing {
  QStringList items;         // ">   " + body, in output order
  QList<TMessageKind> kinds; // the kind of each item
  QStringList originals;     // for each item, the compiler's line it came from ("" for our own)
  QList<int> numbers;        // for each item, its catalogue number (0: none or not found)
  QString messageText; // every listed body joined with nothing between; empty: nothing listed
  int errors = 0;      // error and fatal lines
  int warnings = 0;
  int hints = 0;

  // Lists one more body of the given kind, made from the compiler's line original whose
  // catalogue number is number.
  void add(const QString &body, TMessageKind kind, const QString &original = QString(),
           int number = 0);
};

// The catalogue number of a compiler line: our own rows first, then the compiler's catalogue
// (which may be null); 0 when no entry matches.
int CatalogueNumber(const QString &line, const TMessageCatalogue *catalogue);

// Splits the output into lines (CR LF, LF or CR end a line) and lists the error lines, and the
// warning and hint lines the options ask for, in their order.
TCompileListing ListCompilerOutput(const QString &output, const TListingOptions &options);

// The listed body of a compiler that could not be started: an error like any other, so the
// compile fails and Run starts nothing.
QString CompilerStartFailedBody(const QString &compilerPath);

// The outcome the progress window shows after the compile.
QString CompileStatusText(const TCompileListing &listing, bool showWarnings, bool showHints,
                          bool syntaxCheck);

// Where the built program lies: the output folder when one is configured (relative folders are
// relative to the compiler's folder, where the compiler runs), otherwise the source file's
// folder; then the page's name. Programs have no suffix here.
QString ExePathFor(const QString &outputDir, const QString &sourcePath, const QString &pageName,
                   const QString &compilerDir);

struct TCompilerRun;

// The body listed for a compiler that ended by a signal (crashed: code is the signal) or with a
// non-zero exit status while it listed no error: the compile failed all the same.
QString CompilerEndedBody(bool crashed, int code);

// The body listed for a linker line the compiler only summed up as "Error while linking".
QString LinkerLineBody(const QString &line);

// Everything one compiler run lists: the start failure; otherwise the compiler's lines, with
// the linker's own lines beside its "Error while linking" (at most MaxLinkerLines of them), and
// an error for a compiler that crashed or failed without listing any. compilerPath names the
// compiler that could not be started.
inline constexpr int MaxLinkerLines = 20;
TCompileListing ListCompileRun(const TCompilerRun &run, const QString &compilerPath,
                               const TListingOptions &options);

// Why the compiler cannot compile the file at sourcePath, known before it starts: a quote or a
// semicolon in the path breaks the scripts the compiler writes for the external assembler and
// the linker (so only when the compile links or keeps its assembler file, which calls the
// external assembler), a backslash breaks the compiler's own path handling, and the compiler
// keeps at most 255 bytes of a path. The body says what the learner can do; "" when the path is
// fine.
QString UncompilablePathBody(const QString &sourcePath, bool usesExternalTools);
