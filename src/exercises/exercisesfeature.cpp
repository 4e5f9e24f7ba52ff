// Everything the exercises bring to the main window, declared in one place.
#include "exercises/exercisesfeature.h"

#include "common/commandids.h"
#include "common/commands.h"
#include "common/feature.h"
#include "common/shell.h"
#include "common/toolwindows.h"
#include "compiler/compiledriver.h"
#include "exercises/exercisepane.h"
#include "pages/pagesfeature.h"

namespace {

// Shown once the learner asks for it; the pane keeps its book and last check while hidden.
bool g_wanted = false;

// Marks the window as wanted, checks its toggle command and shows it, then returns whatever
// instance() holds; the caller tests it for null.
TExercisePane *ShownPane() {
  g_wanted = true;
  Commands().setChecked(QLatin1String(ExercisesCmd::Exibir), true);
  Shell().showToolWindow(QLatin1String(ExercisesWindow::Id));
  return TExercisePane::instance();
}

void Install(TFeatureHost &host) {
  TToolWindowInfo window;
  window.id = QLatin1String(ExercisesWindow::Id);
  window.title = QString::fromUtf8(ExercisesWindow::Title);
  window.side = Qt::RightDockWidgetArea;
  window.allowed = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
  window.size = 380;
  window.toggleCommand = QLatin1String(ExercisesCmd::Exibir);
  // Lets the window host read and store g_wanted.
  window.wanted = [] { return g_wanted; };
  window.setWanted = [](bool on) { g_wanted = on; };
  host.toolWindows.addWindow(window);

  TToolPane pane;
  pane.window = window.id;
  pane.title = window.title;
  // The pane is built by this callback.
  pane.create = [] { return new TExercisePane; };
  pane.disabledWhileBusy = true;
  host.toolWindows.addPane(pane);

  host.commands.rows(QStringLiteral("exibir"), QStringLiteral("mensagens"))
      .add(QLatin1String(ExercisesCmd::Exibir), "Exercícios",
           "Exibe/Esconde os exercícios com correção automática", "", "", CommandFlag::Checkable);
  host.commands.rows(QLatin1String(Where::Projeto))
      .enabledWhen(PagesOpen)
      .add(QLatin1String(ExercisesCmd::Verificar), "Verificar exercício",
           "Testa a página atual com os casos do exercício escolhido", "F12");
  // Ignored while a compile runs, since verify compiles the page itself.
  host.commands.onTriggered(QLatin1String(ExercisesCmd::Verificar), [] {
    if (IsCompiling())
      return;
    if (TExercisePane *pane = ShownPane())
      pane->verify();
  });
}

// Back to the start state: the window is not wanted and the probe is empty, which means the
// grader's own.
void Reset() {
  g_wanted = false;
  TExercisePane::setSandboxProbe({});
}

} // namespace

const TFeature &ExercisesFeature() {
  // Built once on first call; each call returns the same feature.
  static const TFeature feature{"exercises", &Install, &Reset};
  return feature;
}
