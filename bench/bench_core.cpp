// Figures for the core rules that run on whole files or the whole page table.
#include "generatedpascal.h"
#include "pages/pagetable.h"
#include "platform/textfile.h"
#include "scanner/keywordscan.h"
#include "scanner/pascaltokenizer.h"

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

// Tokenizer throughput over a generated source of about 13 MB, line by line as the editor and the
// scanner feed it; bytes are the UTF-8 size of the source for both text forms.
namespace {
struct Lines {
  QString text;
  QByteArray utf8;
  std::vector<QStringView> views;
  std::vector<QByteArrayView> byteViews;
};
const Lines &BigSource() {
  static const Lines lines = [] {
    Lines l;
    l.text = GeneratedPascal(400000);
    l.utf8 = l.text.toUtf8();
    for (QStringView v : QStringView(l.text).split(u'\n'))
      l.views.push_back(v);
    qsizetype start = 0;
    while (start < l.utf8.size()) {
      qsizetype end = l.utf8.indexOf('\n', start);
      end = end < 0 ? l.utf8.size() : end + 1;
      l.byteViews.push_back(QByteArrayView(l.utf8).sliced(start, end - start));
      start = end;
    }
    return l;
  }();
  return lines;
}
} // namespace

static void BM_TokenizeUtf16(benchmark::State &state) {
  const Lines &src = BigSource();
  TPascalTokenizer t;
  for (auto _ : state) {
    int s = PascalLineState::Normal;
    std::size_t tokens = 0;
    for (QStringView line : src.views) {
      s = t.tokenizeLine(line, s);
      tokens += t.tokens().size();
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * src.utf8.size());
}
BENCHMARK(BM_TokenizeUtf16)->Unit(benchmark::kMillisecond);

static void BM_TokenizeUtf8(benchmark::State &state) {
  const Lines &src = BigSource();
  TPascalTokenizer t;
  for (auto _ : state) {
    int s = PascalLineState::Normal;
    std::size_t tokens = 0;
    for (QByteArrayView line : src.byteViews) {
      s = t.tokenizeLine(line, s);
      tokens += t.tokens().size();
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * src.utf8.size());
}
BENCHMARK(BM_TokenizeUtf8)->Unit(benchmark::kMillisecond);

// The scanner's whole pass over the same text: line splitting, tokenizing, counting.
static void BM_CountReservedWords(benchmark::State &state) {
  const Lines &src = BigSource();
  for (auto _ : state)
    benchmark::DoNotOptimize(CountReservedWords(src.text));
  state.SetBytesProcessed(int64_t(state.iterations()) * src.utf8.size());
}
BENCHMARK(BM_CountReservedWords)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
