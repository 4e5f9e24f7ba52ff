// Times the debugger in the real main window (offscreen): from the step key to the "Variáveis"
// pane painted with the new values of a program with 50 variables, and from the "Depurar" key
// to its first stop painted (the compile for debugging included). Reports medians.
#include "app/tfrm_tarveloprincipal.h"
#include "debugger/debugpanes.h"
#include "debugger/debugrun.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "scriptedprompts.h"
#include "settings/settings.h"

#include "debugprogram.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

// Sees the pane's first paint after the debugger refreshed it.
class PaintWatch : public QObject {
public:
  explicit PaintWatch(const QSignalSpy &refreshed) : m_refreshed(refreshed) {}
  bool painted = false;

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint && !m_refreshed.isEmpty())
      painted = true;
    return false;
  }

private:
  const QSignalSpy &m_refreshed;
};

// The command's action in the main window, found by its key.
QAction *ActionOf(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  for (QAction *a : Pages().currentEditor()->window()->findChildren<QAction *>())
    if (a->shortcut() == QKeySequence(key | modifiers))
      return a;
  return nullptr;
}

// Sends `key` to the page (or, where the platform delivers no shortcut, triggers the command
// it stands for) and processes events until the pane has painted the stop it led to; the
// milliseconds it took, or -1.
double KeyToPaint(Qt::Key key, Qt::KeyboardModifiers modifiers, bool *byKey) {
  TVariablesPane *pane = TVariablesPane::instance();
  QAction *action = ActionOf(key, modifiers);
  if (!pane || !action) {
    std::printf("no %s\n", pane ? "command for the key" : "Variaveis pane");
    return -1;
  }
  QSignalSpy refreshed(&TDebugRun::instance(), &TDebugRun::refreshed);
  QSignalSpy triggered(action, &QAction::triggered);
  PaintWatch watch(refreshed);
  pane->tree()->viewport()->installEventFilter(&watch);
  QElapsedTimer clock;
  clock.start();
  if (*byKey) {
    QTest::keyClick(Pages().currentEditor(), key, modifiers);
    if (triggered.isEmpty()) {
      *byKey = false;
      std::printf("(the offscreen platform delivered no shortcut: the commands are triggered)\n");
    }
  }
  if (!*byKey) {
    clock.restart();
    action->trigger();
  }
  QDeadlineTimer deadline(60000);
  while (!deadline.hasExpired() && !(watch.painted && TDebugRun::instance().paused()))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double ms = clock.nsecsElapsed() / 1e6;
  pane->tree()->viewport()->removeEventFilter(&watch);
  if (!watch.painted)
    std::printf("no paint: %s, enabled %d, refreshed %lld, state '%s'\n",
                qPrintable(action->text()), action->isEnabled(),
                static_cast<long long>(refreshed.size()),
                qPrintable(TDebugRun::instance().stateText()));
  return watch.painted ? ms : -1;
}

int Rows(const TVariablesPane *pane) {
  int rows = 0;
  for (int i = 0; i < pane->tree()->topLevelItemCount(); ++i)
    rows += pane->tree()->topLevelItem(i)->childCount();
  return rows;
}

double Median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("cinquenta.tpr"));
  {
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(FiftyVariablesProgram()) < 0)
      return 1;
  }
  MainWindowFixture f;
  f.start();
  FecharTab(true, false);
  Preferences.externalTerminal = false;
  CriarProjeto(source, 0);
  if (!Pages().currentEditor())
    return 1;
  f.window()->activateWindow();
  // Offscreen a window may never count as active; the figures do not depend on it.
  if (!QTest::qWaitForWindowActive(f.window()))
    std::printf("(a janela não ficou ativa)\n");
  Pages().currentEditor()->setFocus();

  QList<double> first, steps;
  int rows = 0;
  bool byKey = true;
  for (int run = 0; run < 5; ++run) {
    const double start = KeyToPaint(Qt::Key_F5, Qt::ControlModifier, &byKey);
    if (start < 0) {
      std::printf("the Depurar key did not lead to a painted stop\n");
      std::printf("built: %d, status: %s, page: %s\n",
                  QFileInfo::exists(dir.filePath(QStringLiteral("cinquenta"))),
                  qPrintable(f.window()->statusBar()->currentMessage()),
                  qPrintable(Pages().current() ? Pages().current()->filePath : QString()));
      for (const QString &text : f.prompts().messages())
        std::printf("said: %s\n", qPrintable(text));
      return 1;
    }
    first << start;
    for (int i = 0; i < 47; ++i) // past the lines before the loop, into it
      if (KeyToPaint(Qt::Key_F8, Qt::ShiftModifier, &byKey) < 0)
        return 1;
    for (int i = 0; i < 20; ++i) {
      const double ms = KeyToPaint(Qt::Key_F8, Qt::ShiftModifier, &byKey);
      if (ms < 0)
        return 1;
      steps << ms;
    }
    rows = Rows(TVariablesPane::instance());
    QSignalSpy ended(&TDebugRun::instance(), &TDebugRun::ended);
    TDebugRun::instance().stop();
    ended.wait(10000);
  }
  std::printf("variables in the pane: %d\n", rows);
  std::printf("Depurar key to the first stop painted (compile included): median %.1f ms (5 runs)\n",
              Median(first));
  std::printf("step key to the Variaveis pane painted with the new values: median %.1f ms "
              "(%lld steps), slowest %.1f ms\n",
              Median(steps), static_cast<long long>(steps.size()),
              steps.isEmpty() ? 0.0 : *std::max_element(steps.begin(), steps.end()));
  return 0;
}
