// Everything the pages feature brings to the main window, declared in one place.
#include "pages/pagesfeature.h"

#include "common/commands.h"
#include "common/feature.h"
#include "common/sequence.h"
#include "common/toolwindows.h"
#include "editor/implantarconfigs.h"
#include "editor/pascallexer.h"
#include "editor/tpageeditor.h"
#include "pages/externalunit.h"
#include "pages/filelist.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagesave.h"
#include "pages/recentfiles.h"
#include "pages/recoverywatcher.h"
#include "pages/tfrm_child.h"
#include "pages/tfrm_paginas.h"
#include "scanner/keywordscan.h"
#include "scanner/scannerfeature.h"
#include "scanner/scannerview.h"
#include "scanner/tscankeywordthread.h"
#include "settings/settings.h"
#include "settings/settingsapply.h"
#include "settings/settingsdialogpages.h"
#include "pages/pagesettings.h"

#include <QPointer>

#include <memory>

// Pages count as open while frm_Child is not null. Every row and button enabled by this condition
// greys out once it is cleared, which is what Reset does.
bool PagesOpen() {
  return !frm_Child.isNull();
}

namespace {
// A page of another kind (a text file) leaves the run commands as the last Pascal page set them.
bool g_lastRunnable = true;
} // namespace

// Program and Plain pages make the run commands runnable and a Unit page disables them. Any other
// kind answers with whatever the last Pascal page decided. With no project window or no current
// page the answer is false, and the remembered value is left alone. Example: open a unit, then a
// text file; the text file answers false, kept from the unit.
bool CurrentPageRunnable() {
  const PageSlot *page = PagesOpen() ? Pages().current() : nullptr;
  if (!page)
    return false;
  if (page->kind == PageKind::Program || page->kind == PageKind::Plain)
    g_lastRunnable = true;
  else if (page->kind == PageKind::Unit)
    g_lastRunnable = false;
  return g_lastRunnable;
}

