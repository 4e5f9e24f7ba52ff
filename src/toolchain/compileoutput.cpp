// Listing the compiler's output: the phrase table first, the compiler's own catalogue for what the
// table leaves in English, and the counts that decide the compile's outcome.
#include "toolchain/compileoutput.h"

#include "toolchain/compilerprocess.h"
#include "toolchain/messagecatalogue.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>

QString TranslateListedLine(const QString &line, const QString &pageName,
                            const TMessageCatalogue *catalogue) {
  const QString body = TranslateCompilerMessage(line, pageName);
  if (body != line)
    return body;
  // Without a tag the body would not count as the compiler's when the list is cleaned up.
  const QString tag = CompilerMessageTag(line);
  if (tag.isEmpty())
    return body;
  // Our own texts come before the compiler's catalogue, which leaves some of these in English
  // or drops what they name.
  if (std::optional<QString> own = TMessageCatalogue::overrides().translateLine(line, tag))
    return *own;
  if (!catalogue || catalogue->isEmpty())
    return body;
  return catalogue->translateLine(line, tag).value_or(body);
}

int CatalogueNumber(const QString &line, const TMessageCatalogue *catalogue) {
  std::optional<TMessageCatalogue::Match> match = TMessageCatalogue::overrides().matchLine(line);
  if (!match && catalogue && !catalogue->isEmpty())
    match = catalogue->matchLine(line);
  return match ? match->number : 0;
}

// Appends to all four lists at once, so items, kinds, originals and numbers always stay the same
// length and index i of each describes the same message. A None kind still lists the item but
// raises no count.
void TCompileListing::add(const QString &body, TMessageKind kind, const QString &original,
                          int number) {
  items.append(CompilerMessageItem(body));
  kinds.append(kind);
  originals.append(original);
  numbers.append(number);
  messageText += body;
  switch (kind) {
  case TMessageKind::Error:
    ++errors;
    break;
  case TMessageKind::Warning:
    ++warnings;
    break;
  case TMessageKind::Hint:
    ++hints;
    break;
  case TMessageKind::None:
    break;
  }
}

// Walks the text once by index rather than splitting it, so CR LF, a lone CR and a lone LF each
// end exactly one line. A trailing line end gives no extra empty line.
TCompileListing ListCompilerOutput(const QString &output, const TListingOptions &options) {
  TCompileListing listing;
  qsizetype from = 0;
  const qsizetype size = output.size();
  while (from < size) {
    qsizetype end = from;
    while (end < size && output.at(end) != QLatin1Char('\n') && output.at(end) != QLatin1Char('\r'))
      ++end;
    const QString line = output.mid(from, end - from);
    // CR LF is one line end; a lone CR or LF is one too.
    from = end + 1;
    if (end < size && output.at(end) == QLatin1Char('\r') && from < size &&
        output.at(from) == QLatin1Char('\n'))
      ++from;

    // Errors are always listed; a None line never is, so empty lines and the compiler's progress
    // lines vanish here.
    const TMessageKind kind = ClassifyCompilerLine(line);
    const bool listed = kind == TMessageKind::Error ||
                        (kind == TMessageKind::Warning && options.showWarnings) ||
                        (kind == TMessageKind::Hint && options.showHints);
    if (listed)
      listing.add(TranslateListedLine(line, options.pageName, options.catalogue), kind, line,
                  CatalogueNumber(line, options.catalogue));
  }
  return listing;
}

// With an empty compilerPath the body ends at the fixed text, with no dangling ": ".
QString CompilerStartFailedBody(const QString &compilerPath) {
  QString body = QStringLiteral("[Erro] ") + CompilerStartFailedText;
  if (!compilerPath.isEmpty())
    body += QStringLiteral(": ") + compilerPath;
  return body;
}

