// The main window's layout: the menus, the toolbars, the docked tool windows and their toggles,
// and the Janela menu acting on the project window.
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/filelist.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "settings/settings.h"

#include <QDockWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

// Each slot builds and starts its own MainWindowFixture, which is destroyed when the slot returns.
class TstShellLayout : public QObject {
  Q_OBJECT
private slots:
  void layout() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tarvelo"));
    QStringList menus;
    // The menu titles are compared with their & mnemonics and in bar order, so renaming or
    // reordering any menu fails this check.
    for (QAction *a : w->menuBar()->actions())
      menus << a->text();
    QCOMPARE(menus, QStringList({"&Arquivo", "&Editar", "E&xibir", "&Localizar", "&Projeto",
                                 "&Ferramentas", "&Opções", "&Janela", "Ta&rvelo ?"}));
    QStringList bars;
    // Only toolbars docked in the top area are collected, in the order findChildren returns them,
    // so the expected list also pins the order the bars were created in.
    for (QToolBar *bar : w->findChildren<QToolBar *>()) {
      if (w->toolBarArea(bar) == Qt::TopToolBarArea)
        bars << bar->windowTitle();
    }
    QCOMPARE(bars, QStringList({"Principal", "Editar", "Compilação", "Opções", "Depuração"}));
    QStringList buttons;
    for (QAction *a : Toolbar(w, QStringLiteral("Principal"))->actions()) {
      buttons << a->text();
      // Every button on the Principal bar must carry an icon; the button's text goes into the
      // failure message to name the one without.
      QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
    }
    QCOMPARE(buttons, QStringList({"Novo", "Abrir", "Salvar", "Salvar como", "Fechar"}));
    QCOMPARE(w->dockWidgetArea(w->browseInspector()), Qt::LeftDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(w->messagesWindow()), Qt::BottomDockWidgetArea);
    QCOMPARE(w->inspectorTabs()->tabText(0), QStringLiteral("Arquivos"));
    QCOMPARE(w->inspectorTabs()->tabText(1), QStringLiteral("Scanner"));
  }

  void toolWindowsAndTheirToggles() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    // MenuEntry walks a path whose levels are separated by " > ", written with the menus' own
    // mnemonics.
    QAction *browse = MenuEntry(w, QStringLiteral("E&xibir > Browse Inspector"));
    QVERIFY(browse->isChecked());
    QVERIFY(w->browseInspector()->isVisible());

    // Closing the dock (what its own close button does) clears the check mark and the setting.
    QVERIFY(w->browseInspector()->close());
    QVERIFY(!w->browseInspector()->isVisible());
    QVERIFY(!browse->isChecked());
    QVERIFY(!Preferences.browserVisible);
    // A refresh after the close must not show the dock again, because the close also cleared
    // Preferences.browserVisible.
    w->AtualizaTela();
    QVERIFY(!w->browseInspector()->isVisible());

    browse->trigger();
    QVERIFY(w->browseInspector()->isVisible());
    QVERIFY(Preferences.browserVisible);

    QAction *messages = MenuEntry(w, QStringLiteral("E&xibir > Lista de mensagens"));
    // One trigger leaves the window hidden, so it starts shown and the action toggles it and its
    // setting together.
    messages->trigger();
    QVERIFY(!w->messagesWindow()->isVisible());
    QVERIFY(!Preferences.messagesVisible);

    QAction *status = MenuEntry(w, QStringLiteral("E&xibir > Barra de status"));
    status->trigger();
    QVERIFY(!w->statusBar()->isVisible());
    QVERIFY(!Preferences.statusBarVisible);
    status->trigger();
    QVERIFY(w->statusBar()->isVisible());

    // With showScanner off, the refresh hides only tab 1 (Scanner) and leaves tab 0 (Arquivos)
    // visible.
    Preferences.showScanner = false;
    w->AtualizaTela();
    QVERIFY(!w->inspectorTabs()->isTabVisible(1));
    QVERIFY(w->inspectorTabs()->isTabVisible(0));

    QAction *principal = MenuEntry(w, QStringLiteral("E&xibir > Barras > Principal"));
    // The toolbar toggle for Principal is bound to F5, and triggering it hides the bar and clears
    // its check mark.
    QCOMPARE(principal->shortcut(), QKeySequence("F5"));
    principal->trigger();
    QVERIFY(!Toolbar(w, QStringLiteral("Principal"))->isVisible());
    QVERIFY(!principal->isChecked());
  }

  void windowMenuActsOnProjectWindow() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    CriarProjeto(QString(), 1);
    MenuEntry(w, QStringLiteral("&Janela > Maximizar"))->trigger();
    // QTRY_VERIFY waits, since the maximise is applied through events and not within the trigger
    // call.
    QTRY_VERIFY(frm_Child->subWindow()->isMaximized());
    MenuEntry(w, QStringLiteral("&Janela > Restaurar"))->trigger();
    QTRY_VERIFY(!frm_Child->subWindow()->isMaximized());
    // Fechar closes the project window entirely: no child form, no pages, an empty file list and a
    // disabled Salvar.
    MenuEntry(w, QStringLiteral("&Janela > Fechar"))->trigger();
    QVERIFY(!frm_Child);
    QCOMPARE(PageTable.count(), 0);
    QCOMPARE(ShellFileList()->count(), 0);
    QVERIFY(!MenuEntry(w, QStringLiteral("&Arquivo > &Salvar"))->isEnabled());
  }
};

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(TstShellLayout)
#include "tst_shelllayout.moc"
