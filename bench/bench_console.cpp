// The console's figures: how long after F9 (the compile done) a crt program's first output is on
// screen in the main window's console, and where that time goes; the same program on a terminal
// that ignores crt's question, for contrast; the interface thread's CPU while a program prints
// 10 MB; the memory a 1,000,000-line scroll-back keeps. Prints figures; asserts nothing. Needs
// fpc on PATH; runs offscreen unless QT_QPA_PLATFORM says otherwise (xcb under run-under-x.sh
// paints as a desktop does).
#include "compiler/consolerun.h"
#include "compiler/consoleview.h"
#include "compiler/ptyprocess.h"
#include "compiler/screenmodel.h"
#include "mainwindowfixture.h"
#include "settings/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

QString Compile(const QTemporaryDir &dir, const QString &name, const QByteArray &source) {
  const QString path = dir.filePath(name + QStringLiteral(".pas"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(source);
  file.close();
  QProcess fpc;
  fpc.start(QStringLiteral("fpc"),
            {QStringLiteral("-v0"), QStringLiteral("-FE") + dir.path(), path});
  fpc.waitForFinished(120000);
  return fpc.exitCode() == 0 ? dir.filePath(name) : QString();
}

double ThreadCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
         usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
}

long RssKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  status.open(QIODevice::ReadOnly);
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

struct TRun {
  double firstShownMs = -1;
  double cpuMs = 0;
  double wallMs = 0;
  int paints = 0;
};

TRun RunInView(TConsoleView &view, const QString &program, bool answer) {
  TRun run;
  TPtyProcess pty;
  view.clearForRun();
  view.setAcceptsInput(true);
  QElapsedTimer clock;
  QEventLoop loop;
  const int paintsBefore = view.paintCount();
  QObject::connect(&pty, &TPtyProcess::output, &view,
                   [&](const QByteArray &bytes) { view.feed(bytes); });
  QMetaObject::Connection replies;
  if (answer)
    replies = QObject::connect(&view, &TConsoleView::input, &pty, &TPtyProcess::write);
  QObject::connect(&view, &TConsoleView::outputShown, &view, [&] {
    if (run.firstShownMs < 0)
      run.firstShownMs = clock.nsecsElapsed() / 1e6;
    pty.write("\r"); // the key a crt program may wait for
  });
  bool ended = false;
  QObject::connect(&pty, &TPtyProcess::finished, &loop, [&] {
    ended = true;
    loop.quit();
  });
  const double cpu0 = ThreadCpuMs();
  clock.start();
  pty.start(program, {}, QFileInfo(program).absolutePath(), view.screenColumns(), view.screenRows(),
            QProcessEnvironment::systemEnvironment().toStringList());
  if (!ended)
    loop.exec();
  // The last paint after the end.
  QEventLoop settle;
  QTimer::singleShot(TConsoleView::PaintIntervalMs * 2, &settle, &QEventLoop::quit);
  settle.exec();
  run.wallMs = clock.nsecsElapsed() / 1e6;
  run.cpuMs = ThreadCpuMs() - cpu0;
  run.paints = view.paintCount() - paintsBefore;
  QObject::disconnect(replies);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One run as F9 starts it once the compile is done, timed from that call: when the program was
// started, when its question reached us (answered in the same call), when its first drawing
// arrived and when a paint showed it.
struct TF9Run {
  double started = -1, asked = -1, drawn = -1, shown = -1;
};

TF9Run RunAsF9(const QString &program) {
  TF9Run run;
  QElapsedTimer clock;
  QEventLoop loop;
  TConsolePane *pane = TConsolePane::instance();
  const auto at = [&clock] { return clock.nsecsElapsed() / 1e6; };
  QList<QMetaObject::Connection> links;
  links << QObject::connect(pane->pty(), &TPtyProcess::started, [&] { run.started = at(); });
  links << QObject::connect(pane->pty(), &TPtyProcess::output, [&](const QByteArray &bytes) {
    if (run.asked < 0 && bytes.contains("\x1b[6n"))
      run.asked = at();
    else if (run.drawn < 0 && bytes.contains("\x1b[2J"))
      run.drawn = at();
  });
  links << QObject::connect(pane->view(), &TConsoleView::outputShown, [&] {
    run.shown = at();
    loop.quit();
  });
  links << QObject::connect(pane, &TConsolePane::runFinished, &loop, [&] {
    if (run.shown >= 0)
      loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  clock.start();
  if (RunInConsole(program, {}))
    loop.exec();
  for (const QMetaObject::Connection &link : std::as_const(links))
    QObject::disconnect(link);
  // The program waits for a key: the next run starts on a quiet console.
  pane->stop();
  QEventLoop settle;
  QObject::connect(pane, &TConsolePane::runFinished, &settle, &QEventLoop::quit);
  QTimer::singleShot(3000, &settle, &QEventLoop::quit);
  if (pane->isRunning())
    settle.exec();
  QTimer::singleShot(200, &settle, &QEventLoop::quit);
  settle.exec();
  return run;
}

void ReportF9(const QString &crt, const QString &sizeProbe) {
  MainWindowFixture f;
  f.start();
  Preferences.externalTerminal = false;
  // The first run of a session also shows the console's dock for the first time.
  const TF9Run first = RunAsF9(crt);
  std::vector<double> shown, started, asked, drawn;
  constexpr int Runs = 15;
  int missed = 0;
  for (int i = 0; i < Runs; ++i) {
    const TF9Run run = RunAsF9(crt);
    if (run.shown < 0 || run.started < 0 || run.asked < 0 || run.drawn < 0) {
      ++missed;
      continue;
    }
    shown.push_back(run.shown);
    started.push_back(run.started);
    asked.push_back(run.asked - run.started);
    drawn.push_back(run.drawn - run.asked);
  }
  if (shown.empty()) {
    std::printf("crt program through F9: no run showed its output\n");
    return;
  }
  std::printf("crt program through F9, first output on screen: median %.1f ms (min %.1f, max %.1f, "
              "%zu runs, %d missed); first run of the session (the dock shown) %.1f ms\n",
              Median(shown), *std::min_element(shown.begin(), shown.end()),
              *std::max_element(shown.begin(), shown.end()), shown.size(), missed, first.shown);
  std::vector<double> painted;
  for (size_t i = 0; i < shown.size(); ++i)
    painted.push_back(shown[i] - started[i] - asked[i] - drawn[i]);
  std::printf("  where it goes (medians): F9 to the program started %.1f ms, started to crt's "
              "question %.1f ms, our answer to its drawing %.1f ms, drawing to painted %.1f ms\n",
              Median(started), Median(asked), Median(drawn), Median(painted));
  // The size crt read at its start is the console's: no window-size change right after it.
  const TF9Run probe = RunAsF9(sizeProbe);
  TConsolePane *pane = TConsolePane::instance();
  std::printf("  crt saw %s on a console of %dx%d%s\n",
              qPrintable(pane->view()->model().rowText(0)), pane->view()->screenColumns(),
              pane->view()->screenRows(), probe.shown < 0 ? " (not shown)" : "");
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  // A learner's crt program: clears, draws, waits for a key.
  const QString crt = Compile(dir, QStringLiteral("crtola"),
                              "program crtola;\nuses crt;\nbegin\n  ClrScr;\n  TextColor(Yellow);\n"
                              "  writeln('pronto');\n  ReadKey;\nend.\n");
  const QString sizeProbe = Compile(dir, QStringLiteral("tamanho"),
                                    "program tamanho;\nuses crt;\nbegin\n  ClrScr;\n"
                                    "  write(ScreenWidth, 'x', ScreenHeight);\n  ReadKey;\nend.\n");
  const QString flood =
      Compile(dir, QStringLiteral("dezmega"),
              "program dezmega;\nvar i: longint;\nbegin\n  for i := 1 to 131072 do\n"
              "    writeln(i:8, StringOfChar('x', 70));\nend.\n");
  if (crt.isEmpty() || flood.isEmpty() || sizeProbe.isEmpty()) {
    std::fprintf(stderr, "fpc could not build the programs\n");
    return 1;
  }
  ReportF9(crt, sizeProbe);

  TConsoleView view;
  view.resize(900, 500);
  view.show();

  for (const bool answer : {true, false}) {
    std::vector<double> shown;
    int missed = 0; // runs whose output was not painted before the next run began
    for (int i = 0; i < (answer ? 5 : 3); ++i) {
      const double ms = RunInView(view, crt, answer).firstShownMs;
      if (ms >= 0)
        shown.push_back(ms);
      else
        ++missed;
    }
    if (shown.empty())
      shown.push_back(0);
    std::printf("crt program in a bare console view, first output on screen after start%s: median "
                "%.1f ms (min %.1f, "
                "max %.1f, %zu runs, %d not painted in time)\n",
                answer ? "" : " (terminal not answering crt)", Median(shown),
                *std::min_element(shown.begin(), shown.end()),
                *std::max_element(shown.begin(), shown.end()), shown.size(), missed);
  }

  const TRun big = RunInView(view, flood, true);
  std::printf("10 MB printed: interface thread CPU %.0f ms over %.0f ms wall (%.0f%%), %d paints "
              "(%.1f a second)\n",
              big.cpuMs, big.wallMs, 100.0 * big.cpuMs / big.wallMs, big.paints,
              big.paints * 1000.0 / big.wallMs);

  const QByteArray line = QByteArray(60, 'x') + "\r\n";
  QByteArray block;
  for (int i = 0; i < 10000; ++i)
    block += line;
  for (const int cap : {TScreenModel::DefaultScrollbackCap, 1000000}) {
    const long before = RssKb();
    {
      TScreenModel model(80, 24, cap);
      for (int i = 0; i < 100; ++i)
        model.feed(block);
      std::printf("1,000,000 lines printed, scroll-back cap %d: %d lines kept, %.1f MB of cells, "
                  "resident +%.1f MB\n",
                  cap, model.scrollbackSize(), model.storageBytes() / 1048576.0,
                  (RssKb() - before) / 1024.0);
    }
  }
  return 0;
}
