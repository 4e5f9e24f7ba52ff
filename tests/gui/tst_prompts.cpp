// The questions whose "Não" throws text away, as Qt shows them: three buttons, and Escape or the
// close box cancel instead of discarding.
#include "common/commands.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "pagetestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class TstPrompts : public QObject {
  Q_OBJECT
private slots:
  // The question the user sees: "Sim", "Não" and "Cancelar"; Escape and the close box cancel,
  // Enter keeps answering Sim. Keys go to the box the way Qt delivers them.
  void theCloseQuestionOffersCancelAndEscapeCancels_data() {
    QTest::addColumn<QString>("act");
    QTest::addColumn<int>("expected");
    QTest::newRow("Escape") << "escape" << int(Prompts::Answer::Cancel);
    QTest::newRow("close box") << "close" << int(Prompts::Answer::Cancel);
    QTest::newRow("Enter") << "enter" << int(Prompts::Answer::Yes);
    QTest::newRow("Não") << "nao" << int(Prompts::Answer::No);
  }
  void theCloseQuestionOffersCancelAndEscapeCancels() {
    QFETCH(QString, act);
    QFETCH(int, expected);
    QtPrompts prompts;
    QStringList captions;
    QTimer::singleShot(0, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      QVERIFY(box);
      for (QAbstractButton *button : box->buttons())
        captions << button->text();
      if (act == QLatin1String("escape"))
        QTest::keyClick(box, Qt::Key_Escape);
      else if (act == QLatin1String("enter"))
        QTest::keyClick(box, Qt::Key_Return);
      else if (act == QLatin1String("close"))
        box->close();
      else
        for (QAbstractButton *button : box->buttons())
          if (button->text() == QStringLiteral("Não"))
            button->click();
    });
    const Prompts::Answer answer =
        prompts.questionWithCancel(QStringLiteral("Salvar arquivo"),
                                   QStringLiteral("O arquivo x foi modificado, deseja salva-lo?"));
    captions.sort();
    QCOMPARE(captions, QStringList({"Cancelar", "Não", "Sim"}));
    QCOMPARE(int(answer), expected);
  }

  // The whole way: Ctrl+F4's command, the real question box, Escape: the page stays.
  void escapeOnTheRealQuestionKeepsThePage() {
    MainWindowFixture f;
    f.start();
    QVERIFY(frm_Child);
    Prompts::install(nullptr); // Qt's own boxes
    TypeInto(PageTable[1].editor, QStringLiteral("{trabalho}"));
    bool asked = false;
    QTimer::singleShot(0, [&] {
      QWidget *box = QApplication::activeModalWidget();
      QVERIFY(box);
      asked = true;
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Commands().trigger(QLatin1String(Cmd::Fechar));
    QVERIFY(asked);
    QVERIFY(frm_Child);
    QCOMPARE(PageNames(), QStringList{"Project1"});
    QVERIFY(PageTable[1].editor->pageText().startsWith(QStringLiteral("{trabalho}")));
    ScriptedPrompts::installNew(); // nothing real may open while the fixture closes
  }
};

QTEST_MAIN(TstPrompts)
#include "tst_prompts.moc"
