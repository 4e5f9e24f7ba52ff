// Rules of opening, saving and editing a page's source that need no window.
#include "pages/pagefilerules.h"

#include <QFileInfo>
#include "pages/pagetable.h"

#include "scanner/pascaltokenizer.h"

#include <QDir>
#include <QFile>

#include <vector>

QString DefaultExtension(int kind) {
  switch (kind) {
  case PageKind::Program:
    return QStringLiteral(".tpr");
  case PageKind::Unit:
    return QStringLiteral(".tun");
  case PageKind::Plain:
    return QStringLiteral(".pas");
  default:
    return QString();
  }
}

QString OpenDialogFilter() {
  return QStringLiteral("Projetos do Tarvelo (*.tpr)|*.TPR|Units do Tarvelo (*.tun)|*.TUN|"
                        "Arquivos Pascal (*.pas)|*.PAS|Todos os arquivos (*.*)|*.*");
}

QString UnitDialogFilter() {
  return QStringLiteral(
      "Units do Tarvelo (*.tun)|*.TUN|Arquivos Pascal (*.pas)|*.PAS|Todos os arquivos (*.*)|*.*");
}

QString FirstSaveFilter() {
  return QStringLiteral("Projeto do Tarvelo (*.tpr)|*.TPR|Unit do Tarvelo (*.tun)|*.TUN|"
                        "Arquivo Pascal (*.pas)|*.PAS");
}

QString SaveFilterFor(int kind, const QString &previous) {
  switch (kind) {
  case PageKind::Program:
    return QStringLiteral("Projetos do Tarvelo (*.tpr)|*.TPR");
  case PageKind::Unit:
    return QStringLiteral("Units do Tarvelo (*.tun)|*.TUN");
  case PageKind::Plain:
    return QStringLiteral("Arquivos Pascal (*.pas)|*.PAS");
  default:
    return previous;
  }
}

QString QtFilter(const QString &filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i];
    // Qt takes the patterns from the description's last parentheses; add them when missing.
    if (description.trimmed().endsWith(QLatin1Char(')')))
      out << description;
    else
      out << description + QStringLiteral(" (") + parts[i + 1].toLower() + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

// With no '/' lastIndexOf gives -1 and mid(0) is the whole string. Example: "/home/a.b/prog" for a
// program has file name "prog", with no dot, so it becomes "/home/a.b/prog.tpr";
// "/home/x/prog.txt" stays as typed. A kind with no default extension adds nothing.
QString SavePathFor(const QString &chosen, int kind) {
  const int slash = chosen.lastIndexOf(QLatin1Char('/'));
  const QString fileName = chosen.mid(slash + 1);
  if (fileName.contains(QLatin1Char('.')))
    return chosen;
  return chosen + DefaultExtension(kind);
}

