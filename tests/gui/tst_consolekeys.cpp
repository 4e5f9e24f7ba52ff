// The console as a learner uses it, with real keys through the X server and a window manager:
// F9 runs the program in the console, typing answers it, Ctrl+F2 stops a loop without end, and
// Alt+F4 during a run asks first. Run by run-under-x.sh; the real compiler builds the programs.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commandids.h"
#include "common/commands.h"
#include "compiler/consolerun.h"
#include "compiler/consoleview.h"
#include "compiler/ptyprocess.h"
#include "mainwindowfixture.h"
#include "realkeys.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QApplication>
#include <QDockWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>

namespace {
// Returns an empty string while no console pane exists yet, so the QTRY polls below keep waiting
// instead of failing on a null pane.
QString ConsoleText() {
  TConsolePane *pane = TConsolePane::instance();
  return pane ? pane->view()->model().screenText() : QString();
}

// Answers the boxes that show, once active, with the given key, and keeps their texts.
class AnswerBoxes : public QObject {
public:
  // The filter goes on the whole application, so it sees the Show of any message box, wherever it
  // is created; the destructor takes it off when the test row's object goes out of scope.
  explicit AnswerBoxes(QString key) : m_key(std::move(key)) { qApp->installEventFilter(this); }
  ~AnswerBoxes() override { qApp->removeEventFilter(this); }
  QStringList texts;

protected:
  // Returns false, so the box still gets its own Show. The key press is put off to the next
  // event-loop turn. The QPointer makes the lambda skip the press if the box is deleted first. It
  // waits up to 5 s for the box to become the active window, since Press sends a real key through
  // the X server to whatever window has the focus.
  bool eventFilter(QObject *watched, QEvent *event) override {
    auto *box = qobject_cast<QMessageBox *>(watched);
    if (box && event->type() == QEvent::Show) {
      texts << box->text();
      QPointer<QMessageBox> shown(box);
      const QString key = m_key;
      QTimer::singleShot(0, this, [shown, key] {
        if (shown && QTest::qWaitFor([shown] { return !shown || shown->isActiveWindow(); }, 5000) &&
            shown)
          Press(key);
      });
    }
    return false;
  }

private:
  QString m_key;
};
} // namespace

class TstConsoleKeys : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  // The main window, active, with the program open as its only page.
  void openProgram(MainWindowFixture &f, const QString &name, const QByteArray &source) {
    QVERIFY(StartActiveWithPage(f, Write(m_dir.filePath(name), source)));
  }

private slots:
  void initTestCase() {
    // Press and Type send real keys through the X server, so any other platform skips the whole
    // suite.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display with a window manager (run-under-x.sh)");
    QVERIFY(m_dir.isValid());
  }
  // Runs after every case, failing ones too, so each case begins with a fresh ScriptedPrompts in
  // place of whatever the last one left.
  void cleanup() { ScriptedPrompts::installNew(); }

  void f9AsksTheNameAndGreets() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("saudacao.tpr"),
                "program saudacao;\nvar nome: string;\nbegin\n  write('Qual é o seu nome? ');\n"
                "  readln(nome);\n  writeln('Olá, ', nome, '!');\nend.\n");
    // The 60 s wait below covers the real compiler building the program before anything shows.
    QVERIFY(Press(QStringLiteral("F9")));
    QTRY_VERIFY_WITH_TIMEOUT(ConsoleText().contains(QStringLiteral("Qual é o seu nome?")), 60000);
    QDockWidget *dock = f.window()->findChild<QDockWidget *>(QStringLiteral("Console"));
    QVERIFY(dock && dock->isVisible());
    // The keys go where the learner looks: the console has the focus.
    QTRY_VERIFY(TConsolePane::instance()->view()->hasFocus());
    QVERIFY(Type(QStringLiteral("Beatriz")));
    QVERIFY(Press(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(ConsoleText().contains(QStringLiteral("Olá, Beatriz!")), 20000);
    // The end-of-run message is only written after the program exits, so the case waits for that
    // before reading it.
    QTRY_VERIFY_WITH_TIMEOUT(!ConsoleProgramRunning(), 20000);
    QVERIFY2(ConsoleText().contains(QStringLiteral("O programa terminou normalmente")),
             qPrintable(ConsoleText()));
    // The echo shows what was typed on the prompt's line.
    QVERIFY(ConsoleText().contains(QStringLiteral("Qual é o seu nome? Beatriz")));
  }

  void stopEndsALoopWithoutEnd() {
    MainWindowFixture f;
    openProgram(f, QStringLiteral("sem_fim.tpr"),
                "program sem_fim;\nvar i: longint;\nbegin\n  i := 0;\n  while true do\n"
                "  begin\n    i := i + 1;\n    if i mod 1000000 = 0 then writeln('volta ', i);\n"
                "  end;\nend.\n");
    QVERIFY(Press(QStringLiteral("F9")));
    QTRY_VERIFY_WITH_TIMEOUT(ConsoleText().contains(QStringLiteral("volta")), 60000);
    // The pid is taken while the loop still runs, so the process can be probed after Ctrl+F2.
    const qint64 pid = TConsolePane::instance()->pty()->pid();
    QVERIFY(pid > 0);
    QVERIFY(Press(QStringLiteral("ctrl+F2")));
    QTRY_VERIFY_WITH_TIMEOUT(!ConsoleProgramRunning(), 10000);
    QVERIFY(ConsoleText().contains(QStringLiteral("Programa interrompido pelo usuário")));
    // Signal 0 sends nothing and only checks that the pid exists. An unreaped zombie would still
    // give 0, so -1 shows the child was both ended and reaped.
    QCOMPARE(::kill(pid_t(pid), 0), -1); // gone, not a zombie left behind
    QVERIFY(TConsolePane::instance()->statusText().contains(QStringLiteral("Interrompido")));
  }

  void altF4DuringARunAsks_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    // Escape dismisses the box without Yes; Return takes the default button, which the second row
    // expects to be Yes.
    QTest::newRow("Escape keeps the IDE and the program") << "Escape" << false;
    QTest::newRow("Yes stops the program and closes") << "Return" << true;
  }
  void altF4DuringARunAsks() {
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    MainWindowFixture f;
    openProgram(f, QStringLiteral("espera.tpr"),
                "program espera;\nvar s: string;\nbegin\n  writeln('esperando');\n"
                "  readln(s);\nend.\n");
    QVERIFY(Press(QStringLiteral("F9")));
    QTRY_VERIFY_WITH_TIMEOUT(ConsoleText().contains(QStringLiteral("esperando")), 60000);
    const qint64 pid = TConsolePane::instance()->pty()->pid();
    // Made before Alt+F4, so the filter is already there when the question's Show arrives.
    AnswerBoxes boxes(answer);
    QVERIFY(Press(QStringLiteral("alt+F4")));
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.first(),
             QStringLiteral("O programa espera ainda está em execução. Interromper o programa e "
                            "fechar o Tarvelo?"));
    // Waits for the question to close before checking which way the answer went.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    if (closes) {
      QTRY_VERIFY(!f.window()->isVisible());
      QCOMPARE(::kill(pid_t(pid), 0), -1);
    } else {
      QVERIFY(f.window()->isVisible());
      QVERIFY(ConsoleProgramRunning());
      QCOMPARE(::kill(pid_t(pid), 0), 0);
      // The program kept running on purpose; stopping it here keeps it from outliving this case.
      TConsolePane::instance()->stop();
      QTRY_VERIFY(!ConsoleProgramRunning());
    }
  }
};

QTEST_MAIN(TstConsoleKeys)
#include "tst_consolekeys.moc"
