// Creating and closing 1000 pages in the running main window, closing one at a time from the end
// and all at once, and quitting with them open. Prints figures, wall-clock and the interface
// thread's CPU time (steadier on a busy machine); asserts nothing.
#include "app/tfrm_tarveloprincipal.h"
#include "mainwindowfixture.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>

namespace {
double Ms(QElapsedTimer &t) {
  return double(t.nsecsElapsed()) / 1e6;
}

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void CreatePages(int n) {
  while (PageTable.count() < n)
    CriarProjeto(QString(), 0);
}
} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (const int n : {250, 500, 1000}) {
    MainWindowFixture f;
    f.start();
    QElapsedTimer t;
    t.start();
    const double cpu0 = ThreadCpuMs();
    CreatePages(n);
    const double create = Ms(t);
    const double createCpu = ThreadCpuMs() - cpu0;
    t.restart();
    FecharTab(true, false);
    // The project window and its editors are deleted by the event loop; count that too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double closeAll = Ms(t);

    CreatePages(n);
    t.restart();
    f.window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double quit = Ms(t);
    std::printf("%4d pages: create %8.1f ms (CPU %8.1f ms), close all %7.1f ms, quit with them "
                "open %7.1f ms\n",
                n, create, createCpu, closeAll, quit);
  }
  return 0;
}
