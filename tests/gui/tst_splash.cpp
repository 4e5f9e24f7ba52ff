// The splash window and its progress steps while the program's windows are created.
#include "app/ttlaguarde.h"
#include "scriptedprompts.h"

#include <QProgressBar>
#include <QtTest>

class TstSplash : public QObject {
  Q_OBJECT
private slots:
  // init and cleanup run around each test slot, so every test gets a freshly made TTlAguarde.
  void init() { TlAguarde = new TTlAguarde; }
  void cleanup() {
    delete TlAguarde;
    TlAguarde = nullptr;
    // ShowWaitWindow pushes an override cursor; popping every one keeps the next test's cursor
    // check from seeing an earlier test's cursor.
    while (QApplication::overrideCursor())
      QApplication::restoreOverrideCursor();
  }

  void windowShape() {
    QCOMPARE(TlAguarde->size(), QSize(351, 184));
    QVERIFY(TlAguarde->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(TlAguarde->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(TlAguarde->bar()->isHidden());
    QVERIFY(!TlAguarde->bar()->isTextVisible());
  }

  void showAndStep() {
    // Empty caption and hint fall back to "Aguarde" and "Processando...", and the third argument
    // becomes the bar's maximum of 5.
    ShowWaitWindow(QString(), QString(), 5);
    QCOMPARE(TlAguarde->caption(), QStringLiteral("Aguarde"));
    QCOMPARE(TlAguarde->toolTip(), QStringLiteral("Processando..."));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(TlAguarde->isVisible());
    QVERIFY(TlAguarde->bar()->isVisible());
    QCOMPARE(TlAguarde->bar()->maximum(), 5);
    // A step of 0 advances by one (0 to 1 to 2), while the 4 below sets the value to 4 directly.
    StepWaitWindow(0);
    StepWaitWindow(0);
    QCOMPARE(TlAguarde->bar()->value(), 2);
    StepWaitWindow(4);
    QCOMPARE(TlAguarde->bar()->value(), 4);

    // Closing puts the window back as it was made; a step shows it again.
    TlAguarde->close();
    QCOMPARE(TlAguarde->caption(), QStringLiteral("Aguarde"));
    // After close, the bar is back to its made state: maximum 100 and value 0.
    QCOMPARE(TlAguarde->bar()->maximum(), 100);
    QCOMPARE(TlAguarde->bar()->value(), 0);
    StepWaitWindow(0);
    QVERIFY(TlAguarde->isVisible());
  }

  void startingCursor() {
    ShowWaitWindow(QStringLiteral("Tarvelo"), QStringLiteral("Aguarde, inicializando o sistema"),
                   11);
    QCOMPARE(TlAguarde->caption(), QStringLiteral("Tarvelo"));
    // With this caption and start-up text the cursor is BusyCursor, not the WaitCursor of the
    // default call.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
  }

  void moduleCheck() {
    // ScriptedPrompts records the messages the code shows, so they can be compared instead of
    // answered.
    ScriptedPrompts *prompts = ScriptedPrompts::installNew();
    ShowWaitWindow(QStringLiteral("Tarvelo"), QString(), 3);
    QObject created;
    QVERIFY(CheckModuleCreated(&created));
    QVERIFY(prompts->messages().isEmpty());
    // A null module fails the check and produces exactly one message, and it steps the bar just
    // like the successful call.
    QVERIFY(!CheckModuleCreated(nullptr));
    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("Ocorreu um erro na criação de um dos módulos do "
                                        "Tarvelo.Feche todos os programas e tente novamente.")});
    // Both calls stepped the bar.
    QCOMPARE(TlAguarde->bar()->value(), 2);
  }
};

QTEST_MAIN(TstSplash)
#include "tst_splash.moc"
