// "Verificar" as the learner presses it, on an exercise with 20 cases: the page compiled as
// Compilar does, then the program run on every case in a box of its own, two at a time, and
// the pane filled. Prints each run's wall time, the time of the cases alone, and the median.
// Offscreen main window with the real compiler and bubblewrap.
#include "common/messagemodel.h"
#include "exercises/exercisepane.h"
#include "grading/exercise.h"
#include "grading/exercisecheck.h"
#include "mainwindowfixture.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "testfiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kCases = 20;
constexpr int kRuns = 7;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  // A learner's usual exercise: read numbers, loop, print a few lines.
  const QString exercise = dir.filePath(QStringLiteral("exercicio-tabuada"));
  Write(exercise + QStringLiteral("/enunciado.md"), "# Tabuada\n\nLeia n e mostre a tabuada.\n");
  QByteArray ini = "[exercicio]\ntitulo = Tabuada\n";
  for (int i = 1; i <= kCases; ++i) {
    QByteArray out;
    for (int k = 1; k <= 10; ++k)
      out += QByteArray::number(i) + " x " + QByteArray::number(k) + " = " +
             QByteArray::number(i * k) + "\n";
    Write(exercise + QStringLiteral("/%1.entrada").arg(i), QByteArray::number(i) + "\n");
    Write(exercise + QStringLiteral("/%1.saida").arg(i), out);
    if (i > 10)
      ini += "[" + QByteArray::number(i) + "]\noculto = sim\n";
  }
  Write(exercise + QStringLiteral("/exercicio.ini"), ini);
  const QString source =
      Write(dir.filePath(QStringLiteral("tabuada.tpr")),
            "program tabuada;\nvar n, i: integer;\nbegin\n  readln(n);\n  for i := 1 to 10 do\n"
            "    writeln(n, ' x ', i, ' = ', n * i);\nend.\n");

  MainWindowFixture f;
  f.start();
  // What the pane costs the start-up: it reads the starter book when the window is built.
  if (TExercisePane *pane = TExercisePane::instance()) {
    std::vector<double> reads;
    for (int run = 0; run < kRuns; ++run) {
      QElapsedTimer t;
      t.start();
      pane->openFolder(DefaultExerciseBook());
      reads.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("reading the starter book (%d exercises), median of %d: %.1f ms\n",
                pane->list()->count(), kRuns, Median(reads));
  }
  FecharTab(true, false);
  CriarProjeto(source, 0);
  TExercisePane *pane = TExercisePane::instance();
  if (!pane || !pane->openFolder(exercise))
    return 1;
  std::printf("\"Verificar\" on an exercise with %d cases (compile + %d boxed runs, 2 at a "
              "time)\n",
              kCases, kCases);
  std::vector<double> whole;
  for (int run = 0; run < kRuns; ++run) {
    QElapsedTimer t;
    t.start();
    pane->verify();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!pane->resultText().startsWith(QStringLiteral("Resolvido!"))) {
      std::printf("the check did not pass: %s (program %s)\n", qPrintable(pane->resultText()),
                  qPrintable(Pages().current()->exePath));
      for (const TMessageRecord &r : Messages().records())
        std::printf("  %s\n", qPrintable(r.text));
      return 1;
    }
    std::printf("  run %d: %.0f ms%s\n", run + 1, ms,
                run == 0 ? " (first of the session: reads the compiler's catalogue)" : "");
    if (run > 0)
      whole.push_back(ms);
  }
  // The cases alone, on the program the last check built.
  TExercise e;
  QString error;
  ReadExercise(exercise, &e, &error);
  const QString program = Pages().current()->exePath;
  std::vector<double> cases;
  for (int run = 0; run < kRuns; ++run) {
    QElapsedTimer t;
    t.start();
    const TExerciseCheck check = CheckProgram(program, e);
    cases.push_back(double(t.nsecsElapsed()) / 1e6);
    if (!check.solved)
      return 1;
  }
  std::printf("median of runs 2-%d: %.0f ms (target <= 2000 ms)\n", kRuns, Median(whole));
  std::printf("the %d cases alone (no compile), median of %d: %.0f ms\n", kCases, kRuns,
              Median(cases));
  return 0;
}
