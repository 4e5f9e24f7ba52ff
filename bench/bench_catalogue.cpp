// Figures for the message catalogue: reading the compiler's catalogues and the cost of one
// compiler line, on the real catalogue and on made-up ones of growing size.
#include "toolchain/messagecatalogue.h"

#include <benchmark/benchmark.h>

namespace {

const QString kBinDir = QStringLiteral(TARVELO_BINARY_DIR "/bin");

// Lines as the compiler prints them for common mistakes, and two it prints no catalogue text for.
const QStringList kLines = {
    QStringLiteral("hello.pas(5,3) Error: Identifier not found \"writelnx\""),
    QStringLiteral("hello.pas(4,8) Error: Incompatible types: got \"Constant String\" expected "
                   "\"SmallInt\""),
    QStringLiteral("hello.pas(3,1) Fatal: Syntax error, \";\" expected but \"BEGIN\" found"),
    QStringLiteral("hello.pas(4,12) Warning: Variable \"x\" does not seem to be initialized"),
    QStringLiteral("hello.pas(2,6) Hint: Unit \"StrUtils\" not used in p"),
    QStringLiteral("hello.pas(9,9) Error: Incompatible type for arg no. 1: Got \"Constant "
                   "String\", expected \"Char\""),
    QStringLiteral("hello.pas(2,13) Hint: Parameter \"a\" not used"),
    QStringLiteral("hello.pas(6) Fatal: There were 1 errors compiling module, stopping"),
    QStringLiteral("Fatal: Compilation aborted"),
    QStringLiteral("hello.pas(4,10) Error: Operator is not overloaded: \"ShortString\" * "
                   "\"Boolean\""),
    QStringLiteral("hello.pas(4,22) Fatal: Internal error 200611054"),
    QStringLiteral("hello.pas(7,1) Error: Nothing the compiler would ever say about a program"),
};

TMessageCatalogue made(int count) {
  QString en, pt;
  for (int i = 0; i < count; ++i) {
    const QString number = QStringLiteral("%1").arg(i % 100000, 5, 10, QLatin1Char('0'));
    en += QStringLiteral("gen_e_%1=%2_E_Made-up problem w%1x with \"$1\" and $2 here\n")
              .arg(i)
              .arg(number);
    pt += QStringLiteral("gen_e_%1=%2_E_Problema inventado w%1x com \"$1\" e $2 aqui\n")
              .arg(i)
              .arg(number);
  }
  return TMessageCatalogue::fromTexts(en, pt);
}

} // namespace

static void BM_CatalogueRead(benchmark::State &state) {
  if (TMessageCatalogue::messageDirForBinDir(kBinDir).isEmpty()) {
    state.SkipWithError("no compiler catalogues");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(TMessageCatalogue::fromCompilerBinDir(kBinDir).size());
}
BENCHMARK(BM_CatalogueRead)->Unit(benchmark::kMillisecond);

// One line at a time through the whole mix: split, match, put the pieces back.
static void BM_TranslateLineRealCatalogue(benchmark::State &state) {
  const TMessageCatalogue catalogue = TMessageCatalogue::fromCompilerBinDir(kBinDir);
  if (catalogue.isEmpty()) {
    state.SkipWithError("no compiler catalogues");
    return;
  }
  qsizetype i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(catalogue.translateLine(kLines[i], u"[Erro] "));
    i = (i + 1) % kLines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TranslateLineRealCatalogue);

// The same line against made-up catalogues of growing size: the index keeps the cost flat.
static void BM_TranslateLineMadeUpCatalogue(benchmark::State &state) {
  const int count = int(state.range(0));
  const TMessageCatalogue catalogue = made(count);
  const QString line =
      QStringLiteral("x.pas(1,1) Error: Made-up problem w%1x with \"a b\" and c here")
          .arg(count / 2);
  for (auto _ : state)
    benchmark::DoNotOptimize(catalogue.translateLine(line, u"[Erro] "));
  state.counters["candidates"] =
      catalogue.candidateCount(TMessageCatalogue::splitCompilerLine(line)->text);
}
BENCHMARK(BM_TranslateLineMadeUpCatalogue)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
