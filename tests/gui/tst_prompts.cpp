// The questions whose "Não" throws text away, as Qt shows them: three buttons, and Escape or the
// close box cancel instead of discarding.
#include "common/commands.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "pagetestsupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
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

  // A file whose name is not UTF-8 is missing from Qt's open dialog; the dialog names it, escaped,
  // while its folder is shown, and says nothing in a folder without one.
  void theOpenDialogNamesFilesItCannotShow() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const QByteArray &name : {QByteArray("/aula\xE7\xE3o.pas"), QByteArray("/ok.pas")}) {
      const int fd = ::open((folder + name).constData(), O_CREAT | O_WRONLY, 0644);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("limpa")));
    QtPrompts prompts;
    QString shownHere, shownThere;
    bool visibleThere = true;
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      auto *note = dialog->findChild<QLabel *>(QStringLiteral("nomesNaoUtf8"));
      QVERIFY(note);
      if (note->isVisible())
        shownHere = note->text();
      dialog->setDirectory(dir.filePath(QStringLiteral("limpa")));
      visibleThere = note->isVisible();
      shownThere = note->text();
      dialog->reject();
    });
    const QString chosen = prompts.openFileName(QStringLiteral("Abrir"), dir.path(),
                                                QStringLiteral("Pascal (*.pas)"));
    // Qt cannot remove what it cannot name.
    ::unlink((folder + "/aula\xE7\xE3o.pas").constData());
    QCOMPARE(chosen, QString());
    QVERIFY2(shownHere.contains(QStringLiteral(": aula%E7%E3o.pas. Renomeie")), qPrintable(shownHere));
    QVERIFY(!shownHere.contains(QStringLiteral("ok.pas")));
    QVERIFY2(!visibleThere, qPrintable(shownThere));
  }
};

QTEST_MAIN(TstPrompts)
#include "tst_prompts.moc"
