// Listing the compiler's output: the phrase table first, the compiler's own catalogue for what the
// table leaves in English, and the counts that decide the compile's outcome.
#include "build/compileoutput.h"

#include "build/compilerprocess.h"
#include "build/messagecatalogue.h"

#include <QDir>
#include <QFileInfo>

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

void TCompileListing::add(const QString &body, TMessageKind kind) {
  items.append(CompilerMessageItem(body));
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

    const TMessageKind kind = ClassifyCompilerLine(line);
    const bool listed = kind == TMessageKind::Error ||
                        (kind == TMessageKind::Warning && options.showWarnings) ||
                        (kind == TMessageKind::Hint && options.showHints);
    if (listed)
      listing.add(TranslateListedLine(line, options.pageName, options.catalogue), kind);
  }
  return listing;
}

QString CompilerStartFailedBody(const QString &compilerPath) {
  QString body = QStringLiteral("[Erro] ") + CompilerStartFailedText;
  if (!compilerPath.isEmpty())
    body += QStringLiteral(": ") + compilerPath;
  return body;
}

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
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder + pageName;
}
