// Pure rules of the compiler's message items: item parsing, locating named files, list filters,
// records placed in the source.
#include "toolchain/messageitems.h"

#include "toolchain/compileoutput.h"
#include "toolchain/compilermessages.h"
#include "toolchain/sourceposition.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

QString JoinPath(const QString &dir, const QString &name) {
  if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')))
    return dir + name;
  return dir + QLatin1Char('/') + name;
}

bool IsDecimal(const QString &text) {
  if (text.isEmpty())
    return false;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  }
  return true;
}

} // namespace

QString MessageFileName(const QString &item) {
  QString collected;
  bool dotSeen = false;
  for (const QChar c : item) {
    if (c == QLatin1Char(' ') || c == QLatin1Char('(')) {
      if (dotSeen)
        break;
      collected.clear();
      continue;
    }
    if (c == QLatin1Char('.'))
      dotSeen = true;
    collected += c;
  }
  return collected;
}

namespace {

// The body after ">   " and the "[Tag] ", or nullopt for a tag that never closes.
std::optional<QString> BodyWithoutTag(const QString &item) {
  QString body = item;
  if (body.startsWith(QLatin1String(">   ")))
    body.remove(0, 4);
  if (body.startsWith(QLatin1Char('['))) {
    const qsizetype close = body.indexOf(QLatin1String("] "));
    if (close < 0)
      return std::nullopt;
    body.remove(0, close + 2);
  }
  return body;
}

// The position group of a compiler message: "(line)" or "(line,column)" right before ": " (a
// translated body) or before " Class: " (the compiler's line as printed). A file name may hold
// parentheses of its own, "exercicio (2).tpr(5,3): ...", so the group is found by what follows
// it, not by being the first.
struct PositionGroup {
  qsizetype open = -1;
  QString line;
  QString column; // empty for "(line)"
};

std::optional<PositionGroup> FindPositionGroup(const QString &body) {
  static const QRegularExpression group(
      QStringLiteral("\\((\\d+)(?:,(\\d+))?\\)(?=: | (?:Fatal|Error|Warning|Note|Hint): )"));
  const QRegularExpressionMatch m = group.match(body);
  if (!m.hasMatch())
    return std::nullopt;
  return PositionGroup{m.capturedStart(), m.captured(1), m.captured(2)};
}

} // namespace

QString MessagePositionFileName(const QString &item) {
  const std::optional<QString> body = BodyWithoutTag(item);
  if (!body)
    return QString();
  if (const std::optional<PositionGroup> group = FindPositionGroup(*body))
    return body->left(group->open);
  const qsizetype open = body->indexOf(QLatin1Char('('));
  return open <= 0 ? QString() : body->left(open);
}

std::optional<TMessagePosition> MessagePosition(const QString &item) {
  // A search result leads by its record (page and line), never by the text it quotes.
  if (IsSearchResultItem(item))
    return std::nullopt;
  if (const std::optional<QString> body = BodyWithoutTag(item)) {
    if (const std::optional<PositionGroup> found = FindPositionGroup(*body)) {
      // A line without a column (the compiler's "file(12) Fatal: ..." about an unclosed comment
      // or a missing end) still leads to its line: column 0.
      bool lineOk = false;
      bool columnOk = found->column.isEmpty();
      TMessagePosition position;
      position.line = found->line.toInt(&lineOk);
      if (!columnOk)
        position.column = found->column.toInt(&columnOk);
      if (!lineOk || !columnOk)
        return std::nullopt;
      return position;
    }
  }
  // Anything else: the first parenthesised group.
  QString group = item.mid(item.indexOf(QLatin1Char('(')) + 1);
  const qsizetype close = group.indexOf(QLatin1Char(')'));
  if (close >= 0)
    group.truncate(close);
  const qsizetype comma = group.indexOf(QLatin1Char(','));
  if (comma < 0)
    return std::nullopt;
  const QString lineText = group.left(comma);
  const QString columnText = group.mid(comma + 1);
  if (!IsDecimal(lineText) || !IsDecimal(columnText))
    return std::nullopt;
  bool lineOk = false;
  bool columnOk = false;
  TMessagePosition position;
  position.line = lineText.toInt(&lineOk);
  position.column = columnText.toInt(&columnOk);
  if (!lineOk || !columnOk)
    return std::nullopt;
  return position;
}