// Priority: errors first, then hints, then warnings. A count whose kind the options hide does not
// change the outcome.
QString CompileStatusText(const TCompileListing &listing, bool showWarnings, bool showHints,
                          bool syntaxCheck) {
  if (listing.errors > 0)
    return QStringLiteral("Existem erros");
  if (showHints && listing.hints > 0)
    return QStringLiteral("Existem avisos");
  if (showWarnings && listing.warnings > 0)
    return QStringLiteral("Existem alertas");
  return syntaxCheck ? QStringLiteral("Verificação completa") : QStringLiteral("Compilado");
}

// Example: outputDir "out" with compilerDir "/opt/fpc/" gives "/opt/fpc/out/" + pageName. An
// absolute outputDir, or an empty compilerDir, keeps outputDir as it is.
QString ExePathFor(const QString &outputDir, const QString &sourcePath, const QString &pageName,
                   const QString &compilerDir) {
  QString folder;
  if (!outputDir.isEmpty()) {
    folder = QFileInfo(outputDir).isRelative() && !compilerDir.isEmpty()
                 ? QDir(compilerDir).filePath(outputDir)
                 : outputDir;
  } else {
    folder = QFileInfo(sourcePath).path();
  }
  // Both branches may lack the separator, since QFileInfo::path() never ends with one except at
  // the root.
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder + pageName;
}

namespace {

// Concatenates the four parallel lists and sums the counts, keeping the same index rule as add().
void AppendListing(TCompileListing &to, const TCompileListing &from) {
  to.items += from.items;
  to.kinds += from.kinds;
  to.originals += from.originals;
  to.numbers += from.numbers;
  to.messageText += from.messageText;
  to.errors += from.errors;
  to.warnings += from.warnings;
  to.hints += from.hints;
}

// Unknown signals give "", which makes CompilerEndedBody leave out the parenthesised description.
QString SignalDescription(int signal) {
  switch (signal) {
  case SIGSEGV:
    return QStringLiteral("SIGSEGV, acesso inválido à memória");
  case SIGABRT:
    return QStringLiteral("SIGABRT, o compilador abortou");
  case SIGBUS:
    return QStringLiteral("SIGBUS, erro de barramento");
  case SIGFPE:
    return QStringLiteral("SIGFPE, erro aritmético");
  case SIGILL:
    return QStringLiteral("SIGILL, instrução inválida");
  case SIGKILL:
    return QStringLiteral("SIGKILL, encerrado à força, talvez por falta de memória");
  case SIGTERM:
    return QStringLiteral("SIGTERM, encerrado por outro programa");
  default:
    return QString();
  }
}

} // namespace

QString CompilerEndedBody(bool crashed, int code) {
  if (crashed) {
    const QString what = SignalDescription(code);
    return QStringLiteral("[Erro] O compilador parou com o sinal %1%2 sem terminar a compilação; "
                          "o programa não foi gerado. Se o arquivo for muito grande, divida-o em "
                          "units menores")
        .arg(code)
        .arg(what.isEmpty() ? QString() : QStringLiteral(" (") + what + QLatin1Char(')'));
  }
  return QStringLiteral("[Erro] O compilador terminou com o código de saída %1 sem indicar o "
                        "erro; o programa não foi gerado")
      .arg(code);
}

QString LinkerLineBody(const QString &line) {
  return QStringLiteral("[Erro] Vinculador: ") + line;
}

