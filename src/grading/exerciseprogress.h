// What a learner has done with the exercises: per exercise the best result and when it was
// reached, kept in a small file of the user's data folder.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

struct TExerciseResult {
  double bestScore = 0; // 0..1, the weighted share of the best check
  bool solved = false;  // every case passed at least once
  QDateTime when;       // of the best check
  int tries = 0;        // checks that ran the program
};

class TExerciseProgress {
public:
  // The progress kept in `path` (a missing or unreadable file is no progress: nothing of a
  // learner's work stops the pane from opening).
  static TExerciseProgress load(const QString &path);

  // A check of the exercise kept in `folder` ended with `score` (solved when every case passed).
  // The best result stays, with the date it was first reached; only a better one replaces
  // it. True when the best changed.
  bool record(const QString &folder, double score, bool solved, const QDateTime &when);

  // The result of an exercise, or a default one (not tried) when none was checked.
  TExerciseResult result(const QString &folder) const;
  bool tried(const QString &folder) const { return m_results.contains(Key(folder)); }

  // The folder the learner last opened in the pane (a teacher's book), or empty for the one
  // installed with the program.
  QString openFolder() const { return m_openFolder; }
  void setOpenFolder(const QString &folder) { m_openFolder = folder; }

  // Written through the safe writer; false with the reason in Portuguese.
  bool save(const QString &path, QString *error) const;

  QByteArray toJson() const;
  static TExerciseProgress fromJson(const QByteArray &json);

  // The exercises are known by their folders' paths, cleaned.
  static QString Key(const QString &folder);

private:
  QHash<QString, TExerciseResult> m_results;
  QString m_openFolder;
};

// The file's name in the user's data folder.
inline const QString ExerciseProgressFileName = QStringLiteral("exercicios-progresso.json");
