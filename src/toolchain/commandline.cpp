// Builds the compiler's command line, both as one text and as the argument list it runs with.
#include "toolchain/commandline.h"

#include "settings/settings.h"

#include <QDir>

namespace {

// An empty folder stays empty, so the paths built from it begin with "bin" and are relative. With
// '/', "/opt/x" becomes "/opt/x/" and "/opt/x/" is left as it is.
QString WithSeparator(const QString &dir, QChar separator) {
  if (dir.isEmpty() || dir.endsWith(separator))
    return dir;
  return dir + separator;
}

// Collects the switches in order. Each switch text keeps the blanks it is written with in the
// line text (the line has the runs of two and three blanks users know from the classic
// compiler); the argument gets the switch without them, followed by its value untouched, so
// a folder name that begins or ends with a blank stays intact.
class TLineBuilder {
public:
  // The source path is the first argument and comes before every switch; the text starts as
  // program, one blank, source.
  TLineBuilder(const TCompilerProfile &profile, const QString &program, const QString &source)
      : m_profile(profile) {
    m_command.program = program;
    m_command.text = program + QLatin1Char(' ') + source;
    m_command.arguments << source;
  }

  // The trimmed switch goes through the profile; an empty result drops the switch and its value
  // from both the text and the arguments. For " -So " left unchanged by the profile, the text
  // gains "  -So " (two blanks before, one after) and the arguments gain "-So".
  void add(const QString &switchText, const QString &value = QString()) {
    const QString written = switchText.trimmed();
    const QString passed = m_profile.adapt(written);
    if (passed.isEmpty())
      return;
    QString shown = switchText;
    // Only the trimmed part is replaced, so the blanks around it stay in the text even when the
    // profile renames the switch.
    shown.replace(shown.indexOf(written), written.size(), passed);
    m_command.text += QLatin1Char(' ') + shown + value;
    m_command.arguments << passed + value;
  }

  // Moves the command out, so the builder holds an emptied command afterwards and is meant for a
  // single call.
  TCompilerCommand take() { return std::move(m_command); }

private:
  const TCompilerProfile &m_profile;
  TCompilerCommand m_command;
};

} // namespace

QString CompilerPath(const QString &programDir, const TCompilerProfile &profile) {
  return WithSeparator(programDir, profile.separator) + QStringLiteral("bin") + profile.separator +
         profile.compilerFileName;
}

QString CompilerDir(const QString &programDir, const TCompilerProfile &profile) {
  return WithSeparator(programDir, profile.separator) + QStringLiteral("bin") + profile.separator;
}

