// The check runs the real compiler, the one the compile command uses, on a copy of the page's
// text in a private folder, so nothing is ever saved: the user's file and its folder stay as
// they are, and every file the compiler writes goes into that folder, removed with the checker.
#include "livecheck/livecheck.h"

#include "toolchain/compileoutput.h"
#include "toolchain/messagecatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

const QString FolderPrefix = QStringLiteral("tarvelo-verifica-");

// The lines of the checked text as byte ranges; CR LF, LF and CR end a line, as the compiler
// counts them.
struct TLineRange {
  qsizetype from = 0;
  qsizetype size = 0;
};

QList<TLineRange> LineRanges(const QByteArray &text) {
  QList<TLineRange> lines;
  qsizetype from = 0;
  const qsizetype size = text.size();
  for (qsizetype at = 0; at < size; ++at) {
    const char c = text.at(at);
    if (c != '\n' && c != '\r')
      continue;
    lines.append({from, at - from});
    if (c == '\r' && at + 1 < size && text.at(at + 1) == '\n')
      ++at;
    from = at + 1;
  }
  lines.append({from, size - from});
  return lines;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

// The word (or the one other character) starting at offset; past the line's code, its last
// character, so the underline always sits on something the learner can see.
void Underline(QByteArrayView line, TLiveMark &mark, int offset) {
  qsizetype end = line.size();
  while (end > 0 && IsBlank(line.at(end - 1)))
    --end;
  if (end == 0) {
    mark.start = 0;
    mark.length = 0;
    return;
  }
  if (offset >= end) {
    mark.start = int(end - 1);
    mark.length = 1;
    return;
  }
  qsizetype stop = offset + 1;
  if (IsWordByte(line.at(offset))) {
    while (stop < end && IsWordByte(line.at(stop)))
      ++stop;
  }
  mark.start = offset;
  mark.length = int(stop - offset);
}

// The last word (or character) of a line's code.
void UnderlineLast(QByteArrayView line, TLiveMark &mark) {
  qsizetype end = line.size();
  while (end > 0 && IsBlank(line.at(end - 1)))
    --end;
  qsizetype start = end - 1;
  if (start >= 0 && IsWordByte(line.at(start))) {
    while (start > 0 && IsWordByte(line.at(start - 1)))
      --start;
  }
  mark.start = int(std::max<qsizetype>(start, 0));
  mark.length = int(end - mark.start);
}

bool StartsLine(QByteArrayView line, int offset) {
  for (qsizetype i = 0; i < std::min<qsizetype>(offset, line.size()); ++i) {
    if (!IsBlank(line.at(i)))
      return false;
  }
  return true;
}

bool IsBlankLine(QByteArrayView line) {
  return StartsLine(line, int(line.size()));
}

// "prova.pas(5,3)" or "prova.pas(5)": the file and the 1-based line and column (0: none).
bool ReadPosition(QStringView position, QString &file, int &line, int &column) {
  const qsizetype open = position.lastIndexOf(QLatin1Char('('));
  if (open <= 0 || !position.endsWith(QLatin1Char(')')))
    return false;
  file = position.left(open).toString();
  const QStringView numbers = position.sliced(open + 1, position.size() - open - 2);
  const qsizetype comma = numbers.indexOf(QLatin1Char(','));
  bool ok = false;
  line = (comma < 0 ? numbers : numbers.left(comma)).toInt(&ok);
  if (!ok || line < 1)
    return false;
  column = comma < 0 ? 0 : numbers.sliced(comma + 1).toInt(&ok);
  if (!ok)
    column = 0;
  return true;
}

// The listed body without its tag and position: "[Erro] p.pas(5,1): texto" gives
// "Erro: texto", and "[Erro] p.pas(5,1): Erro de sintaxe, ..." "Erro de sintaxe, ...".
QString ShownText(const QString &body, QStringView position, TMessageKind kind) {
  QString rest = body;
  if (rest.startsWith(QLatin1Char('['))) {
    const qsizetype close = rest.indexOf(QLatin1String("] "));
    if (close > 0)
      rest = rest.mid(close + 2);
  }
  if (!position.isEmpty() && rest.startsWith(position)) {
    rest = rest.mid(position.size());
    if (rest.startsWith(QLatin1Char(':')))
      rest = rest.mid(1);
    rest = rest.trimmed();
  }
  const QString word =
      kind == TMessageKind::Warning ? QStringLiteral("Alerta") : QStringLiteral("Erro");
  // "Erro de sintaxe, ..." says what it is already.
  if (rest.startsWith(word, Qt::CaseInsensitive))
    return rest;
  return word + QStringLiteral(": ") + rest;
}

} // namespace

