// Registration and reset of all subsystems, in one list each.
#include "app/subsystems.h"

#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "build/buildstate.h"
#include "build/compiledriver.h"
#include "common/commands.h"
#include "common/look.h"
#include "editing/textcommands.h"
#include "editor/tpageeditor.h"
#include "pages/externalunit.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagesave.h"
#include "pages/tfrm_child.h"
#include "pages/tfrm_paginas.h"
#include "scanner/keywordscan.h"
#include "scanner/scannerview.h"
#include "scanner/tscankeywordthread.h"
#include "settings/settings.h"

#include <QPointer>

#include <memory>

void RegisterAllCommands(Tfrm_TarveloPrincipal &window) {
  Commands().clearHandlers();
  window.registerShellCommands();
  RegisterPageCommands();
  SetPagesInstallation(&Installation);
  RegisterSaveCommands();
  RegisterPageListCommands();
  RegisterExternalUnitCommands();
  QObject::connect(&window, &Tfrm_TarveloPrincipal::autoSaveDue, &window,
                   [] { SaveCurrentPageForAutoSave(); });
  RegisterTextCommands();
  RegisterBuildCommands(Installation);
}

void ConnectScanner(Tfrm_TarveloPrincipal &window) {
  // The view goes with the window's children, a moment before the scanner does.
  QPointer<TScannerView> view = window.scannerView();
  TScanSteps steps;
  steps.fetchPageText = [] {
    if (!frm_Child || CurrentPage < 1 || CurrentPage > MaxPages || !PageTable[CurrentPage].editor)
      return QByteArray();
    return PageTable[CurrentPage].editor->pageBytes();
  };
  steps.publishKeywords = [view](const QStringList &entries) {
    if (frm_Child && view)
      view->setPlainText(ScannerListing(entries, ScannerKinds).join(QLatin1Char('\n')));
  };
  // Lives as long as the window's connections do; its end stops the thread.
  auto scanner = std::make_shared<TKeywordScanner>(steps, [view] {
    if (view)
      view->clear();
  });
  TPageManager &pages = Pages();
  QObject::connect(&pages, &TPageManager::projectWindowOpened, &window,
                   [scanner] { scanner->CriarT(); });
  QObject::connect(&pages, &TPageManager::projectWindowClosed, &window,
                   [scanner] { scanner->DestruirT(); });
  QObject::connect(&pages, &TPageManager::statusRefreshed, &window, [scanner] {
    if (scanner->running())
      scanner->ChgSynEdit();
  });
}

void ResetProcessState() {
  ResetShellState();
  ResetPagesState();
  ResetSettingsState();
  ResetBuildState();
}
