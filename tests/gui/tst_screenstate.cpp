// The main window's screen state: disabled while a command works and back once the event loop
// runs or input comes, the pages created in a row, the looks and the hints.
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commandids.h"
#include "common/commands.h"
#include "common/look.h"
#include "messages/messagelistwidget.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/filelist.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolTip>
#include <QtTest>

class TstScreenState : public QObject {
  Q_OBJECT
private slots:
  void screenDisabledWhileWorking() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    w->HabilitaTela(false);
    w->HabilitaTela(false);
    QVERIFY(!w->menuBar()->isEnabled());
    QVERIFY(!ShellFileList()->isEnabled());
    QVERIFY(!ShellMessageList()->isEnabled());
    for (QToolBar *bar : Commands().toolbars())
      QVERIFY(!bar->isEnabled());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The calls do not nest: one "on" brings everything back.
    w->HabilitaTela(true);
    QTRY_VERIFY(w->menuBar()->isEnabled());
    QTRY_VERIFY(ShellFileList()->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
  }

  void visualStyles() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QAction *windowsXP = MenuEntry(w, QStringLiteral("&Opções > Estilo visual... > Windows XP"));
    QAction *officeXP = MenuEntry(w, QStringLiteral("&Opções > Estilo visual... > Office XP"));
    QAction *normal = MenuEntry(w, QStringLiteral("&Opções > Estilo visual... > Normal"));
    QVERIFY(officeXP->isChecked());
    QCOMPARE(Look::AppliedVisualStyle(), 1);
    const QString officeLook = QApplication::style()->name();

    officeXP->trigger(); // the selected look clicked again stays selected
    QVERIFY(officeXP->isChecked());
    QCOMPARE(Preferences.visualStyle, 1);

    normal->trigger();
    QVERIFY(normal->isChecked() && !officeXP->isChecked() && !windowsXP->isChecked());
    QCOMPARE(Preferences.visualStyle, 2);
    QVERIFY(QApplication::style()->name() != officeLook);

    windowsXP->trigger();
    QCOMPARE(Preferences.visualStyle, 0);
    QVERIFY(windowsXP->isChecked() && !normal->isChecked());
    QVERIFY(QApplication::palette().color(QPalette::Window) !=
            QApplication::style()->standardPalette().color(QPalette::Window));
  }

  void hintsFollowSetting() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    auto tipShown = [&] {
      QToolTip::hideText(); // the label goes a moment later
      if (!QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }, 3000))
        return QStringLiteral("(the previous tip never went away)");
      QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), ShellFileList()->mapToGlobal(QPoint(5, 5)));
      QCoreApplication::sendEvent(ShellFileList(), &tip);
      return QToolTip::text();
    };
    w->AtualizaHint(false);
    QCOMPARE(tipShown(), QString());
    w->AtualizaTela(); // the refresh applies the setting again
    QCOMPARE(tipShown(), QStringLiteral("Duplo clique para ativar a página selecionada."));
    Preferences.showControlHints = false;
    w->AtualizaTela();
    QCOMPARE(tipShown(), QString());

    // The tool tip of a toolbar button goes to the button itself, not to its toolbar.
    QToolBar *principal = Toolbar(w, QStringLiteral("Principal"));
    QWidget *salvar =
        principal->widgetForAction(ToolbarButton(principal, QStringLiteral("Salvar")));
    auto buttonTip = [&] {
      QToolTip::hideText();
      if (!QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }, 3000))
        return QStringLiteral("(the previous tip never went away)");
      QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), salvar->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(salvar, &tip);
      return QToolTip::text();
    };
    QCOMPARE(buttonTip(), QString());
    Preferences.showControlHints = true;
    w->AtualizaTela();
    QCOMPARE(buttonTip(), QStringLiteral("Salva a página autal"));
  }

  // Applying a look hands its style to the application, which deletes the one it replaces: every
  // style the application held before the current one is gone.
  void looksLeaveNoStyleBehind() {
    MainWindowFixture f;
    f.start();
    QList<QPointer<QStyle>> held = {QApplication::style()};
    for (int round = 0; round < 3; ++round) {
      for (int style : {0, 2, 1}) {
        Look::ApplyVisualStyle(style);
        if (held.last() != QApplication::style())
          held << QApplication::style();
      }
    }
    QVERIFY(held.size() > 1);
    QCOMPARE(held.last().data(), QApplication::style());
    for (int i = 0; i + 1 < held.size(); ++i)
      QVERIFY2(held[i].isNull(), qPrintable(QString::number(i)));
  }

  // Input that comes before the event loop has run again finds the screen already back: a
  // command key right after a command works.
  void screenBackBeforeInput() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QToolBar *principal = Toolbar(w, QStringLiteral("Principal"));
    QVERIFY(principal->isVisible());
    w->HabilitaTela(false);
    w->HabilitaTela(true);
    QVERIFY(!w->menuBar()->isEnabled()); // the event loop has not run yet
    QTest::keyClick(w, Qt::Key_F5);      // "Barras > Principal"
    QVERIFY(w->menuBar()->isEnabled());
    QVERIFY(!principal->isVisible());
  }

  // Pages created in a row, without the event loop running between them: the table and the
  // current page follow each one at once, and once the loop runs the screen shows the last
  // page as if each had been shown in turn.
  void pagesCreatedInOneTurn() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    const int before = PageTable.count();
    for (int i = 0; i < 40; ++i)
      CriarProjeto(QString(), 0);
    const int last = before + 40;
    QCOMPARE(PageTable.count(), last);
    QCOMPARE(CurrentPage, last);
    QTabWidget *tabs = frm_Child->tabs();
    QCOMPARE(tabs->currentIndex(), last - 1);
    QCOMPARE(tabs->currentWidget(), PageTable[last].editor);
    QVERIFY(Commands().copies(QLatin1String(Cmd::Salvar)).first()->isEnabled());

    QTRY_VERIFY(tabs->tabBar()->isVisible());
    QVERIFY(tabs->updatesEnabled());
    QVERIFY(w->menuBar()->isEnabled());
    QVERIFY(PageTable[last].editor->isVisible());
    QVERIFY(!PageTable[last - 1].editor->isVisible());
    QCOMPARE(tabs->tabBar()->count(), last);
    // The current tab is scrolled into sight, as it is after creating one page.
    QVERIFY(tabs->tabBar()->rect().contains(tabs->tabBar()->tabRect(last - 1).center()));
  }
};

QTEST_MAIN(TstScreenState)
#include "tst_screenstate.moc"
