// The debugger as a learner drives it, with real keys through the X server and a window manager:
// Ctrl+F5 stops the program at its first statement, Shift+F8 steps, the variable the line
// changed is highlighted, Shift+F6 steps back to the old value, Shift+F2 ends the run; a
// breakpoint put with Ctrl+F8 stops Shift+F5; a runtime error stops on its line, said in
// Portuguese. The real compiler builds the programs and the real gdb runs them.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "compiler/consolerun.h"
#include "compiler/consoleview.h"
#include "debugger/debuggutter.h"
#include "debugger/debugpanes.h"
#include "debugger/debugrun.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "realkeys.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"
#include "testfiles.h"
#include "toolchain/runtimeerrors.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Compiling and starting gdb on a loaded machine.
constexpr int Patience = 60000;

// The 1-based line the debugged page shows as current, 0 for none.
int CurrentLine() {
  TDebugGutter *gutter = TDebugGutter::of(Pages().currentEditor());
  return gutter ? gutter->currentLine() + 1 : 0;
}

QTreeWidgetItem *Row(const QString &key) {
  TVariablesPane *pane = TVariablesPane::instance();
  return pane ? pane->item(key) : nullptr;
}

QString ValueOf(const QString &key) {
  QTreeWidgetItem *row = Row(key);
  return row ? row->text(2) : QStringLiteral("<sem linha %1>").arg(key);
}

bool Changed(const QString &key) {
  QTreeWidgetItem *row = Row(key);
  return row && row->data(0, TVariablesPane::ChangedRole).toBool();
}

// A double click of the mouse on a row, through the X server.
bool DoubleClick(QTreeWidget *tree, QTreeWidgetItem *item) {
  const QPoint at = tree->viewport()->mapToGlobal(tree->visualItemRect(item).center());
  return QProcess::execute(
             QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
              QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
              QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}) == 0;
}

QString State() {
  return TDebugRun::instance().stateText();
}
} // namespace

class TstDebuggerKeys : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  void openProgram(MainWindowFixture &f, const QString &name, const QByteArray &source) {
    QVERIFY(StartActiveWithPage(f, Write(m_dir.filePath(name), source)));
  }

  // Presses a key and waits for the stop it leads to.
  bool stepWith(const QString &keys) {
    QSignalSpy stopped(&TDebugRun::instance(), &TDebugRun::refreshed);
    if (!Press(keys))
      return false;
    return QTest::qWaitFor([&] { return !stopped.isEmpty() && TDebugRun::instance().paused(); },
                           Patience);
  }

