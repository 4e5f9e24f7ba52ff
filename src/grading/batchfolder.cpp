// Compiles and tests a folder of programs for the teacher, and runs one program on the console.
#include "grading/batchfolder.h"

#include "grading/batchreport.h"
#include "grading/batchrun.h"
#include "toolchain/commandline.h"
#include "toolchain/compilerprocess.h"
#include "toolchain/messagecatalogue.h"
#include "toolchain/runtimeerrors.h"
#include "pages/pagetable.h"
#include "platform/textfile.h"
#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

namespace {

void Print(FILE *stream, const QString &text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}

bool WriteWhole(const QString &path, const QByteArray &bytes, QString *error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *error = file.errorString();
    return false;
  }
  return true;
}

QString Plural(int n, const char *one, const char *many) {
  return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

// A test case: nome.entrada and nome.saida side by side.
struct TCase {
  QString name;
  QString input;
  QByteArray expected;
};

bool ReadCases(const QString &folder, QList<TCase> *cases, QString *error) {
  const QDir dir(folder);
  const QFileInfoList inputs =
      dir.entryInfoList({QStringLiteral("*.entrada")}, QDir::Files | QDir::Readable, QDir::Name);
  for (const QFileInfo &input : inputs) {
    const QString expectedPath = input.absolutePath() + QLatin1Char('/') +
                                 input.completeBaseName() + QStringLiteral(".saida");
    QFile expected(expectedPath);
    if (!expected.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("o caso %1 não tem o arquivo %2.saida")
                   .arg(input.completeBaseName(), input.completeBaseName());
      return false;
    }
    cases->append({input.completeBaseName(), input.absoluteFilePath(), expected.readAll()});
  }
  if (cases->isEmpty()) {
    *error = QStringLiteral("nenhum par nome.entrada / nome.saida em %1").arg(folder);
    return false;
  }
  return true;
}

} // namespace

// The user's settings, as the IDE would compile with them. A user who never started the IDE
// compiles with the fresh defaults; nothing is written.
TSettings UserSettings(const TInstallation &installation) {
  TSettings settings;
  GravaDefault(DefaultScopeAll, settings);
  if (QFileInfo(installation.dataDir + SettingsFileName()).isFile()) {
    const TSettingsFileResult read = LeINI(settings, installation.dataDir);
    if (!read.ok)
      Print(stderr, read.error + QLatin1Char('\n'));
  }
  return settings;
}

TInstallation ThisInstallation() {
  return TInstallation::forProgramDir(QCoreApplication::applicationDirPath());
}

TOneCompile CompileOne(const QString &fileArgument, bool syntaxCheck,
                       const TInstallation &installation, const TSettings &settings,
                       bool lineInfo) {
  TOneCompile result;
  const QString path = QFileInfo(fileArgument).absoluteFilePath();
  result.path = path;
  QString error;
  if (!QFileInfo(fileArgument).isFile() || !ReadSourceFile(path, &error)) {
    Print(stderr,
          QStringLiteral("tarvelo: não foi possível ler o arquivo %1%2\n")
              .arg(fileArgument, error.isEmpty() ? QString() : QStringLiteral(": ") + error));
    result.code = 2;
    return result;
  }

  const TCompilerProfile profile = TCompilerProfile::native();
  TCompilerCommand command = BuildCompilerCommandLine(
      settings.compiler, path, KindFromPath(path), syntaxCheck, installation.programDir, profile);
  // As the IDE compiles; --executar always wants the lines of a runtime error.
  if (lineInfo || settings.compiler.lineInfo)
    command = WithLineInfo(command);
  TListingOptions options;
  options.showWarnings = settings.compiler.showWarnings;
  options.showHints = settings.compiler.showHints;
  options.pageName = PageNameFromPath(path);
  // The same answers as the IDE's list: a path the compiler cannot take is refused before it
  // starts; a compiler that crashes or fails without a word is an error.
  const QString refused =
      UncompilablePathBody(path, (!syntaxCheck && KindFromPath(path) != PageKindUnit) ||
                                     settings.compiler.keepAssembler);
  if (!refused.isEmpty()) {
    result.listing.add(refused, TMessageKind::Error);
  } else {
    const TCompilerRun run = RunCompile(command, CompilerDir(installation.programDir, profile));
    if (run.status != TCompilerRun::Status::Finished) {
      result.listing.items << CompilerMessageItem(CompilerStartFailedBody(command.program));
      result.code = 2;
      return result;
    }
    const TMessageCatalogue catalogue = TMessageCatalogue::fromCompilerBinDir(installation.binDir);
    options.catalogue = &catalogue;
    result.listing = ListCompileRun(run, command.program, options);
  }
  result.code = result.listing.errors > 0 ? 1 : 0;
  return result;
}

