// Times the debugger in the real main window (offscreen): from the step key to the "Variáveis"
// pane painted with the new values of a program with 50 variables, and from the "Depurar" key
// to its first stop painted (the compile for debugging included). Reports medians.
#include "debugger/debugpanes.h"
#include "debugger/debugrun.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "settings/settings.h"

#include "debugprogram.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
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

// Sends `key` to the page and processes events until the pane has painted the stop it led to;
// the milliseconds it took, or -1.
double KeyToPaint(Qt::Key key, Qt::KeyboardModifiers modifiers, bool *byKey) {
  TVariablesPane *pane = TVariablesPane::instance();
  if (!pane)
    return -1;
  QSignalSpy refreshed(&TDebugRun::instance(), &TDebugRun::refreshed);
  PaintWatch watch(refreshed);
  pane->tree()->viewport()->installEventFilter(&watch);
  QElapsedTimer clock;
  clock.start();
  QTest::keyClick(Pages().currentEditor(), key, modifiers);
  QDeadlineTimer deadline(60000);
  while (!deadline.hasExpired() && !(watch.painted && TDebugRun::instance().paused())) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (*byKey && refreshed.isEmpty() && clock.elapsed() > 20000)
      break;
  }
  const double ms = clock.nsecsElapsed() / 1e6;
  pane->tree()->viewport()->removeEventFilter(&watch);
  if (!watch.painted) {
    *byKey = false;
    return -1;
  }
  return ms;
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
  const QString source = dir.filePath(QStringLiteral("cinquenta.pas"));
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
  QTest::qWaitForWindowActive(f.window());
  Pages().currentEditor()->setFocus();

  QList<double> first, steps;
  int rows = 0;
  bool byKey = true;
  for (int run = 0; run < 5; ++run) {
    const double start = KeyToPaint(Qt::Key_F5, Qt::ControlModifier, &byKey);
    if (start < 0) {
      std::printf("the Depurar key did not lead to a painted stop\n");
      return 1;
    }
    first << start;
    for (int i = 0; i < 10; ++i) // past the SetLength lines into the loop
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
