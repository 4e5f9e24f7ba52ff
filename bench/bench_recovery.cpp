// Interface-thread time per key in a 100,000-line page with the recovery texts off and on: on
// with the usual quiet delay, and on with no delay at all (every key followed by a copy of the
// page and a write on the writer thread, the worst case). Prints figures; asserts nothing.
#include "editor/tpageeditor.h"
#include "generatedpascal.h"
#include "mainwindowfixture.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/recoverywatcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kLines = 100000;
constexpr int kKeys = 200;

struct Figures {
  double median = 0, p99 = 0, max = 0, total = 0;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  Figures f;
  f.median = ms[ms.size() / 2];
  f.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  f.max = ms.back();
  for (double m : ms)
    f.total += m;
  return f;
}

// Each key as the user's: the key event, then the event loop's turn (timers, the status panel,
// a recovery snapshot when one is due).
Figures TypeKeys(TPageEditor *editor) {
  std::vector<double> ms;
  ms.reserve(kKeys);
  QElapsedTimer t;
  for (int i = 0; i < kKeys; ++i) {
    t.start();
    QTest::keyClick(editor, i % 40 == 39 ? Qt::Key_Return : Qt::Key_A);
    QCoreApplication::processEvents();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  return Summarise(ms);
}

// The page's change signal alone, as every key emits it: with the watcher off this is the
// project window's own bookkeeping; the difference when on is what recovery adds per key.
double MicrosecondsPerChange(TPageEditor *editor) {
  constexpr int kChanges = 2000;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kChanges; ++i)
    emit editor->changed();
  return double(t.nsecsElapsed()) / 1e3 / kChanges;
}

void Print(const char *what, const Figures &f) {
  std::printf("%-44s median %6.3f ms  p99 %6.3f ms  max %6.3f ms  (%d keys, %.0f ms)\n", what,
              f.median, f.p99, f.max, kKeys, f.total);
}
} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grande.pas"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      return 1;
    file.write(GeneratedPascal(kLines).toUtf8());
  }

  enum class Mode { Off, Usual, EveryKey };
  // Twice in turn: the machine's other work shows as the difference between the rounds.
  for (const Mode mode :
       {Mode::Off, Mode::Usual, Mode::EveryKey, Mode::Off, Mode::Usual, Mode::EveryKey}) {
    MainWindowFixture f;
    f.start();
    CriarProjeto(path, 0);
    TPageEditor *editor = PageTable[PageTable.count()].editor;
    editor->setCursorPosition(kLines / 2, 0);
    TRecoveryWatcher *watcher = TRecoveryWatcher::instance();
    if (mode == Mode::Off)
      delete watcher;
    else if (mode == Mode::EveryKey)
      watcher->setDelay(0);
    const double perChange = MicrosecondsPerChange(editor);
    const Figures figures = TypeKeys(editor);
    Print(mode == Mode::Off     ? "recovery off"
          : mode == Mode::Usual ? "recovery on, 3 s after the last key"
                                : "recovery on, a snapshot after every key",
          figures);
    std::printf("  change signal alone %.2f us\n", perChange);
    if (mode != Mode::Off) {
      // What one snapshot costs the interface thread, and a write on the writer thread.
      watcher->waitForWrites();
      QElapsedTimer t;
      t.start();
      const QByteArray bytes(reinterpret_cast<const char *>(
                                 editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)),
                             editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
      const double copy = double(t.nsecsElapsed()) / 1e6;
      TRecoveryRecord record;
      record.text = bytes;
      t.restart();
      watcher->store().write(QStringLiteral("bench"), record);
      const double write = double(t.nsecsElapsed()) / 1e6;
      if (mode == Mode::Usual)
        std::printf("  page copy on the interface thread %.3f ms (%lld bytes); "
                    "record write on the writer thread %.3f ms\n",
                    copy, static_cast<long long>(bytes.size()), write);
    }
  }
  return 0;
}
