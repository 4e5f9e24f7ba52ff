// The command line's batch commands: which one was asked for, its options, and the one-file
// compile, whose lines are the lines the message list would hold.
#include "grading/batchmode.h"

#include "grading/batchfolder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

// The help text: --help prints it to stdout, and every usage error prints it to stderr after the
// reason. Its exit-code paragraph lists 0, 1, 2 and 128 + signal, which are the codes the batch
// commands pass through as the process's own.
QString Usage() {
  return QStringLiteral(
      "Uso: tarvelo [ARQUIVO]\n"
      "     tarvelo --compilar ARQUIVO [--tempo-limite S]\n"
      "     tarvelo --verificar ARQUIVO [--tempo-limite S]\n"
      "     tarvelo --executar ARQUIVO [PARÂMETROS...]\n"
      "     tarvelo --compilar PASTA [--tarefas N] [--tempo-limite S] [--sem-isolamento]\n"
      "     tarvelo --testar PASTA --casos CASOS [--tarefas N] [--tempo-limite S]\n"
      "                                          [--tempo-execucao S] [--exigir-codigo-zero]\n"
      "                                          [--sem-isolamento]\n"
      "\n"
      "Sem opções, abre o ambiente Tarvelo, com ARQUIVO como primeira página.\n"
      "\n"
      "  --compilar ARQUIVO   compila ARQUIVO com as configurações do usuário e mostra as\n"
      "                       mensagens como a lista de mensagens do ambiente, sem abrir janelas\n"
      "  --verificar ARQUIVO  apenas verifica a sintaxe de ARQUIVO\n"
      "  --executar ARQUIVO   compila ARQUIVO e executa o programa neste terminal, com os\n"
      "                       PARÂMETROS dados; um erro de execução é mostrado em português,\n"
      "                       com a linha onde ocorreu\n"
      "  --compilar PASTA     compila cada .tpr e .pas de PASTA, mostra uma linha por arquivo e\n"
      "                       grava relatorio.csv (separado por ponto e vírgula) e\n"
      "                       relatorio.html em PASTA\n"
      "  --testar PASTA       como --compilar PASTA, e executa cada programa com cada caso de\n"
      "                       teste de CASOS (pares nome.entrada e nome.saida), comparando a\n"
      "                       saída com a esperada\n"
      "                       Cada arquivo é compilado e cada programa executado isolado pelo\n"
      "                       bubblewrap (pacote bubblewrap): sem rede, sem ver os arquivos do\n"
      "                       professor nem os dos colegas, com limites de tempo, memória,\n"
      "                       processos e saída; como root, isolado como o usuário nobody\n"
      "  --casos CASOS        a pasta dos casos de teste de --testar; um exercicio.ini nela\n"
      "                       dá a cada caso seu peso e sua forma de comparar, e os\n"
      "                       relatórios mostram a nota ponderada de cada programa\n"
      "  --tarefas N          quantas compilações ou execuções ao mesmo tempo (padrão: 2)\n"
      "  --tempo-limite S     interrompe a compilação que passar de S segundos (padrão: 30)\n"
      "  --tempo-execucao S   interrompe a execução de um caso que passar de S segundos\n"
      "                       (padrão: 5)\n"
      "  --exigir-codigo-zero um caso só passa se o programa terminar com o código de saída 0\n"
      "                       (sem a opção, o código diferente de 0 aparece na coluna\n"
      "                       \"Códigos de saída\")\n"
      "  --sem-isolamento     INSEGURO: compila e executa os programas dos alunos sem o\n"
      "                       bubblewrap, onde ele não pode funcionar; um aluno pode então ler\n"
      "                       e apagar arquivos do professor. Recusado como root\n"
      "  --help               mostra esta ajuda e sai\n"
      "  --version            mostra a versão e sai\n"
      "\n"
      "Código de saída: 0 sem erros, 1 com erros (numa pasta: algum arquivo não compilou ou\n"
      "algum caso falhou), 2 quando o arquivo ou a pasta não pode ser lido, o compilador não\n"
      "pode ser executado, os programas não podem ser isolados ou as opções estão erradas;\n"
      "128 + o sinal quando interrompido (Ctrl+C). Com --executar, o código de saída do\n"
      "programa quando ele chega a ser executado.\n");
}

// Puts each listing item on a line of its own, with a newline after the last one too, so the
// printed lines match the message list one to one. For example, {"a", "b"} gives "a\nb\n", and an
// empty listing prints nothing at all.
QString Joined(const QStringList &items) {
  QString out;
  for (const QString &item : items)
    out += item + QLatin1Char('\n');
  return out;
}

// The one-file path of --compilar and --verificar. It finds the installation beside the
// executable, reads the user's settings without writing them, and compiles with the given time
// limit. Line information is left to the settings, because lineInfo is false here. It prints the
// listing to stdout and returns CompileOne's 0, 1 or 2 unchanged as the exit code.
int Compile(const QString &fileArgument, bool syntaxCheck, int limitSeconds) {
  const TInstallation installation = ThisInstallation();
  const TOneCompile compile = CompileOne(fileArgument, syntaxCheck, installation,
                                         UserSettings(installation), false, limitSeconds);
  Print(stdout, Joined(compile.listing.items));
  return compile.code;
}

} // namespace