int RunFolder(const TFolderOptions &options) {
  const QFileInfo folderInfo(options.folder);
  if (!folderInfo.isDir() || !folderInfo.isReadable()) {
    Print(stderr, QStringLiteral("tarvelo: não foi possível ler a pasta %1\n").arg(options.folder));
    return 2;
  }
  const QString folder = QDir::cleanPath(folderInfo.absoluteFilePath());
  QList<TCase> cases;
  if (!options.casesFolder.isEmpty()) {
    QString error;
    if (!QFileInfo(options.casesFolder).isDir()) {
      Print(stderr,
            QStringLiteral("tarvelo: não foi possível ler a pasta %1\n").arg(options.casesFolder));
      return 2;
    }
    if (!ReadCases(options.casesFolder, &cases, &error)) {
      Print(stderr, QStringLiteral("tarvelo: ") + error + QLatin1Char('\n'));
      return 2;
    }
  }
  const QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("*.tpr"), QStringLiteral("*.pas")}, QDir::Files,
                                 QDir::Name | QDir::IgnoreCase);
  if (files.isEmpty()) {
    Print(stderr, QStringLiteral("tarvelo: nenhum arquivo .tpr ou .pas em %1\n").arg(folder));
    return 2;
  }

  const TInstallation installation = ThisInstallation();
  TSettings settings = UserSettings(installation);
  // A kept assembler file would land in the throw-away output folder, and keeping it costs an
  // external assembler run per file.
  settings.compiler.keepAssembler = false;
  const TCompilerProfile profile = TCompilerProfile::native();
  const QString compilerDir = CompilerDir(installation.programDir, profile);
  const TMessageCatalogue catalogue = TMessageCatalogue::fromCompilerBinDir(installation.binDir);
  // Each file's program and compiled units go to a folder of its own: two files of one name
  // (prog.pas, prog.tpr) or two programs using one unit never write to one place.
  const QTemporaryDir outputs(QDir::tempPath() + QStringLiteral("/tarvelo-pasta-XXXXXX"));
  if (!outputs.isValid()) {
    Print(stderr, QStringLiteral("tarvelo: não foi possível criar uma pasta temporária\n"));
    return 2;
  }

  const int total = int(files.size());
  QList<TBatchRow> rows(total);
  QList<TCompilerCommand> commands;
  QList<int> compiled; // index in files of each command
  QStringList programs(total);
  int shown = 0;
  const auto progress = [&](int i) {
    const TBatchRow &row = rows.at(i);
    QString line =
        QStringLiteral("[%1/%2] ").arg(++shown).arg(total) + row.file + QStringLiteral(": ");
    if (row.status == TBatchRow::Status::Compiled)
      line += QStringLiteral("compilado");
    else if (row.status == TBatchRow::Status::TimedOut)
      line += QStringLiteral("interrompido (passou de %1 s)").arg(options.compileLimitSeconds);
    else
      line += QStringLiteral("não compilado");
    line += QStringLiteral(" (") + Plural(row.errors, "erro", "erros") + QStringLiteral(", ") +
            Plural(row.warnings, "aviso", "avisos") + QLatin1Char(')');
    if (!row.firstError.isEmpty())
      line += QStringLiteral(" — ") +
              (row.firstErrorLine > 0 ? QStringLiteral("linha %1: ").arg(row.firstErrorLine)
                                      : QString()) +
              row.firstError;
    Print(stdout, line + QLatin1Char('\n'));
  };

  for (int i = 0; i < total; ++i) {
    const QString path = files.at(i).absoluteFilePath();
    rows[i].file = files.at(i).fileName();
    const QString refused = UncompilablePathBody(path, true);
    const QString outDir = outputs.path() + QLatin1Char('/') + QString::number(i);
    if (!refused.isEmpty() || !QDir().mkpath(outDir)) {
      rows[i].status = TBatchRow::Status::Failed;
      rows[i].errors = 1;
      if (refused.isEmpty())
        rows[i].firstError = QStringLiteral("não foi possível criar a pasta de saída");
      else
        FirstErrorOf({refused}, &rows[i].firstError, &rows[i].firstErrorLine);
      progress(i);
      continue;
    }
    TCompilerCommand command =
        WithOutputFolder(BuildCompilerCommandLine(settings.compiler, path, KindFromPath(path),
                                                  false, installation.programDir, profile),
                         outDir);
    // Line information only when the programs run, so a runtime error in a case is reported
    // with its line; without cases the programs are thrown away unseen.
    commands << (cases.isEmpty() ? command : WithLineInfo(command));
    compiled << i;
    programs[i] = outDir + QLatin1Char('/') + BaseNameOf(rows[i].file);
  }

  CompileAll(commands, compilerDir, options.tasks, options.compileLimitSeconds * 1000,
             [&](int c, const TBatchCompile &compile) {
               const int i = compiled.at(c);
               TBatchRow &row = rows[i];
               if (compile.timedOut) {
                 row.status = TBatchRow::Status::TimedOut;
                 row.errors = 1;
                 row.firstError = QStringLiteral("a compilação passou de %1 s e foi interrompida")
                                      .arg(options.compileLimitSeconds);
                 progress(i);
                 return;
               }
               TListingOptions listingOptions;
               listingOptions.showWarnings = settings.compiler.showWarnings;
               listingOptions.showHints = settings.compiler.showHints;
               listingOptions.pageName = PageNameFromPath(files.at(i).absoluteFilePath());
               listingOptions.catalogue = &catalogue;
               const TCompileListing listing =
                   ListCompileRun(compile.run, commands.at(c).program, listingOptions);
               row.errors = listing.errors;
               row.warnings = listing.warnings;
               row.status =
                   listing.errors == 0 ? TBatchRow::Status::Compiled : TBatchRow::Status::Failed;
               FirstErrorOf(listing.items, &row.firstError, &row.firstErrorLine);
               progress(i);
             });

  TBatchReport report;
  report.folder = QDir::toNativeSeparators(options.folder);
  report.generated = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  report.timeLimitSeconds = options.compileLimitSeconds;
  bool allPassed = true;

  if (!cases.isEmpty()) {
    report.runLimitMs = options.runLimitMs;
    for (const TCase &c : cases)
      report.caseNames << c.name;
    QList<TCaseRun> runs;
    QList<QPair<int, int>> owners; // (file, case) of each run
    for (int i = 0; i < total; ++i) {
      rows[i].cases.resize(cases.size());
      if (rows.at(i).status != TBatchRow::Status::Compiled ||
          !QFileInfo(programs.at(i)).isExecutable())
        continue;
      for (int k = 0; k < int(cases.size()); ++k) {
        runs.append({programs.at(i), cases.at(k).input});
        owners.append({i, k});
      }
    }
    TRunLimits limits;
    limits.wallMs = options.runLimitMs;
    // The learner's program must not reach the submissions, the cases or the reports.
    const QStringList hidden = {folder, QFileInfo(options.casesFolder).absoluteFilePath()};
    QList<int> left(total, 0);
    for (const auto &owner : owners)
      ++left[owner.first];
    RunConfined(runs, limits, options.tasks, hidden, [&](int r, const TConfinedRun &run) {
      const auto [i, k] = owners.at(r);
      rows[i].cases[k] = JudgeCase(run, cases.at(k).expected);
      if (--left[i] > 0)
        return;
      int passed = 0;
      for (const TCaseOutcome &outcome : rows.at(i).cases)
        passed += outcome.kind == TCaseOutcome::Kind::Passed ? 1 : 0;
      QStringList outcomes;
      for (int k2 = 0; k2 < int(cases.size()); ++k2)
        outcomes << cases.at(k2).name + QStringLiteral(": ") +
                        CaseOutcomeText(rows.at(i).cases.at(k2));
      Print(stdout, QStringLiteral("%1: %2 de %3 casos passaram (%4)\n")
                        .arg(rows.at(i).file, QString::number(passed),
                             QString::number(cases.size()), outcomes.join(QStringLiteral("; "))));
    });
    for (const TBatchRow &row : rows)
      for (const TCaseOutcome &outcome : row.cases)
        allPassed = allPassed && outcome.kind == TCaseOutcome::Kind::Passed;
  }
  for (const TBatchRow &row : rows)
    allPassed = allPassed && row.status == TBatchRow::Status::Compiled;
  report.rows = rows;

  QString error;
  const QString csvPath = folder + QStringLiteral("/relatorio.csv");
  const QString htmlPath = folder + QStringLiteral("/relatorio.html");
  if (!WriteWhole(csvPath, ReportCsv(report), &error) ||
      !WriteWhole(htmlPath, ReportHtml(report).toUtf8(), &error)) {
    Print(stderr, QStringLiteral("tarvelo: não foi possível gravar o relatório em %1: %2\n")
                      .arg(folder, error));
    return 2;
  }
  Print(stdout, QStringLiteral("Relatório gravado em %1 e %2\n").arg(csvPath, htmlPath));
  return allPassed ? 0 : 1;
}

