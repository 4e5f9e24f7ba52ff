// Closing the main window and the auto-save count.
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QSignalSpy>
#include <QtTest>

class TstShellClose : public QObject {
  Q_OBJECT
private slots:
  void closeSequenceClosesPages() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    QVERIFY(f.window()->close());
    QVERIFY(UpdateCheckDone);
    QCOMPARE(PageTable.count(), 0);
    QVERIFY(!frm_Child);
  }

  void autoSaveCount() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QSignalSpy due(w, &Tfrm_TarveloPrincipal::autoSaveDue);
    Preferences.autoSaveInterval = 3;
    for (int i = 0; i < 7; ++i)
      w->AutoSaveTick();
    QCOMPARE(due.count(), 2);
    QCOMPARE(w->autoSaveSeconds(), 1);
    // An interval shortened below the running count saves on the next tick.
    w->AutoSaveTick();
    QCOMPARE(w->autoSaveSeconds(), 2);
    Preferences.autoSaveInterval = 1;
    w->AutoSaveTick();
    QCOMPARE(due.count(), 3);
    // Without pages the count starts again; with interval 0 nothing counts.
    FecharTab(true, false);
    Preferences.autoSaveInterval = 3;
    w->AutoSaveTick();
    QCOMPARE(w->autoSaveSeconds(), 0);
    QCOMPARE(due.count(), 3);
  }

  // A compile or a program run holds the screen; an auto-save then would end that hold.
  void noAutoSaveWhileTheScreenIsHeld() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QSignalSpy due(w, &Tfrm_TarveloPrincipal::autoSaveDue);
    Preferences.autoSaveInterval = 1;
    w->HabilitaTela(false);
    for (int i = 0; i < 3; ++i)
      w->AutoSaveTick();
    QCOMPARE(due.count(), 0);
    w->HabilitaTela(true);
    w->AutoSaveTick();
    QCOMPARE(due.count(), 1);
  }

  // Values below 1 mean "off": a negative interval must not save every second.
  void negativeAutoSaveIntervalIsOff() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QSignalSpy due(w, &Tfrm_TarveloPrincipal::autoSaveDue);
    for (const int interval : {-1, -30, 0}) {
      Preferences.autoSaveInterval = interval;
      for (int i = 0; i < 5; ++i)
        w->AutoSaveTick();
      QCOMPARE(due.count(), 0);
      QCOMPARE(w->autoSaveSeconds(), 0);
    }
  }
};

QTEST_MAIN(TstShellClose)
#include "tst_shellclose.moc"
