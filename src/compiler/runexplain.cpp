// Runtime reports become message records here; the run watcher publishes them.
#include "compiler/runexplain.h"

#include "toolchain/runtimeerrors.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Signals whose exit codes (128 + n) mean the program touched memory it may not: the runtime
// reports these itself (216) unless the fault leaves it no stack to do it on.
constexpr int SegvExit = 128 + 11;
constexpr int BusExit = 128 + 7;
constexpr int MemoryFaultCode = 216;
// A report names at most this many places; a deep call chain is cut, not listed whole.
constexpr int MaxPlaces = 10;

QString Capitalised(const QString &text) {
  return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

QString WhatHappened(const TRuntimeReport &report) {
  const QString meaning = RuntimeErrorMeaning(report.code);
  if (!meaning.isEmpty())
    return QStringLiteral("%1 (erro %2)").arg(Capitalised(meaning)).arg(report.code);
  return QStringLiteral("Erro de execução %1").arg(report.code);
}

TMessageRecord RunRecord(int code, const QString &text) {
  TMessageRecord record;
  record.category = QLatin1String(MessageCategory::Run);
  record.severity = TMessageSeverity::Error;
  record.number = code;
  record.text = text;
  return record;
}

} // namespace

QString RunFrameFile(const QString &frameFile, const QString &baseDir) {
  QString tail = QDir::fromNativeSeparators(frameFile);
  while (tail.startsWith(QLatin1String("../")) || tail.startsWith(QLatin1String("./")))
    tail = tail.mid(tail.indexOf(QLatin1Char('/')) + 1);
  if (tail.isEmpty())
    return QString();
  if (QDir::isAbsolutePath(tail))
    return QFileInfo(tail).isFile() ? QFileInfo(tail).absoluteFilePath() : QString();
  QDir dir(baseDir.isEmpty() ? QDir::rootPath() : baseDir);
  while (true) {
    const QFileInfo candidate(dir.filePath(tail));
    if (candidate.isFile())
      return candidate.absoluteFilePath();
    if (dir.isRoot() || !dir.cdUp())
      return QString();
  }
}

QList<TMessageRecord> RunErrorRecords(int exitCode, const QString &output,
                                      const std::function<QString(const QString &)> &userFile) {
  QList<TMessageRecord> records;
  const TRuntimeReport report = ParseRuntimeReport(output);
  if (!report.found || exitCode == 0) {
    if (exitCode == SegvExit || exitCode == BusExit) {
      records << RunRecord(MemoryFaultCode,
                           QStringLiteral("[Execução] O programa foi interrompido pelo sistema: "
                                          "%1 (sinal %2)")
                               .arg(RuntimeErrorMeaning(MemoryFaultCode))
                               .arg(exitCode - 128));
    }
    return records;
  }

  const QString what = WhatHappened(report);
  QString callee; // the function of the frame below, which the next place called
  QString lastFile;
  int lastLine = 0;
  QList<int> repeats; // how often each listed place follows itself in the chain
  for (const TRuntimeFrame &frame : report.frames) {
    if (!frame.hasLine()) {
      callee = frame.function;
      continue;
    }
    const QString path = userFile(frame.file);
    if (path.isEmpty()) {
      callee = frame.function;
      continue;
    }
    if (path == lastFile && frame.line == lastLine) {
      // A recursion: the same call again and again.
      ++repeats.last();
      continue;
    }
    if (records.size() == MaxPlaces)
      break;
    const QString name = QFileInfo(path).fileName();
    QString text;
    if (records.isEmpty())
      text = QStringLiteral("[Execução] %1(%2): %3").arg(name).arg(frame.line).arg(what);
    else
      text = QStringLiteral("[Execução] %1(%2): chamada de %3 que levou ao erro %4")
                 .arg(name)
                 .arg(frame.line)
                 .arg(callee)
                 .arg(report.code);
    TMessageRecord record = RunRecord(report.code, text);
    record.file = path;
    record.origin = path; // the full path itself, so no file of the same name elsewhere is taken
    record.line = frame.line;
    records << record;
    repeats << 1;
    lastFile = path;
    lastLine = frame.line;
    callee = frame.function;
  }
  for (qsizetype i = 0; i < records.size(); ++i) {
    if (repeats.at(i) > 1)
      records[i].text += QStringLiteral(" (%1 vezes seguidas)").arg(repeats.at(i));
  }
  if (records.isEmpty())
    records << RunRecord(report.code, QStringLiteral("[Execução] %1").arg(what));
  return records;
}