namespace {

// Reads the options that follow a folder: --tarefas N, --tempo-limite S, --tempo-execucao S and,
// for --testar, --casos CASOS. False, with the reason, on anything else.
bool ReadFolderOptions(const QStringList &args, bool testing, TFolderOptions *options,
                       QString *error) {
  // Walks the arguments in pairs. The two flags take no value; every other name consumes the next
  // argument as its value, so for those names i advances by two per pass.
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &name = args.at(i);
    if (name == QStringLiteral("--sem-isolamento")) {
      options->unconfined = true;
      continue;
    }
    // The flag is accepted only under --testar. Under --compilar it falls through: as the last
    // argument it is refused as needing a value, and otherwise the argument after it is consumed
    // as its value and the name is then refused as unknown.
    if (name == QStringLiteral("--exigir-codigo-zero") && testing) {
      options->exitCodeCounts = true;
      continue;
    }
    // A name with nothing after it. If it starts with "--" it is reported as missing its value;
    // anything else, such as a stray second file name, is reported as an unknown option.
    if (i + 1 >= args.size()) {
      *error = name.startsWith(QStringLiteral("--"))
                   ? QStringLiteral("%1 pede um valor").arg(name)
                   : QStringLiteral("opção desconhecida: %1").arg(name);
      return false;
    }
    const QString value = args.at(++i);
    bool ok = false;
    if (name == QStringLiteral("--casos") && testing) {
      options->casesFolder = value;
      ok = true;
    } else if (name == QStringLiteral("--tarefas")) {
      // toInt clears ok for text that is not a number, and the range check then runs on top of it.
      // For example, "0" and "100" both end in "valor inválido para --tarefas".
      options->tasks = value.toInt(&ok);
      ok = ok && options->tasks >= 1 && options->tasks <= 64;
    } else if (name == QStringLiteral("--tempo-limite")) {
      options->compileLimitSeconds = value.toInt(&ok);
      ok = ok && options->compileLimitSeconds >= 1;
    } else if (name == QStringLiteral("--tempo-execucao")) {
      const double seconds = value.toDouble(&ok);
      ok = ok && seconds > 0 && seconds <= 3600;
      options->runLimitMs = int(seconds * 1000);
    } else {
      *error = QStringLiteral("opção desconhecida: %1").arg(name);
      return false;
    }
    if (!ok) {
      *error = QStringLiteral("valor inválido para %1: %2").arg(name, value);
      return false;
    }
  }
  // This is checked only after every argument has been read, so --casos may appear anywhere among
  // the options. Without it, --testar is a usage error that exits with 2.
  if (testing && options->casesFolder.isEmpty()) {
    *error = QStringLiteral("--testar pede --casos CASOS");
    return false;
  }
  return true;
}

} // namespace

// Decides from argv[1] alone whether this is a batch command line. The -1 path returns before any
// QCoreApplication is built, so the caller can go on to create the IDE's own application.
int RunBatchMode(int argc, char *argv[]) {
  if (argc < 2)
    return -1;
  const char *option = argv[1];
  const bool compile = std::strcmp(option, "--compilar") == 0;
  const bool check = std::strcmp(option, "--verificar") == 0;
  const bool execute = std::strcmp(option, "--executar") == 0;
  const bool test = std::strcmp(option, "--testar") == 0;
  const bool help = std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0;
  const bool version = std::strcmp(option, "--version") == 0;
  if (!compile && !check && !execute && !test && !help && !version)
    return -1;

  // The core application lives until the batch command returns. RunFolder and RunProgram both
  // depend on it being there.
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
  // Only the arguments after the command word are kept, each decoded with the local 8-bit codec.
  QStringList args;
  for (int i = 2; i < argc; ++i)
    args << QString::fromLocal8Bit(argv[i]);
  const auto usageError = [&](const QString &why) {
    Print(stderr, QStringLiteral("tarvelo: ") + why + QStringLiteral("\n\n") + Usage());
    return 2;
  };
  // Every command needs a file or a folder. For example, "tarvelo --testar" on its own exits with
  // 2 and the message "--testar pede um ARQUIVO".
  if (args.isEmpty())
    return usageError(QStringLiteral("%1 pede um ARQUIVO").arg(QString::fromLocal8Bit(option)));
  // Everything after the file belongs to the program.
  if (execute)
    return RunProgram(args.first(), args.mid(1));
  // --testar always means folder mode. --compilar means folder mode only when its first argument
  // is an existing directory, and otherwise it is treated as a single file. --verificar never
  // reaches folder mode.
  if (test || (compile && QFileInfo(args.first()).isDir())) {
    TFolderOptions options;
    options.folder = args.first();
    QString error;
    if (!ReadFolderOptions(args.mid(1), test, &options, &error))
      return usageError(error);
    return RunFolder(options);
  }
  // One file takes the folder mode's time limit, and its option.
  TFolderOptions limits;
  // After a single file, the only option accepted is --tempo-limite, and it must come first. For
  // example, "a.pas b.pas" is refused with "pede exatamente um ARQUIVO".
  const QStringList rest = args.mid(1);
  if (!rest.isEmpty() && rest.first() != QStringLiteral("--tempo-limite"))
    return usageError(
        QStringLiteral("%1 pede exatamente um ARQUIVO").arg(QString::fromLocal8Bit(option)));
  QString error;
  // Reuses the folder parser with testing off, purely to read the time limit into a TFolderOptions
  // that still holds its defaults. This is why one file gets the folder mode's default of 30
  // seconds.
  if (!ReadFolderOptions(rest, false, &limits, &error))
    return usageError(error);
  // check chooses a syntax check only (--verificar); otherwise the file is fully compiled.
  return Compile(args.first(), check, limits.compileLimitSeconds);
}
