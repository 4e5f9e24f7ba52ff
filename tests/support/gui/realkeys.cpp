/*
 * Drives the program through xdotool, which sends real key events to whichever X window is active.
 * It also brings up a main window that holds one page, is active and has the keyboard in that
 * page's editor, so the sent keys reach the editor.
 */
#include "realkeys.h"

#include "mainwindowfixture.h"

#include "app/tfrm_tarveloprincipal.h"
#include "common/prompts.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "settings/settings.h"

#include <QProcess>
#include <QtTest>

bool Press(const QString &keys) {
  // --clearmodifiers releases modifiers held during the call so they do not mix into the
  // combination. A program that cannot start gives an exit code other than 0.
  return QProcess::execute(QStringLiteral("xdotool"),
                           {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}) == 0;
}

bool Type(const QString &text) {
  return QProcess::execute(QStringLiteral("xdotool"),
                           {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                            text}) == 0;
}

bool StartActiveWithPage(MainWindowFixture &f, const QString &path) {
  f.start();
  FecharTab(true, false);
  Preferences.externalTerminal = false;
  CriarProjeto(path, 0);
  if (!Pages().window())
    return false;
  // Drops the scripted prompts that start() installed, so dialogs behave as they do outside the
  // tests.
  Prompts::install(nullptr);
  f.window()->activateWindow();
  if (!QTest::qWaitForWindowActive(f.window()))
    return false;
  Pages().currentEditor()->setFocus();
  // Waits for the focus for qWaitFor's default of 5 seconds.
  return QTest::qWaitFor([] { return Pages().currentEditor()->hasFocus(); });
}