TCompilerCommand BuildCompilerCommandLine(const TCompilerOptions &options,
                                          const QString &sourcePath, int pageKind, bool syntaxCheck,
                                          const QString &programDir,
                                          const TCompilerProfile &profile) {
  const QChar sep = profile.separator;
  // Both parts split at the last separator: "/a/b/p.pas" gives "/a/b/" (separator kept) and
  // "p.pas". With no separator the index is -1, so pageDir is empty and fileName is the whole
  // path.
  const QString pageDir = sourcePath.left(sourcePath.lastIndexOf(sep) + 1);
  const QString fileName = sourcePath.mid(sourcePath.lastIndexOf(sep) + 1);

  // ShortPathOf only strips trailing separators here; it shortens nothing else.
  TLineBuilder b(profile, ShortPathOf(CompilerPath(programDir, profile), sep),
                 ShortPathOf(sourcePath, sep));
  if (pageKind == PageKindProgram)
    b.add(QStringLiteral(" -X"));
  if (pageKind == PageKindUnit)
    b.add(QStringLiteral(" -U"));
  // A mode outside 0 to 3 adds no mode switch at all.
  switch (options.compilerMode) {
  case 0:
    b.add(QStringLiteral(" -So "));
    break;
  case 1:
    b.add(QStringLiteral(" -Sd "));
    break;
  case 2:
    b.add(QStringLiteral(" -Sp "));
    break;
  case 3:
    b.add(QStringLiteral(" -S2 "));
    break;
  default:
    break;
  }
  b.add(QStringLiteral(" -WC "));
  if (syntaxCheck)
    b.add(QStringLiteral(" -Cn "));
  // The output name is the file name up to its first dot, so "a.b.pas" gives "a".
  b.add(QStringLiteral(" -o"), BaseNameOf(fileName, sep));
  if (!options.outputDir.isEmpty())
    b.add(QStringLiteral(" -FE"), DirArgument(options.outputDir, sep));
  for (const QString &dir : options.includeDirs)
    b.add(QStringLiteral(" -Fi"), DirArgument(dir, sep));
  for (const QString &dir : options.objectDirs)
    b.add(QStringLiteral(" -Fo"), DirArgument(dir, sep));
  // The page's own folder, always, and before every other unit folder. A source path without
  // any folder has no folder to add (the compiler then looks in its own folder anyway).
  b.add(QStringLiteral(" -Fu"), pageDir.isEmpty() ? QString() : ShortPathOf(pageDir + sep, sep));
  if (options.addStandardUnitDirs) {
    for (const QString &dir : profile.standardUnitDirs)
      b.add(QStringLiteral(" -Fu"), DirArgument(dir, sep));
  }
  for (const QString &dir : options.unitDirs)
    b.add(QStringLiteral(" -Fu"), DirArgument(dir, sep));
  if (options.showWarnings)
    b.add(QStringLiteral(" -vw"));
  if (options.showHints)
    b.add(QStringLiteral(" -vh"));
  if (options.ansiStrings)
    b.add(QStringLiteral(" -Sh"));
  if (options.gotoLabel)
    b.add(QStringLiteral(" -Sg"));
  if (options.keepAssembler)
    b.add(QStringLiteral(" -a"));
  if (options.compressExe)
    b.add(QStringLiteral(" -XX"));
  if (options.overflowCheck)
    b.add(QStringLiteral(" -Co"));
  if (options.cOperators)
    b.add(QStringLiteral(" -Sc"));
  if (options.cppInline)
    b.add(QStringLiteral(" -Si"));
  if (options.cMacros)
    b.add(QStringLiteral(" -Sm"));
  // Only 0 selects AT&T syntax; every other value selects Intel.
  b.add(options.asmStyle == 0 ? QStringLiteral(" -Ratt") : QStringLiteral(" -Rintel"));
  if (options.optimizationLevel >= 1 && options.optimizationLevel <= 3)
    b.add(QStringLiteral(" -O%1").arg(options.optimizationLevel));
  // Processors 0, 1 and 2 become -Op1, -Op2 and -Op3; any other value adds nothing.
  if (options.processor >= 0 && options.processor <= 2)
    b.add(QStringLiteral(" -Op%1").arg(options.processor + 1));
  // targetOS indexes this table directly, which is why it is range-checked first; the def-file
  // switch below needs index 4 as well.
  static const char *const targets[] = {" -TGO32V1", " -TGO32V2", " -TLINUX", " -TOS2", " -TWin32"};
  if (options.targetOS >= 0 && options.targetOS <= 4)
    b.add(QLatin1String(targets[options.targetOS]));
  if (options.useDefFile && options.targetOS == 4)
    b.add(QStringLiteral(" -WD"));
  if (options.smallCode)
    b.add(QStringLiteral(" -Og"));
  if (options.registerVariables)
    b.add(QStringLiteral(" -Or"));
  return b.take();
}

// Strips trailing separators but keeps a lone one, so "/" stays "/" and "/a//" becomes "/a".
QString ShortPathOf(const QString &path, QChar separator) {
  qsizetype end = path.size();
  while (end > 1 && path.at(end - 1) == separator)
    --end;
  return path.left(end);
}

QString BaseNameOf(const QString &fileName, QChar separator) {
  const QString last = fileName.mid(fileName.lastIndexOf(separator) + 1);
  const qsizetype dot = last.indexOf(QLatin1Char('.'));
  return dot < 0 ? last : last.left(dot);
}

// Trailing separators are stripped only from folders containing a blank: "/my dir/" becomes "/my
// dir", while "/mydir/" passes unchanged.
QString DirArgument(const QString &dir, QChar separator) {
  return dir.contains(QLatin1Char(' ')) ? ShortPathOf(dir, separator) : dir;
}

// Matches the first three characters exactly, so "-Fu" and "-FU" are different switches. Relative
// folders are resolved against compilerDir and cleaned; with compilerDir "/opt/fpc/bin",
// "-Fu../units/" becomes "-Fu/opt/fpc/units/", its trailing '/' restored after cleanPath removed
// it.
TCompilerCommand WithAbsoluteDirs(const TCompilerCommand &command, const QString &compilerDir) {
  static const QStringList dirSwitches = {QStringLiteral("-Fu"), QStringLiteral("-Fi"),
                                          QStringLiteral("-Fo"), QStringLiteral("-Fl"),
                                          QStringLiteral("-FE"), QStringLiteral("-FU")};
  TCompilerCommand resolved = command;
  for (QString &argument : resolved.arguments) {
    const QString flag = argument.left(3);
    if (!dirSwitches.contains(flag))
      continue;
    const QString dir = argument.mid(3);
    if (dir.isEmpty() || !QDir::isRelativePath(dir))
      continue;
    QString absolute = QDir::cleanPath(QDir(compilerDir).absoluteFilePath(dir));
    if (dir.endsWith(QLatin1Char('/')) && !absolute.endsWith(QLatin1Char('/')))
      absolute += QLatin1Char('/');
    argument = flag + absolute;
  }
  return resolved;
}

// The line-info switch lands after all others, and the text gets two blanks before it.
TCompilerCommand WithLineInfo(const TCompilerCommand &command) {
  TCompilerCommand withInfo = command;
  withInfo.text += QStringLiteral("  -gl");
  withInfo.arguments << QStringLiteral("-gl");
  return withInfo;
}