TMessageFile FindMessageFile(const QString &name, const TMessageFileSearch &where,
                             const std::function<bool(const QString &)> &isFile) {
  TMessageFile found;
  if (name.isEmpty())
    return found;
  const auto exists = [&isFile](const QString &path) {
    return isFile ? isFile(path) : QFileInfo(path).isFile();
  };

  for (qsizetype i = 0; i < where.openPagePaths.size(); ++i) {
    const QString &path = where.openPagePaths.at(i);
    if (path == QLatin1String("%"))
      break; // the first free slot ends the used ones
    if (path == QLatin1String("-"))
      continue; // never saved: no file to be named
    if (path.mid(path.lastIndexOf(QLatin1Char('/')) + 1) == name) {
      found.where = TMessageFile::Where::OpenPage;
      found.page = int(i) + 1;
      found.path = path;
      return found;
    }
  }

  QStringList candidates;
  if (!where.currentPageDir.isEmpty())
    candidates << JoinPath(where.currentPageDir, name);
  if (!where.programDir.isEmpty())
    candidates << JoinPath(where.programDir, name);
  for (const QString &dir : where.unitDirs) {
    if (dir.isEmpty())
      continue;
    const QString folder = QFileInfo(dir).isRelative() && !where.compilerDir.isEmpty()
                               ? JoinPath(where.compilerDir, dir)
                               : dir;
    candidates << JoinPath(folder, name);
  }
  for (const QString &path : std::as_const(candidates)) {
    if (exists(path)) {
      found.where = TMessageFile::Where::File;
      found.path = path;
      return found;
    }
  }
  return found;
}

bool IsCompilerMessageItem(const QString &item) {
  // A search result quoting a line such as writeln('Error: ...') is still a search result.
  if (IsSearchResultItem(item))
    return false;
  static const char *const marks[] = {"[Erro]",   "[Fatal]", "[Alerta]", "[Aviso]",
                                      "warning:", "hint:",   "Error:",   "Fatal:"};
  for (const char *mark : marks) {
    if (item.contains(QLatin1String(mark), Qt::CaseInsensitive))
      return true;
  }
  return false;
}

bool IsSearchResultItem(const QString &item) {
  return item.contains(QLatin1String(">   [Procura]"));
}

QString MessageListSavePath(const QString &chosenPath) {
  const QString fileName = chosenPath.mid(chosenPath.lastIndexOf(QLatin1Char('/')) + 1);
  return fileName.contains(QLatin1Char('.')) ? chosenPath : chosenPath + QStringLiteral(".txt");
}

namespace {
// A fatal error, translated ("[Fatal] …") or as the compiler wrote it ("… Fatal: …").
bool IsFatalItem(const QString &item) {
  const QStringView body = QStringView(item).mid(4); // after ">   "
  if (body.startsWith(u"[Fatal]"))
    return true;
  const std::optional<TCompilerLineShape> shape = FindCompilerLineShape(body);
  return shape && body.mid(shape->classStart, shape->classLength) == u"Fatal";
}
} // namespace

QList<TMessageRecord> CompilerMessageRecords(const TCompileListing &listing,
                                             const QString &compiledPath) {
  QList<TMessageRecord> records;
  records.reserve(listing.items.size());
  for (qsizetype i = 0; i < listing.items.size(); ++i) {
    const QString &item = listing.items.at(i);
    TMessageRecord record;
    record.category = QLatin1String(MessageCategory::Compiler);
    switch (listing.kinds.value(i, TMessageKind::None)) {
    case TMessageKind::Error:
      record.severity = IsFatalItem(item) ? TMessageSeverity::Fatal : TMessageSeverity::Error;
      break;
    case TMessageKind::Warning:
      record.severity = TMessageSeverity::Warning;
      break;
    case TMessageKind::Hint:
      record.severity = TMessageSeverity::Hint;
      break;
    case TMessageKind::None:
      record.severity = TMessageSeverity::Info;
      break;
    }
    record.text = item;
    // The compiler's own line when the item was made from one; the catalogue reads it.
    record.original = listing.originals.value(i);
    if (record.original.isEmpty())
      record.original = item;
    record.number = listing.numbers.value(i);
    record.origin = compiledPath;
    if (const std::optional<TMessagePosition> position = MessagePosition(item)) {
      // The text before the position holds a name with blanks whole; the word scan is the
      // fallback for shapes without one.
      const QString whole = MessagePositionFileName(item);
      record.file = whole.isEmpty() ? MessageFileName(item) : whole;
      record.line = position->line;
      record.column = position->column;
    }
    records.append(record);
  }
  return records;
}

