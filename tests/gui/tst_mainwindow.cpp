// The main window's screen state: which commands are enabled, the tool windows and their
// toggles, the looks, the notification area and the auto-save count.
#include "common/commands.h"
#include "common/look.h"
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "editor/tpageeditor.h"
#include "compiler/messagelistwidget.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/filelist.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QAbstractButton>
#include <mutex>
#include <set>
#include <QPointer>
#include <QStyle>
#include <QDockWidget>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolTip>
#include <QtTest>

// QtCore calls these hooks for every QObject made and destroyed (the same hooks debugging tools
// use), which lets a test see objects that nothing refers to any more.
extern quintptr qtHookData[];

namespace LiveObjects {
// Slots of QtCore's qtHookData table that hold the callbacks run when a QObject is made and when
// one is destroyed.
enum { AddQObject = 3, RemoveQObject = 4 };
// Guards g_live, since the hooks run on whatever thread makes or destroys an object.
std::mutex g_mutex;
// Every object made after start() goes in, and each destroyed one comes out, so what stays is what
// was made meanwhile and still lives; erasing an object made before start() changes nothing.
std::set<QObject *> g_live;
// The hooks found before start() are kept here so stopAndCount() can put them back rather than
// leave QtCore calling these functions after the test.
quintptr g_savedAdd = 0;
quintptr g_savedRemove = 0;

void added(QObject *o) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_live.insert(o);
}
void removed(QObject *o) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_live.erase(o);
}
void start() {
  g_live.clear();
  g_savedAdd = qtHookData[AddQObject];
  g_savedRemove = qtHookData[RemoveQObject];
  // QtCore calls the function at the stored address with the object's pointer, so the address goes
  // in as a plain integer.
  qtHookData[AddQObject] = reinterpret_cast<quintptr>(&added);
  qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(&removed);
}
// Objects of type T made since start() and still alive, plus the application's current style.
template <typename T> int stopAndCount() {
  // The hooks go back first, so nothing changes g_live while the loop below walks it without the
  // lock.
  qtHookData[AddQObject] = g_savedAdd;
  qtHookData[RemoveQObject] = g_savedRemove;
  int n = 0;
  // qobject_cast matches subclasses too, so a QStyle of any concrete kind is counted.
  for (QObject *o : g_live)
    n += qobject_cast<T *>(o) ? 1 : 0;
  return n;
}
} // namespace LiveObjects