TCompilerCommand LiveCheckCommand(const TCompilerOptions &options, const QString &sourcePath,
                                  const QString &pageDir, int pageKind, const QString &outputDir,
                                  const QString &programDir, const TCompilerProfile &profile) {
  TCompilerOptions checked = options;
  checked.outputDir.clear();
  checked.showHints = false;
  checked.keepAssembler = false;
  TCompilerCommand command =
      BuildCompilerCommandLine(checked, sourcePath, pageKind, true, programDir, profile);
  // -s: nothing assembled or linked, only the scripts that would do it, written to outputDir
  // like the units the check compiles.
  QStringList extra = {QStringLiteral("-s"), QStringLiteral("-FE") + outputDir,
                       QStringLiteral("-FU") + outputDir};
  if (!pageDir.isEmpty())
    extra << QStringLiteral("-Fu") + pageDir << QStringLiteral("-Fi") + pageDir;
  command.arguments += extra;
  command.text += QLatin1Char(' ') + extra.join(QLatin1Char(' '));
  return command;
}

QList<TLiveMark> LiveCheckMarks(const QString &output, const QByteArray &text,
                                const QString &fileName, const QString &pageName, bool warnings,
                                const TMessageCatalogue *catalogue) {
  QList<TLiveMark> marks;
  const QList<TLineRange> lines = LineRanges(text);
  const QByteArrayView bytes(text);
  const auto lineAt = [&](int line) {
    return bytes.sliced(lines.at(line - 1).from, lines.at(line - 1).size);
  };
  for (QStringView raw : QStringView(output).split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed().toString();
    const TMessageKind kind = ClassifyCompilerLine(line);
    if (kind != TMessageKind::Error && !(kind == TMessageKind::Warning && warnings))
      continue;
    const std::optional<TCompilerLineShape> shape = FindCompilerLineShape(line);
    if (!shape || shape->positionLength == 0)
      continue;
    // The compiler's closing count ("There were 1 errors compiling module") stands at the end
    // of the file; it is no message of its own.
    if (QStringView(line).sliced(shape->textStart).startsWith(QLatin1String("There were ")))
      continue;
    const QStringView position = QStringView(line).left(shape->positionLength);
    QString file;
    int number = 0;
    int column = 0;
    if (!ReadPosition(position, file, number, column) || file != fileName)
      continue;
    TLiveMark mark;
    mark.kind = kind;
    mark.text = ShownText(TranslateListedLine(line, pageName, catalogue), position, kind);
    mark.line = std::min<int>(number, int(lines.size()));
    const int offset = std::max(column - 1, 0);
    const bool expected = kind == TMessageKind::Error &&
                          QStringView(line)
                              .sliced(shape->textStart)
                              .contains(QLatin1String(" expected"), Qt::CaseInsensitive);
    int before = mark.line - 1;
    while (before >= 1 && IsBlankLine(lineAt(before)))
      --before;
    if (expected && number == mark.line && StartsLine(lineAt(mark.line), offset) && before >= 1) {
      mark.line = before;
      UnderlineLast(lineAt(before), mark);
    } else {
      Underline(lineAt(mark.line), mark,
                number == mark.line ? offset : int(lineAt(mark.line).size()));
    }
    marks.append(mark);
  }
  return marks;
}

