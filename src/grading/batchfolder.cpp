// Compiles and tests a folder of programs for the teacher, and runs one program on the console.
#include "grading/batchfolder.h"

#include "grading/batchreport.h"
#include "grading/batchrun.h"
#include "grading/exercise.h"
#include "grading/sandbox.h"
#include "common/pagekind.h"
#include "platform/safewrite.h"
#include "platform/textfile.h"
#include "settings/settingsfile.h"
#include "toolchain/commandline.h"
#include "toolchain/compilerprocess.h"
#include "toolchain/messagecatalogue.h"
#include "toolchain/messageitems.h"
#include "toolchain/runtimeerrors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {


// A report written into the teacher's folder, which learners' files may share: never through
// a link that stands in the report's place (a new file made there, then renamed over the old
// one, which replaces a link instead of writing where it points), and a report's name held by
// something that is not a plain file is refused.
bool WriteReport(const QString &folder, const QString &name, const QByteArray &bytes,
                 QString *error) {
  const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
  struct stat old {};
  if (::lstat(path.constData(), &old) == 0) {
    if (S_ISLNK(old.st_mode)) {
      *error = QStringLiteral("%1 é um link simbólico; o relatório não foi gravado por cima "
                              "dele para não escrever em outro arquivo")
                   .arg(PrintableText(name));
      return false;
    }
    if (!S_ISREG(old.st_mode)) {
      *error = QStringLiteral("%1 não é um arquivo comum").arg(PrintableText(name));
      return false;
    }
  }
  // Past the checks above the name holds a plain file or nothing: the common writer checks
  // every byte, syncs and renames over it.
  return WriteFileAtomically(QFile::decodeName(path), bytes, error);
}

// Copies a learner's file without following a link in its place; the copy belongs to the
// sandbox's user and only that user may read it.
bool CopySubmission(const QString &from, const QString &to, const TSandboxUser &user) {
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0)
    return false;
  struct stat st {};
  QFile source;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) ||
      !source.open(in, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(in);
    return false;
  }
  QFile copy(to);
  if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    return false;
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(1 << 16);
    if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
      return false;
  }
  copy.close();
  const QByteArray path = QFile::encodeName(to);
  return ::chmod(path.constData(), 0400) == 0 &&
         (!user.switchUser || ::chown(path.constData(), user.uid, user.gid) == 0);
}

// A private folder of the sandbox's user.
bool MakePrivateFolder(const QString &path, mode_t mode, const TSandboxUser &user) {
  const QByteArray bytes = QFile::encodeName(path);
  return ::mkdir(bytes.constData(), 0700) == 0 && ::chmod(bytes.constData(), mode) == 0 &&
         (!user.switchUser || ::chown(bytes.constData(), user.uid, user.gid) == 0);
}

// Whether two folders are one, or one holds the other.
bool Overlap(const QString &a, const QString &b) {
  return a == b || a.startsWith(b + QLatin1Char('/')) || b.startsWith(a + QLatin1Char('/'));
}

// The compile command made for the box: the compiler and every folder it is told of by their
// real paths, each folder outside /usr given to the box read-only, except those that hold or
// are held by the submissions or the cases (a configured folder must not open those).
TCompilerCommand BoxedCompileCommand(const TCompilerCommand &command,
                                     const QStringList &forbidden, QList<TSandboxBind> *binds) {
  const auto visible = [&](const QString &real) {
    if (real.isEmpty() || real == QStringLiteral("/usr") ||
        real.startsWith(QStringLiteral("/usr/")))
      return;
    for (const QString &no : forbidden)
      if (Overlap(real, no))
        return;
    for (const TSandboxBind &bind : *binds)
      if (bind.target == real)
        return;
    binds->append({real, real, false});
  };
  TCompilerCommand boxed = command;
  const QString compiler = QFileInfo(command.program).canonicalFilePath();
  if (!compiler.isEmpty()) {
    boxed.program = compiler;
    visible(QFileInfo(compiler).path());
  }
  static const QStringList dirSwitches = {QStringLiteral("-Fu"), QStringLiteral("-Fi"),
                                          QStringLiteral("-Fo"), QStringLiteral("-Fl")};
  for (QString &argument : boxed.arguments) {
    if (!dirSwitches.contains(argument.left(3)))
      continue;
    const QString dir = argument.mid(3);
    if (dir.startsWith(QStringLiteral("/entrega/")) || dir == QStringLiteral("/entrega"))
      continue;
    const QString real = QFileInfo(dir).canonicalFilePath();
    if (real.isEmpty())
      continue;
    argument = argument.left(3) + real + (dir.endsWith(QLatin1Char('/')) ? QStringLiteral("/")
                                                                          : QString());
    visible(real);
  }
  return boxed;
}