namespace {

// What the console shows for a runtime error: its number and meaning, the exception the program
// did not catch, the explanation for a beginner, and where it happened and was called from when
// the program carries line information.
QString RuntimeErrorText(const TRuntimeReport &report) {
  QString text = QStringLiteral("\nErro de execução %1").arg(report.code);
  const QString meaning = RuntimeErrorMeaning(report.code);
  if (!meaning.isEmpty())
    text += QStringLiteral(": ") + meaning;
  text += QLatin1Char('\n');
  if (!report.exceptionClass.isEmpty())
    text +=
        QStringLiteral("  exceção %1: %2\n").arg(report.exceptionClass, report.exceptionMessage);
  bool first = true;
  for (const TRuntimeFrame &frame : report.frames) {
    if (!frame.hasLine())
      continue;
    text += (first ? QStringLiteral("  na linha %1 de %2")
                   : QStringLiteral("  chamado da linha %1 de %2"))
                .arg(QString::number(frame.line), QFileInfo(frame.file).fileName());
    if (!frame.function.isEmpty())
      text += QStringLiteral(" (") + frame.function.toLower() + QLatin1Char(')');
    text += QLatin1Char('\n');
    first = false;
  }
  const QString explanation = RuntimeErrorExplanation(report.code);
  if (!explanation.isEmpty())
    text += QStringLiteral("  ") + explanation + QLatin1Char('\n');
  return text;
}

} // namespace

