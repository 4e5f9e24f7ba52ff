// A program run from the IDE that ends with a runtime error: the message list gets the place
// where it happened (compiled by the real compiler, run through the real wrapper in a stand-in
// terminal), the line is painted, and "Por que este erro?" explains the runtime error and the
// compiler's messages.
#include "common/commands.h"
#include "common/messagemodel.h"
#include "messages/errorline.h"
#include "messages/messagelistwidget.h"
#include "messages/whyerrorpanel.h"
#include "editor/tpageeditor.h"
#include "faketerminal.h"
#include "help/tfrm_guia.h"
#include "mainwindowfixture.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QList<TMessageRecord> RunRecords() {
  QList<TMessageRecord> found;
  for (const TMessageRecord &r : Messages().records())
    if (r.category == QLatin1String(MessageCategory::Run))
      found << r;
  return found;
}

void StartWith(MainWindowFixture &f, const QString &path) {
  f.start();
  FecharTab(true, false);
  CriarProjeto(path, 0);
}

const char *const DivisionProgram = "program prova;\nvar a, b: integer;\nbegin\n  b := 0;\n"
                                    "  a := 10 div b;\n  writeln(a);\nend.\n";

} // namespace

class TstRunExplain : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    if (!QFileInfo(QStringLiteral(TEST_INSTALL_DIR "/bin/" TARVELO_NATIVE_COMPILER)).isExecutable())
      QSKIP("no Free Pascal compiler in the build tree");
  }

  // The place is listed, selected, brought up and painted; the explanation is the runtime
  // error's. The run is not waited for: the list fills when the program has ended.
  void runtimeErrorOnItsLine_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<int>>("codes"); // what the system may report
    QTest::addColumn<int>("line");         // 0: the system leaves no place to name
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("explained");
    QTest::newRow("division by zero") << QByteArray(DivisionProgram) << QByteArray()
                                      << QList<int>{200} << 5 << "Divisão por zero (erro 200)"
                                      << "divisor";
    QTest::newRow("text read into an integer")
        << QByteArray("program prova;\nvar idade: integer;\nbegin\n  write('Idade: ');\n"
                      "  readln(idade);\n  writeln(idade);\nend.\n")
        << QByteArray("abc\n") << QList<int>{106} << 5 << "Formato numérico inválido (erro 106)"
        << "o programa leu um texto onde esperava um número";
    // Without stack checking the system stops the program before its runtime can speak.
    QTest::newRow("endless recursion")
        << QByteArray("program prova;\nfunction f(n: integer): integer;\nbegin\n"
                      "  f := f(n + 1) + 1;\nend;\nbegin\n  writeln(f(1));\nend.\n")
        << QByteArray() << QList<int>{202, 216} << -1 << QString() << "recursão";
  }
  void runtimeErrorOnItsLine() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, input);
    QFETCH(QList<int>, codes);
    QFETCH(int, line);
    QFETCH(QString, said);
    QFETCH(QString, explained);
    MainWindowFixture f;
    QTemporaryDir dir;
    StartWith(f, Write(dir.filePath(QStringLiteral("prova.pas")), source));
    QVERIFY(CompilerOptions.lineInfo); // on by default
    FakeTerminal terminal(input);
    Preferences.minimizeOnRun = false;
    Commands().trigger(QLatin1String(Cmd::Executar));
    QTRY_VERIFY_WITH_TIMEOUT(!RunRecords().isEmpty(), 30000);
    const TMessageRecord first = RunRecords().first();
    QVERIFY2(codes.contains(first.number), qPrintable(first.text));
    if (line >= 0) {
      QCOMPARE(first.text, QStringLiteral("[Execução] prova.pas(%1): %2").arg(line).arg(said));
      QCOMPARE(first.line, line);
      QCOMPARE(QFileInfo(first.file), QFileInfo(dir.filePath(QStringLiteral("prova.pas"))));
    }
    TMessageList *list = TMessageList::instance();
    QVERIFY(list->currentRow() >= 0);
    QCOMPARE(list->texts().at(list->currentRow()), first.text);
    if (first.line > 0) {
      TPageEditor *editor = PageTable[CurrentPage].editor;
      int caretLine = -1, column = -1;
      editor->getCursorPosition(&caretLine, &column);
      QCOMPARE(caretLine + 1, first.line);
      QVERIFY(PaintsErrorLine(editor, first.line));
    }
    QVERIFY2(WhyErrorHtmlForRow(list->currentRow()).contains(explained),
             qPrintable(WhyErrorHtmlForRow(list->currentRow())));
    // F1 in the list opens the panel with the same explanation, not the guide the key opens
    // elsewhere.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F1);
    QTRY_VERIFY(WhyErrorPanelText().contains(explained));
    QVERIFY(!GuideWindow() || !GuideWindow()->isVisible());
    // A new compile takes the old run's places away.
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QVERIFY(RunRecords().isEmpty());
  }

  // A program that ends normally adds nothing (waited for, so the check comes after its end).
  void normalEndAddsNothing() {
    MainWindowFixture f;
    QTemporaryDir dir;
    StartWith(f, Write(dir.filePath(QStringLiteral("ok.pas")),
                       "program ok;\nbegin\n  writeln('tudo certo');\nend.\n"));
    FakeTerminal terminal("");
    Preferences.minimizeOnRun = true;
    Commands().trigger(QLatin1String(Cmd::Executar));
    QVERIFY2(terminal.screen().contains(QStringLiteral("código de saída 0")),
             qPrintable(terminal.screen()));
    QVERIFY(terminal.screen().contains(QStringLiteral("tudo certo")));
    QVERIFY(RunRecords().isEmpty());
    QCOMPARE(TMessageList::instance()->count(), 0);
  }

  // With line information off the built program cannot name its line: the error is listed
  // without one. The run is waited for here, the other way a program runs.
  void withoutLineInformation() {
    MainWindowFixture f;
    QTemporaryDir dir;
    StartWith(f, Write(dir.filePath(QStringLiteral("prova.pas")), DivisionProgram));
    CompilerOptions.lineInfo = false;
    FakeTerminal terminal("");
    Preferences.minimizeOnRun = true;
    Commands().trigger(QLatin1String(Cmd::Executar));
    const QList<TMessageRecord> records = RunRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().text, QStringLiteral("[Execução] Divisão por zero (erro 200)"));
    QVERIFY(!records.first().navigates());
  }

  // The compiler's messages are explained by their catalogue number and pieces; the panel
  // follows the selection.
  void compilerMessagesExplained() {
    MainWindowFixture f;
    QTemporaryDir dir;
    StartWith(f, Write(dir.filePath(QStringLiteral("erros.pas")),
                       "program erros;\nvar x: integer;\nbegin\n  y := 1;\n  x := 2\n"
                       "  writeln(x);\nend.\n"));
    Commands().trigger(QLatin1String(Cmd::Compilar));
    TMessageList *list = TMessageList::instance();
    QStringList titles;
    for (int row = 0; row < list->count(); ++row)
      titles << WhyErrorHtmlForRow(row);
    QVERIFY2(titles.size() >= 2, qPrintable(list->texts().join(u'\n')));
    QVERIFY2(titles.at(0).contains(QStringLiteral("Identificador não encontrado")),
             qPrintable(list->texts().at(0)));
    QVERIFY2(titles.at(1).contains(QStringLiteral("Falta um ponto e vírgula")),
             qPrintable(list->texts().at(1)));
    // The records carry the catalogue's number and the compiler's own line.
    QList<int> numbers;
    for (const TMessageRecord &r : Messages().records())
      if (r.category == QLatin1String(MessageCategory::Compiler))
        numbers << r.number;
    QVERIFY2(numbers.size() >= 2 && numbers.at(0) == 5000 && numbers.at(1) == 2003,
             qPrintable(QString::number(numbers.value(0))));
    QVERIFY(Messages().records().first().original.contains(QStringLiteral("Identifier not found")));
    list->setCurrentRow(0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F1);
    QTRY_VERIFY(WhyErrorPanelText().contains(QStringLiteral("Identificador não encontrado")));
    list->setCurrentRow(1);
    QVERIFY(WhyErrorPanelText().contains(QStringLiteral("Falta um ponto e vírgula")));
    // A message without an explanation says so.
    TMessageRecord note;
    note.category = QLatin1String(MessageCategory::Build);
    note.text = QStringLiteral("Compilação encerrada pelo usuário");
    Messages().publish(note);
    list->setCurrentRow(list->count() - 1);
    QVERIFY(WhyErrorPanelText().contains(QStringLiteral("Ainda não há explicação")));
  }
};

QTEST_MAIN(TstRunExplain)
#include "tst_runexplain.moc"