// Each test makes its own MainWindowFixture and calls start() before it touches the window or the
// page table.
class TstMainWindow : public QObject {
  Q_OBJECT
private slots:
  void layout() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tarvelo"));
    QStringList menus;
    for (QAction *a : w->menuBar()->actions())
      menus << a->text();
    QCOMPARE(menus, QStringList({"&Arquivo", "&Editar", "E&xibir", "&Localizar", "&Projeto",
                                 "&Ferramentas", "&Opções", "&Janela", "Ta&rvelo ?"}));
    QStringList bars;
    for (QToolBar *bar : w->findChildren<QToolBar *>()) {
      // Only toolbars docked at the top are listed, so one moved to another area drops out of the
      // comparison.
      if (w->toolBarArea(bar) == Qt::TopToolBarArea)
        bars << bar->windowTitle();
    }
    QCOMPARE(bars, QStringList({"Principal", "Editar", "Compilação", "Opções"}));
    QStringList buttons;
    for (QAction *a : Toolbar(w, QStringLiteral("Principal"))->actions()) {
      buttons << a->text();
      // The message names the button whose icon is missing.
      QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
    }
    QCOMPARE(buttons, QStringList({"Novo", "Abrir", "Salvar", "Salvar como", "Fechar"}));
    QCOMPARE(w->dockWidgetArea(w->browseInspector()), Qt::LeftDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(w->messagesWindow()), Qt::BottomDockWidgetArea);
    QCOMPARE(w->inspectorTabs()->tabText(0), QStringLiteral("Arquivos"));
    QCOMPARE(w->inspectorTabs()->tabText(1), QStringLiteral("Scanner"));
  }

  void screenDisabledWhileWorking() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    // Called twice, so the single call with true below also proves the second call left nothing
    // extra to undo.
    w->HabilitaTela(false);
    w->HabilitaTela(false);
    QVERIFY(!w->menuBar()->isEnabled());
    QVERIFY(!w->fileList()->isEnabled());
    QVERIFY(!w->messageList()->isEnabled());
    for (QToolBar *bar : Commands().toolbars())
      QVERIFY(!bar->isEnabled());
    // The wait cursor is an application override cursor; QApplication keeps those as a stack.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The calls do not nest: one "on" brings everything back.
    w->HabilitaTela(true);
    // QTRY_ lets the event loop run, so the widgets may come back after HabilitaTela returns.
    QTRY_VERIFY(w->menuBar()->isEnabled());
    QTRY_VERIFY(w->fileList()->isEnabled());
    // No override cursor is left after one call with true, so the second call with false did not
    // push a second cursor.
    QVERIFY(!QApplication::overrideCursor());
  }

  void toolWindowsAndTheirToggles() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QAction *browse = MenuEntry(w, QStringLiteral("E&xibir > Browse Inspector"));
    QVERIFY(browse->isChecked());
    QVERIFY(w->browseInspector()->isVisible());

    // The dock's own close button clears the check mark and the setting.
    auto *closeButton = w->browseInspector()->findChild<QAbstractButton *>(
        QStringLiteral("qt_dockwidget_closebutton"));
    QVERIFY(closeButton);
    closeButton->click();
    QVERIFY(!w->browseInspector()->isVisible());
    QVERIFY(!browse->isChecked());
    QVERIFY(!Preferences.browserVisible);
    // The refresh reads the setting the close button cleared, so it must not show the dock again.
    w->AtualizaTela();
    QVERIFY(!w->browseInspector()->isVisible());

    browse->trigger();
    QVERIFY(w->browseInspector()->isVisible());
    QVERIFY(Preferences.browserVisible);

    QAction *messages = MenuEntry(w, QStringLiteral("E&xibir > Lista de mensagens"));
    messages->trigger();
    // The message list starts visible, so one trigger hides it and clears its setting.
    QVERIFY(!w->messagesWindow()->isVisible());
    QVERIFY(!Preferences.messagesVisible);

    QAction *status = MenuEntry(w, QStringLiteral("E&xibir > Barra de status"));
    status->trigger();
    QVERIFY(!w->statusBar()->isVisible());
    QVERIFY(!Preferences.statusBarVisible);
    status->trigger();
    QVERIFY(w->statusBar()->isVisible());

    // A setting changed directly shows only after AtualizaTela; tab 1 is "Scanner" and tab 0
    // "Arquivos", as layout() checks.
    Preferences.showScanner = false;
    w->AtualizaTela();
    QVERIFY(!w->inspectorTabs()->isTabVisible(1));
    QVERIFY(w->inspectorTabs()->isTabVisible(0));

    QAction *principal = MenuEntry(w, QStringLiteral("E&xibir > Barras > Principal"));
    QCOMPARE(principal->shortcut(), QKeySequence("F5"));
    principal->trigger();
    QVERIFY(!Toolbar(w, QStringLiteral("Principal"))->isVisible());
    QVERIFY(!principal->isChecked());
  }

  void visualStyles() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QAction *windowsXP = MenuEntry(w, QStringLiteral("&Opções > Estilo visual... > Windows XP"));
    QAction *officeXP = MenuEntry(w, QStringLiteral("&Opções > Estilo visual... > Office XP"));
    QAction *normal = MenuEntry(w, QStringLiteral("&Opções > Estilo visual... > Normal"));
    QVERIFY(officeXP->isChecked());
    // The numbers follow the checks below: 0 is Windows XP, 1 Office XP, 2 Normal.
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
    // Windows XP also sets its own palette, whose window colour differs from the one the style
    // itself offers.
    QVERIFY(QApplication::palette().color(QPalette::Window) !=
            QApplication::style()->standardPalette().color(QPalette::Window));
  }

  void hintsFollowSetting() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    auto tipShown = [&] {
      // Hiding first, then waiting up to three seconds for the text to empty, keeps an old tip
      // from being read as the new one; the fallback string makes the QCOMPARE fail with a
      // readable value.
      QToolTip::hideText(); // the label goes a moment later
      if (!QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }, 3000))
        return QStringLiteral("(the previous tip never went away)");
      QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), w->fileList()->mapToGlobal(QPoint(5, 5)));
      QCoreApplication::sendEvent(w->fileList(), &tip);
      return QToolTip::text();
    };
    // AtualizaHint(false) turns the hints off without touching Preferences, which is why
    // AtualizaTela brings them back.
    w->AtualizaHint(false);
    QCOMPARE(tipShown(), QString());
    w->AtualizaTela(); // the refresh applies the setting again
    QCOMPARE(tipShown(), QStringLiteral("Duplo clique para ativar a página selecionada."));
    Preferences.showControlHints = false;
    w->AtualizaTela();
    QCOMPARE(tipShown(), QString());

    // The tool tip of a toolbar button goes to the button itself, not to its toolbar.
    QToolBar *principal = Toolbar(w, QStringLiteral("Principal"));
    // widgetForAction gives the button widget itself, the object the help event must reach.
    QWidget *salvar = principal->widgetForAction(ToolbarButton(principal, QStringLiteral("Salvar")));
    auto buttonTip = [&] {
      QToolTip::hideText();
      if (!QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }, 3000))
        return QStringLiteral("(the previous tip never went away)");
      QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), salvar->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(salvar, &tip);
      return QToolTip::text();
    };
    // Still empty, as showControlHints was set false above.
    QCOMPARE(buttonTip(), QString());
    Preferences.showControlHints = true;
    w->AtualizaTela();
    QCOMPARE(buttonTip(), QStringLiteral("Salva a página autal"));
  }

  // Applying a look hands its style to the application, which deletes the one it replaces, and
  // leaves no other style object behind: QtCore's object hooks count every QStyle alive.
  void looksLeaveNoStyleBehind() {
    MainWindowFixture f;
    f.start();
    QPointer<QStyle> before = QApplication::style();
    // The other of styles 0 and 1 is applied, so the style held before is really replaced and its
    // QPointer goes null once the application deletes it.
    const int other = Look::AppliedVisualStyle() == 0 ? 1 : 0;
    Look::ApplyVisualStyle(other);
    QVERIFY(before.isNull());

    LiveObjects::start();
    // Six rounds of three make 18 applications; a count above 1 means some style made in the loop
    // outlived its replacement.
    for (int round = 0; round < 6; ++round) {
      for (int style : {0, 2, 1})
        Look::ApplyVisualStyle(style);
    }
    const int styles = LiveObjects::stopAndCount<QStyle>();
    QCOMPARE(styles, 1); // the one the application holds now
  }

  void trayWithoutNotificationAreaMinimises() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    // With 0 no notification area is reported, so SysTray minimises instead of hiding; -1 is set
    // back at the end.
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
    // A key is typed so the page carries an edit through hiding and showing; the checks after read
    // that same entry, its name, state and the project counter.
    QTest::keyClicks(PageTable[2].editor, "x");
    Tfrm_TarveloPrincipal::setTrayAvailableOverride(1);
    w->SysTray();
    QVERIFY(!w->isVisible());
    QVERIFY(w->trayIconShown());
    // The first tray entry is "Exibir Tarvelo...", as the next test's list shows.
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
    // The empty text is the menu's separator.
    QCOMPARE(entries, QStringList({"Exibir Tarvelo...", "&Sobre...", "", "Fechar"}));
    QAction *fechar = w->trayMenu()->actions().last();
    fechar->trigger();
    QVERIFY(w->programEnded());
    // The pages are closed (an unmodified one without a question), but the rest of the close
    // sequence does not run.
    QCOMPARE(PageTable.count(), 0);
    // No question was asked, since the only page was unmodified.
    QVERIFY(f.prompts().asked.isEmpty());
    // Compare closeSequenceClosesPages, where a full close leaves UpdateCheckDone set.
    QVERIFY(!UpdateCheckDone);
  }

  void closeSequenceClosesPages() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 0);
    // close() returns true only when the window accepted the close.
    QVERIFY(f.window()->close());
    QVERIFY(UpdateCheckDone);
    QCOMPARE(PageTable.count(), 0);
    QVERIFY(!frm_Child);
  }

  void windowMenuActsOnProjectWindow() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    CriarProjeto(QString(), 1);
    MenuEntry(w, QStringLiteral("&Janela > Maximizar"))->trigger();
    QTRY_VERIFY(frm_Child->subWindow()->isMaximized());
    MenuEntry(w, QStringLiteral("&Janela > Restaurar"))->trigger();
    QTRY_VERIFY(!frm_Child->subWindow()->isMaximized());
    MenuEntry(w, QStringLiteral("&Janela > Fechar"))->trigger();
    // Closing the project window leaves frm_Child null, empties the page table and the file list,
    // and with no page left "Salvar" is disabled.
    QVERIFY(!frm_Child);
    QCOMPARE(PageTable.count(), 0);
    QCOMPARE(w->fileList()->count(), 0);
    QVERIFY(!MenuEntry(w, QStringLiteral("&Arquivo > &Salvar"))->isEnabled());
  }

  void autoSaveCount() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QSignalSpy due(w, &Tfrm_TarveloPrincipal::autoSaveDue);
    Preferences.autoSaveInterval = 3;
    // With interval 3, ticks 3 and 6 signal and each restarts the count, so after seven ticks two
    // signals have come and the count is 1; one more tick makes it 2, which the shortened interval
    // of 1 then passes.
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
    // The pages were closed, so the tick resets the count to 0 and signals nothing although the
    // interval is set.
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
    // With interval 1 each of these ticks would signal if the screen were not held.
    for (int i = 0; i < 3; ++i)
      w->AutoSaveTick();
    QCOMPARE(due.count(), 0);
    w->HabilitaTela(true);
    // Released, one tick with interval 1 signals at once.
    w->AutoSaveTick();
    QCOMPARE(due.count(), 1);
  }

  // Values below 1 mean "off": a negative interval must not save every second.
  void negativeAutoSaveIntervalIsOff() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QSignalSpy due(w, &Tfrm_TarveloPrincipal::autoSaveDue);
    // The spy is never cleared, so zero signals after all three intervals means none of the 15
    // ticks signalled.
    for (const int interval : {-1, -30, 0}) {
      Preferences.autoSaveInterval = interval;
      for (int i = 0; i < 5; ++i)
        w->AutoSaveTick();
      QCOMPARE(due.count(), 0);
      QCOMPARE(w->autoSaveSeconds(), 0);
    }
  }
};

// Builds the application and runs each private slot of TstMainWindow in turn.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
