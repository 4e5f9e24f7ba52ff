// Checking a learner's built program against an exercise: every case run in a box of its own
// with the exercise's time limit, judged by the case's rule, and the weighted score.
#pragma once

#include "grading/batchreport.h"
#include "grading/exercise.h"

#include <QList>
#include <QString>

#include <functional>

struct TSandboxUser;

struct TExerciseCheck {
  // Why nothing ran, in Portuguese (no box can be made here, the program is missing); empty
  // when the cases ran.
  QString refusal;
  QList<TCaseOutcome> outcomes; // one per case, in the exercise's order
  double score = 0;             // WeightedScore of the outcomes
  bool solved = false;          // every case passed
};

// Whether a box can be made for the user: empty when it can, else why not (the grader's
// SandboxUnavailableReason unless a test says otherwise).
using TSandboxProbe = std::function<QString(const TSandboxUser &)>;

// Runs `program` (an executable the learner built) on each case, at most `tasks` at once.
// The program is copied into a private folder first, so the box's user (nobody, when the IDE
// runs as the superuser) can reach it and nothing the learner's folder holds is visible.
// Nothing runs outside a box: without one, `refusal` says why.
TExerciseCheck CheckProgram(const QString &program, const TExercise &exercise, int tasks = 2,
                            const TSandboxProbe &probe = {});

// How one case reads for the learner: "passou", "saída diferente", "erro de execução 201 na
// linha 7", "tempo esgotado", ...; a hidden case only "passou" or "não passou".
QString CaseVerdictText(const TCaseOutcome &outcome, bool hidden);
