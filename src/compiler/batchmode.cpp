// Batch compiling: the user's settings, the IDE's own command line, runner and listing, so the
// lines printed are the lines the message list would hold.
#include "compiler/batchmode.h"

#include "compiler/commandline.h"
#include "compiler/compileoutput.h"
#include "compiler/compilerprocess.h"
#include "compiler/messagecatalogue.h"
#include "pages/pagetable.h"
#include "platform/installation.h"
#include "platform/textfile.h"
#include "settings/settings.h"
#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

// Writes the text as UTF-8 and flushes at once, so lines reach stdout and stderr in the order they
// were printed.
void Print(FILE *stream, const QString &text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}

QString Usage() {
  return QStringLiteral(
      "Uso: tarvelo [ARQUIVO]\n"
      "     tarvelo --compilar ARQUIVO\n"
      "     tarvelo --verificar ARQUIVO\n"
      "\n"
      "Sem opções, abre o ambiente Tarvelo, com ARQUIVO como primeira página.\n"
      "\n"
      "  --compilar ARQUIVO   compila ARQUIVO com as configurações do usuário e mostra as\n"
      "                       mensagens como a lista de mensagens do ambiente, sem abrir janelas\n"
      "  --verificar ARQUIVO  apenas verifica a sintaxe de ARQUIVO\n"
      "  --help               mostra esta ajuda e sai\n"
      "  --version            mostra a versão e sai\n"
      "\n"
      "Código de saída: 0 sem erros, 1 com erros, 2 quando o arquivo não pode ser lido ou o\n"
      "compilador não pode ser executado.\n");
}

// Returns the exit code Usage describes. It is 2 when the file cannot be read or the compiler run
// does not finish, 1 when the listing counts errors, else 0. A refused path becomes an error item,
// so it ends with 1, not 2.
int Compile(const QString &fileArgument, bool syntaxCheck) {
  const TInstallation installation =
      TInstallation::forProgramDir(QCoreApplication::applicationDirPath());
  TSettings settings;
  // Defaults go in first, so anything the settings file lacks keeps its default. A failed read is
  // only reported on stderr, and the compile goes on with whatever was read.
  GravaDefault(DefaultScopeAll, settings);
  // A user who never started the IDE compiles with the fresh defaults; nothing is written.
  if (QFileInfo(installation.dataDir + SettingsFileName()).isFile()) {
    const TSettingsFileResult read = LeINI(settings, installation.dataDir);
    if (!read.ok)
      Print(stderr, read.error + QLatin1Char('\n'));
  }

  const QString path = QFileInfo(fileArgument).absoluteFilePath();
  QString error;
  // The exists test comes first, and ": " plus the reason is appended only when ReadSourceFile
  // gave one. For example, a missing a.pas prints "tarvelo: não foi possível ler o arquivo a.pas".
  if (!QFileInfo(fileArgument).exists() || !ReadSourceFile(path, &error)) {
    Print(stderr,
          QStringLiteral("tarvelo: não foi possível ler o arquivo %1%2\n")
              .arg(fileArgument, error.isEmpty() ? QString() : QStringLiteral(": ") + error));
    return 2;
  }

  const TCompilerProfile profile = TCompilerProfile::native();
  const TCompilerCommand command = BuildCompilerCommandLine(
      settings.compiler, path, KindFromPath(path), syntaxCheck, installation.programDir, profile);
  TListingOptions options;
  options.showWarnings = settings.compiler.showWarnings;
  options.showHints = settings.compiler.showHints;
  options.pageName = PageNameFromPath(path);
  TCompileListing listing;
  // The same answers as the IDE's list: a path the compiler cannot take is refused before it
  // starts; a compiler that crashes or fails without a word is an error.
  const QString refused =
      UncompilablePathBody(path, (!syntaxCheck && KindFromPath(path) != PageKindUnit) ||
                                     settings.compiler.keepAssembler);
  if (!refused.isEmpty()) {
    listing.add(refused, TMessageKind::Error);
  } else {
    const TCompilerRun run = RunCompile(command, CompilerDir(installation.programDir, profile));
    // Any status but Finished prints the start-failure item on stdout, where the listing would go,
    // and exits with 2 without listing anything.
    if (run.status != TCompilerRun::Status::Finished) {
      Print(stdout,
            CompilerMessageItem(CompilerStartFailedBody(command.program)) + QLatin1Char('\n'));
      return 2;
    }
    // The catalogue is read only when the compiler ran. options.catalogue points at this local,
    // which outlives the ListCompileRun call in the same block.
    const TMessageCatalogue catalogue = TMessageCatalogue::fromCompilerBinDir(installation.binDir);
    options.catalogue = &catalogue;
    listing = ListCompileRun(run, command.program, options);
  }
  QString out;
  for (const QString &item : listing.items)
    out += item + QLatin1Char('\n');
  Print(stdout, out);
  // Warnings and hints alone still give 0.
  return listing.errors > 0 ? 1 : 0;
}

} // namespace

// A return of -1 means the arguments ask for no batch work: no argument at all, or a first
// argument that is none of the options, such as a file name. Any other value is an exit code.
int RunBatchMode(int argc, char *argv[]) {
  if (argc < 2)
    return -1;
  const char *option = argv[1];
  const bool compile = std::strcmp(option, "--compilar") == 0;
  const bool check = std::strcmp(option, "--verificar") == 0;
  const bool help = std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0;
  const bool version = std::strcmp(option, "--version") == 0;
  if (!compile && !check && !help && !version)
    return -1;

  // The application object, with no GUI, is made only once an option is recognised. Compile needs
  // it for applicationDirPath.
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Tarvelo"));
  QCoreApplication::setOrganizationName(QStringLiteral("Morvek Technology"));
  if (help) {
    Print(stdout, Usage());
    return 0;
  }
  if (version) {
    Print(stdout, QStringLiteral("tarvelo " TARVELO_VERSION "\n"));
    return 0;
  }
  // Help and version returned above, so extra arguments do not matter for them. "tarvelo
  // --compilar" alone (argc 2), or with two files (argc 4), prints the complaint and the usage and
  // exits with 2.
  if (argc != 3) {
    Print(stderr, QStringLiteral("tarvelo: %1 pede exatamente um ARQUIVO\n\n")
                          .arg(QString::fromLocal8Bit(option)) +
                      Usage());
    return 2;
  }
  // The path is decoded with the locale's 8-bit encoding.
  return Compile(QString::fromLocal8Bit(argv[2]), check);
}
