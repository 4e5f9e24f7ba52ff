// An exercise as a folder: its statement (enunciado.md), its cases (N.entrada / N.saida) and the
// optional exercicio.ini that marks cases hidden, weighs them, gives each a message for a
// learner who fails it and says how its output is compared. The teacher's --testar reads the
// same folder, so what a learner checks at home is what the class is graded with.
#pragma once

#include "grading/batchreport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// How a program's output is held against the expected one.
struct TCaseComparison {
  enum class Mode {
    Exact,   // line by line; line ends, blanks at a line's end and empty lines at the end aside
    Relaxed, // blanks and letter case do not count, nor do empty lines
    Numbers, // as Relaxed, and numbers equal within the tolerance
  };
  Mode mode = Mode::Exact;
  double tolerance = 0.001; // Numbers: the largest difference still taken as equal
};

struct TExerciseCase {
  QString name;      // "1" for 1.entrada / 1.saida
  QString inputPath; // absolute
  QByteArray expected;
  bool hidden = false; // a learner sees only whether it passed, never its data
  double weight = 1;
  QString message; // shown to a learner whose program fails this case
  TCaseComparison comparison;
};

struct TExercise {
  QString folder;         // absolute, clean
  QString id;             // the folder's name
  QString title;          // exercicio.ini's titulo, else the statement's first heading, else the id
  QString statement;      // enunciado.md as written (Markdown); empty when there is none
  int timeLimitMs = 2000; // per case
  QList<TExerciseCase> cases;
};

// Reads the folder. False with the reason in Portuguese when a case lacks its .saida, the folder
// holds no case, or exercicio.ini says something we do not understand (an unknown key or value
// is refused: a mistyped "oculto" must not show a hidden case to the learners).
bool ReadExercise(const QString &folder, TExercise *exercise, QString *error);

// exercicio.ini's text applied to cases already read; `cases` keep their defaults where the file
// says nothing. Split from ReadExercise so the rules can be shown on strings.
bool ApplyExerciseIni(const QString &text, TExercise *exercise, QString *error);

// Whether a folder is an exercise (it holds enunciado.md or a case).
bool IsExerciseFolder(const QString &folder);

// The exercise folders of `folder`: itself when it is one, else its sub-folders that are, sorted
// by name (a book numbers its folders: 01-ola, 02-soma, ...).
QStringList ExerciseFolders(const QString &folder);

// Compares by the case's rule. Line numbers are those of the program's output (empty lines that
// do not count are skipped on both sides but keep their numbers).
TOutputComparison CompareCaseOutputs(const QByteArray &expected, const QByteArray &actual,
                                     const TCaseComparison &comparison);

// A line as shown side by side: each blank as "·", each tab as "→", and control characters
// written out, so "a  b" and "a b" differ on screen as they do for the comparison.
QString VisibleBlanks(const QString &line);

// The share of the weights of the passed cases: 0..1; 0 with no cases.
double WeightedScore(const QList<TExerciseCase> &cases, const QList<TCaseOutcome> &outcomes);