void PlaceInSource(QList<TMessageRecord> &records,
                   const std::function<std::optional<QByteArray>(const TMessageRecord &)> &sourceOf) {
  for (TMessageRecord &record : records) {
    if (record.line < 1 || record.column < 1)
      continue;
    const std::optional<QByteArray> source = sourceOf(record);
    if (!source)
      continue;
    const QList<TSourceLine> lines = SourceLines(*source);
    const std::optional<TCompilerLineShape> shape = FindCompilerLineShape(record.original);
    const bool expected = (record.severity == TMessageSeverity::Error ||
                           record.severity == TMessageSeverity::Fatal) &&
                          shape &&
                          IsExpectedText(QStringView(record.original).sliced(shape->textStart));
    std::optional<TLineEnd> gap;
    if (expected)
      gap = ExpectedGapBefore(*source, lines, record.line, record.column);
    const int byteLine = record.line;
    const int byteColumn = record.column;
    record.column = CharacterColumn(*source, byteLine, byteColumn);
    // The shown position is the compiler's, in characters as the status bar counts them.
    if (record.column != byteColumn) {
      if (const std::optional<QString> body = BodyWithoutTag(record.text)) {
        if (const std::optional<PositionGroup> group = FindPositionGroup(*body)) {
          const qsizetype at = record.text.size() - body->size() + group->open;
          const QString before = QStringLiteral("(%1,%2)").arg(group->line, group->column);
          if (record.text.mid(at, before.size()) == before)
            record.text.replace(at, before.size(),
                                QStringLiteral("(%1,%2)").arg(group->line).arg(record.column));
        }
      }
    }
    if (shape) {
      const QStringView text = QStringView(record.original).sliced(shape->textStart);
      const std::optional<QString> plain = IllegalCharacterText(text);
      const std::optional<QString> named =
          IllegalCharacterText(text, SourceLineBytes(*source, lines, byteLine), byteColumn);
      if (plain && named && record.text.endsWith(*plain))
        record.text = record.text.chopped(plain->size()) + *named;
    }
    if (gap) {
      const TLineEnd end = *gap;
      record.line = end.line;
      record.column = CharacterColumn(*source, end.line, int(end.endOffset) + 1);
      record.text += QStringLiteral(" (provavelmente no fim da linha %1)").arg(end.line);
    }
  }
}

void PlaceListingInSource(TCompileListing &listing, const QString &sourcePath,
                          const QString &nameInMessages) {
  QList<TMessageRecord> records = CompilerMessageRecords(listing, sourcePath);
  const QFileInfo source(sourcePath);
  // A compile lists many messages of one file: each file is read once.
  QHash<QString, std::optional<QByteArray>> read;
  PlaceInSource(records, [&](const TMessageRecord &record) -> std::optional<QByteArray> {
    // Only files the compile could have read beside the source: a name with a folder in it is
    // left as the compiler wrote it (the teacher's modes run as a user a submission must not
    // make read elsewhere).
    if (record.file.isEmpty() || record.file.contains(QLatin1Char('/')))
      return std::nullopt;
    const QString path =
        record.file == nameInMessages ? sourcePath : source.dir().filePath(record.file);
    const auto known = read.constFind(path);
    if (known != read.constEnd())
      return *known;
    std::optional<QByteArray> bytes;
    QFile file(path);
    if (QFileInfo(path).size() <= MaxSourceFileBytes && file.open(QIODevice::ReadOnly))
      bytes = file.readAll();
    read.insert(path, bytes);
    return bytes;
  });
  for (qsizetype i = 0; i < records.size() && i < listing.items.size(); ++i)
    listing.items[i] = records.at(i).text;
}
