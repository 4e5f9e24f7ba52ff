// The compile cycle through the IDE's own driver with the real Free Pascal compiler: messages,
// navigation, the painted line, the built program and its run, the walks over several pages,
// cancelling, a missing compiler, the message list's menu, and the batch mode.
#include "app/tfrm_tarveloprincipal.h"
#include "toolchain/buildstate.h"
#include "compiler/compiledriver.h"
#include "messages/errorline.h"
#include "messages/messagelistwidget.h"
#include "compiler/programlaunch.h"
#include "compiler/tfrm_compilando.h"
#include "common/commands.h"
#include "common/messagemodel.h"
#include "editor/tpageeditor.h"
#include "faketerminal.h"
#include "mainwindowfixture.h"
#include "testfiles.h"
#include "pages/filelist.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <QStatusBar>

#include <csignal>
#include <unistd.h>

namespace {

const char *const CleanProgram =
    "program ola;\nvar i: integer;\nbegin\n  writeln('Olá do programa');\n"
    "  for i := 1 to ParamCount do\n    writeln('[', ParamStr(i), ']');\nend.\n";
const char *const FaultyProgram =
    "program erros;\nvar x: integer;\nbegin\n  x := 1;\n  writelnx(x);\nend.\n";
const char *const WarningProgram =
    "program alerta;\nvar x, y: integer;\nbegin\n  y := x;\n  writeln('rodou ', y);\nend.\n";

TMessageList *List() {
  return TMessageList::instance();
}

QString StatusText() {
  return CompileWindow()->lb_status->text();
}

// Starts the IDE with no page open.
void StartEmpty(MainWindowFixture &f) {
  f.start();
  FecharTab(true, false);
  QVERIFY(!frm_Child);
}

int Open(const QString &path) {
  CriarProjeto(path, 0);
  return CurrentPage;
}

// The compiler of the build tree, behind the installation's link.
QString RealCompiler() {
  const QString link = QStringLiteral(TEST_INSTALL_DIR "/bin/" TARVELO_NATIVE_COMPILER);
  const QString target = QFileInfo(link).symLinkTarget();
  return target.isEmpty() ? link : target;
}

// Puts a shell script in place of the test installation's compiler.
void ReplaceCompiler(MainWindowFixture &f, const QByteArray &script) {
  const QString compiler = f.installation().path(QStringLiteral("bin/" TARVELO_NATIVE_COMPILER));
  QFile::remove(compiler);
  Write(compiler, "#!/bin/sh\n" + script);
  QFile::setPermissions(compiler, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

// The batch mode of a copy of the program placed in the test installation, so it compiles with
// that installation's compiler.
struct BatchRun {
  int code = -1;
  QString out;
};
BatchRun RunBatch(const TestInstallation &installation, const QStringList &arguments) {
  const QString exe = installation.path(QStringLiteral("tarvelo"));
  if (!QFileInfo::exists(exe)) {
    QFile::copy(QStringLiteral(TARVELO_EXE), exe);
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  QProcess process;
  process.start(exe, arguments);
  BatchRun result;
  if (!process.waitForFinished(120000))
    return result;
  result.code = process.exitCode();
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  return result;
}

const char *const LinkFailProgram =
    "program liga;\n{$linklib naoexistetarvelo}\nbegin\n  writeln(1);\nend.\n";

// Publishes one row the way a feature does.
void Publish(const char *category, const QString &text, TMessageSeverity severity,
             const QString &file = QString(), int line = 0, int column = 0) {
  TMessageRecord r;
  r.category = QLatin1String(category);
  r.severity = severity;
  r.text = text;
  r.file = file;
  r.line = line;
  r.column = column;
  Messages().publish(r);
}
} // namespace

class TstCompileDriver : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    if (!QFileInfo(QStringLiteral(TEST_INSTALL_DIR "/bin/" TARVELO_NATIVE_COMPILER)).isExecutable())
      QSKIP("no Free Pascal compiler in the build tree");
  }

  // A clean program in a folder with blanks and accents: "Compilado", the program built where
  // exePath says, its output seen in the terminal run, which reports its exit code.
  void cleanProgramBuildsAndRuns() {
    MainWindowFixture f;
    StartEmpty(f);
    FakeTerminal terminal;
    Preferences.minimizeOnRun = true; // a Run would wait for the program: no race below
    QTemporaryDir dir;
    const QString path =
        Write(dir.filePath(QStringLiteral("meus programas ção/olá mundo.tpr")), CleanProgram);
    const int page = Open(path);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(StatusText(), QStringLiteral("Compilado"));
    QCOMPARE(CompileWindow()->lb_cap_status->text(), QStringLiteral("Pronto:"));
    QCOMPARE(CompileWindow()->Button->text(), QStringLiteral("OK"));
    QCOMPARE(CompileWindow()->lb_erros->text(), QStringLiteral("0"));
    QCOMPARE(CompileWindow()->lb_linhas->text(), QStringLiteral("8"));
    QCOMPARE(PageTable[page].exePath, dir.filePath(QStringLiteral("meus programas ção/olá mundo")));
    QVERIFY(QFileInfo(PageTable[page].exePath).isExecutable());
    QCOMPARE(List()->count(), 0);

    // Waited for (minimised IDE), and started without waiting.
    Commands().trigger(QLatin1String(Cmd::Executar));
    QVERIFY2(terminal.waitForScreen(QStringLiteral("Pressione Enter para fechar")),
             qPrintable(terminal.screen()));
    QVERIFY(terminal.screen().contains(QStringLiteral("Olá do programa")));
    QVERIFY(terminal.screen().contains(QStringLiteral("código de saída 0")));
    QVERIFY(terminal.screen().contains(QStringLiteral("Pressione Enter para fechar")));
    QVERIFY(!f.window()->isMinimized());
    Preferences.minimizeOnRun = false;
    f.prompts().answers.enqueue(QStringLiteral("\"dois termos\" $HOME"));
    Commands().trigger(QLatin1String(Cmd::ExecutarParametros));
    QVERIFY(terminal.waitForScreen(QStringLiteral("[dois termos]\n[$HOME]\n")));
    QVERIFY(f.prompts().messages().isEmpty());
  }

  // A program that crashes says so in the terminal window instead of vanishing.
  void crashIsReported() {
    MainWindowFixture f;
    StartEmpty(f);
    FakeTerminal terminal;
    Preferences.minimizeOnRun = true; // a Run would wait for the program: no race below
    QTemporaryDir dir;
    Open(Write(dir.filePath(QStringLiteral("quebra.tpr")),
               "program quebra;\nvar p: ^integer;\nbegin\n  p := nil;\n  p^ := 1;\nend.\n"));
    Commands().trigger(QLatin1String(Cmd::Executar));
    QVERIFY2(terminal.waitForScreen(
                 QStringLiteral("O programa terminou com o erro de execução 216 (acesso inválido à "
                                "memória).")),
             qPrintable(terminal.screen()));
  }

  // Errors: translated items, "Existem erros", the first item selected, the caret on the error
  // and the line painted until the text changes; Run starts nothing.
  void errorsNavigateAndPaint() {
    MainWindowFixture f;
    StartEmpty(f);
    FakeTerminal terminal;
    Preferences.minimizeOnRun = true; // a Run would wait for the program: no race below
    QTemporaryDir dir;
    const int page = Open(Write(dir.filePath(QStringLiteral("erros.tpr")), FaultyProgram));
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(StatusText(), QStringLiteral("Existem erros"));
    QCOMPARE(List()->texts(),
             QStringList({">   [Erro] erros.tpr(5,3): Identificador \"writelnx\" não encontrado",
                          ">   [Fatal] erros: Existe 1 erro na compilação do módulo.",
                          ">   [Fatal] Compilação abortada"}));
    // The two closing rows only sum the one error up.
    QCOMPARE(CompileWindow()->lb_erros->text(), QStringLiteral("1"));
    QCOMPARE(List()->currentRow(), 0);
    QCOMPARE(PageTable[page].exePath, QStringLiteral("%"));
    TPageEditor *editor = PageTable[page].editor;
    QCOMPARE(editor->caretLine(), 5);
    QCOMPARE(editor->caretColumn(), 3);
    QCOMPARE(ErrorLine, 5);
    QVERIFY(PaintsErrorLine(editor, 5));
    QVERIFY(!PaintsErrorLine(editor, 4));
    QVERIFY(f.window()->messagesWindow()->isVisible());

    editor->insert(QStringLiteral(" "));
    QCOMPARE(ErrorLine, -1);
    QVERIFY(!PaintsErrorLine(editor, 5));

    Commands().trigger(QLatin1String(Cmd::Executar));
    QVERIFY(terminal.screen().isEmpty());

    // A double click on an item without a position, or naming a file found nowhere, moves
    // nothing and paints nothing.
    editor->setCursorPosition(0, 0);
    List()->setCurrentRow(1);
    QVERIFY(!List()->ClickMensagens());
    Publish(MessageCategory::Compiler, QStringLiteral(">   [Erro] naoexiste.pas(3,2): Expressão ilegal"),
            TMessageSeverity::Error, QStringLiteral("naoexiste.pas"), 3, 2);
    List()->setCurrentRow(List()->count() - 1);
    QVERIFY(!List()->ClickMensagens());
    QCOMPARE(editor->caretLine(), 1);
    QCOMPARE(ErrorLine, 5); // from the jump of the Run's compile, untouched
    QVERIFY(!PaintsErrorLine(editor, 3));
  }

  // A page whose file name has a blank still leads to its line.
  void blankInFileNameNavigates() {
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    const int page = Open(Write(dir.filePath(QStringLiteral("meu programa.tpr")), FaultyProgram));
    Open(Write(dir.filePath(QStringLiteral("outro.tpr")), CleanProgram));
    Pages().activate(page - 1);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(List()->texts().value(0),
             QStringLiteral(">   [Erro] meu programa.tpr(5,3): Identificador \"writelnx\" não "
                            "encontrado"));
    PageTable[page].editor->setCursorPosition(0, 0);
    Pages().activate(1);
    List()->setCurrentRow(0);
    QVERIFY(List()->ClickMensagens());
    QCOMPARE(CurrentPage, page);
    QCOMPARE(PageTable[page].editor->caretLine(), 5);
    QVERIFY(PaintsErrorLine(PageTable[page].editor, 5));
  }

  // Warnings shown: listed, "Existem alertas", Run starts nothing. Hidden: Run starts it.
  void warningsShownAndHidden() {
    MainWindowFixture f;
    StartEmpty(f);
    FakeTerminal terminal;
    Preferences.minimizeOnRun = true; // a Run would wait for the program: no race below
    QTemporaryDir dir;
    const int page = Open(Write(dir.filePath(QStringLiteral("alerta.tpr")), WarningProgram));
    CompilerOptions.showHints = false;
    CompilerOptions.showWarnings = true;
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(StatusText(), QStringLiteral("Existem alertas"));
    QCOMPARE(
        List()->texts(),
        QStringList({">   [Alerta] alerta.tpr(4,8): A variável \"x\" não foi inicializada"}));
    QVERIFY(QFileInfo(PageTable[page].exePath).isExecutable()); // built all the same
    QVERIFY(terminal.screen().isEmpty());

    CompilerOptions.showWarnings = false;
    List()->ApagarTodas();
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(StatusText(), QStringLiteral("Compilado"));
    QCOMPARE(List()->count(), 0);
    QVERIFY(terminal.waitForScreen(QStringLiteral("rodou")));
  }

  // An error in a unit beside the page: the jump opens the unit as a new page.
  void unitInPageFolderOpens() {
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("minhaunit.pas")),
          "unit minhaunit;\ninterface\nprocedure Ola;\nimplementation\nprocedure Ola;\nbegin\n"
          "  writelnx('x');\nend;\nend.\n");
    Open(Write(dir.filePath(QStringLiteral("usaunit.tpr")),
               "program usaunit;\nuses minhaunit;\nbegin\n  Ola;\nend.\n"));
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(StatusText(), QStringLiteral("Existem erros"));
    QVERIFY2(List()->texts().value(0).startsWith(QStringLiteral(">   [Erro] minhaunit.pas(7,3):")),
             qPrintable(List()->texts().join(u'\n')));
    QCOMPARE(PageTable.count(), 2);
    QCOMPARE(CurrentPage, 2);
    QCOMPARE(PageTable[2].filePath, dir.filePath(QStringLiteral("minhaunit.pas")));
    QCOMPARE(PageTable[2].editor->caretLine(), 7);
    QCOMPARE(PageTable[2].editor->caretColumn(), 3);
    QVERIFY(PaintsErrorLine(PageTable[2].editor, 7));
    // Choosing another page takes the painted line away.
    Pages().activate(0);
    QCOMPARE(ErrorLine, -1);
    QVERIFY(!PaintsErrorLine(PageTable[2].editor, 7));
  }

  // Compile all: every page compiled in page order, the messages accumulating; Compile
  // selected: only the checked page, with its executable path in its own slot.
  void compileAllAndSelected() {
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    Open(Write(dir.filePath(QStringLiteral("a.tpr")), WarningProgram));
    Open(Write(dir.filePath(QStringLiteral("b.tpr")), FaultyProgram));
    Open(Write(dir.filePath(QStringLiteral("c.tpr")), CleanProgram));
    Pages().activate(1);
    Commands().trigger(QLatin1String(Cmd::CompilarTodos));
    const QStringList items = List()->texts();
    QVERIFY2(items.size() == 4 && items[0].contains(QStringLiteral("a.tpr(4,8)")) &&
                 items[1].contains(QStringLiteral("b.tpr(5,3)")),
             qPrintable(items.join(u'\n')));
    QCOMPARE(CurrentPage, 2); // the page current before
    QVERIFY(QFileInfo(PageTable[1].exePath).isExecutable());
    QCOMPARE(PageTable[2].exePath, QStringLiteral("%"));
    QCOMPARE(PageTable[3].exePath, dir.filePath(QStringLiteral("c")));

    for (int i = 1; i <= 3; ++i) {
      PageTable[i].exePath = QStringLiteral("%");
      QFile::remove(dir.filePath(QStringLiteral("abc").mid(i - 1, 1)));
    }
    ShellFileList()->item(2)->setCheckState(Qt::Checked);
    Commands().trigger(QLatin1String(Cmd::CompilarSelecionadas));
    QCOMPARE(PageTable[1].exePath, QStringLiteral("%"));
    QCOMPARE(PageTable[2].exePath, QStringLiteral("%"));
    QCOMPARE(PageTable[3].exePath, dir.filePath(QStringLiteral("c")));
    QVERIFY(QFileInfo(PageTable[3].exePath).isExecutable());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a"))));
    // A clean compile of a selected page clears the list.
    QCOMPARE(List()->count(), 0);
  }

  // Esc while a slow compiler runs stops it and everything it started; meanwhile nothing else
  // of the IDE can be used or closed.
  void cancelStopsTheCompiler() {
    MainWindowFixture f;
    StartEmpty(f);
    ReplaceCompiler(f, "sleep 60\n");
    QTemporaryDir dir;
    const int page = Open(Write(dir.filePath(QStringLiteral("lento.tpr")), CleanProgram));
    Publish(MessageCategory::Search, QStringLiteral(">   [Procura] lento(1): \"program\""),
            TMessageSeverity::Info);

    bool lockedMeanwhile = false;
    bool closeRefused = false;
    qint64 compilerPid = 0;
    // Checked while the compiler runs: from the driver's own event loop once it has started.
    QObject context;
    QObject::connect(
        CompileWindow(), &Tfrm_compilando::compilerStarted, &context,
        [&](qint64 pid) {
          compilerPid = pid;
          lockedMeanwhile = IsCompiling() && !f.window()->menuBar()->isEnabled() &&
                            !frm_Child->isEnabled() && !List()->isEnabled();
          closeRefused = !f.window()->close() && !frm_Child->subWindow()->close();
          Commands().trigger(QLatin1String(Cmd::Compilar)); // ignored while compiling
          QTest::keyClick(CompileWindow(), Qt::Key_Escape);
        },
        Qt::QueuedConnection);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QVERIFY(compilerPid > 0);
    QVERIFY(lockedMeanwhile);
    QVERIFY(closeRefused);
    // The compiler's whole process group (the shell and its sleep) is gone.
    QTRY_VERIFY(::kill(-pid_t(compilerPid), 0) != 0);
    QCOMPARE(List()->texts(), QStringList({">   [Procura] lento(1): \"program\"",
                                           "Compilação encerrada pelo usuário"}));
    QCOMPARE(PageTable[page].exePath, QStringLiteral("%"));
    QVERIFY(!CompileWindow()->isVisible());
    QVERIFY(!CompileCancelled);
    QTRY_VERIFY(f.window()->menuBar()->isEnabled());
    QVERIFY(frm_Child->isEnabled());
    QVERIFY(f.window()->isVisible());
  }

  // The real compiler on a long program: Esc stops it, so the program is never built.
  void cancelStopsTheRealCompiler() {
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    QByteArray source = "program enorme;\n";
    for (int i = 0; i < 4000; ++i)
      source += QByteArray("procedure P") + QByteArray::number(i) +
                "(a: integer);\nvar b: integer;\nbegin\n  b := a * 2;\n  writeln(b);\nend;\n";
    source += "begin\n  P0(1);\nend.\n";
    const int page = Open(Write(dir.filePath(QStringLiteral("enorme.tpr")), source));
    // Escape once the compiler is running, whatever the machine's speed.
    qint64 compilerPid = 0;
    QObject context;
    QObject::connect(
        CompileWindow(), &Tfrm_compilando::compilerStarted, &context,
        [&](qint64 pid) {
          compilerPid = pid;
          QTest::keyClick(CompileWindow(), Qt::Key_Escape);
        },
        Qt::QueuedConnection);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QVERIFY(compilerPid > 0);
    QCOMPARE(List()->texts(), QStringList({"Compilação encerrada pelo usuário"}));
    QCOMPARE(PageTable[page].exePath, QStringLiteral("%"));
    // Once nothing of the compiler's process group runs, nothing can link the program any more.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(-pid_t(compilerPid), 0) != 0, 20000);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("enorme"))));
  }

  // A compiler that cannot be started is an error: listed, counted, and Run starts nothing.
  void missingCompiler() {
    MainWindowFixture f;
    StartEmpty(f);
    FakeTerminal terminal;
    Preferences.minimizeOnRun = true; // a Run would wait for the program: no race below
    QFile::remove(f.installation().path(QStringLiteral("bin/" TARVELO_NATIVE_COMPILER)));
    QTemporaryDir dir;
    const int page = Open(Write(dir.filePath(QStringLiteral("ola.tpr")), CleanProgram));
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(StatusText(), QStringLiteral("Existem erros"));
    QCOMPARE(CompileWindow()->lb_erros->text(), QStringLiteral("1"));
    QCOMPARE(List()->count(), 1);
    QVERIFY(List()->texts().at(0).startsWith(
        QStringLiteral(">   [Erro] Erro ao executar o compilador: ")));
    QCOMPARE(PageTable[page].exePath, QStringLiteral("%"));
    QVERIFY(terminal.screen().isEmpty());
  }

  // Huge, long-lined and broken compiler output is listed without a crash or a hang.
  void hugeOddOutputIsListed() {
    MainWindowFixture f;
    StartEmpty(f);
    const QString compiler = f.installation().path(QStringLiteral("bin/" TARVELO_NATIVE_COMPILER));
    QFile::remove(compiler);
    Write(compiler, "#!/bin/sh\n"
                    "yes 'big.tpr(7,1) Error: Identifier not found \"a\"' | head -n 100000\n"
                    "printf 'big.tpr(1,1) Error: '; head -c 1000000 /dev/zero | tr '\\0' x; echo\n"
                    "printf 'big.tpr(2,1) Warning: \\377\\376 bad\\n'\n");
    QFile::setPermissions(compiler, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QTemporaryDir dir;
    Open(Write(dir.filePath(QStringLiteral("big.tpr")), CleanProgram));
    QElapsedTimer timer;
    timer.start();
    Commands().trigger(QLatin1String(Cmd::Compilar));
    qInfo("100,002 messages listed in %lld ms", timer.elapsed());
    QCOMPARE(List()->count(), 100002);
    QCOMPARE(CompileWindow()->lb_erros->text(), QStringLiteral("100001"));
    QCOMPARE(List()->texts().at(100001), QStringLiteral(">   big.tpr(2,1) Warning: ÿþ bad"));
    QCOMPARE(List()->texts().at(100000).size(), 1000000 + 24);
    List()->scrollToBottom();
    QVERIFY(!List()->viewport()->grab().isNull());
  }

  // No terminal emulator at all: a clear message, nothing started.
  void noTerminal() {
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qunsetenv("TERMINAL");
    Preferences.externalTerminal = true;
    qputenv("PATH", empty.path().toLocal8Bit());
    const bool started = LaunchProgram(QStringLiteral("/bin/true"));
    qputenv("PATH", path);
    QVERIFY(!started);
    QCOMPARE(f.prompts().messages().size(), 1);
    QVERIFY(f.prompts().messages().first().startsWith(
        QStringLiteral("Nenhum emulador de terminal foi encontrado")));
  }

  // A page never saved is refused with the message; nothing is compiled.
  void neverSavedPageRefused() {
    MainWindowFixture f;
    f.start(); // with its blank program page
    QCOMPARE(PageTable[CurrentPage].filePath, QStringLiteral("-"));
    Commands().trigger(QLatin1String(Cmd::Compilar));
    Commands().trigger(QLatin1String(Cmd::VerificarSintaxe));
    QCOMPARE(f.prompts().messages(),
             QStringList({"É necessário salvar o arquivo antes de compilar",
                          "É necessário salvar o arquivo antes de verificar a sintaxe"}));
    QVERIFY(!CompileWindow()->isVisible());
  }

  // The first compile of a never-saved page saves it (the preference's default) and compiles the
  // file just saved, not "-".
  void firstCompileSavesThenCompilesTheSavedFile() {
    MainWindowFixture f;
    f.start();
    QVERIFY(Preferences.saveBeforeCompile);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("primeiro.tpr"));
    f.prompts().answers.enqueue(path);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(PageTable[CurrentPage].filePath, path);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(StatusText(), QStringLiteral("Compilado"));
    QCOMPARE(PageTable[CurrentPage].exePath, dir.filePath(QStringLiteral("primeiro")));
    QVERIFY(QFileInfo(PageTable[CurrentPage].exePath).isExecutable());
  }

  // The compiler's own catalogue words what the phrase table does not know, and those
  // messages still lead to their line.
  void catalogueMessagesNavigate_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("types") << QByteArray(
                                  "program t;\nvar i: integer;\nbegin\n  i := 'texto';\nend.\n")
                           << ">   [Erro] t.tpr(4,8): Tipos incompatíveis" << 4 << 8;
    QTest::newRow("operator")
        << QByteArray("program t;\nvar s: string;\nbegin\n  s := 'a';\n  s := s * 2;\nend.\n")
        << ">   [Erro] t.tpr(5,10): Operador não está sobrecarregado" << 5 << 10;
    QTest::newRow("arguments") << QByteArray("program t;\nbegin\n  halt(1, 2);\nend.\n")
                               << ">   [Erro] t.tpr(3," << 3 << -1;
  }
  void catalogueMessagesNavigate() {
    QFETCH(QByteArray, source);
    QFETCH(QString, first);
    QFETCH(int, line);
    QFETCH(int, column);
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    const int page = Open(Write(dir.filePath(QStringLiteral("t.tpr")), source));
    Commands().trigger(QLatin1String(Cmd::VerificarSintaxe));
    const QString item = List()->texts().value(0);
    QVERIFY2(item.startsWith(first), qPrintable(List()->texts().join(u'\n')));
    // Portuguese, not the compiler's English, after the position.
    QVERIFY2(!item.contains(QLatin1String(" Error: ")), qPrintable(item));
    TPageEditor *editor = PageTable[page].editor;
    QCOMPARE(editor->caretLine(), line);
    if (column > 0)
      QCOMPARE(editor->caretColumn(), column);
    QVERIFY(PaintsErrorLine(editor, line));
  }

  // A lab install: the program folder belongs to root and nobody else may write in it; a learner
  // compiles a correct program in a folder of theirs. The compiler must not need to write in
  // the installation (its linker script used to go to bin/), and leaves nothing in the
  // temporary folder. Run as the unprivileged user "nobody" when the tests run as root (root
  // writes anywhere, whatever the modes say); otherwise as ourselves with the program folder
  // made read-only.
  void labInstallReadOnlyLinks() {
    QTemporaryDir root;
    QVERIFY(QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther));
    const QString program = root.filePath(QStringLiteral("lib/tarvelo"));
    QVERIFY(QDir().mkpath(program + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(program + QStringLiteral("/Source")));
    for (const QFileInfo &tool :
         QDir(QStringLiteral(TEST_INSTALL_DIR "/bin")).entryInfoList(QDir::Files | QDir::System))
      QVERIFY(QFile::link(tool.symLinkTarget().isEmpty() ? tool.absoluteFilePath()
                                                         : tool.symLinkTarget(),
                          program + QStringLiteral("/bin/") + tool.fileName()));
    QVERIFY(QFile::link(QFileInfo(QStringLiteral(TEST_INSTALL_DIR "/units")).symLinkTarget(),
                        program + QStringLiteral("/units")));
    const QString exe = program + QStringLiteral("/tarvelo");
    QVERIFY(QFile::copy(QStringLiteral(TARVELO_EXE), exe));
    const auto readOnlyDir = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                             QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                             QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(exe, readOnlyDir));
    const QStringList installDirs = {root.filePath(QStringLiteral("lib")), program,
                                     program + QStringLiteral("/bin"),
                                     program + QStringLiteral("/Source")};
    for (const QString &dir : installDirs)
      QVERIFY(QFile::setPermissions(dir, readOnlyDir));
    // Writable again at the end, or a user's run could not remove the temporary folder.
    const auto restore = qScopeGuard([&] {
      for (const QString &dir : installDirs)
        QFile::setPermissions(dir, readOnlyDir | QFileDevice::WriteOwner);
    });
    // The learner's own folders: home, sources and temporary files.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QStringList learnerDirs;
    for (const char *name : {"home", "home/exercicios", "tmp"}) {
      learnerDirs << root.filePath(QLatin1String(name));
      QVERIFY(QDir().mkpath(learnerDirs.last()));
      QVERIFY(QFile::setPermissions(learnerDirs.last(), everyone));
    }
    const QString source = Write(learnerDirs[1] + QStringLiteral("/ola.tpr"), CleanProgram);

    QStringList command = {QStringLiteral("env"),
                           QStringLiteral("HOME=") + learnerDirs[0],
                           QStringLiteral("XDG_DATA_HOME=") + learnerDirs[0] + "/.local/share",
                           QStringLiteral("XDG_CONFIG_HOME=") + learnerDirs[0] + "/.config",
                           QStringLiteral("TMPDIR=") + learnerDirs[2],
                           exe,
                           QStringLiteral("--compilar"),
                           source};
    const bool asRoot = ::geteuid() == 0;
    if (asRoot)
      command = QStringList({"runuser", "-u", "nobody", "--"}) + command;
    QProcess batch;
    batch.setProcessChannelMode(QProcess::MergedChannels);
    batch.start(command.takeFirst(), command);
    QVERIFY(batch.waitForFinished(120000));
    const QString out = QString::fromUtf8(batch.readAll());
    QVERIFY2(batch.exitCode() == 0 && out.isEmpty(), qPrintable(out));
    QVERIFY(QFileInfo(learnerDirs[1] + QStringLiteral("/ola")).isExecutable());
    QCOMPARE(QDir(learnerDirs[2]).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    const QStringList inBin =
        QDir(program + QStringLiteral("/bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(inBin.filter(QStringLiteral("link")), QStringList());
    QCOMPARE(inBin.filter(QStringLiteral("ppas")), QStringList());
  }

  // The IDE compiles in a private folder that is gone afterwards; the program is built beside
  // its source and nothing is left in the installation's bin/.
  void compilerRunsInAPrivateFolder() {
    MainWindowFixture f;
    StartEmpty(f);
    const QString pwdFile = f.installation().path(QStringLiteral("compiler.pwd"));
    ReplaceCompiler(f, "pwd -P >'" + pwdFile.toLocal8Bit() + "'\nexec '" +
                           RealCompiler().toLocal8Bit() + "' \"$@\"\n");
    const QString bin = f.installation().path(QStringLiteral("bin"));
    const QStringList binBefore = QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QTemporaryDir dir;
    const int page = Open(Write(dir.filePath(QStringLiteral("ola.tpr")), CleanProgram));
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(StatusText(), QStringLiteral("Compilado"));
    QVERIFY(QFileInfo(PageTable[page].exePath).isExecutable());
    QFile pwd(pwdFile);
    QVERIFY(pwd.open(QIODevice::ReadOnly));
    const QString workDir = QString::fromLocal8Bit(pwd.readAll().trimmed());
    QVERIFY2(workDir != QFileInfo(bin).canonicalFilePath(), qPrintable(workDir));
    QVERIFY2(!QFileInfo::exists(workDir), qPrintable(workDir));
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), binBefore);
  }

  // A link that fails shows the linker's own reason beside the compiler's summary.
  void linkerLineShown() {
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    const QString path = Write(dir.filePath(QStringLiteral("liga.tpr")), LinkFailProgram);
    Open(path);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(StatusText(), QStringLiteral("Existem erros"));
    const QStringList items = List()->texts();
    QVERIFY2(items.value(0).startsWith(QStringLiteral(">   [Erro] Vinculador: ")) &&
                 items.value(0).contains(QStringLiteral("naoexistetarvelo")),
             qPrintable(items.join(u'\n')));
    const BatchRun batch = RunBatch(f.installation(), {QStringLiteral("--compilar"), path});
    QCOMPARE(batch.code, 1);
    QCOMPARE(batch.out, items.join(u'\n') + u'\n');
  }

  // A compiler that dies by a signal, or fails without saying why, is an error: listed in
  // Portuguese, counted, nothing recorded to run, and the batch mode answers the same with 1.
  void failingCompilerIsAnError_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("item");
    QTest::newRow("signal") << QByteArray("echo Compiling x\nkill -SEGV $$\n")
                            << ">   [Erro] O compilador parou com o sinal 11 (SIGSEGV, acesso "
                               "inválido à memória) sem terminar a compilação; o programa não "
                               "foi gerado. Se o arquivo for muito grande, divida-o em units "
                               "menores";
    QTest::newRow("status") << QByteArray("echo Compiling x\nexit 3\n")
                            << ">   [Erro] O compilador terminou com o código de saída 3 sem "
                               "indicar o erro; o programa não foi gerado";
  }
  void failingCompilerIsAnError() {
    QFETCH(QByteArray, script);
    QFETCH(QString, item);
    MainWindowFixture f;
    StartEmpty(f);
    FakeTerminal terminal;
    Preferences.minimizeOnRun = true; // a Run would wait for the program: no race below
    ReplaceCompiler(f, script);
    QTemporaryDir dir;
    const QString path = Write(dir.filePath(QStringLiteral("ola.tpr")), CleanProgram);
    const int page = Open(path);
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(StatusText(), QStringLiteral("Existem erros"));
    QCOMPARE(CompileWindow()->lb_erros->text(), QStringLiteral("1"));
    QCOMPARE(List()->texts(), QStringList({item}));
    QCOMPARE(PageTable[page].exePath, QStringLiteral("%"));
    QVERIFY(terminal.screen().isEmpty());
    const BatchRun batch = RunBatch(f.installation(), {QStringLiteral("--compilar"), path});
    QCOMPARE(batch.code, 1);
    QCOMPARE(batch.out, item + u'\n');
  }

  // The real compiler crashes on a program of about 149,000 lines (a stack overflow of its own).
  void realCompilerCrash() {
    TestInstallation installation;
    QTemporaryDir dir;
    QByteArray source = "program grande;\nbegin\n";
    for (int i = 0; i < 149000; ++i)
      source += "  writeln('linha numero " + QByteArray::number(i) +
                " do programa grande de teste para o compilador ok');\n";
    source += "end.\n";
    const QString path = Write(dir.filePath(QStringLiteral("grande.tpr")), source);
    // A busy machine takes longer than the usual limit to get there.
    const BatchRun batch = RunBatch(installation, {QStringLiteral("--compilar"), path,
                                                   QStringLiteral("--tempo-limite"),
                                                   QStringLiteral("600")});
    QCOMPARE(batch.code, 1);
    QVERIFY2(batch.out.startsWith(QStringLiteral(">   [Erro] O compilador parou com o sinal ")),
             qPrintable(batch.out));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("grande"))));
  }

  // After a cancelled compile the note stays first, and after a Run the earlier messages stay:
  // the jump still goes to the first message of the compile just done.
  void jumpGoesToThisCompile() {
    MainWindowFixture f;
    StartEmpty(f);
    ReplaceCompiler(f, "sleep 60\n");
    QTemporaryDir dir;
    const int page = Open(Write(dir.filePath(QStringLiteral("erros.tpr")), FaultyProgram));
    {
      QObject context; // Escape for this compile only
      QObject::connect(
          CompileWindow(), &Tfrm_compilando::compilerStarted, &context,
          [] { QTest::keyClick(CompileWindow(), Qt::Key_Escape); }, Qt::QueuedConnection);
      Commands().trigger(QLatin1String(Cmd::Compilar));
    }
    QCOMPARE(List()->texts(), QStringList({"Compilação encerrada pelo usuário"}));
    ReplaceCompiler(f, "exec '" + RealCompiler().toLocal8Bit() + "' \"$@\"\n");

    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(List()->count(), 4);
    QCOMPARE(List()->currentRow(), 1);
    TPageEditor *editor = PageTable[page].editor;
    QCOMPARE(editor->caretLine(), 5);
    QVERIFY(PaintsErrorLine(editor, 5));

    // Run keeps the messages before: the jump goes to the new ones.
    editor->setCursorPosition(0, 0);
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(List()->count(), 7);
    QCOMPARE(List()->currentRow(), 4);
    QCOMPARE(editor->caretLine(), 5);
    QVERIFY(PaintsErrorLine(editor, 5));
  }

  // Where the learner lands after a compile: the caret on the word the compiler means, in
  // characters although the compiler counts bytes; on the line of a message that has no column;
  // at the end of the code line before an "... expected" error, where the mark made while
  // typing is, the row saying so. Every row counts in "Erros:" but the closing summaries.
  // "--compilar" lists the same rows.
  void jumpLandsWhereTheLearnerLooks_data() {
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("errors");
    QTest::newRow("accents before the name")
        << QByteArray("program acentos;\nbegin\n  writeln('Ação, coração e pão'); total := 1;\n"
                      "end.\n")
        << 3 << 35 << ">   [Erro] jump.tpr(3,35): Identificador \"total\" não encontrado" << "1";
    QTest::newRow("two errors")
        << QByteArray("program dois;\nbegin\n  x := 1;\n  y := 2;\nend.\n") << 3 << 3
        << ">   [Erro] jump.tpr(3,3): Identificador \"x\" não encontrado" << "2";
    QTest::newRow("unclosed comment: a line, no column")
        << QByteArray("program aberto;\n{ sem fim\nbegin\nend.\n") << 5 << 1
        << ">   [Fatal] jump.tpr(5): Fim de arquivo inesperado" << "1";
    QTest::newRow("semicolon missing at the end of a line")
        << QByteArray("program falta;\nvar x: integer;\nbegin\n  x := 1\n\n  writeln(x);\nend.\n")
        << 4 << 9
        << ">   [Fatal] jump.tpr(6,3): Erro de sintaxe, \";\" esperado porém \"identificador "
           "WRITELN\" foi encontrado. (provavelmente no fim da linha 4)"
        << "1";
  }
  void jumpLandsWhereTheLearnerLooks() {
    QFETCH(QByteArray, program);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, firstRow);
    QFETCH(QString, errors);
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    const QString path = Write(dir.filePath(QStringLiteral("jump.tpr")), program);
    const int page = Open(path);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(List()->texts().value(0), firstRow);
    QCOMPARE(CompileWindow()->lb_erros->text(), errors);
    // The teacher's command line says the same, in the same columns.
    const BatchRun batch = RunBatch(f.installation(), {QStringLiteral("--compilar"), path});
    QCOMPARE(batch.out, List()->texts().join(u'\n') + u'\n');
    TPageEditor *editor = PageTable[page].editor;
    // The compile's own jump, then the double click on the row after the caret moved away.
    for (int pass = 0; pass < 2; ++pass) {
      QCOMPARE(editor->caretLine(), qMin(line, editor->lines()));
      QCOMPARE(editor->caretColumn(), column);
      QVERIFY(PaintsErrorLine(editor, qMin(line, editor->lines())));
      editor->setCursorPosition(0, 0);
      List()->setCurrentRow(0);
      QVERIFY(List()->ClickMensagens());
    }
  }

  // Compile with an error, mend it, Run: the earlier rows stay, greyed and marked as an earlier
  // compile's, and their double click neither moves the caret nor paints the mended line.
  void earlierCompileRowsAreStale() {
    MainWindowFixture f;
    StartEmpty(f);
    FakeTerminal terminal;
    Preferences.minimizeOnRun = true;
    QTemporaryDir dir;
    const QString path = Write(dir.filePath(QStringLiteral("erros.tpr")), FaultyProgram);
    const int page = Open(path);
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(List()->count(), 3);
    TPageEditor *editor = PageTable[page].editor;
    QCOMPARE(editor->caretLine(), 5);
    editor->setText(QString::fromUtf8(CleanProgram));
    Commands().trigger(QLatin1String(Cmd::Executar));
    QTRY_VERIFY(terminal.screen().contains(QStringLiteral("Olá do programa")));
    QCOMPARE(List()->texts(),
             QStringList({">   [Erro] erros.tpr(5,3): Identificador \"writelnx\" não encontrado"
                          " (compilação anterior)",
                          ">   [Fatal] erros: Existe 1 erro na compilação do módulo. (compilação "
                          "anterior)",
                          ">   [Fatal] Compilação abortada (compilação anterior)"}));
    for (int row = 0; row < List()->count(); ++row) {
      QCOMPARE(TMessageList::rowLook(row).colour, QColor(0x80, 0x80, 0x80));
      QVERIFY(Messages().record(row).stale);
    }
    QCOMPARE(Messages().firstNavigable(), -1);
    editor->setCursorPosition(0, 0);
    List()->setCurrentRow(0);
    QVERIFY(!List()->ClickMensagens());
    QCOMPARE(editor->caretLine(), 1);
    QVERIFY(!PaintsErrorLine(editor, 5));

    // Another file's rows are not this compile's business.
    const int other = Open(Write(dir.filePath(QStringLiteral("outro.tpr")), FaultyProgram));
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(List()->count(), 6);
    QVERIFY(!Messages().record(3).stale);
    QCOMPARE(CurrentPage, other);
    QCOMPARE(PageTable[other].editor->caretLine(), 5);
  }

  // Two pages of the same file name in different folders: the jump goes to the page of the
  // file that was compiled, also later from another page and after the list was cleaned up.
  void samePageNameInTwoFolders() {
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    const int clean = Open(Write(dir.filePath(QStringLiteral("a/prog.tpr")), CleanProgram));
    const int faulty = Open(Write(dir.filePath(QStringLiteral("b/prog.tpr")), FaultyProgram));
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(List()->texts().value(0),
             QStringLiteral(">   [Erro] prog.tpr(5,3): Identificador \"writelnx\" não encontrado"));
    QCOMPARE(CurrentPage, faulty);
    QCOMPARE(PageTable[faulty].editor->caretLine(), 5);
    QVERIFY(PaintsErrorLine(PageTable[faulty].editor, 5));

    PageTable[faulty].editor->setCursorPosition(0, 0);
    Pages().activate(clean - 1);
    Publish(MessageCategory::Search, QStringLiteral(">   [Procura] prog(1): \"program\""),
            TMessageSeverity::Info);
    List()->ApagarProcura();
    List()->setCurrentRow(0);
    QVERIFY(List()->ClickMensagens());
    QCOMPARE(CurrentPage, faulty);
    QCOMPARE(PageTable[faulty].editor->caretLine(), 5);
    QCOMPARE(PageTable[clean].editor->caretLine(), 1);
    QVERIFY(PaintsErrorLine(PageTable[faulty].editor, 5));
  }

  // Run after a compile that listed only warnings starts nothing and says why.
  void runSaysWhyNothingStarted() {
    MainWindowFixture f;
    StartEmpty(f);
    FakeTerminal terminal;
    Preferences.minimizeOnRun = true;
    QTemporaryDir dir;
    Open(Write(dir.filePath(QStringLiteral("alerta.tpr")), WarningProgram));
    CompilerOptions.showWarnings = true;
    f.window()->statusBar()->clearMessage();
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(StatusText(), QStringLiteral("Existem alertas"));
    QVERIFY(terminal.screen().isEmpty());
    QCOMPARE(f.window()->statusBar()->currentMessage(),
             QStringLiteral("O programa não foi executado: há alertas na lista"));
  }

  // Run while the program still runs asks before starting a second copy.
  void runAsksBeforeASecondCopy() {
    MainWindowFixture f;
    StartEmpty(f);
    FakeTerminal terminal;
    Preferences.minimizeOnRun = false;
    QTemporaryDir dir;
    // Ends when the file "pare" appears beside it, or after a minute at most.
    const int page = Open(Write(dir.filePath(QStringLiteral("espera.tpr")),
                                "program espera;\nuses SysUtils;\nvar n: integer;\nbegin\n"
                                "  writeln('comecou');\n  Flush(Output);\n  n := 0;\n"
                                "  while not FileExists('pare') and (n < 3000) do\n"
                                "  begin\n    Sleep(20);\n    Inc(n);\n  end;\nend.\n"));
    auto starts = [&] { return terminal.screen().count(QStringLiteral("comecou")); };
    auto questions = [&] {
      int n = 0;
      for (const AskedPrompt &p : f.prompts().asked)
        n += p.kind == QLatin1String("question");
      return n;
    };
    Commands().trigger(QLatin1String(Cmd::Executar));
    QVERIFY(terminal.waitForScreen(QStringLiteral("comecou")));
    QTRY_VERIFY(ProgramStillRunning(PageTable[page].exePath));

    CompileWindow()->lb_status->setText(QStringLiteral("antes"));
    f.prompts().answers.enqueue(false);
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(questions(), 1);
    QCOMPARE(f.prompts().asked.last().text,
             QStringLiteral("O programa espera ainda está em execução. Executar outra cópia?"));
    QCOMPARE(CompileWindow()->lb_status->text(), QStringLiteral("antes")); // not even compiled

    f.prompts().answers.enqueue(true);
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(questions(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(starts(), 2, 20000);

    Write(dir.filePath(QStringLiteral("pare")), "");
    QTRY_VERIFY_WITH_TIMEOUT(!ProgramStillRunning(PageTable[page].exePath), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(terminal.screen().count(QStringLiteral("código de saída 0")), 2,
                              20000);
    Commands().trigger(QLatin1String(Cmd::Executar));
    QCOMPARE(questions(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(starts(), 3, 20000);
  }

  // Paths the compiler fails on are refused before it starts, in Portuguese, with what to do;
  // the batch mode answers the same.
  void unusablePathsRefused_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("start");
    // true: only the external tools break on it (linking, or assembling when the assembler file
    // is kept), so a syntax check without the assembler file goes through.
    QTest::addColumn<bool>("syntaxChecks");
    QTest::newRow("quote") << "com\"aspas"
                           << "[Erro] O compilador Free Pascal não aceita aspas (\") no caminho "
                              "do arquivo: renomeie a pasta"
                           << true;
    QTest::newRow("semicolon") << "com;ponto"
                               << "[Erro] O compilador Free Pascal não aceita ponto e vírgula (;) "
                                  "no caminho do arquivo: renomeie a pasta"
                               << true;
    QTest::newRow("backslash") << "com\\barra"
                               << "[Erro] O compilador Free Pascal não aceita barra invertida (\\) "
                                  "no caminho do arquivo: renomeie a pasta"
                               << false;
  }
  void unusablePathsRefused() {
    QFETCH(QString, folder);
    QFETCH(QString, start);
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    const QString path = Write(dir.filePath(folder + QStringLiteral("/ola.tpr")), CleanProgram);
    const int page = Open(path);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(StatusText(), QStringLiteral("Existem erros"));
    QCOMPARE(List()->count(), 1);
    const QString item = List()->texts().value(0);
    QVERIFY2(item.startsWith(QStringLiteral(">   ") + start), qPrintable(item));
    QCOMPARE(PageTable[page].exePath, QStringLiteral("%"));
    // The compiler was not started: it would have left its object file.
    QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath() + QStringLiteral("/ola.o")));
    const BatchRun batch = RunBatch(f.installation(), {QStringLiteral("--compilar"), path});
    QCOMPARE(batch.code, 1);
    QCOMPARE(batch.out, item + u'\n');

    // A syntax check does not link: with the assembler file kept (the default) the external
    // assembler still runs and is refused too; without it, only what breaks the compiler itself.
    QFETCH(bool, syntaxChecks);
    QVERIFY(CompilerOptions.keepAssembler);
    Commands().trigger(QLatin1String(Cmd::VerificarSintaxe));
    QCOMPARE(StatusText(), QStringLiteral("Existem erros"));
    CompilerOptions.keepAssembler = false;
    Commands().trigger(QLatin1String(Cmd::VerificarSintaxe));
    QCOMPARE(StatusText(), syntaxChecks ? QStringLiteral("Verificação completa")
                                        : QStringLiteral("Existem erros"));
  }

  // A path longer than the compiler keeps (it cuts at 255 bytes) compiles from the file's own
  // folder, with the unit beside it; the one-file command line does the same, and stops a
  // compiler that never ends at its time limit.
  void longPathCompiles() {
    MainWindowFixture f;
    StartEmpty(f);
    QTemporaryDir dir;
    const QString folder =
        dir.filePath(QString(QStringLiteral("/pasta_de_exercícios")).repeated(24).mid(1));
    Write(folder + QStringLiteral("/calculo.pas"),
          "unit calculo;\ninterface\nfunction Dobro(n: integer): integer;\nimplementation\n"
          "function Dobro(n: integer): integer;\nbegin\n  Dobro := 2 * n;\nend;\nend.\n");
    const QString path = Write(folder + QStringLiteral("/longe.tpr"),
                               "program longe;\nuses calculo;\nbegin\n  writeln(Dobro(21));\nend.\n");
    QVERIFY(path.toUtf8().size() > 493);
    const int page = Open(path);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QVERIFY2(List()->texts().isEmpty(), qPrintable(List()->texts().join(u'\n')));
    QCOMPARE(StatusText(), QStringLiteral("Compilado"));
    QCOMPARE(PageTable[page].exePath, folder + QStringLiteral("/longe"));
    QProcess program;
    program.start(PageTable[page].exePath, {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.readAllStandardOutput(), QByteArray("42\n"));

    // An error in it leads to its line as any other.
    Write(path, "program longe;\nbegin\n  writelnx(1);\nend.\n");
    PageTable[page].editor->setText(QStringLiteral("program longe;\nbegin\n  writelnx(1);\nend.\n"));
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(StatusText(), QStringLiteral("Existem erros"));
    QCOMPARE(PageTable[page].editor->caretLine(), 3);
    QVERIFY(PaintsErrorLine(PageTable[page].editor, 3));

    Write(path, "program longe;\nbegin\n  writeln(1);\nend.\n");
    QCOMPARE(RunBatch(f.installation(), {QStringLiteral("--compilar"), path}).code, 0);

    // A compiler that never ends is stopped at the limit, and the compile fails.
    ReplaceCompiler(f, "sleep 60\n");
    const BatchRun stuck = RunBatch(f.installation(), {QStringLiteral("--compilar"), path,
                                                       QStringLiteral("--tempo-limite"),
                                                       QStringLiteral("1")});
    QCOMPARE(stuck.code, 1);
    QCOMPARE(stuck.out, QStringLiteral(">   [Erro] A compilação passou de 1 s e foi interrompida\n"));
  }

  // Records another feature publishes show in the list as they come, lead to their page and
  // line on a double click, and go with "Apagar os restultados de procura".
  void publishedRecordsShowAndLead() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 1);
    QCOMPARE(CurrentPage, 2);
    TMessageRecord found;
    found.category = QLatin1String(MessageCategory::Search);
    found.text = QStringLiteral(">   [Procura] Project1 (2): begin");
    found.page = 1;
    found.line = 3;
    Messages().publish(found);
    QCOMPARE(List()->texts(), QStringList({found.text}));
    List()->setCurrentRow(0);
    QVERIFY(List()->ClickMensagens());
    QCOMPARE(CurrentPage, 1);
    int line = -1, column = -1;
    PageTable[1].editor->getCursorPosition(&line, &column);
    QCOMPARE(line, 2);

    List()->ApagarProcura();
    QVERIFY(List()->texts().isEmpty());
    QCOMPARE(Messages().rowCount(), 0);
    // Cleared by its publisher, a record leaves the list too.
    Messages().publish(found);
    QCOMPARE(List()->count(), 1);
    Messages().clearCategory(QLatin1String(MessageCategory::Search));
    QCOMPARE(List()->count(), 0);

    // Each severity has its own look: errors and fatal errors alike, warnings, notes and hints
    // alike, and plain rows without a sign.
    const QList<TMessageSeverity> severities = {TMessageSeverity::Error, TMessageSeverity::Fatal,
                                                TMessageSeverity::Warning, TMessageSeverity::Hint,
                                                TMessageSeverity::Note, TMessageSeverity::Info};
    for (TMessageSeverity severity : severities)
      Publish(MessageCategory::Compiler, QStringLiteral("x"), severity);
    auto colour = [](int row) { return TMessageList::rowLook(row).colour; };
    QCOMPARE(colour(0), colour(1));
    QCOMPARE(colour(3), colour(4));
    QVERIFY(colour(0) != colour(2) && colour(2) != colour(3) && colour(0) != colour(3));
    QCOMPARE(colour(0), QColor(0xB0, 0x00, 0x00));
    for (int row = 0; row < 5; ++row)
      QVERIFY(!TMessageList::rowLook(row).icon.isNull());
    QVERIFY(TMessageList::rowLook(5).icon.isNull());
  }

  // The list's context menu: the clean-ups keep what they should, saving adds ".txt" only when
  // the file name itself has no dot.
  void messageListMenu() {
    MainWindowFixture f;
    f.start();
    TMessageList *list = List();
    QStringList names;
    for (QAction *a : list->contextMenu()->actions())
      names << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(names, QStringList({"Apagar todas mensagens", "Apagar esta mensagem", "-",
                                 "Apagar mensagens do compilador",
                                 "Apagar os restultados de procura", "-", "Salvar mensagens"}));
    const QStringList items = {">   [Erro] a.pas(1,1): x", "Compilação encerrada pelo usuário",
                               ">   [Procura] a(3): \"writeln('Error: x')\"",
                               ">   a.pas(2,2) Fatal: y", ">   [Procura] b(1): \"z\""};
    Publish(MessageCategory::Compiler, items[0], TMessageSeverity::Error, "a.pas", 1, 1);
    Publish(MessageCategory::Build, items[1], TMessageSeverity::Info); // the driver's own note
    Publish(MessageCategory::Search, items[2], TMessageSeverity::Info);
    Publish(MessageCategory::Compiler, items[3], TMessageSeverity::Fatal, "a.pas", 2, 2);
    Publish(MessageCategory::Search, items[4], TMessageSeverity::Info);
    list->ApagarErros();
    QCOMPARE(list->texts(), QStringList({items[1], items[2], items[4]}));
    QCOMPARE(Messages().texts(), list->texts());
    list->ApagarProcura();
    QCOMPARE(list->texts(), QStringList({items[1]}));
    QCOMPARE(Messages().records().size(), 1);
    list->clearSelection();
    list->ApagarEsta();
    QCOMPARE(list->count(), 1);
    // "Apagar esta mensagem" on a published row takes its record too, and only that one of two
    // equal rows.
    Publish(MessageCategory::Search, items[4], TMessageSeverity::Info);
    Publish(MessageCategory::Search, items[4], TMessageSeverity::Info);
    list->setCurrentRow(2);
    list->ApagarEsta();
    QCOMPARE(list->texts(), QStringList({items[1], items[4]}));
    QCOMPARE(Messages().texts(), list->texts());
    list->ApagarTodas();
    QCOMPARE(list->count(), 0);

    Publish(MessageCategory::Build, QStringLiteral("ação 1"), TMessageSeverity::Info);
    Publish(MessageCategory::Build, QStringLiteral("linha 2"), TMessageSeverity::Info);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta.d")));
    struct Case {
      QString chosen, written;
    };
    const QList<Case> cases = {{dir.filePath("mensagens"), dir.filePath("mensagens.txt")},
                               {dir.filePath("log.out"), dir.filePath("log.out")},
                               {dir.filePath("pasta.d/log"), dir.filePath("pasta.d/log.txt")}};
    for (const Case &c : cases) {
      f.prompts().answers.enqueue(c.chosen);
      list->SalvarMensagens();
      QFile file(c.written);
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(c.written));
      QCOMPARE(file.readAll(), QByteArray("ação 1\r\nlinha 2\r\n"));
    }
    f.prompts().answers.enqueue(dir.filePath(QStringLiteral("sem/pasta/x.txt")));
    list->SalvarMensagens();
    QCOMPARE(f.prompts().messages().size(), 1);
    QTRY_VERIFY(f.window()->menuBar()->isEnabled());
  }

  // Batch mode: the same lines as the list, exit 0 clean, 1 with errors, 2 unreadable file.
  void batchMode() {
    TestInstallation installation;
    const QString exe = installation.path(QStringLiteral("tarvelo"));
    QVERIFY(QFile::copy(QStringLiteral(TARVELO_EXE), exe));
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QTemporaryDir dir;
    const QString clean = Write(dir.filePath(QStringLiteral("limpo.tpr")), CleanProgram);
    const QString faulty = Write(dir.filePath(QStringLiteral("erros.tpr")), FaultyProgram);
    struct Case {
      QStringList arguments;
      int code;
      QString out;
    };
    const QList<Case> cases = {
        {{"--compilar", clean}, 0, ""},
        {{"--compilar", faulty},
         1,
         ">   [Erro] erros.tpr(5,3): Identificador \"writelnx\" não encontrado\n"
         ">   [Fatal] erros: Existe 1 erro na compilação do módulo.\n"
         ">   [Fatal] Compilação abortada\n"},
        {{"--verificar", dir.filePath(QStringLiteral("nada.tpr"))}, 2, ""},
        {{"--compilar"}, 2, ""},
        {{"--version"}, 0, "tarvelo " TARVELO_VERSION "\n"},
    };
    for (const Case &c : cases) {
      QProcess process;
      process.start(exe, c.arguments);
      QVERIFY(process.waitForFinished(60000));
      QCOMPARE(process.exitCode(), c.code);
      QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), c.out);
    }
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("limpo"))).isExecutable());
    QProcess help;
    help.start(exe, {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(10000));
    QCOMPARE(help.exitCode(), 0);
    QVERIFY(help.readAllStandardOutput().contains("--compilar ARQUIVO"));
  }
};

QTEST_MAIN(TstCompileDriver)
#include "tst_compiledriver.moc"
