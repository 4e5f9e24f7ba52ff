// Search figures: replacing 100,000 occurrences in a 100,000-line page (at once, and through the
// replace question answered "Sim para todos" at the first occurrence) and undoing it with one
// undo; the search across 100 pages of 1,000 lines in the running main window, with the longest
// stretch the window went without processing its events. Prints figures; asserts nothing.
#include "common/messagemodel.h"
#include "editing/pagesearch.h"
#include "editor/searchreplace.h"
#include "editor/tpageeditor.h"
#include "generatedpascal.h"
#include "mainwindowfixture.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {
double Ms(const QElapsedTimer &t) {
  return double(t.nsecsElapsed()) / 1e6;
}

void ReplaceAll(bool prompted) {
  QString text;
  for (int i = 0; i < 100000; ++i)
    text += QStringLiteral("  x := foo + ação; // linha\n");
  TPageEditor editor;
  editor.setPageText(text);
  const TSearchOptions options = SearchOption::Replace | SearchOption::ReplaceAll |
                                 SearchOption::EntireScope |
                                 (prompted ? unsigned(SearchOption::Prompt) : 0u);
  int questions = 0;
  QElapsedTimer t;
  t.start();
  const int count = SearchReplace(&editor, QStringLiteral("foo"), QStringLiteral("barra"), options,
                                  [&questions](long) {
                                    ++questions;
                                    return TReplaceAnswer::ReplaceAll;
                                  });
  const double replace = Ms(t);
  t.restart();
  editor.undo();
  const double undo = Ms(t);
  const bool restored = editor.text() == text;
  std::printf("replace all %s: %d occurrences in %d lines: %.1f ms (%d question%s); one undo: "
              "%.1f ms, text restored: %s\n",
              prompted ? "through the question" : "at once", count, editor.lines() - 1, replace,
              questions, questions == 1 ? "" : "s", undo, restored ? "yes" : "NO");
}

void SearchPages() {
  MainWindowFixture f;
  f.start();
  Pages().removeFrom(0);
  const QString page = GeneratedPascal(1000);
  for (int i = 0; i < 100; ++i)
    Pages().addPage(QStringLiteral("p%1").arg(i), QStringLiteral("-"), 0, TTextFile{page});
  Messages().clear();

  // A timer that should fire every 5 ms: the longest gap between its ticks is the longest time
  // the window could not repaint.
  QElapsedTimer sinceTick;
  double longest = 0;
  int ticks = 0;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    longest = std::max(longest, Ms(sinceTick));
    sinceTick.restart();
    ++ticks;
  });
  timer.start();
  sinceTick.start();
  QElapsedTimer t;
  t.start();
  SearchAllPages(QStringLiteral("begin"), false);
  const double elapsed = Ms(t);
  longest = std::max(longest, Ms(sinceTick));
  std::printf("search across 100 pages of 1000 lines: %.1f ms, %lld results, %d event passes "
              "seen by a 5 ms timer, longest stretch without events: %.1f ms\n",
              elapsed, qlonglong(Messages().rowCount()), ticks, longest);
}
} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ReplaceAll(false);
  ReplaceAll(true);
  SearchPages();
  return 0;
}
