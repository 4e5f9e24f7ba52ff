// The run ends in a terminal the IDE does not own, so the wrapper's status file is the only sign
// of its end; a timer looks for it a few times a second, which costs a file lookup and nothing
// while the user types.
#include "compiler/runexplainwatch.h"

#include "common/messagemodel.h"
#include "compiler/runexplain.h"
#include "compiler/terminalrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

constexpr int PollMs = 250;

std::function<void(const QList<TMessageRecord> &)> g_listed;

struct TRunWatch : QObject {
  QString status;
  QString copy;
  QString baseDir;
  QTimer timer;
};
// Owned here; handed to deleteLater when the watch ends, since it may end inside its own
// timer's call.
TRunWatch *g_watch = nullptr;

void Check() {
  if (!g_watch)
    return;
  if (!QFileInfo::exists(g_watch->status)) {
    if (!QFileInfo(g_watch->status).dir().exists())
      StopWatchingRun();
    return;
  }
  QFile statusFile(g_watch->status);
  bool ok = false;
  const int code =
      statusFile.open(QIODevice::ReadOnly) ? statusFile.readAll().trimmed().toInt(&ok) : -1;
  const QString output = ReadRunOutput(g_watch->copy);
  const QString baseDir = g_watch->baseDir;
  StopWatchingRun();
  if (ok)
    PublishRunErrors(code, output, baseDir);
}

} // namespace

void WatchRunForErrors(const QString &statusFile, const QString &outputCopy,
                       const QString &baseDir) {
  StopWatchingRun();
  Messages().clearCategory(QLatin1String(MessageCategory::Run));
  g_watch = new TRunWatch;
  g_watch->status = statusFile;
  g_watch->copy = outputCopy;
  g_watch->baseDir = baseDir;
  g_watch->timer.setInterval(PollMs);
  QObject::connect(&g_watch->timer, &QTimer::timeout, &Check);
  g_watch->timer.start();
}

void StopWatchingRun() {
  if (!g_watch)
    return;
  g_watch->timer.stop();
  g_watch->deleteLater();
  g_watch = nullptr;
}

void SetRunErrorsListed(std::function<void(const QList<TMessageRecord> &)> listed) {
  g_listed = std::move(listed);
}

void PublishRunErrors(int exitCode, const QString &output, const QString &baseDir) {
  Messages().clearCategory(QLatin1String(MessageCategory::Run));
  const QList<TMessageRecord> records = RunErrorRecords(
      exitCode, output, [&baseDir](const QString &file) { return RunFrameFile(file, baseDir); });
  if (records.isEmpty())
    return;
  Messages().publish(records);
  if (g_listed)
    g_listed(records);
}
