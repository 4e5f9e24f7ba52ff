// Opening a 20 MB page in the running main window, and typing into it: the longest time the
// window does not answer (the largest gap between two turns of a 10 ms timer), beside the whole
// time. Three shapes of file: ordinary 60-character lines, lines of 90,000 characters (below the
// length the program refuses), and one line of 20 MB (refused in words). Asserts nothing.
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagetable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {
// Records the longest gap between turns of the event loop's 10 ms timer while it runs.
class PauseWatch {
public:
  PauseWatch() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
  }
  void start() {
    m_longest = 0;
    m_clock.start();
    m_last = 0;
    m_timer.start();
  }
  double stop() {
    tick();
    m_timer.stop();
    return double(m_longest) / 1e6;
  }

private:
  void tick() {
    const qint64 now = m_clock.nsecsElapsed();
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
  }
  QTimer m_timer;
  QElapsedTimer m_clock;
  qint64 m_last = 0;
  qint64 m_longest = 0;
};

// Lets the event loop run for a while, so work the open left behind (colouring, marks,
// recovery texts) is counted too.
void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QByteArray Lines(qsizetype total, int width) {
  QByteArray line(width, 'x');
  line.replace(0, 8, "writeln(");
  line.append('\n');
  QByteArray all;
  all.reserve(total + line.size());
  while (all.size() < total)
    all.append(line);
  return all;
}
} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  constexpr qsizetype Size = 20 * 1000 * 1000;
  const struct {
    const char *name;
    QByteArray bytes;
  } shapes[] = {
      {"linhas de 60", Lines(Size, 60)},
      {"linhas de 90000", Lines(Size, 90000)},
      {"uma linha", QByteArray(Size, 'x')},
  };
  for (const auto &shape : shapes) {
    MainWindowFixture f;
    f.start();
    const QString path = dir.filePath(QStringLiteral("grande.pas"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(shape.bytes);
    file.close();

    PauseWatch watch;
    QElapsedTimer t;
    watch.start();
    t.start();
    CriarProjeto(path, 0);
    const double open = double(t.nsecsElapsed()) / 1e6;
    Settle(1500);
    const double openPause = watch.stop();
    TPageEditor *editor = nullptr;
    for (int i = 1; i <= PageTable.count(); ++i)
      if (PageTable[i].filePath == path)
        editor = PageTable[i].editor;
    const bool opened = editor != nullptr;

    double keyStart = 0, keyEnd = 0, keyPause = 0;
    if (opened) {
      watch.start();
      t.restart();
      editor->setCursorPosition(0, 0);
      QTest::keyClick(editor, Qt::Key_A);
      keyStart = double(t.nsecsElapsed()) / 1e6;
      const int last = editor->lines() - 1;
      t.restart();
      editor->setCursorPosition(last, editor->text(last).size());
      QTest::keyClick(editor, Qt::Key_B);
      keyEnd = double(t.nsecsElapsed()) / 1e6;
      Settle(1500);
      keyPause = watch.stop();
    }
    std::printf("%-16s %s: abrir %8.1f ms, maior pausa ao abrir %7.1f ms; tecla no início %7.1f "
                "ms, no fim %7.1f ms, maior pausa ao digitar %7.1f ms\n",
                shape.name, opened ? "aberto " : "recusado", open, openPause, keyStart, keyEnd,
                keyPause);
    std::fflush(stdout);
  }
  return 0;
}
