// The "Exercícios" pane: a book of exercises (or one exercise), each with its state, the chosen
// one's statement, "Novo programa" and "Verificar", and the outcome of each case with the first
// differing line side by side.
#pragma once

#include "grading/exercise.h"
#include "grading/exercisecheck.h"
#include "grading/exerciseprogress.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QTreeWidget;

class TExercisePane : public QWidget {
  Q_OBJECT
public:
  explicit TExercisePane(QWidget *parent = nullptr);
  ~TExercisePane() override;

  static TExercisePane *instance();

  // Shows the exercise folders of `folder` (an exercise, or a folder of them). False, with a
  // message, when it holds none.
  bool openFolder(const QString &folder);
  QString folder() const { return m_folder; }

  // The exercise chosen in the list, or null.
  const TExercise *current() const;
  bool selectExercise(const QString &id);

  // "Verificar": compiles the current page and runs it on every case of the chosen exercise.
  void verify();
  // "Novo programa": a new page from the template, named after the exercise.
  void newProgram();
  // Runs the program of the last check in the console with the input of case `index`.
  void runCaseInConsole(int index);

  bool isChecking() const { return m_checking; }

  // How the checks learn whether a box can be made (tests say it cannot); empty: the grader's.
  static void setSandboxProbe(TSandboxProbe probe);

  // For the tests and the screen: the summary ("7 de 10 exercícios resolvidos"), each
  // exercise's state text, the outcome lines and the side-by-side difference shown.
  QString summaryText() const;
  QString stateText(int row) const;
  QString resultText() const;
  QStringList caseTexts() const;
  QString differenceText() const;
  QString statementText() const;
  QListWidget *list() const { return m_list; }
  QTreeWidget *caseList() const { return m_cases; }

signals:
  void checkFinished();

private:
  void showExercise(int row);
  void showCase(int index);
  void refreshStates();
  void showCheck();
  QString progressPath() const;
  void saveProgress();
  // openFolder without any message (the start-up reads the last book this way).
  bool loadFolder(const QString &folder);

  QString m_folder;
  QList<TExercise> m_exercises;
  QStringList m_broken; // folders that could not be read, with the reason
  TExerciseProgress m_progress;
  // The last check, of the exercise it was made for.
  QString m_checkedFolder;
  TExerciseCheck m_check;
  QString m_checkedProgram;
  bool m_checking = false;

  QLabel *m_summary = nullptr;
  QListWidget *m_list = nullptr;
  QTextBrowser *m_statement = nullptr;
  QPushButton *m_new = nullptr;
  QPushButton *m_verify = nullptr;
  QLabel *m_result = nullptr;
  QTreeWidget *m_cases = nullptr;
  QLabel *m_message = nullptr;
  QLabel *m_expected = nullptr;
  QLabel *m_actual = nullptr;
  QWidget *m_difference = nullptr;
  QPushButton *m_runCase = nullptr;
};

// The book shown until the learner opens another folder: the one installed with the program.
QString DefaultExerciseBook();
