// Times the debugger on a program with 50 variables: from the start to the first stop, and from
// a step to the refreshed variables (the step, gdb's answer and the reader). Reports medians.
#include "debugger/debugsession.h"

#include "debugprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Returns once the session pauses, finishes, or 30 seconds pass; true only when it is paused, so a
// finished program or a timeout counts as failure.
bool Wait(TDebugSession &session) {
  QEventLoop loop;
  QObject::connect(&session, &TDebugSession::paused, &loop, &QEventLoop::quit);
  QObject::connect(&session, &TDebugSession::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  return session.state() == TDebugSession::State::Paused;
}

// Sorts a copy; with an even count it takes the upper of the two middle values, and an empty list
// gives 0.
double Median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("cinquenta.pas"));
  QFile file(source);
  if (!file.open(QIODevice::WriteOnly) || file.write(FiftyVariablesProgram()) < 0)
    return 1;
  file.close();
  QProcess fpc;
  fpc.setWorkingDirectory(dir.path());
  fpc.start(QStringLiteral("fpc"), DebugCompileSwitches() << source);
  if (!fpc.waitForFinished(60000) || fpc.exitCode() != 0)
    return 1;
  const QString program = dir.filePath(QStringLiteral("cinquenta"));

  QList<double> firstStop, step, refresh;
  int variables = 0;
  // Each of the five runs starts a fresh session, so the first-stop time includes starting the
  // debugger every time.
  for (int run = 0; run < 5; ++run) {
    TDebugSession session;
    QElapsedTimer clock;
    clock.start();
    if (!session.start({program, source, {}}) || !Wait(session))
      return 1;
    firstStop << clock.nsecsElapsed() / 1e6;
    for (int i = 0; i < 47; ++i) // past the lines before the loop, into it
      session.stepOver(), Wait(session);
    for (int i = 0; i < 20; ++i) {
      clock.restart();
      session.stepOver();
      if (!Wait(session))
        break;
      // Taken before scope() is read; refresh is taken after it, so the two differ by the time
      // spent reading the variables.
      const double stepped = clock.nsecsElapsed() / 1e6;
      const TDebugScope scope = session.scope();
      refresh << clock.nsecsElapsed() / 1e6;
      step << stepped;
      // Keeps the global count from the last step that paused.
      variables = int(scope.globals.size());
    }
    session.stop();
  }
  std::printf("variables shown: %d\n", variables);
  std::printf("start to first stop: median %.1f ms (5 runs)\n", Median(firstStop));
  std::printf("step alone: median %.1f ms\n", Median(step));
  std::printf("step key to refreshed variables: median %.1f ms (%lld steps)\n", Median(refresh),
              static_cast<long long>(refresh.size()));
  return 0;
}