// SIGINT, SIGTERM and SIGHUP while a folder is graded: the handler only notes the signal and
// wakes the event loop, which stops every compile and run.
int g_stopPipe[2] = {-1, -1};
volatile sig_atomic_t g_stopSignal = 0;

void NoteStopSignal(int signal) {
  g_stopSignal = signal;
  const char byte = char(signal);
  [[maybe_unused]] const ssize_t n = ::write(g_stopPipe[1], &byte, 1);
}

// Installed while it lives.
class TStopSignals {
public:
  TStopSignals() {
    if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
      return;
    m_notifier = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [] {
      char byte = 0;
      while (::read(g_stopPipe[0], &byte, 1) > 0) {
      }
      StopEveryBatchProcess();
    });
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i)
      ::sigaction(Signals[i], &action, &m_old[i]);
  }
  ~TStopSignals() {
    if (!m_notifier)
      return;
    for (int i = 0; i < 3; ++i)
      ::sigaction(Signals[i], &m_old[i], nullptr);
    m_notifier.reset();
    ::close(g_stopPipe[0]);
    ::close(g_stopPipe[1]);
    g_stopPipe[0] = g_stopPipe[1] = -1;
  }
  // The signal that came, or 0; a signal seen outside the event loop stops what runs now.
  int signal() const {
    if (g_stopSignal != 0 && !BatchStopRequested())
      StopEveryBatchProcess();
    return int(g_stopSignal);
  }

private:
  static constexpr int Signals[3] = {SIGINT, SIGTERM, SIGHUP};
  std::unique_ptr<QSocketNotifier> m_notifier;
  struct sigaction m_old[3] {};
};