TCompileListing ListCompileRun(const TCompilerRun &run, const QString &compilerPath,
                               const TListingOptions &options) {
  TCompileListing listing;
  // Nothing ran, so the output is ignored and only the start failure is listed.
  if (run.status == TCompilerRun::Status::FailedToStart) {
    listing.add(CompilerStartFailedBody(compilerPath), TMessageKind::Error);
    return listing;
  }
  const QString &output = run.output;
  // The compiler only says that linking failed; the reason is in the lines the linker printed
  // between the compiler's "Linking" line and that summary.
  // Without a "Linking" line before it, the words are something else's (a quoted text).
  const qsizetype failed = output.indexOf(QLatin1String("Error while linking"));
  // Start of the line holding the summary. When failed is -1 this value is never used, because the
  // loop below does not run and from stays -1.
  const qsizetype failedLine = output.lastIndexOf(QLatin1Char('\n'), failed) + 1;
  qsizetype from = -1;
  // Searches backwards for "Linking " at the start of a line. A match in the middle of a line is
  // skipped, and the search resumes before it until the text's start.
  for (qsizetype at = failedLine; failed >= 0 && at > 0;) {
    at = output.lastIndexOf(QLatin1String("Linking "), at - 1);
    if (at < 0)
      break;
    if (at == 0 || output.at(at - 1) == QLatin1Char('\n')) {
      const qsizetype end = output.indexOf(QLatin1Char('\n'), at);
      // from is the first character after the "Linking" line. Example: "Linking p\nld: undefined
      // x\np.pas(3) Error: Error while linking" gives from 10, so only "ld: undefined x" lies
      // between.
      from = end < 0 ? failedLine : end + 1;
      break;
    }
  }
  if (from < 0) {
    listing = ListCompilerOutput(output, options);
  } else {
    // Everything up to and including the "Linking" line is listed the ordinary way.
    AppendListing(listing, ListCompilerOutput(output.left(from), options));
    int linkerLines = 0;
    // Split on LF only; trimmed() below removes a CR left from CR LF and the framing blanks.
    const QStringList between = output.mid(from, failedLine - from).split(QLatin1Char('\n'));
    for (const QString &raw : between) {
      const QString line = raw.trimmed();
      if (line.isEmpty())
        continue;
      if (ClassifyCompilerLine(line) == TMessageKind::None) {
        // The counter keeps growing past MaxLinkerLines, so only the first lines are listed and
        // later ones are dropped silently.
        if (linkerLines++ < MaxLinkerLines)
          listing.add(LinkerLineBody(line), TMessageKind::Error);
      } else {
        // A compiler-shaped line between the two goes through the normal rules, so the options may
        // still hide it.
        AppendListing(listing, ListCompilerOutput(raw, options));
      }
    }
    // The summary line and everything after it are listed normally.
    AppendListing(listing, ListCompilerOutput(output.mid(failedLine), options));
  }
  // A crash or a non-zero exit with no listed error still gets one error, so the compile never
  // reads as successful.
  if (listing.errors == 0 && (run.crashed || run.exitCode != 0))
    listing.add(CompilerEndedBody(run.crashed, run.exitCode), TMessageKind::Error);
  return listing;
}

QString UncompilablePathBody(const QString &sourcePath, bool links) {
  const QString fileName = QFileInfo(sourcePath).fileName();
  struct Bad {
    QChar c;
    const char *name;
    bool onlyWhenLinking;
  };
  static const Bad bad[] = {{QLatin1Char('"'), "aspas (\")", true},
                            {QLatin1Char(';'), "ponto e vírgula (;)", true},
                            {QLatin1Char('\\'), "barra invertida (\\)", false}};
  // The first bad character in table order decides the message; quote and semicolon count only
  // when links is true.
  for (const Bad &b : bad) {
    if (!sourcePath.contains(b.c) || (b.onlyWhenLinking && !links))
      continue;
    // Picks whether the learner must rename the file itself or its folder.
    const bool inName = fileName.contains(b.c);
    return QStringLiteral("[Erro] O compilador Free Pascal não aceita %1 no caminho do arquivo: "
                          "renomeie %2 sem esse caractere e compile de novo")
        .arg(QString::fromUtf8(b.name),
             inName ? QStringLiteral("o arquivo \"%1\"").arg(fileName)
                    : QStringLiteral("a pasta \"%1\" (ou copie o arquivo para outra pasta)")
                          .arg(QFileInfo(sourcePath).path()));
  }
  // Counts UTF-8 bytes, not characters: 255 bytes pass, 256 are refused.
  const qsizetype bytes = sourcePath.toUtf8().size();
  if (bytes > 255) {
    return QStringLiteral("[Erro] O caminho do arquivo é longo demais para o compilador Free "
                          "Pascal (%1 bytes; o limite é 255, e letras acentuadas contam dois): "
                          "mova o arquivo para uma pasta de caminho mais curto ou encurte os nomes "
                          "das pastas")
        .arg(bytes);
  }
  return QString();
}