int RemoveAbandonedCheckFolders(const QString &tempDir) {
  int removed = 0;
  const QStringList names =
      QDir(tempDir).entryList({FolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &name : names) {
    const QString rest = name.mid(FolderPrefix.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    bool ok = false;
    const qint64 pid = rest.left(dash).toLongLong(&ok);
    if (dash <= 0 || !ok || pid <= 0 || pid == QCoreApplication::applicationPid())
      continue;
    // Only a process that surely does not exist: EPERM means it runs under another user.
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
      continue;
    if (QDir(QDir(tempDir).filePath(name)).removeRecursively())
      ++removed;
  }
  return removed;
}

TLiveChecker::TLiveChecker(QObject *parent) : QObject(parent) {
  connect(&m_process, &TCompilerProcess::finished, this, &TLiveChecker::finished);
  m_timeLimit.setSingleShot(true);
  m_timeLimit.setInterval(DefaultTimeLimitMs);
  connect(&m_timeLimit, &QTimer::timeout, &m_process, &TCompilerProcess::cancel);
}

TLiveChecker::~TLiveChecker() = default;

QString TLiveChecker::folder() const {
  return m_folder ? m_folder->path() : QString();
}

void TLiveChecker::check(quint64 generation, const TLiveCheckPage &page,
                         const TLiveCheckSetup &setup) {
  auto request = std::make_unique<TRequest>(TRequest{generation, page, setup});
  if (m_process.isRunning()) {
    m_waiting = std::move(request);
    return;
  }
  start(std::move(request));
}

void TLiveChecker::start(std::unique_ptr<TRequest> request) {
  const auto fail = [this](quint64 generation) { emit checked(generation, {}, true); };
  if (!m_folder) {
    static const bool tidied = RemoveAbandonedCheckFolders(QDir::tempPath()) >= 0;
    Q_UNUSED(tidied);
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + FolderPrefix +
                                               QString::number(QCoreApplication::applicationPid()) +
                                               QStringLiteral("-XXXXXX"));
    if (!m_folder->isValid() || !QDir(m_folder->path()).mkpath(QStringLiteral("texto")) ||
        !QDir(m_folder->path()).mkpath(QStringLiteral("saida"))) {
      m_folder.reset();
      fail(request->generation);
      return;
    }
  }
  // A page renamed since the last check leaves no copy under its old name behind.
  const QString copy = m_folder->filePath(QStringLiteral("texto/") + request->page.fileName);
  if (!m_copy.isEmpty() && m_copy != copy)
    QFile::remove(m_copy);
  m_copy = copy;
  QFile file(copy);
  if (request->page.fileName.isEmpty() || request->page.fileName.contains(QLatin1Char('/')) ||
      !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(request->page.text) != request->page.text.size() || !file.flush()) {
    fail(request->generation);
    return;
  }
  file.close();
  const TCompilerProfile profile = TCompilerProfile::native();
  const QString output = m_folder->filePath(QStringLiteral("saida"));
  const TCompilerCommand command =
      LiveCheckCommand(request->setup.options, copy, request->page.pageDir, request->page.kind,
                       output + QLatin1Char('/'), request->setup.programDir, profile);
  m_running = std::move(request);
  m_timeLimit.start();
  m_process.start(WithAbsoluteDirs(command, CompilerDir(m_running->setup.programDir, profile)),
                  output);
}

void TLiveChecker::finished() {
  m_timeLimit.stop();
  std::unique_ptr<TRequest> done = std::move(m_running);
  if (!done)
    return;
  const TCompilerRun &run = m_process.result();
  if (run.status == TCompilerRun::Status::Finished) {
    emit checked(done->generation,
                 LiveCheckMarks(run.output, done->page.text, done->page.fileName,
                                done->page.pageName, done->setup.options.showWarnings,
                                done->setup.catalogue),
                 false);
  } else {
    emit checked(done->generation, {}, true);
  }
  if (m_waiting)
    start(std::move(m_waiting));
}