QString Plural(int n, const char *one, const char *many) {
  return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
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
                       bool lineInfo, int limitSeconds) {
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
    // A compiler that never ends (macros expanding without end) is stopped at the folder mode's
    // limit: a script waiting on one file must not wait forever.
    TCompilerProcess process;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, &process, [&] {
      timedOut = true;
      process.cancel();
    });
    limit.start(limitSeconds * 1000);
    const TCompilerRun run =
        process.runCompileOf(command, path, CompilerDir(installation.programDir, profile));
    limit.stop();
    if (timedOut) {
      result.listing.add(QStringLiteral("[Erro] A compilação passou de %1 s e foi interrompida")
                             .arg(limitSeconds),
                         TMessageKind::Error);
      result.code = 1;
      return result;
    }
    if (run.status != TCompilerRun::Status::Finished) {
      result.listing.items << CompilerMessageItem(CompilerStartFailedBody(command.program));
      result.code = 2;
      return result;
    }
    const TMessageCatalogue catalogue = TMessageCatalogue::fromCompilerBinDir(installation.binDir);
    options.catalogue = &catalogue;
    result.listing = ListCompileRun(run, command.program, options);
    // Columns in characters, as the learner's editor counts them, and the IDE's words.
    PlaceListingInSource(result.listing, path, QFileInfo(path).fileName());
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
  // The cases folder is an exercise's folder: its cases, and with an exercicio.ini their
  // weights, hidden marks, messages and comparison rules (a teacher sees every case in full).
  TExercise exercise;
  QList<TExerciseCase> cases;
  if (!options.casesFolder.isEmpty()) {
    QString error;
    if (!QFileInfo(options.casesFolder).isDir()) {
      Print(stderr,
            QStringLiteral("tarvelo: não foi possível ler a pasta %1\n").arg(options.casesFolder));
      return 2;
    }
    if (!ReadExercise(options.casesFolder, &exercise, &error)) {
      Print(stderr, QStringLiteral("tarvelo: ") + error + QLatin1Char('\n'));
      return 2;
    }
    cases = exercise.cases;
  }
  const QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("*.tpr"), QStringLiteral("*.pas")},
                                 QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase);
  if (files.isEmpty()) {
    Print(stderr, QStringLiteral("tarvelo: nenhum arquivo .tpr ou .pas em %1\n").arg(folder));
    return 2;
  }

  // Learners' code is compiled and run in a sandbox, never as the superuser; where no sandbox
  // can be made, nothing of theirs runs unless the teacher says so.
  const bool boxed = !options.unconfined;
  TSandboxUser user;
  if (boxed) {
    QString refusal;
    user = SandboxUserFor(::geteuid(), &refusal);
    if (refusal.isEmpty())
      refusal = SandboxUnavailableReason(user);
    if (!refusal.isEmpty()) {
      Print(stderr, QStringLiteral("tarvelo: os programas dos alunos não podem ser isolados: %1.\n"
                                   "Nada foi compilado. Com --sem-isolamento eles são compilados "
                                   "e executados sem essa proteção (inseguro).\n")
                        .arg(refusal));
      return 2;
    }
  } else if (::geteuid() == 0) {
    Print(stderr, QStringLiteral("tarvelo: como root, os programas dos alunos só são compilados e "
                                 "executados isolados; --sem-isolamento foi recusado\n"));
    return 2;
  }
  const TStopSignals stopSignals;
  ResetBatchStop();
  const auto interrupted = [&] {
    Print(stderr, QStringLiteral("tarvelo: interrompido (sinal %1); as compilações e execuções "
                                 "foram paradas, as pastas temporárias removidas e nenhum "
                                 "relatório foi gravado\n")
                      .arg(stopSignals.signal()));
    return 128 + stopSignals.signal();
  };

  const TInstallation installation = ThisInstallation();
  TSettings settings = UserSettings(installation);
  // A kept assembler file would land in the throw-away output folder, and keeping it costs an
  // external assembler run per file.
  settings.compiler.keepAssembler = false;
  const TCompilerProfile profile = TCompilerProfile::native();
  const QString compilerDir = CompilerDir(installation.programDir, profile);
  const TMessageCatalogue catalogue = TMessageCatalogue::fromCompilerBinDir(installation.binDir);
  // Each file's program and compiled units go to a folder of its own: two files of one name
  // (prog.pas, prog.tpr) or two programs using one unit never write to one place, and no
  // submission reaches another's.
  const QTemporaryDir outputs(SandboxPrivateRoot(user) + QStringLiteral("/tarvelo-pasta-XXXXXX"));
  if (!outputs.isValid() ||
      (user.switchUser && ::chmod(QFile::encodeName(outputs.path()).constData(), 0711) != 0)) {
    Print(stderr, QStringLiteral("tarvelo: não foi possível criar uma pasta temporária\n"));
    return 2;
  }
  const QStringList forbidden = {
      QFileInfo(folder).canonicalFilePath(),
      options.casesFolder.isEmpty() ? QString()
                                    : QFileInfo(options.casesFolder).canonicalFilePath()};

  const int total = int(files.size());
  QList<TBatchRow> rows(total);
  QList<TCompilerCommand> commands;
  TCompileBoxing boxing;
  boxing.user = user;
  QList<int> compiled; // index in files of each command
  QStringList programs(total);
  int shown = 0;
  const auto progress = [&](int i) {
    const TBatchRow &row = rows.at(i);
    QString line = QStringLiteral("[%1/%2] ").arg(++shown).arg(total) + PrintableText(row.file) +
                   QStringLiteral(": ");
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
              Excerpt(row.firstError);
    Print(stdout, line + QLatin1Char('\n'));
  };
  const auto refuse = [&](int i, const QString &why) {
    rows[i].status = TBatchRow::Status::Failed;
    rows[i].errors = 1;
    rows[i].firstError = why;
    progress(i);
  };

  // The name the compiler gives each file in its messages.
  QStringList namesInMessages(total);
  for (int i = 0; i < total; ++i) {
    const QString path = files.at(i).absoluteFilePath();
    const QString fileName = files.at(i).fileName();
    rows[i].file = fileName;
    // A link could stand for any file the grader may read (/etc/shadow, as the superuser).
    if (files.at(i).isSymLink() || !files.at(i).isFile()) {
      refuse(i, QStringLiteral("não é um arquivo comum (é um link ou um dispositivo); não foi "
                               "compilado"));
      continue;
    }
    // Characters the compiler cannot take and the length of the path it is given: in the box
    // that is the short /entrega/ path.
    const QString refused =
        UncompilablePathBody(boxed ? QStringLiteral("/entrega/") + fileName : path, true);
    if (!refused.isEmpty()) {
      rows[i].status = TBatchRow::Status::Failed;
      rows[i].errors = 1;
      FirstErrorOf({refused}, &rows[i].firstError, &rows[i].firstErrorLine);
      progress(i);
      continue;
    }
    // The compiler tells names line by line: inside the box a control character in the
    // name becomes "_".
    QString boxedName = fileName;
    for (QChar &c : boxedName)
      if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        c = QLatin1Char('_');
    namesInMessages[i] = boxed ? boxedName : fileName;
    const QString own = outputs.path() + QLatin1Char('/') + QString::number(i);
    const QString outDir = boxed ? own + QStringLiteral("/saida") : own;
    const bool ready =
        boxed ? MakePrivateFolder(own, 0700, user) && MakePrivateFolder(outDir, 0700, user) &&
                    MakePrivateFolder(own + QStringLiteral("/fonte"), 0700, user) &&
                    CopySubmission(path, own + QStringLiteral("/fonte/") + boxedName, user)
              : QDir().mkpath(outDir);
    if (!ready) {
      refuse(i, QStringLiteral("não foi possível criar a pasta de saída"));
      continue;
    }
    // In the box the submission is the only file of its folder, and its outputs go to a
    // folder of its own.
    const QString source = boxed ? QStringLiteral("/entrega/") + boxedName : path;
    TCompilerCommand command =
        WithOutputFolder(BuildCompilerCommandLine(settings.compiler, source, KindFromPath(path),
                                                  false, installation.programDir, profile),
                         boxed ? QStringLiteral("/saida") : outDir);
    // Line information only when the programs run, so a runtime error in a case is reported
    // with its line; without cases the programs are thrown away unseen.
    if (!cases.isEmpty())
      command = WithLineInfo(command);
    if (boxed) {
      TSandboxPlan plan;
      plan.binds = {{own + QStringLiteral("/fonte/") + boxedName, source, false},
                    {outDir, QStringLiteral("/saida"), true}};
      command = BoxedCompileCommand(WithAbsoluteDirs(command, compilerDir), forbidden,
                                    &plan.binds);
      // The compiler's own configuration names the standard units and the linker's folders,
      // as outside the box; nothing else of /etc is there.
      const QString config = QFileInfo(QStringLiteral("/etc/fpc.cfg")).canonicalFilePath();
      if (!config.isEmpty())
        plan.binds.append({config, QStringLiteral("/etc/fpc.cfg"), false});
      plan.workDir = QStringLiteral("/saida");
      plan.environment = {QStringLiteral("LC_ALL=C")};
      plan.limits.cpuSeconds = options.compileLimitSeconds + 1;
      plan.limits.memoryBytes = 1024LL * 1024 * 1024;
      plan.limits.fileBytes = 256LL * 1024 * 1024;
      plan.limits.processes = 16;
      boxing.plans << plan;
    }
    commands << command;
    compiled << i;
    programs[i] = outDir + QLatin1Char('/') + BaseNameOf(boxed ? boxedName : fileName);
  }

  CompileAll(
      commands, compilerDir, options.tasks, options.compileLimitSeconds * 1000,
      [&](int c, const TBatchCompile &compile) {
        const int i = compiled.at(c);
        TBatchRow &row = rows[i];
        if (BatchStopRequested())
          return;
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
        TCompileListing listing =
            ListCompileRun(compile.run, commands.at(c).program, listingOptions);
        PlaceListingInSource(listing, files.at(i).absoluteFilePath(), namesInMessages.at(i));
        row.errors = listing.diagnosticErrors();
        row.warnings = listing.warnings;
        row.status = listing.errors == 0 ? TBatchRow::Status::Compiled : TBatchRow::Status::Failed;
        FirstErrorOf(listing.items, &row.firstError, &row.firstErrorLine);
        // Killed for memory: the compiler's own words say little.
        if (boxed && compile.run.crashed && compile.run.exitCode == SIGKILL)
          row.firstError = QStringLiteral("a compilação passou do limite de memória (1 GB)");
        progress(i);
      },
      boxed ? &boxing : nullptr);
  if (stopSignals.signal() != 0)
    return interrupted();

  TBatchReport report;
  report.folder = QDir::toNativeSeparators(options.folder);
  report.generated = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  report.timeLimitSeconds = options.compileLimitSeconds;
  bool allPassed = true;

  if (!cases.isEmpty()) {
    report.runLimitMs = options.runLimitMs;
    report.weighted =
        QFileInfo(QDir(options.casesFolder).filePath(QStringLiteral("exercicio.ini"))).isFile();
    for (const TExerciseCase &c : cases) {
      report.caseNames << c.name;
      report.caseWeights << c.weight;
      report.caseHidden << c.hidden;
    }
    QList<TCaseRun> runs;
    QList<QPair<int, int>> owners; // (file, case) of each run
    for (int i = 0; i < total; ++i) {
      rows[i].cases.resize(cases.size());
      if (rows.at(i).status != TBatchRow::Status::Compiled)
        continue;
      // A unit compiles without a program to run.
      if (!QFileInfo(programs.at(i)).isFile()) {
        for (TCaseOutcome &outcome : rows[i].cases)
          outcome.kind = TCaseOutcome::Kind::NotAProgram;
        Print(stdout, QStringLiteral("%1: não é um programa\n").arg(PrintableText(rows.at(i).file)));
        continue;
      }
      for (int k = 0; k < int(cases.size()); ++k) {
        runs.append({programs.at(i), cases.at(k).inputPath});
        owners.append({i, k});
      }
    }
    TRunLimits limits;
    limits.wallMs = options.runLimitMs;
    QList<int> left(total, 0);
    for (const auto &owner : owners)
      ++left[owner.first];
    const auto judged = [&](int r, const TConfinedRun &run) {
      const auto [i, k] = owners.at(r);
      rows[i].cases[k] =
          JudgeCase(run, cases.at(k).expected, options.exitCodeCounts, cases.at(k).comparison);
      if (--left[i] > 0 || BatchStopRequested())
        return;
      int passed = 0;
      for (const TCaseOutcome &outcome : rows.at(i).cases)
        passed += outcome.kind == TCaseOutcome::Kind::Passed ? 1 : 0;
      QStringList outcomes;
      for (int k2 = 0; k2 < int(cases.size()); ++k2)
        outcomes << PrintableText(cases.at(k2).name) + QStringLiteral(": ") +
                        CaseOutcomeText(rows.at(i).cases.at(k2));
      QString score;
      if (report.weighted)
        score = QStringLiteral(", nota ") + ScoreText(RowScore(report, rows.at(i)));
      Print(stdout,
            QStringLiteral("%1: %2 de %3 casos passaram%4 (%5)\n")
                .arg(PrintableText(rows.at(i).file), QString::number(passed),
                     QString::number(cases.size()), score, outcomes.join(QStringLiteral("; "))));
    };
    if (boxed) {
      RunBoxed(runs, limits, options.tasks, user, judged);
    } else {
      // The learner's program must not reach the submissions, the cases or the reports.
      const QStringList hidden = {folder, QFileInfo(options.casesFolder).absoluteFilePath()};
      RunConfined(runs, limits, options.tasks, hidden, judged);
    }
    if (stopSignals.signal() != 0)
      return interrupted();
    for (const TBatchRow &row : rows)
      for (const TCaseOutcome &outcome : row.cases)
        allPassed = allPassed && outcome.kind == TCaseOutcome::Kind::Passed;
  }
  for (const TBatchRow &row : rows)
    allPassed = allPassed && row.status == TBatchRow::Status::Compiled;
  report.rows = rows;

  // Each report on its own: one refused still leaves the other.
  const QString csvPath = folder + QStringLiteral("/relatorio.csv");
  const QString htmlPath = folder + QStringLiteral("/relatorio.html");
  bool written = true;
  for (const auto &[name, bytes] :
       {std::pair{QStringLiteral("relatorio.csv"), ReportCsv(report)},
        std::pair{QStringLiteral("relatorio.html"), ReportHtml(report).toUtf8()}}) {
    QString error;
    if (WriteReport(folder, name, bytes, &error))
      continue;
    Print(stderr, QStringLiteral("tarvelo: não foi possível gravar o relatório em %1: %2\n")
                      .arg(PrintableText(folder), error));
    written = false;
  }
  if (!written)
    return 2;
  Print(stdout, QStringLiteral("Relatório gravado em %1 e %2\n")
                    .arg(PrintableText(csvPath), PrintableText(htmlPath)));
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

void Print(FILE *stream, const QString &text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}