private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display with a window manager (run-under-x.sh)");
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
      QSKIP("gdb is not installed");
    QVERIFY(m_dir.isValid());
  }
  void cleanup() {
    TDebugRun::instance().end();
    ScriptedPrompts::installNew();
  }

  void stepsHighlightTheChangeAndStepBackRestoresIt() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("passos.tpr"),
                "program passos;\nvar x: integer;\n    nome: string;\nbegin\n  x := 1;\n"
                "  nome := 'João';\n  x := x + 10;\n  writeln(nome, ' ', x);\nend.\n");
    QVERIFY(stepWith(QStringLiteral("ctrl+F5")));
    QCOMPARE(CurrentLine(), 5);
    QVERIFY2(State().contains(QStringLiteral("linha 5")), qPrintable(State()));
    // A key typed into the page while the program is stopped changes nothing: the painted line
    // stays on the code it stands for.
    TPageEditor *editor = Pages().currentEditor();
    const QString before = editor->text();
    editor->setCursorPosition(4, 0);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(editor->text(), before);
    QCOMPARE(CurrentLine(), 5);
    QCOMPARE(ValueOf(QStringLiteral("Globais|x")), QStringLiteral("0"));
    QVERIFY(!Changed(QStringLiteral("Globais|x")));

    QVERIFY(stepWith(QStringLiteral("shift+F8")));
    QCOMPARE(CurrentLine(), 6);
    QCOMPARE(ValueOf(QStringLiteral("Globais|x")), QStringLiteral("1"));
    QVERIFY(Changed(QStringLiteral("Globais|x")));

    QVERIFY(stepWith(QStringLiteral("shift+F8")));
    QCOMPARE(CurrentLine(), 7);
    // The accent read right from the program's memory; x untouched by this line.
    QCOMPARE(ValueOf(QStringLiteral("Globais|nome")), QStringLiteral("'João'"));
    QVERIFY(Changed(QStringLiteral("Globais|nome")));
    QVERIFY(!Changed(QStringLiteral("Globais|x")));

    QVERIFY(stepWith(QStringLiteral("shift+F8")));
    QCOMPARE(CurrentLine(), 8);
    QCOMPARE(ValueOf(QStringLiteral("Globais|x")), QStringLiteral("11"));
    QVERIFY(Changed(QStringLiteral("Globais|x")));

    // Back one line: the old value returns, and shows as changed by that step.
    QVERIFY(stepWith(QStringLiteral("shift+F6")));
    QCOMPARE(CurrentLine(), 7);
    QCOMPARE(ValueOf(QStringLiteral("Globais|x")), QStringLiteral("1"));
    QVERIFY(Changed(QStringLiteral("Globais|x")));

    QSignalSpy ended(&TDebugRun::instance(), &TDebugRun::ended);
    QVERIFY(Press(QStringLiteral("shift+F2")));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), Patience);
    QVERIFY(!TDebugRun::instance().active());
    QCOMPARE(CurrentLine(), 0);
    QCOMPARE(State(), QStringLiteral("Depuração interrompida pelo usuário"));
    QVERIFY(!editor->isReadOnly()); // as it was before the run
  }

  void breakpointStopsContinue() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("laco.tpr"),
                "program laco;\nvar i, soma: integer;\nbegin\n  soma := 0;\n"
                "  for i := 1 to 5 do\n    soma := soma + i;\n  writeln(soma);\nend.\n");
    TPageEditor *editor = Pages().currentEditor();
    editor->setCursorPosition(6, 2); // "writeln(soma);"
    QVERIFY(Press(QStringLiteral("ctrl+F8")));
    QTRY_VERIFY(TDebugGutter::of(editor) && TDebugGutter::of(editor)->hasBreakpoint(6));
    QVERIFY(stepWith(QStringLiteral("ctrl+F5")));
    QCOMPARE(CurrentLine(), 4);
    QVERIFY(stepWith(QStringLiteral("shift+F5")));
    QCOMPARE(CurrentLine(), 7);
    QCOMPARE(ValueOf(QStringLiteral("Globais|soma")), QStringLiteral("15"));
    // Past the last breakpoint the program runs to its end, which the console and state say.
    QSignalSpy ended(&TDebugRun::instance(), &TDebugRun::ended);
    QVERIFY(Press(QStringLiteral("shift+F5")));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), Patience);
    QCOMPARE(State(), QStringLiteral("O programa terminou com código 0"));
    // The program wrote on the console's terminal, and the console says how it ended.
    const QString console = TConsolePane::instance()->view()->model().screenText();
    QVERIFY2(console.contains(QStringLiteral("15")), qPrintable(console));
    QVERIFY2(console.contains(QStringLiteral("O programa terminou com código 0")),
             qPrintable(console));
  }

  // A step over readln waits for the learner: the keys go to the Console, a step key pressed
  // meanwhile is not typed into the program's input, and the step ends once the line is read.
  void readingStepTakesTheConsoleKeys() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("le.tpr"),
                "program le;\nvar n: integer;\nbegin\n  n := 0;\n  write('Número? ');\n"
                "  readln(n);\n  writeln(n * 2);\nend.\n");
    QVERIFY(stepWith(QStringLiteral("ctrl+F5")));
    QVERIFY(stepWith(QStringLiteral("shift+F8")));
    QVERIFY(stepWith(QStringLiteral("shift+F8")));
    QCOMPARE(CurrentLine(), 6);
    QVERIFY(Press(QStringLiteral("shift+F8")));
    QTRY_VERIFY_WITH_TIMEOUT(TConsolePane::instance()->view()->hasFocus(), Patience);
    QVERIFY(Press(QStringLiteral("shift+F8"))); // while the program reads: nothing for it
    QSignalSpy stopped(&TDebugRun::instance(), &TDebugRun::refreshed);
    QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("type"), QStringLiteral("--delay"),
                               QStringLiteral("20"), QStringLiteral("21")}) == 0);
    QVERIFY(Press(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(!stopped.isEmpty() && TDebugRun::instance().paused(), Patience);
    QCOMPARE(CurrentLine(), 7);
    QCOMPARE(ValueOf(QStringLiteral("Globais|n")), QStringLiteral("21"));
    QVERIFY(Pages().currentEditor()->hasFocus());
  }

  // Text where a number is read: the runtime's input error stops on the readln, however long
  // the program waited there.
  void inputErrorStopsOnTheReadln() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("le2.tpr"),
                "program le2;\nvar n: integer;\nbegin\n  n := 0;\n  readln(n);\n"
                "  writeln(n * 2);\nend.\n");
    QVERIFY(stepWith(QStringLiteral("ctrl+F5")));
    QVERIFY(stepWith(QStringLiteral("shift+F8")));
    QCOMPARE(CurrentLine(), 5);
    QVERIFY(Press(QStringLiteral("shift+F8")));
    QTRY_VERIFY_WITH_TIMEOUT(TConsolePane::instance()->view()->hasFocus(), Patience);
    // Past the time a recorded step may take: the step goes on unrecorded.
    QTest::qWait(1500);
    QSignalSpy stopped(&TDebugRun::instance(), &TDebugRun::refreshed);
    QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("type"), QStringLiteral("--delay"),
                               QStringLiteral("20"), QStringLiteral("abc")}) == 0);
    QVERIFY(Press(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(!stopped.isEmpty() || !TDebugRun::instance().active(), Patience);
    QVERIFY2(TDebugRun::instance().paused(), qPrintable(State()));
    QCOMPARE(CurrentLine(), 5);
    QVERIFY2(State().contains(QStringLiteral("Erro de execução 106")), qPrintable(State()));
  }

  // A long array shows its first elements and a "…" row; a double click on it reads the rest.
  // A long text is cut with "…" and shown whole on a double click.
  void longValuesOnDemand() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("longos.tpr"),
                "program longos;\nvar v: array[1..300] of integer;\n    s: ansistring;\n"
                "    i: integer;\nbegin\n  for i := 1 to 300 do\n    v[i] := i;\n"
                "  s := StringOfChar('x', 500);\n  writeln(v[300], length(s));\nend.\n");
    TPageEditor *editor = Pages().currentEditor();
    editor->setCursorPosition(8, 2); // the writeln
    QVERIFY(stepWith(QStringLiteral("ctrl+F5")));
    QVERIFY(stepWith(QStringLiteral("F4")));
    QCOMPARE(CurrentLine(), 9);
    QTreeWidget *tree = TVariablesPane::instance()->tree();
    QTreeWidgetItem *array = Row(QStringLiteral("Globais|v"));
    QVERIFY(array);
    QCOMPARE(array->childCount(), 201);
    QTreeWidgetItem *rest = array->child(200);
    QCOMPARE(rest->text(0), QStringLiteral("…"));
    QCOMPARE(rest->text(2), QStringLiteral("mais 100 elementos"));
    array->setExpanded(true);
    tree->scrollToItem(rest);
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualItemRect(rest).center()));
    QVERIFY(DoubleClick(tree, rest));
    QTRY_COMPARE(Row(QStringLiteral("Globais|v"))->childCount(), 300);
    QCOMPARE(ValueOf(QStringLiteral("Globais|v[300]")), QStringLiteral("300"));
    QVERIFY(Row(QStringLiteral("Globais|v"))->isExpanded()); // still open after the new read

    QTreeWidgetItem *text = Row(QStringLiteral("Globais|s"));
    QVERIFY(text);
    QVERIFY(text->text(2).endsWith(QStringLiteral("…")));
    QCOMPARE(text->text(2).size(), TVariablesPane::LongValue + 1);
    tree->scrollToItem(text);
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualItemRect(text).center()));
    QVERIFY(DoubleClick(tree, text));
    QTRY_VERIFY(!text->text(2).endsWith(QStringLiteral("…")));
    QCOMPARE(text->text(2), QLatin1Char('\'') + QString(500, QLatin1Char('x')) + QLatin1Char('\''));
  }

  // Into a routine and out of it; "Chamadas" lists the calls with their arguments, and a click
  // on the caller shows its variables and its line.
  void intoOutAndTheCalls() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("chamadas.tpr"),
                "program chamadas;\nvar r: integer;\n\nfunction Quadrado(n: integer): integer;\n"
                "var q: integer;\nbegin\n  q := n * n;\n  Quadrado := q;\nend;\n\n"
                "begin\n  r := 0;\n  r := Quadrado(7);\n  writeln(r);\nend.\n");
    QVERIFY(stepWith(QStringLiteral("ctrl+F5")));
    QCOMPARE(CurrentLine(), 12);
    QVERIFY(stepWith(QStringLiteral("shift+F8")));
    QCOMPARE(CurrentLine(), 13);
    QVERIFY(stepWith(QStringLiteral("shift+F7")));
    QCOMPARE(CurrentLine(), 7);
    QCOMPARE(ValueOf(QStringLiteral("Locais de Quadrado|n")), QStringLiteral("7"));
    TCallsPane *calls = TCallsPane::instance();
    QVERIFY(calls);
    QCOMPARE(calls->count(), 2);
    QCOMPARE(calls->item(0)->text(), QStringLiteral("Quadrado(n = 7) — linha 7"));
    QCOMPARE(calls->item(1)->text(), QStringLiteral("programa principal — linha 13"));

    // The caller's frame: its variables and its line, the program still on line 7.
    const QPoint at =
        calls->viewport()->mapToGlobal(calls->visualItemRect(calls->item(1)).center());
    QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(at.x()),
                               QString::number(at.y()), QStringLiteral("click"),
                               QStringLiteral("1")}) == 0);
    QTRY_VERIFY(!Row(QStringLiteral("Locais de Quadrado")));
    QVERIFY(Row(QStringLiteral("Globais|r")));
    int line = 0;
    int index = 0;
    Pages().currentEditor()->getCursorPosition(&line, &index);
    QCOMPARE(line + 1, 13);
    QCOMPARE(CurrentLine(), 7);

    QVERIFY(stepWith(QStringLiteral("ctrl+shift+F8")));
    QCOMPARE(CurrentLine(), 13);
    QCOMPARE(calls->count(), 1);
  }

  // Without gdb the learner reads what is missing, in Portuguese, and nothing starts.
  void withoutGdbSaysSo() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("semgdb.tpr"), "program semgdb;\nbegin\n  writeln(1);\nend.\n");
    ScriptedPrompts *prompts = ScriptedPrompts::installNew();
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    Commands().trigger(QStringLiteral("depurar")); // xdotool itself is not on that PATH
    qputenv("PATH", path);
    QCOMPARE(prompts->messages().size(), 1);
    QCOMPARE(prompts->messages().first(),
             QStringLiteral("Não é possível depurar: o depurador gdb não está instalado neste "
                            "computador. Peça a quem cuida dele para instalar o pacote \"gdb\"."));
    QVERIFY(!TDebugRun::instance().active());
  }

  void runtimeErrorStopsOnItsLine() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("divide.tpr"),
                "program divide;\nvar a, b: integer;\nbegin\n  a := 10;\n  b := 0;\n"
                "  writeln(a div b);\nend.\n");
    QVERIFY(stepWith(QStringLiteral("ctrl+F5")));
    QVERIFY(stepWith(QStringLiteral("shift+F5")));
    QCOMPARE(CurrentLine(), 6);
    const QString meaning = RuntimeErrorMeaning(200);
    QVERIFY(!meaning.isEmpty());
    QVERIFY2(State().contains(QStringLiteral("Erro de execução 200: ") + meaning),
             qPrintable(State()));
    QVERIFY2(State().contains(QStringLiteral("linha 6")), qPrintable(State()));
    QCOMPARE(ValueOf(QStringLiteral("Globais|b")), QStringLiteral("0"));
  }
};

QTEST_MAIN(TstDebuggerKeys)
#include "tst_debuggerkeys.moc"