int RunProgram(const QString &file, const QStringList &arguments) {
  const TInstallation installation = ThisInstallation();
  const TSettings settings = UserSettings(installation);
  if (QFileInfo(file).isFile() && KindFromPath(file) == PageKindUnit) {
    Print(stderr, QStringLiteral("tarvelo: %1 é uma unit, não um programa\n").arg(file));
    return 2;
  }
  // With line information, so a runtime error can be told with its line.
  const TOneCompile compile = CompileOne(file, false, installation, settings, true);
  if (compile.code != 0) {
    Print(stdout, [&] {
      QString out;
      for (const QString &item : compile.listing.items)
        out += item + QLatin1Char('\n');
      return out;
    }());
    return compile.code;
  }
  // Warnings stay off the program's own output, which may be piped on.
  for (const QString &item : compile.listing.items)
    Print(stderr, item + QLatin1Char('\n'));

  const TCompilerProfile profile = TCompilerProfile::native();
  const QString program =
      ExePathFor(settings.compiler.outputDir, compile.path, PageNameFromPath(compile.path),
                 CompilerDir(installation.programDir, profile));
  if (!QFileInfo(program).isExecutable()) {
    Print(stderr, QStringLiteral("tarvelo: o programa %1 não foi gerado\n").arg(program));
    return 2;
  }

  // Standard input and output stay the console's own, untouched; only the error output passes
  // through us, since that is where the runtime writes "Runtime error N at ..." and its lines.
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  QByteArray pending;      // error output not yet shown: a partial line
  QByteArray runtimeError; // from the "Runtime error" line on
  const auto readErrors = [&](bool atEnd) {
    pending += process.readAllStandardError();
    for (;;) {
      if (!runtimeError.isEmpty()) {
        runtimeError += pending;
        pending.clear();
        return;
      }
      const qsizetype end = pending.indexOf('\n');
      if (end < 0 && !atEnd)
        return;
      const QByteArray line = end < 0 ? pending : pending.left(end + 1);
      if (line.isEmpty())
        return;
      pending.remove(0, line.size());
      if (line.startsWith("Runtime error ") ||
          line.startsWith("An unhandled exception occurred at $")) {
        runtimeError = line;
        continue;
      }
      std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
      std::fflush(stderr);
    }
  };
  QEventLoop loop;
  QObject::connect(&process, &QProcess::readyReadStandardError, &loop, [&] { readErrors(false); });
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart)
      loop.quit();
  });
  process.start();
  if (!process.waitForStarted(-1) && process.error() == QProcess::FailedToStart) {
    Print(stderr, QStringLiteral("tarvelo: não foi possível executar %1\n").arg(program));
    return 2;
  }
  if (process.state() != QProcess::NotRunning)
    loop.exec();
  readErrors(true);
  const TRuntimeReport report = ParseRuntimeReport(QString::fromUtf8(runtimeError));
  if (report.found)
    Print(stderr, RuntimeErrorText(report));
  else if (!runtimeError.isEmpty())
    std::fwrite(runtimeError.constData(), 1, size_t(runtimeError.size()), stderr);
  if (process.exitStatus() == QProcess::CrashExit)
    return 128 + process.exitCode();
  return process.exitCode();
}