namespace {
using namespace CommandFlag;

// Shorthand that turns a Cmd id into the QString the command rows take.
QString c(const char *id) {
  return QString::fromLatin1(id);
}

// Each rows call names a place and a group. In a chain, an enabledWhen governs the rows added
// after it, so the order of calls decides which commands follow which condition. The projeto group
// switches from CurrentPageRunnable to PagesOpen halfway through.
void DeclareRows(TCommands &commands) {
  // Novo, Abrir and Recentes have no condition: they must work before any page exists.
  commands.rows(QStringLiteral("arquivo"), QStringLiteral("abrir"))
      .submenu("arquivo.novo", "&Novo", "Criar um novo projeto/unit", 0, c(Cmd::Novo), "Ctrl+N")
      .add(c(Cmd::Abrir), "&Abrir", "Abrir um arquivo", "Ctrl+A", "abrir")
      .submenu(Where::Recentes, "Recentes", "Abrir um arquivo recente");
  commands.rows(QStringLiteral("arquivo.novo"))
      .add(c(Cmd::NovoProjeto), "Projeto", "Criar um novo projeto")
      .add(c(Cmd::NovaUnit), "Unit", "Criar uma novo unit");
  commands.rows(QStringLiteral("arquivo"), QStringLiteral("salvar"))
      .enabledWhen(PagesOpen)
      .add(c(Cmd::Salvar), "&Salvar", "Salvar a página atual", "Ctrl+S", "salvar")
      .add(c(Cmd::SalvarComo), "Salvar &como...", "Salvar a página atual com um novo nome", "",
           "salvar-como")
      .add(c(Cmd::SalvarTodos), "Salvar &todos", "Salvar todas as páginas")
      .add(c(Cmd::SalvarSelecionadas), "Salvar se&lecionadas",
           "Salva somente as páginas selecionadas");
  commands.rows(QStringLiteral("arquivo"), QStringLiteral("fechar"))
      .enabledWhen(PagesOpen)
      .add(c(Cmd::Fechar), "&Fechar", "Fechar a página atual", "Ctrl+F4", "fechar")
      .add(c(Cmd::FecharTodos), "Fechar &todos", "Fechar todas as páginas", "Ctrl+Shift+F4");
  // Renaming rewrites a program's header: nothing to rename before a first page.
  commands.rows(QStringLiteral("arquivo"), QStringLiteral("projeto"))
      .enabledWhen(CurrentPageRunnable)
      .add(c(Cmd::RenomearProjeto), "Renomear projeto")
      .enabledWhen(PagesOpen)
      .add(c(Cmd::UtilizarUnit), "Utilizar unit", "Utilizar uma unit externa", "Ctrl+U",
           "utilizar-unit");

  // The Browse Inspector toggle starts checked. Its command is the toggleCommand that
  // DeclareBrowseInspector ties to the tool window.
  commands.rows(QStringLiteral("exibir"), QStringLiteral("inspector"))
      .add(c(Cmd::BrowseInspector), "Browse Inspector", "Exibe/Esconde o Browse Inspector", "F11",
           "", Checkable | Checked);
  commands.rows(QStringLiteral("exibir"), QStringLiteral("paginas"))
      .enabledWhen(PagesOpen)
      .add(c(Cmd::Paginas), "Páginas", "", "Ctrl+F12", "paginas");

  commands.rows(QStringLiteral("janela"), QStringLiteral("janela"))
      .enabledWhen(PagesOpen)
      .add(c(Cmd::Maximizar), "Maximizar", "Maximiza a janela atual")
      .add(c(Cmd::Restaurar), "Restaurar", "Restaura a janela atual")
      .add(c(Cmd::Minimizar), "Minimizar", "Minimiza a janela atual")
      .add(c(Cmd::FecharJanela), "Fechar", "Fecha a janela atual");

  // Novo and Abrir stay enabled; the buttons after enabledWhen need open pages. The last argument
  // of a button names the row list shown as its drop-down. For Abrir that is the recent menu that
  // LeRecentes fills.
  commands.rows(QStringLiteral("tb.principal"))
      .button(c(Cmd::NovoProjeto), "Novo", "Diciona um novo projeto ou uma nova unit", "novo", 0,
              "tb.novo.drop")
      .button(c(Cmd::Abrir), "Abrir", "Abrir projeto ou unit", "abrir", 0, Where::RecentesButton)
      .enabledWhen(PagesOpen)
      .button(c(Cmd::Salvar), "Salvar", "Salva a página autal", "salvar", 0, "tb.salvar.drop")
      .button(c(Cmd::SalvarComo), "Salvar como", "Salvar com um novo nome", "salvar-como")
      .button(c(Cmd::Fechar), "Fechar", "Fechar a página atual", "fechar");
  commands.rows(QStringLiteral("tb.novo.drop"))
      .add(c(Cmd::NovoProjeto), "Projeto", "Criar um novo projeto")
      .add(c(Cmd::NovaUnit), "Unit", "Criar uma novo unit");
  commands.rows(QStringLiteral("tb.salvar.drop"))
      .add(c(Cmd::Salvar), "Página atual", "Salvar a página ativa")
      .add(c(Cmd::SalvarComo), "Salvar como...", "Salvar com um novo nome")
      .add(c(Cmd::SalvarTodos), "Todas as páginas", "Salvar todas as páginas atuais");

  commands.rows(QLatin1String(Where::ProjectToolbar), QStringLiteral("unit"))
      .button(c(Cmd::UtilizarUnit), "Utilizar unit", "", "utilizar-unit");
  commands.rows(QLatin1String(Where::TabMenu), QStringLiteral("fechar"))
      .add(c(Cmd::Fechar), "Fechar esta página")
      .add(c(Cmd::FecharTodos), "Fechar todas as páginas");
}

// The inspector's visibility is read from and written back to Preferences.browserVisible, so
// toggling it changes the stored preference. The Arquivos pane is built by its create callback and
// shown only while Preferences.showFileList is set. It is disabled while the screen is busy.
void DeclareBrowseInspector(TToolWindows &tools) {
  TToolWindowInfo inspector;
  inspector.id = QLatin1String(ToolWindowId::BrowseInspector);
  inspector.title = QStringLiteral("Browse Inspector");
  inspector.side = Qt::LeftDockWidgetArea;
  inspector.allowed = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
  inspector.size = 190;
  inspector.toggleCommand = QLatin1String(Cmd::BrowseInspector);
  inspector.wanted = [] { return Preferences.browserVisible; };
  inspector.setWanted = [](bool on) { Preferences.browserVisible = on; };
  tools.addWindow(inspector);

  TToolPane files;
  files.window = inspector.id;
  files.title = QStringLiteral("Arquivos");
  files.create = [] { return new TFileList; };
  files.visibleWhen = [] { return Preferences.showFileList; };
  files.disabledWhileBusy = true;
  tools.addPane(files);
}

// The keyword scanner reads the current page: the pages feature feeds it, since the scanner sits
// below the pages and cannot see them.
void FeedScanner(QObject &context) {
  TScanSteps steps;
  steps.fetchPageText = [] {
    // Returns empty bytes when there is no project window, when CurrentPage falls outside
    // 1..MaxPages, or when its slot has no editor. This way PageTable is never read at a bad
    // index.
    if (!frm_Child || CurrentPage < 1 || CurrentPage > MaxPages || !PageTable[CurrentPage].editor)
      return QByteArray();
    return PageTable[CurrentPage].editor->pageBytes();
  };
  steps.publishKeywords = [](const QStringList &entries) {
    // The pane is looked up on every publish, so results arriving after the pane or the project
    // window is gone are dropped.
    auto *view = qobject_cast<TScannerView *>(ToolWindows().paneWidget(ScannerPaneTitle()));
    if (frm_Child && view)
      view->setPlainText(ScannerListing(entries, ScannerKinds).join(QLatin1Char('\n')));
  };
  // Lives as long as the context's connections do; its end stops the thread.
  auto scanner = std::make_shared<TKeywordScanner>(steps, [] {
    // The completion callback given to the scanner only clears the pane, whenever the pane exists.
    if (auto *view = qobject_cast<TScannerView *>(ToolWindows().paneWidget(ScannerPaneTitle())))
      view->clear();
  });
  // The scanner thread follows the project window: CriarT when it opens, DestruirT when it closes.
  // ChgSynEdit runs on each status refresh, but only while the thread runs. Each lambda holds a
  // copy of the shared pointer, and the connections end with context.
  TPageManager &pages = Pages();
  QObject::connect(&pages, &TPageManager::projectWindowOpened, &context,
                   [scanner] { scanner->CriarT(); });
  QObject::connect(&pages, &TPageManager::projectWindowClosed, &context,
                   [scanner] { scanner->DestruirT(); });
  QObject::connect(&pages, &TPageManager::statusRefreshed, &context, [scanner] {
    if (scanner->running())
      scanner->ChgSynEdit();
  });
}

// The startup, close and autosave steps are inserted by name next to other features' steps. So
// where they run is set by those anchors, not by their order here.
void Install(TFeatureHost &host) {
  SetPagesInstallation(&host.installation);
  DeclareRows(host.commands);
  DeclareBrowseInspector(host.toolWindows);

  RegisterPageCommands();
  // Chosen recent files open through CriarProjeto. Before this call, ClickRecente only checks that
  // the file exists and then does nothing.
  SetRecentFileOpener([](const QString &path) { CriarProjeto(path, 0); });
  RegisterSaveCommands();
  RegisterPageListCommands();
  RegisterExternalUnitCommands();

  // The recent menus are filled right after the configurations step.
  host.startup.insertAfter(QStringLiteral("configurações"), QStringLiteral("recentes"), [] {
    LeRecentes();
    return true;
  });
  // A Yes whose save did not happen keeps the program running.
  host.close.insertBefore(QStringLiteral("gravar configurações"), QStringLiteral("fechar páginas"),
                          [] { return !frm_Child || FecharTab(true, false); });
  // Keeps modified pages' texts for after a crash; lives and ends with the main window. The
  // texts a crashed session left are offered once the screen is up, before the command line's
  // page opens.
  new TRecoveryWatcher(TRecoveryWatcher::defaultRoot(), &host.context);
  // The watcher is found through instance() rather than captured, so this step only offers texts
  // while a watcher exists.
  host.startup.insertBefore(QStringLiteral("parâmetros"), QStringLiteral("textos não salvos"), [] {
    if (TRecoveryWatcher *watcher = TRecoveryWatcher::instance())
      watcher->offerRecoveredTexts();
    return true;
  });
  // Autosave only ever saves the current page.
  host.autoSave.append(QStringLiteral("página atual"), [] {
    SaveCurrentPageForAutoSave();
    return true;
  });
  FeedScanner(host.context);
  // Editor settings, the colour scheme and the error line's colours all reach the page editors
  // through one pass over them.
  for (SettingApply kind :
       {SettingApply::PageEditors, SettingApply::Highlighter, SettingApply::ErrorLine})
    RegisterSettingsApply(kind, [] { ImplantarConfigs(); }, QStringLiteral("editores"));
  // The settings dialog's example colours Pascal as the pages do.
  SetSettingsExampleEditor({[](QWidget *parent) {
                              // The dialog's example editor gets the Pascal lexer when built. The
                              // second callback applies a settings set to it through
                              // ApplyEditorSettings.
                              auto *editor = new QsciScintilla(parent);
                              TPascalLexer::attachTo(editor);
                              return editor;
                            },
                            [](QsciScintilla *editor, const TEditorSettings &settings) {
                              ApplyEditorSettings(editor, settings);
                            }});
}

// Returns the feature to its uninstalled state: page state, the project window pointer, save
// state, and the runnable flag back to its initial true.
void Reset() {
  ResetPagesState();
  frm_Child = nullptr;
  ResetSaveState();
  g_lastRunnable = true;
}
} // namespace

// Built on first call and shared afterwards; the host calls Install and Reset through it.
const TFeature &PagesFeature() {
  static const TFeature feature{"pages", &Install, &Reset};
  return feature;
}
