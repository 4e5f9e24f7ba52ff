// The learner's progress through the exercises, as JSON: one object per exercise folder.
#include "grading/exerciseprogress.h"

#include "platform/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

QString TExerciseProgress::Key(const QString &folder) {
  // A relative path, a trailing slash or ".." all map to one key, so the same folder reached in
  // different ways is one entry.
  return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

TExerciseProgress TExerciseProgress::load(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return fromJson(file.readAll());
}

TExerciseProgress TExerciseProgress::fromJson(const QByteArray &json) {
  TExerciseProgress progress;
  // Invalid JSON or a root that is not an object gives an empty object, so every field takes its
  // default.
  const QJsonObject root = QJsonDocument::fromJson(json).object();
  progress.m_openFolder = root.value(QLatin1String("pasta aberta")).toString();
  const QJsonArray list = root.value(QLatin1String("exercicios")).toArray();
  for (const QJsonValue &value : list) {
    const QJsonObject o = value.toObject();
    const QString folder = o.value(QLatin1String("pasta")).toString();
    // Entries without a folder are skipped. Two entries whose folders give the same Key keep the
    // later one.
    if (folder.isEmpty())
      continue;
    TExerciseResult r;
    // A hand-edited score outside 0..1, such as 1.5, reads as 1.
    r.bestScore = std::clamp(o.value(QLatin1String("melhor")).toDouble(), 0.0, 1.0);
    r.solved = o.value(QLatin1String("resolvido")).toBool();
    r.when = QDateTime::fromString(o.value(QLatin1String("data")).toString(), Qt::ISODate);
    r.tries = o.value(QLatin1String("tentativas")).toInt();
    progress.m_results.insert(Key(folder), r);
  }
  return progress;
}

QByteArray TExerciseProgress::toJson() const {
  QStringList keys = m_results.keys();
  // QHash order is not stable, so the keys are sorted to write the same file for the same
  // progress.
  keys.sort();
  QJsonArray list;
  for (const QString &key : keys) {
    const TExerciseResult &r = m_results.value(key);
    QJsonObject o;
    o.insert(QLatin1String("pasta"), key);
    o.insert(QLatin1String("melhor"), r.bestScore);
    o.insert(QLatin1String("resolvido"), r.solved);
    o.insert(QLatin1String("data"), r.when.toString(Qt::ISODate));
    o.insert(QLatin1String("tentativas"), r.tries);
    list.append(o);
  }
  QJsonObject root;
  // Omitted when empty; fromJson reads a missing key as an empty string, so the value survives a
  // save and a load unchanged.
  if (!m_openFolder.isEmpty())
    root.insert(QLatin1String("pasta aberta"), m_openFolder);
  root.insert(QLatin1String("exercicios"), list);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TExerciseProgress::record(const QString &folder, double score, bool solved,
                               const QDateTime &when) {
  // operator[] creates a fresh entry on the first record, which also makes tried() true from then
  // on.
  TExerciseResult &r = m_results[Key(folder)];
  ++r.tries;
  // The first try always counts, even with score 0, so it gets a date. After that only a higher
  // score or a first solve counts, and tries grows either way. A best of 0.5 unsolved, then a
  // solved try at 0.4, keeps 0.5, marks it solved and takes the new date.
  const bool better = r.tries == 1 || score > r.bestScore || (solved && !r.solved);
  if (!better)
    return false;
  r.bestScore = std::max(r.bestScore, score);
  r.solved = r.solved || solved;
  r.when = when;
  return true;
}

TExerciseResult TExerciseProgress::result(const QString &folder) const {
  return m_results.value(Key(folder));
}

bool TExerciseProgress::save(const QString &path, QString *error) const {
  // Creates the data folder on a first save.
  QDir().mkpath(QFileInfo(path).path());
  return WriteFileAtomically(path, toJson(), error);
}
