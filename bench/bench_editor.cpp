// Colouring figures of the page editor: opening and fully colouring a 100,000-line page and one
// keystroke's restyle near its top, with our lexer and with QScintilla's own Pascal lexer.
#include "editor/pascallexer.h"
#include "editor/tpageeditor.h"
#include "generatedpascal.h"

#include <Qsci/qscilexerpascal.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int kLines = 100000;

const QString &Page() {
  static const QString text = GeneratedPascal(kLines);
  return text;
}

enum class Lexer { Ours, QScintilla };

// The editor with the chosen lexer; `ours` is set to our lexer when it is the one.
std::unique_ptr<TPageEditor> MakeEditor(Lexer which, TPascalLexer **ours = nullptr) {
  auto editor = std::make_unique<TPageEditor>();
  if (which == Lexer::Ours) {
    TPascalLexer *lexer = TPascalLexer::attachTo(editor.get());
    if (ours)
      *ours = lexer;
  } else {
    editor->setLexer(new QsciLexerPascal(editor.get()));
  }
  return editor;
}

void ColourAll(QsciScintilla *e) {
  e->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
}
} // namespace

// setText of the page plus colouring every line of it.
static void BM_OpenAndColour(benchmark::State &state) {
  const Lexer which = Lexer(state.range(0));
  const QString &page = Page();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TPageEditor> editor = MakeEditor(which);
    state.ResumeTiming();
    editor->setPageText(page);
    ColourAll(editor.get());
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * page.toUtf8().size());
  state.SetLabel(which == Lexer::Ours ? "TPascalLexer" : "QsciLexerPascal");
}
BENCHMARK(BM_OpenAndColour)
    ->Arg(int(Lexer::Ours))
    ->Arg(int(Lexer::QScintilla))
    ->Unit(benchmark::kMillisecond);

// Colouring alone, the text already in the editor.
static void BM_ColourOnly(benchmark::State &state) {
  const Lexer which = Lexer(state.range(0));
  std::unique_ptr<TPageEditor> editor = MakeEditor(which);
  editor->setPageText(Page());
  for (auto _ : state)
    ColourAll(editor.get());
  state.SetLabel(which == Lexer::Ours ? "TPascalLexer" : "QsciLexerPascal");
}
BENCHMARK(BM_ColourOnly)
    ->Arg(int(Lexer::Ours))
    ->Arg(int(Lexer::QScintilla))
    ->Unit(benchmark::kMillisecond);

// One character typed on line 10 of the fully coloured page and taken away again, each edit
// followed by the styling a repaint of that line asks for (from Scintilla's watermark to the
// line's end). Time is per keystroke; lines_per_key counts the lines our lexer styled.
static void BM_KeystrokeRestyle(benchmark::State &state) {
  const Lexer which = Lexer(state.range(0));
  TPascalLexer *ours = nullptr;
  std::unique_ptr<TPageEditor> editor = MakeEditor(which, &ours);
  editor->setPageText(Page());
  ColourAll(editor.get());
  QsciScintilla *e = editor.get();
  const auto repaintLine = [e](long line) {
    const long end =
        e->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long from = e->SendScintilla(QsciScintilla::SCI_GETENDSTYLED);
    e->SendScintilla(QsciScintilla::SCI_COLOURISE, static_cast<unsigned long>(from), end);
  };
  const long at = e->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 10UL) + 6;
  if (ours)
    ours->resetStyledLines();
  for (auto _ : state) {
    e->SendScintilla(QsciScintilla::SCI_INSERTTEXT, static_cast<unsigned long>(at), "x");
    repaintLine(10);
    e->SendScintilla(QsciScintilla::SCI_DELETERANGE, static_cast<unsigned long>(at), 1L);
    repaintLine(10);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
  if (ours)
    state.counters["lines_per_key"] =
        double(ours->styledLines()) / double(std::max<int64_t>(1, state.iterations() * 2));
  state.SetLabel(which == Lexer::Ours ? "TPascalLexer" : "QsciLexerPascal");
}
BENCHMARK(BM_KeystrokeRestyle)
    ->Arg(int(Lexer::Ours))
    ->Arg(int(Lexer::QScintilla))
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
