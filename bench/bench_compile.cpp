// The IDE's compile cycle (command line, compiler run in a private working folder while an
// event loop waits, capture, translation with the phrase table and the catalogue, listing in the
// message list) beside calling the compiler directly with the same arguments, on the same files
// in the same run.
// The compiler's work happens in a child process, so iterations are timed by the wall clock.
#include "toolchain/commandline.h"
#include "toolchain/compileoutput.h"
#include "toolchain/compilerprocess.h"
#include "toolchain/messagecatalogue.h"
#include "toolchain/messageitems.h"
#include "messages/messagelistwidget.h"
#include "common/messagemodel.h"
#include "settings/settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Ends in a slash because the catalogue path in main is built by appending "bin" straight onto it,
// and the same folder is handed to the command-line builder and to CompilerDir.
const QString kProgramDir = QStringLiteral(TARVELO_BINARY_DIR "/");

// Holds the temporary folder with the three generated sources, their paths, the catalogue and the
// settings; it lives in main for the whole run and is reached through g.
struct Fixture {
  QTemporaryDir dir;
  QString clean2000;
  QString errors500;
  QString warnings500;
  TMessageCatalogue catalogue;
  TSettings settings;
};

// Set in main before any benchmark is registered; Write, Command and ThroughIde all dereference
// it, so none of them may run earlier.
Fixture *g = nullptr;

// Writes the text as UTF-8 into the fixture's temporary folder and returns the full path; a file
// that cannot be opened ends the program through qFatal rather than benchmarking a missing source.
QString Write(const QString &name, const QString &text) {
  const QString path = g->dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    qFatal("cannot write %s", qPrintable(path));
  file.write(text.toUtf8());
  return path;
}

// 2,000 lines: 180 small procedures and a main block calling them.
QString CleanProgram() {
  QString s = QStringLiteral("program grande;\n");
  for (int i = 0; i < 180; ++i) {
    s += QStringLiteral("procedure P%1(a: integer);\nvar b, c: integer;\nbegin\n  b := a * 2;\n"
                        "  c := b + %1;\n  if c > 10 then\n    writeln('p%1 ', c)\n"
                        "  else\n    writeln('menor');\nend;\n\n")
             .arg(i);
  }
  s += QStringLiteral("begin\n");
  for (int i = 0; i < 180; ++i)
    s += QStringLiteral("  P%1(%1);\n").arg(i);
  // Tops the text up with writeln lines until it holds 1,999 line breaks, so the closing "end."
  // line makes 2,000; when the procedures and calls already pass that count, nothing is added.
  for (int lines = int(s.count(QLatin1Char('\n'))); lines < 1999; ++lines)
    s += QStringLiteral("  writeln('linha');\n");
  return s + QStringLiteral("end.\n");
}

// 500 undeclared identifiers; the compiler stops listing errors at its own limit.
QString ErrorProgram() {
  QString s = QStringLiteral("program erros;\nvar x: integer;\nbegin\n");
  for (int i = 0; i < 500; ++i)
    s += QStringLiteral("  x := naodeclarado%1;\n").arg(i);
  return s + QStringLiteral("end.\n");
}

// 500 variables read before they are set: 500 warnings, all listed.
QString WarningProgram() {
  QString s = QStringLiteral("program alertas;\nvar s: integer;\n");
  for (int i = 0; i < 500; ++i)
    s += QStringLiteral("  v%1: integer;\n").arg(i);
  s += QStringLiteral("begin\n  s := 0;\n");
  for (int i = 0; i < 500; ++i)
    s += QStringLiteral("  s := s + v%1;\n").arg(i);
  return s + QStringLiteral("  writeln(s);\nend.\n");
}

// Both Direct and ThroughIde build their command here from the same settings, so the two sides run
// the compiler with identical arguments.
TCompilerCommand Command(const QString &path) {
  return BuildCompilerCommandLine(g->settings.compiler, path, 0, false, kProgramDir);
}

// The command is built once before the loop, so only process start, the compile and reading the
// output are timed.
void Direct(benchmark::State &state, const QString *path) {
  const TCompilerCommand command = Command(*path);
  qsizetype bytes = 0;
  for (auto _ : state) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Runs the child in the C locale.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(CompilerDir(kProgramDir, TCompilerProfile::native()));
    // Merging the channels lets readAll return stdout and stderr together.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.program, command.arguments);
    // -1 waits with no time limit, so a compiler that never exits stalls the benchmark.
    process.waitForFinished(-1);
    bytes = process.readAll().size();
    benchmark::DoNotOptimize(bytes);
  }
  // Reports the output size of the last iteration only.
  state.counters["output_bytes"] = double(bytes);
}

// Unlike Direct, the command is rebuilt inside the timed loop, and a new TCompilerProcess is made
// each time; the list is created once and read after each publish.
void ThroughIde(benchmark::State &state, const QString *path) {
  TMessageList list;
  int items = 0;
  for (auto _ : state) {
    const TCompilerCommand command = Command(*path);
    TCompilerProcess process;
    const TCompilerRun run =
        process.runCompile(command, CompilerDir(kProgramDir, TCompilerProfile::native()));
    TListingOptions options;
    options.showWarnings = g->settings.compiler.showWarnings;
    options.showHints = g->settings.compiler.showHints;
    options.pageName = QStringLiteral("p");
    // Points at the fixture's catalogue, so the fixture must outlive every run.
    options.catalogue = &g->catalogue;
    const TCompileListing listing = ListCompileRun(run, command.program, options);
    list.ApagarTodas();
    Messages().publish(CompilerMessageRecords(listing, *path));
    items = list.count();
  }
  state.counters["listed"] = double(items);
}

} // namespace

int main(int argc, char **argv) {
  // Uses the offscreen platform unless one is already chosen, so QApplication and the message list
  // widget can be created without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Fixture fixture;
  g = &fixture;
  // Fills the settings before Command reads g->settings.compiler and ThroughIde reads the warning
  // and hint switches.
  GravaDefault(DefaultScopeAll, fixture.settings);
  fixture.catalogue = TMessageCatalogue::fromCompilerBinDir(kProgramDir + QStringLiteral("bin"));
  fixture.clean2000 = Write(QStringLiteral("grande.pas"), CleanProgram());
  fixture.errors500 = Write(QStringLiteral("erros.pas"), ErrorProgram());
  fixture.warnings500 = Write(QStringLiteral("alertas.pas"), WarningProgram());

  // Passes pointers to the fixture's path strings; they stay valid because the fixture lives until
  // main returns, after all benchmarks have run.
  for (const auto &[name, path] : {std::pair{"clean_2000_lines", &fixture.clean2000},
                                   std::pair{"errors_500", &fixture.errors500},
                                   std::pair{"warnings_500", &fixture.warnings500}}) {
    benchmark::RegisterBenchmark((std::string("Direct/") + name).c_str(), Direct, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark((std::string("ThroughIde/") + name).c_str(), ThroughIde, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
