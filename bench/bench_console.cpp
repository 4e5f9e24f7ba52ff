// The console's figures: how long after its start a crt program's first output is on screen
// (with the terminal's answers, and without them as a terminal that ignores crt's question),
// the interface thread's CPU while a program prints 10 MB, and the memory a 1,000,000-line
// scroll-back keeps. Prints figures; asserts nothing. Needs fpc on PATH.
#include "compiler/consoleview.h"
#include "compiler/ptyprocess.h"
#include "compiler/screenmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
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
  fpc.start(QStringLiteral("fpc"), {QStringLiteral("-v0"), QStringLiteral("-FE") + dir.path(), path});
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
  QObject::connect(&pty, &TPtyProcess::output, &view, [&](const QByteArray &bytes) { view.feed(bytes); });
  QMetaObject::Connection replies;
  if (answer)
    replies = QObject::connect(&view, &TConsoleView::input, &pty, &TPtyProcess::write);
  QObject::connect(&view, &TConsoleView::outputShown, &view, [&] {
    if (run.firstShownMs < 0)
      run.firstShownMs = clock.nsecsElapsed() / 1e6;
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

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString crt = Compile(dir, QStringLiteral("crtola"),
                              "program crtola;\nuses crt;\nbegin\n  ClrScr;\n  TextColor(Yellow);\n"
                              "  writeln('pronto');\nend.\n");
  const QString flood = Compile(dir, QStringLiteral("dezmega"),
                                "program dezmega;\nvar i: longint;\nbegin\n  for i := 1 to 131072 do\n"
                                "    writeln(i:8, StringOfChar('x', 70));\nend.\n");
  if (crt.isEmpty() || flood.isEmpty()) {
    std::fprintf(stderr, "fpc could not build the programs\n");
    return 1;
  }
  TConsoleView view;
  view.resize(900, 500);
  view.show();

  for (const bool answer : {true, false}) {
    std::vector<double> shown;
    int missed = 0; // runs whose output was not painted before the next run began
    for (int i = 0; i < (answer ? 15 : 3); ++i) {
      const double ms = RunInView(view, crt, answer).firstShownMs;
      if (ms >= 0)
        shown.push_back(ms);
      else
        ++missed;
    }
    if (shown.empty())
      shown.push_back(0);
    std::printf("crt program, first output on screen after start%s: median %.1f ms (min %.1f, "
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
