// The notification area: hiding to it and coming back with the pages kept, minimising without
// one, and closing from its menu.
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QMenu>
#include <QtTest>

class TstTray : public QObject {
  Q_OBJECT
private slots:
  void trayWithoutNotificationAreaMinimises() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    Tfrm_TarveloPrincipal::setTrayAvailableOverride(0);
    w->SysTray();
    QTRY_VERIFY(w->isMinimized());
    QVERIFY(!w->trayIconShown());
    w->RestoreFromTray();
    QTRY_VERIFY(!w->isMinimized());
    Tfrm_TarveloPrincipal::setTrayAvailableOverride(-1);
  }

  void trayHidesAndRestoresWithPagesKept() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    CriarProjeto(QString(), 1);
    PageTable[2].editor->setFocus();
    QTest::keyClicks(PageTable[2].editor, "x");
    Tfrm_TarveloPrincipal::setTrayAvailableOverride(1);
    w->SysTray();
    QVERIFY(!w->isVisible());
    QVERIFY(w->trayIconShown());
    w->trayMenu()->actions().first()->trigger(); // "Exibir Tarvelo..."
    QVERIFY(w->isVisible());
    QVERIFY(!w->trayIconShown());
    QCOMPARE(PageTable.count(), 2);
    QCOMPARE(PageTable[2].name, QStringLiteral("Unit1"));
    QCOMPARE(PageTable[2].state, QLatin1Char('T'));
    QCOMPARE(ProjectCounter, 1); // nothing opened again
    Tfrm_TarveloPrincipal::setTrayAvailableOverride(-1);
  }

  void trayCloseSkipsCloseSequence() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QStringList entries;
    for (QAction *a : w->trayMenu()->actions())
      entries << a->text();
    QCOMPARE(entries, QStringList({"Exibir Tarvelo...", "&Sobre...", "", "Fechar"}));
    QAction *fechar = w->trayMenu()->actions().last();
    fechar->trigger();
    QVERIFY(w->programEnded());
    // The pages are closed (an unmodified one without a question), but the rest of the close
    // sequence does not run.
    QCOMPARE(PageTable.count(), 0);
    QVERIFY(f.prompts().asked.isEmpty());
    QVERIFY(!UpdateCheckDone);
  }
};

QTEST_MAIN(TstTray)
#include "tst_tray.moc"
