// Figures for the core rules that run on whole files or the whole page table.
#include "pages/pagetable.h"
#include "platform/textfile.h"

#include <benchmark/benchmark.h>

namespace {
QByteArray SourceText(int lines, bool windows1252) {
  QByteArray text;
  const QByteArray line = windows1252 ? QByteArray("  writeln('Informe a op\xE7\xE3o:');\r\n")
                                      : QByteArray("  writeln('Informe a opção:');\r\n");
  for (int i = 0; i < lines; ++i)
    text += line;
  return text;
}
} // namespace

static void BM_DecodeSource(benchmark::State &state) {
  const QByteArray bytes = SourceText(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    TTextFile file = DecodeText(bytes);
    file.text = NormalizeLineBreaks(file.text);
    benchmark::DoNotOptimize(file.text.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DecodeSource)->Args({1000, 0})->Args({100000, 0})->Args({100000, 1});

// Closing the first page of a full table moves all 999 pages behind it.
static void BM_ReleaseFirstOfFullTable(benchmark::State &state) {
  TPageTable table;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i <= MaxPages; ++i) {
      table[i].state = QLatin1Char('F');
      table[i].name = QStringLiteral("Project%1").arg(i);
      table[i].filePath = QStringLiteral("-");
    }
    state.ResumeTiming();
    table.release(1, MaxPages - 1);
  }
}
BENCHMARK(BM_ReleaseFirstOfFullTable);

BENCHMARK_MAIN();
