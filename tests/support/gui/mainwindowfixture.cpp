// The main window under test, started and stopped like the program does it.
#include "mainwindowfixture.h"

#include "app/globals.h"
#include "app/subsystems.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/toolwindows.h"
#include "common/turnend.h"
#include "desktop/tfrm_bemvindo.h"

#include "messages/messagelistwidget.h"
#include "pages/filelist.h"
#include "pages/pages.h"
#include "scanner/scannerfeature.h"
#include "scanner/scannerview.h"

#include <QtTest>

MainWindowFixture::MainWindowFixture() : m_installation(std::make_unique<TestInstallation>()) {
  // Every fresh installation is a first run. Unless a test scripts the welcome dialog, it is
  // accepted untouched: the tests that do not script it are about something else.
  SetWelcomeRunner([](Tfrm_bemvindo &) { return int(QDialog::Accepted); });
}

MainWindowFixture::~MainWindowFixture() {
  stop();
}

void MainWindowFixture::start(const std::function<void(TestInstallation &)> &prepare,
                              const QString &commandLineFile) {
  stop();
  ResetProcessState();
  m_prompts = ScriptedPrompts::installNew();
  if (prepare)
    prepare(*m_installation);
  m_window = new Tfrm_TarveloPrincipal;
  frm_TarveloPrincipal = m_window;
  m_window->setCommandLineFile(commandLineFile);
  m_window->show();
  QVERIFY(QTest::qWaitFor([this] { return StartupDone || m_window->programEnded(); }, 10000));
  // The screen as the event loop leaves it after the start-up, before the test's first step.
  SettleTurn();
}

void MainWindowFixture::stop() {
  delete m_window;
  m_window = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TFileList *ShellFileList() {
  return qobject_cast<TFileList *>(ToolWindows().paneWidget(QStringLiteral("Arquivos")));
}

TMessageList *ShellMessageList() {
  return qobject_cast<TMessageList *>(ToolWindows().paneWidget(QStringLiteral("Mensagens")));
}

TScannerView *ShellScannerView() {
  return qobject_cast<TScannerView *>(ToolWindows().paneWidget(ScannerPaneTitle()));
}

QStringList PageNames() {
  QStringList names;
  for (int i = 1; i <= PageTable.count(); ++i)
    names << PageTable[i].name;
  return names;
}