// With no separator lastIndexOf gives -1 and left(0) an empty string; "/src/a.pas" gives "/src/".
QString FolderOf(const QString &path) {
  return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool ContainsFolder(const QStringList &dirs, const QString &dir) {
  // Strips trailing '/' but never the last remaining character, so "/" stays "/" and "/a//"
  // becomes "/a".
  auto bare = [](QString d) {
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
      d.chop(1);
    return d;
  };
  const QString wanted = bare(dir);
  for (const QString &d : dirs) {
    if (bare(d).compare(wanted, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

QByteArray PageFileBytes(const QString &text, TextEncoding encoding, bool byteOrderMark,
                         bool trimTrailingBlanks, const QString &lineBreak) {
  QString out;
  // Room for the text plus about one extra character in every 16 for the added line breaks; only a
  // capacity hint, not a limit.
  out.reserve(text.size() + text.size() / 16 + 2);
  for (QString line : SplitLines(text)) {
    // Only spaces and tabs count as trailing blanks; any other whitespace at the end of a line
    // stays.
    if (trimTrailingBlanks) {
      qsizetype end = line.size();
      while (end > 0 && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QLatin1Char('\t')))
        --end;
      line.truncate(end);
    }
    out += line;
    out += lineBreak;
  }
  return EncodeText(out, encoding, byteOrderMark);
}

bool FitsEncoding(const QString &text, TextEncoding encoding) {
  if (encoding != TextEncoding::Windows1252)
    return true;
  // Every character becomes one byte; one the code page lacks becomes '?'.
  const QByteArray bytes = EncodeText(text, encoding);
  // Each '?' the text already had also encodes as '?', so any surplus in the bytes is a replaced
  // character. Example: "a?" gives one '?' on both sides and fits; a character outside the code
  // page adds a second '?' to the bytes, and then it does not fit.
  return bytes.count('?') == text.count(QLatin1Char('?'));
}

namespace {
// Only tokens the tokenizer classed as reserved words, with a valid index, can match; identifiers
// and every other token kind never do.
bool IsWord(const TPascalToken &t, QLatin1StringView word) {
  return t.kind == TPascalTokenKind::ReservedWord && t.word >= 0 &&
         TPascalTokenizer::reservedWord(t.word) == word;
}

// Linear scan starting at `from`; returns the first match as an int, or -1 when there is none.
int FindWord(const std::vector<TPascalToken> &tokens, QLatin1StringView word,
             std::size_t from = 0) {
  for (std::size_t i = from; i < tokens.size(); ++i) {
    if (IsWord(tokens[i], word))
      return int(i);
  }
  return -1;
}

// On the last line, with no '\n' after pos, the line ends at the end of the text.
qsizetype LineEndAt(const QString &text, qsizetype pos) {
  const qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
  return end < 0 ? text.size() : end;
}

// Just after the ';' that ends the statement starting at token `first`, when it stands on the
// same line; otherwise -1.
qsizetype StatementEndOnLine(const QString &text, const std::vector<TPascalToken> &tokens,
                             int first) {
  const qsizetype lineEnd = LineEndAt(text, tokens[first].start);
  // Only Symbol tokens starting before the line's end are looked at. A symbol token may span
  // several characters, so the ';' is searched for inside its span. Example: in "program P;" the
  // ';' at offset 9 gives 10; a header whose ';' lies on a later line gives -1.
  for (std::size_t i = first + 1; i < tokens.size() && tokens[i].start < lineEnd; ++i) {
    const TPascalToken &t = tokens[i];
    if (t.kind != TPascalTokenKind::Symbol)
      continue;
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), t.start);
    if (semicolon >= 0 && semicolon < t.start + t.length)
      return semicolon + 1;
  }
  return -1;
}

QString InsertLineAfter(const QString &text, qsizetype pos, const QString &line) {
  // The new line goes just before the '\n' that ends pos's line, preceded by a '\n' of its own, so
  // the old break now follows it. Example: "unit U;\ninterface\nend." with pos inside interface
  // becomes "unit U;\ninterface\nUses X;\nend.".
  const qsizetype end = LineEndAt(text, pos);
  return text.left(end) + QLatin1Char('\n') + line + text.mid(end);
}

QString InsertFirstLine(const QString &text, const QString &line) {
  // An empty text gets the line alone, with no break after it.
  return text.isEmpty() ? line : line + QLatin1Char('\n') + text;
}
} // namespace

bool IsPascalIdentifier(const QString &name) {
  // More than 255 characters is rejected before any single character is looked at.
  if (name.isEmpty() || name.size() > 255)
    return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name.at(i).unicode();
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    const bool digit = c >= u'0' && c <= u'9';
    // A digit passes only after the first character: "x2" and "_" are accepted, while "2x" and
    // "a-b" are not.
    if (!letter && !(digit && i > 0))
      return false;
  }
  return TPascalTokenizer::reservedWordIndex(name) < 0;
}

QString RenameProgramHeader(const QString &text, const QString &newName) {
  const QString header = QStringLiteral("program ") + newName + QLatin1Char(';');
  const std::vector<TPascalToken> tokens = TPascalTokenizer::tokenizeText(text);
  const int at = FindWord(tokens, QLatin1StringView("program"));
  if (at < 0)
    return InsertFirstLine(text, header);
  const qsizetype start = tokens[at].start;
  // Example: "program Old; {x}" spans from the 'p' to just after the ';' and becomes "program New;
  // {x}". Without a ';' on that line, the header runs to the end of its line, and the whole line
  // from the reserved word onward is replaced.
  qsizetype end = StatementEndOnLine(text, tokens, at);
  if (end < 0)
    end = LineEndAt(text, start);
  return text.left(start) + header + text.mid(end);
}

QString InsertUsesUnit(const QString &text, const QString &unitName) {
  const std::vector<TPascalToken> tokens = TPascalTokenizer::tokenizeText(text);
  const int uses = FindWord(tokens, QLatin1StringView("uses"));
  if (uses >= 0) {
    // The name and a comma go right after the reserved word: "uses A, B;" becomes "uses X, A, B;".
    const qsizetype after = tokens[uses].start + tokens[uses].length;
    return text.left(after) + QLatin1Char(' ') + unitName + QLatin1Char(',') + text.mid(after);
  }
  const QString line = QStringLiteral("Uses ") + unitName + QLatin1Char(';');
  const int program = FindWord(tokens, QLatin1StringView("program"));
  const int unit = FindWord(tokens, QLatin1StringView("unit"));
  // Of program and unit, whichever comes earlier in the text is taken as the header.
  int header = program;
  if (header < 0 || (unit >= 0 && unit < header))
    header = unit;
  if (header < 0)
    return InsertFirstLine(text, line);
  if (header == unit) {
    const int interface = FindWord(tokens, QLatin1StringView("interface"), header + 1);
    if (interface >= 0)
      return InsertLineAfter(text, tokens[interface].start, line);
  }
  const qsizetype end = StatementEndOnLine(text, tokens, header);
  // end - 1 is the ';' itself, so the new line follows the line that holds it. With no ';' on the
  // header's line, it follows the line where the header starts.
  return InsertLineAfter(text, end >= 0 ? end - 1 : tokens[header].start, line);
}

QString PortugueseReason(const QString &systemText) {
  static const std::pair<const char *, const char *> known[] = {
      {"No space left on device", "não há espaço livre no disco"},
      {"Disk quota exceeded", "a cota de disco foi excedida"},
      {"Permission denied", "permissão negada"},
      {"Operation not permitted", "operação não permitida"},
      {"Read-only file system", "o sistema de arquivos é somente leitura"},
      {"No such file or directory", "o arquivo ou a pasta não existe"},
      {"Not a directory", "uma parte do caminho não é uma pasta"},
      {"Is a directory", "o nome é de uma pasta"},
      {"File name too long", "o nome do arquivo é longo demais"},
      {"Input/output error", "erro de entrada e saída no disco"},
  };
  // Entries are tried in table order; the first one contained anywhere in the text, ignoring
  // letter case, wins.
  for (const auto &[english, portuguese] : known) {
    if (systemText.contains(QLatin1String(english), Qt::CaseInsensitive))
      return QString::fromUtf8(portuguese);
  }
  return systemText;
}

QString DialogStartFolder(const QString &lastUsed, const QString &sourceDir, const QString &home) {
  // A remembered folder that has since been deleted, or is now a file, no longer counts.
  if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir())
    return lastUsed;
  const QFileInfo source(sourceDir);
  // The source folder must exist and be writable; an empty setting is skipped before the disk is
  // consulted.
  if (!sourceDir.isEmpty() && source.isDir() && source.isWritable())
    return sourceDir;
  return home;
}
