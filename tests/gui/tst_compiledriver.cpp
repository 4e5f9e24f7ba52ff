// The compile cycle through the IDE's own driver with the real Free Pascal compiler: messages,
// navigation, the painted line, the built program and its run, the walks over several pages,
// cancelling, a missing compiler, the message list's menu, and the batch mode.
#include "app/tfrm_tarveloprincipal.h"
#include "build/buildstate.h"
#include "build/compiledriver.h"
#include "build/errorline.h"
#include "build/messagelistwidget.h"
#include "build/programlaunch.h"
#include "build/tfrm_compilando.h"
#include "common/commands.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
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

#include <csignal>

namespace {

const char *const CleanProgram =
    "program ola;\nvar i: integer;\nbegin\n  writeln('Olá do programa');\n"
    "  for i := 1 to ParamCount do\n    writeln('[', ParamStr(i), ']');\nend.\n";
const char *const FaultyProgram =
    "program erros;\nvar x: integer;\nbegin\n  x := 1;\n  writelnx(x);\nend.\n";
const char *const WarningProgram =
    "program alerta;\nvar x, y: integer;\nbegin\n  y := x;\n  writeln('rodou ', y);\nend.\n";

QString Write(const QString &path, const QByteArray &text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

// A stand-in terminal: runs what it is given with no input (the pause ends at once) and keeps
// what the window would have shown.
class FakeTerminal {
public:
  FakeTerminal() {
    const QString script = m_dir.filePath(QStringLiteral("fake-term"));
    Write(script, "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\" >>\"$(dirname \"$0\")/"
                  "screen.txt\" 2>&1 </dev/null\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    qputenv("TERMINAL", script.toLocal8Bit());
  }
  ~FakeTerminal() { qunsetenv("TERMINAL"); }
  QString screen() const {
    QFile file(m_dir.filePath(QStringLiteral("screen.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  bool waitForScreen(const QString &text) const {
    return QTest::qWaitFor([&] { return screen().contains(text); }, 20000);
  }

private:
  QTemporaryDir m_dir;
};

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
    QCOMPARE(CompileWindow()->lb_erros->text(), QStringLiteral("3"));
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
    List()->addItem(QStringLiteral(">   [Erro] naoexiste.pas(3,2): Expressão ilegal"));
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
    List()->clear();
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
    f.window()->fileList()->item(2)->setCheckState(Qt::Checked);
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
    const QString compiler = f.installation().path(QStringLiteral("bin/" TARVELO_NATIVE_COMPILER));
    const QString pidFile = f.installation().path(QStringLiteral("compiler.pid"));
    QFile::remove(compiler);
    Write(compiler, "#!/bin/sh\necho $$ >'" + pidFile.toLocal8Bit() + "'\nsleep 60\n");
    QFile::setPermissions(compiler, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QTemporaryDir dir;
    const int page = Open(Write(dir.filePath(QStringLiteral("lento.tpr")), CleanProgram));
    List()->addItem(QStringLiteral(">   [Procura] lento(1): \"program\""));

    bool lockedMeanwhile = false;
    bool closeRefused = false;
    qint64 compilerPid = 0;
    QTimer::singleShot(1500, [&] {
      QFile pid(pidFile);
      if (pid.open(QIODevice::ReadOnly))
        compilerPid = pid.readAll().trimmed().toLongLong();
      lockedMeanwhile = IsCompiling() && !f.window()->menuBar()->isEnabled() &&
                        !frm_Child->isEnabled() && !List()->isEnabled();
      closeRefused = !f.window()->close() && !frm_Child->subWindow()->close();
      Commands().trigger(QLatin1String(Cmd::Compilar)); // ignored while compiling
      QTest::keyClick(CompileWindow(), Qt::Key_Escape);
    });
    QElapsedTimer timer;
    timer.start();
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QVERIFY(timer.elapsed() < 20000);
    QVERIFY(lockedMeanwhile);
    QVERIFY(closeRefused);
    QVERIFY(compilerPid > 0);
    QVERIFY(QTest::qWaitFor([&] { return ::kill(pid_t(compilerPid), 0) != 0; }, 5000));
    QCOMPARE(List()->texts(), QStringList({">   [Procura] lento(1): \"program\"",
                                           "Compilação encerrada pelo usuário"}));
    QCOMPARE(PageTable[page].exePath, QStringLiteral("%"));
    QVERIFY(!CompileWindow()->isVisible());
    QVERIFY(!CompileCancelled);
    QVERIFY(f.window()->menuBar()->isEnabled());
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
    QTimer::singleShot(800, [] { QTest::keyClick(CompileWindow(), Qt::Key_Escape); });
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(List()->texts(), QStringList({"Compilação encerrada pelo usuário"}));
    QCOMPARE(PageTable[page].exePath, QStringLiteral("%"));
    // Left running, the compiler would have linked the program by now.
    QTest::qWait(8000);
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
    QVERIFY(List()->item(0)->text().startsWith(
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
    QCOMPARE(List()->item(100001)->text(), QStringLiteral(">   big.tpr(2,1) Warning: ÿþ bad"));
    QCOMPARE(List()->item(100000)->text().size(), 1000000 + 24);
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
    list->addItems(items);
    list->ApagarErros();
    QCOMPARE(list->texts(), QStringList({items[1], items[2], items[4]}));
    list->ApagarProcura();
    QCOMPARE(list->texts(), QStringList({items[1]}));
    list->clearSelection();
    list->ApagarEsta();
    QCOMPARE(list->count(), 1);

    list->clear();
    list->addItems({QStringLiteral("ação 1"), QStringLiteral("linha 2")});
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
    QVERIFY(f.window()->menuBar()->isEnabled());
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
