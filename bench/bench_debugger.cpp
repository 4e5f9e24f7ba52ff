// Times the debugger on a program with 50 variables: from the start to the first stop, and from
// a step to the refreshed variables (the step, gdb's answer and the reader). Reports medians.
#include "debugger/debugsession.h"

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

// 50 variables of the kinds a learner uses, changed on every line of a long loop.
QByteArray Program() {
  QByteArray s = "program cinquenta;\n{$mode objfpc}{$H+}\ntype\n  TReg = record nome: string; "
                 "n: integer; end;\nvar\n";
  for (int i = 0; i < 20; ++i)
    s += "  i" + QByteArray::number(i) + ": integer;\n";
  for (int i = 0; i < 10; ++i)
    s += "  s" + QByteArray::number(i) + ": string;\n";
  for (int i = 0; i < 10; ++i)
    s += "  a" + QByteArray::number(i) + ": array of integer;\n";
  for (int i = 0; i < 5; ++i)
    s += "  r" + QByteArray::number(i) + ": TReg;\n";
  for (int i = 0; i < 5; ++i)
    s += "  m" + QByteArray::number(i) + ": array[1..3, 1..4] of real;\n";
  s += "  k: integer;\nbegin\n";
  for (int i = 0; i < 10; ++i)
    s += "  SetLength(a" + QByteArray::number(i) + ", 10);\n";
  s += "  for k := 1 to 1000 do\n  begin\n";
  for (int i = 0; i < 20; ++i)
    s += "    i" + QByteArray::number(i) + " := k + " + QByteArray::number(i) + ";\n";
  for (int i = 0; i < 10; ++i)
    s += "    s" + QByteArray::number(i) + " := 'texto ' + s" + QByteArray::number(i) +
         "[1];\n    a" + QByteArray::number(i) + "[k mod 10] := k;\n";
  s += "  end;\nend.\n";
  return s;
}

bool Wait(TDebugSession &session) {
  QEventLoop loop;
  QObject::connect(&session, &TDebugSession::paused, &loop, &QEventLoop::quit);
  QObject::connect(&session, &TDebugSession::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  return session.state() == TDebugSession::State::Paused;
}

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
  if (!file.open(QIODevice::WriteOnly) || file.write(Program()) < 0)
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
  for (int run = 0; run < 5; ++run) {
    TDebugSession session;
    QElapsedTimer clock;
    clock.start();
    if (!session.start({program, source, {}}) || !Wait(session))
      return 1;
    firstStop << clock.nsecsElapsed() / 1e6;
    for (int i = 0; i < 10; ++i) // past the SetLength lines into the loop
      session.stepOver(), Wait(session);
    for (int i = 0; i < 20; ++i) {
      clock.restart();
      session.stepOver();
      if (!Wait(session))
        break;
      const double stepped = clock.nsecsElapsed() / 1e6;
      const TDebugScope scope = session.scope();
      refresh << clock.nsecsElapsed() / 1e6;
      step << stepped;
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
