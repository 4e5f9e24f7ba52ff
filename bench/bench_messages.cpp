// Figures for classifying and translating compiler lines, as the compile driver does for every line.
#include "toolchain/compilermessages.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {
// Lines as the native compiler prints them: translated ones, untranslated ones and the lines
// about itself that are dropped.
const QStringList &CompilerLines() {
  static const QStringList lines{
      QStringLiteral("idnf.pas(3,3) Error: Identifier not found \"writelnx\""),
      QStringLiteral("synt.pas(2,1) Fatal: Syntax error, \";\" expected but \"BEGIN\" found"),
      QStringLiteral("uninit.pas(4,8) Warning: Variable \"x\" does not seem to be initialized"),
      QStringLiteral("unusedu.pas(2,6) Hint: Unit \"Strings\" not used in unusedu"),
      QStringLiteral("twoerr.pas(6) Fatal: There were 2 errors compiling module, stopping"),
      QStringLiteral(
          "opov.pas(4,10) Error: Operator is not overloaded: \"ShortString\" * \"ShortInt\""),
      QStringLiteral("Compiling /home/ana/projetos/exercicio/idnf.pas"),
      QStringLiteral("Hint: Start of reading config file /etc/fpc.cfg"),
  };
  return lines;
}
} // namespace

// Classifying and translating one line, as the compile driver does for every line it lists.
static void BM_TranslateCompilerLine(benchmark::State &state) {
  const QStringList &lines = CompilerLines();
  qsizetype i = 0;
  for (auto _ : state) {
    const QString &line = lines.at(i++ % lines.size());
    if (ClassifyCompilerLine(line) != TMessageKind::None)
      benchmark::DoNotOptimize(TranslateCompilerMessage(line, QStringLiteral("idnf")));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TranslateCompilerLine);

// The most expensive case: a line long enough to be cut several times.
static void BM_TranslateLongLine(benchmark::State &state) {
  const QString line = QStringLiteral("x.pas(1,1) Fatal: Syntax error, ") +
                       QString(int(state.range(0)), QLatin1Char('a')) +
                       QStringLiteral(" expected but BEGIN found");
  for (auto _ : state)
    benchmark::DoNotOptimize(TranslateCompilerMessage(line, QStringLiteral("x")));
  state.SetBytesProcessed(int64_t(state.iterations()) * line.size());
}
BENCHMARK(BM_TranslateLongLine)->Arg(100)->Arg(100000);
