// What errors marked while typing cost the interface thread: CPU time per key on a 5,000-line
// page with the marks on and off, typed in bursts with pauses long enough for a check to run
// after each (the check's own work on the interface thread counts: taking the text, writing the
// copy, starting the compiler, reading its output, placing the marks). Then the time from the
// last key to the mark on a small program. Offscreen main window with the real compiler. Prints
// figures; asserts nothing.
#include "toolchain/buildstate.h"
#include "livecheck/livecheckview.h"
#include "toolchain/messagecatalogue.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "platform/installation.h"
#include "settings/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr int kLines = 5000;
constexpr int kBlocks = 6; // of each kind, two bursts each
constexpr int kKeysPerBurst = 25;
// Longer than the quiet time and a check of the large page, so every burst is checked.
constexpr int kPauseMs = 2500;

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A program of about kLines lines that compiles: procedures of ten lines and a main block.
QByteArray LargeProgram() {
  QByteArray text = "program grande;\nvar\n  total: integer;\n  nome: string;\n";
  int lines = 4;
  int n = 0;
  while (lines < kLines - 6) {
    text += "procedure Passo" + QByteArray::number(n) +
            "(var t: integer);\n"
            "var\n  i: integer;\nbegin\n"
            "  { soma os valores do passo e mostra o total parcial }\n"
            "  for i := 1 to 10 do\n    t := t + i mod 3;\n"
            "  writeln('Passo ', " +
            QByteArray::number(n) +
            ", ': ', t);\n"
            "end;\n\n";
    lines += 10;
    ++n;
  }
  text += "begin\n  total := 0;\n  nome := 'grande';\n  Passo0(total);\n\nend.\n";
  return text;
}

// Interface-thread CPU of one burst of keys and of the pause after it.
struct Burst {
  double keysMs = 0;
  double pauseMs = 0;
};

Burst TypeBurst(TPageEditor *editor) {
  const double start = ThreadCpuMs();
  for (int k = 0; k < kKeysPerBurst; ++k) {
    QTest::keyClick(editor, k == kKeysPerBurst - 1 ? Qt::Key_Semicolon : Qt::Key_A);
    QCoreApplication::processEvents();
  }
  const double typed = ThreadCpuMs();
  QTest::qWait(kPauseMs);
  return {typed - start, ThreadCpuMs() - typed};
}

void Write(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(bytes);
}
} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString large = dir.filePath(QStringLiteral("grande.pas"));
  Write(large, LargeProgram());

  std::printf("%d-line page, bursts of %d keys, %d ms pause after each\n", kLines, kKeysPerBurst,
              kPauseMs);
  // Off and on in blocks of two bursts, in turn, in one window on one page: the machine's
  // other work then weighs on both alike. The second burst of an "on" block is typed with the
  // marks of the first one's check in place.
  {
    MainWindowFixture f;
    f.start();
    // The compiler's message catalogue is read once per run, by the first compile or check; here
    // before typing, so the figures compare typing alone.
    QElapsedTimer load;
    load.start();
    CompilerCatalogue(BuildInstallation().binDir);
    std::printf("message catalogue, read once per run: %lld ms\n",
                static_cast<long long>(load.elapsed()));
    CriarProjeto(large, 0);
    TPageEditor *editor = PageTable[PageTable.count()].editor;
    TLiveCheckView *view = TLiveCheckView::of(editor);
    if (!editor || !view)
      return 1;
    QSignalSpy shown(view, &TLiveCheckView::marksShown);
    editor->setCursorPosition(kLines - 3, 2);
    Burst total[2];
    for (int block = 0; block < 2 * kBlocks; ++block) {
      const bool on = block % 2 == 1;
      Preferences.liveCheck = on;
      ApplyLiveCheckSetting();
      for (int b = 0; b < 2; ++b) {
        const Burst burst = TypeBurst(editor);
        total[on].keysMs += burst.keysMs;
        total[on].pauseMs += burst.pauseMs;
      }
    }
    const int keys = kBlocks * 2 * kKeysPerBurst;
    for (const bool on : {false, true}) {
      std::printf("marks %-3s  interface thread %6.3f ms per key: keys alone %6.3f ms, the pauses "
                  "after each burst %6.2f ms each\n",
                  on ? "on" : "off", (total[on].keysMs + total[on].pauseMs) / keys,
                  total[on].keysMs / keys, total[on].pauseMs / (2 * kBlocks));
    }
    std::printf(
        "on against off: %+.1f %% per key with the pauses, %+.1f %% for the keys alone "
        "(%lld checks shown, %d keys each)\n",
        100.0 * ((total[1].keysMs + total[1].pauseMs) / (total[0].keysMs + total[0].pauseMs) - 1),
        100.0 * (total[1].keysMs / total[0].keysMs - 1), static_cast<long long>(shown.size()),
        keys);
  }

  // One check of the large page through the checker alone: the interface thread's part before
  // the compiler starts (the copy written, the process started) and after (output read, marks
  // placed in the text).
  {
    TSettings settings;
    GravaDefault(DefaultScopeAll, settings);
    const TMessageCatalogue catalogue =
        TMessageCatalogue::fromCompilerBinDir(QStringLiteral(TARVELO_BINARY_DIR "/bin/"));
    TLiveCheckSetup setup{settings.compiler, QStringLiteral(TARVELO_BINARY_DIR), &catalogue};
    QByteArray text = LargeProgram();
    text.replace("  Passo0(total);\n", "  Passo0(total);\n  aaaa;\n");
    const TLiveCheckPage page{text, QStringLiteral("grande.pas"), dir.path(),
                              QStringLiteral("grande"), PageKindProgram};
    for (int run = 0; run < 3; ++run) {
      TLiveChecker checker;
      double atSignal = 0;
      int marks = 0;
      QObject::connect(&checker, &TLiveChecker::checked,
                       [&](quint64, const QList<TLiveMark> &m, bool) {
                         atSignal = ThreadCpuMs();
                         marks = int(m.size());
                       });
      QSignalSpy done(&checker, &TLiveChecker::checked);
      const double t0 = ThreadCpuMs();
      checker.check(1, page, setup);
      const double t1 = ThreadCpuMs();
      done.wait(20000);
      std::printf("one check: starting %.2f ms, the rest until its marks %.2f ms (%d marks)\n",
                  t1 - t0, atSignal - t1, marks);
    }
  }

  // From the last key to the mark, on a small program.
  const QString small = dir.filePath(QStringLiteral("prova.pas"));
  for (int run = 0; run < 3; ++run) {
    Write(small, "program prova;\nvar x: integer;\nbegin\n  x := 1;\n  \nend.\n");
    MainWindowFixture f;
    f.start();
    CriarProjeto(small, 0);
    TPageEditor *editor = PageTable[PageTable.count()].editor;
    TLiveCheckView *view = TLiveCheckView::of(editor);
    if (!editor || !view)
      return 1;
    QSignalSpy shown(view, &TLiveCheckView::marksShown);
    editor->setCursorPosition(4, 2);
    QTest::keyClicks(editor, QStringLiteral("writeln(x"));
    QElapsedTimer sinceLastKey;
    sinceLastKey.start();
    if (!shown.wait(20000))
      return 1;
    const qint64 ms = sinceLastKey.elapsed();
    std::printf("writeln(x: mark %s %lld ms after the last key (quiet time %d ms)\n",
                view->marks().isEmpty() ? "missing" : "shown", static_cast<long long>(ms),
                TLiveCheckView::QuietMs);
  }
  return 0;
}
