// Runs an exercise's cases on a learner's program, each in the grader's box.
#include "grading/exercisecheck.h"

#include "grading/batchrun.h"
#include "grading/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

TExerciseCheck CheckProgram(const QString &program, const TExercise &exercise, int tasks,
                            const TSandboxProbe &probe) {
  TExerciseCheck check;
  // The outcomes are sized up front, so even a refused check holds one default outcome per case,
  // with score 0 and not solved.
  check.outcomes.resize(exercise.cases.size());
  if (!QFileInfo(program).isFile()) {
    check.refusal = QStringLiteral("o programa não foi gerado");
    return check;
  }
  QString refusal;
  const TSandboxUser user = SandboxUserFor(::geteuid(), &refusal);
  // The probe runs only when a box user was found. A given probe replaces the real trial of
  // bubblewrap.
  if (refusal.isEmpty())
    refusal = probe ? probe(user) : SandboxUnavailableReason(user);
  if (!refusal.isEmpty()) {
    check.refusal =
        QStringLiteral("o programa não pode ser executado isolado aqui: %1").arg(refusal);
    return check;
  }

  // QTemporaryDir removes the folder and the copy when `dir` goes out of scope, which happens on
  // every return, after the runs are done.
  const QTemporaryDir dir(SandboxPrivateRoot(user) + QStringLiteral("/tarvelo-exercicio-XXXXXX"));
  const QString copy = dir.path() + QStringLiteral("/programa");
  const QByteArray dirPath = QFile::encodeName(dir.path());
  const QByteArray copyPath = QFile::encodeName(copy);
  // The copy is made read-and-execute for its owner only. When switching user, it is given to the
  // box user, and the folder becomes 0711 so that user can reach the program by name without
  // listing the folder.
  if (!dir.isValid() || !QFile::copy(program, copy) || ::chmod(copyPath.constData(), 0500) != 0 ||
      (user.switchUser && (::chown(copyPath.constData(), user.uid, user.gid) != 0 ||
                           ::chmod(dirPath.constData(), 0711) != 0))) {
    check.refusal = QStringLiteral("não foi possível preparar uma pasta temporária");
    return check;
  }

  QList<TCaseRun> runs;
  for (const TExerciseCase &c : exercise.cases)
    runs.append({copy, c.inputPath});
  TRunLimits limits;
  limits.wallMs = exercise.timeLimitMs;
  const QList<TConfinedRun> done = RunBoxed(runs, limits, tasks, user);
  // Starts false when there are no cases. Only cases that have a run result are judged; if
  // RunBoxed returns fewer results, the rest stay default and are not passed.
  bool all = !exercise.cases.isEmpty();
  for (qsizetype i = 0; i < exercise.cases.size() && i < done.size(); ++i) {
    const TExerciseCase &c = exercise.cases.at(i);
    check.outcomes[i] = JudgeCase(done.at(i), c.expected, false, c.comparison);
    all = all && check.outcomes.at(i).kind == TCaseOutcome::Kind::Passed;
  }
  check.solved = all;
  check.score = WeightedScore(exercise.cases, check.outcomes);
  return check;
}

QString CaseVerdictText(const TCaseOutcome &outcome, bool hidden) {
  // Only pass or fail for a hidden case, so its input, output and error details never reach the
  // learner.
  if (hidden)
    return outcome.kind == TCaseOutcome::Kind::Passed ? QStringLiteral("passou")
                                                      : QStringLiteral("não passou");
  QString text = CaseOutcomeText(outcome);
  // The line number is added only for a runtime error or a memory limit, and only when a line is
  // known.
  if ((outcome.kind == TCaseOutcome::Kind::RuntimeError ||
       outcome.kind == TCaseOutcome::Kind::MemoryLimit) &&
      outcome.line > 0)
    text += QStringLiteral(" na linha %1").arg(outcome.line);
  return text;
}
