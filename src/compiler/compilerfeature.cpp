// Everything the compiler feature brings to the main window, declared in one place.
#include "compiler/compilerfeature.h"

#include "toolchain/buildstate.h"
#include "compiler/compiledriver.h"
#include "compiler/consolerun.h"
#include "compiler/consoleview.h"
#include "messages/messagelistwidget.h"
#include "compiler/programlaunch.h"
#include "compiler/runexplainwatch.h"
#include "messages/whyerrorpanel.h"
#include "common/commands.h"
#include "common/feature.h"
#include "common/messagemodel.h"
#include "common/programrun.h"
#include "common/shell.h"
#include "common/toolwindows.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/pagesfeature.h"
#include "settings/settings.h"

#include <QAction>

namespace {
using namespace CommandFlag;

// Wraps a Latin-1 command id as a QString so the ids can be passed where the command table expects
// text.
QString c(const char *id) {
  return QString::fromLatin1(id);
}

// Each enabledWhen applies to the entries chained after it, so the toolbar's Compilar follows
// PagesOpen while its two run buttons follow CurrentPageRunnable.
void DeclareRows(TCommands &commands) {
  commands.rows(QLatin1String(Where::Projeto), QStringLiteral("compilar"))
      .enabledWhen(PagesOpen)
      .add(c(Cmd::Compilar), "Compilar", "Compilar página atual", "Ctrl+F9", "compilar")
      .add(c(Cmd::CompilarTodos), "Compilar todos", "Compilar todas as páginas", "Shift+F9")
      .add(c(Cmd::CompilarSelecionadas), "Compilar selecionadas", "Compilar páginas selecionadas",
           "Ctrl+Shift+F9")
      .add(c(Cmd::VerificarSintaxe), "Verificar sintaxe");
  commands.rows(QLatin1String(Where::Projeto), QStringLiteral("executar"))
      .enabledWhen(CurrentPageRunnable)
      .add(c(Cmd::Executar), "Executar", "Executar página atual", "F9", "executar")
      .add(c(Cmd::ExecutarParametros), "Executar com parametros",
           "Executar págin atual com parametros", "", "executar-parametros");

  // The toggle starts checked; ShowRunErrors checks it again whenever it brings the message window
  // up.
  commands.rows(QStringLiteral("exibir"), QStringLiteral("mensagens"))
      .add(c(Cmd::ListaMensagens), "Lista de mensagens", "Exibe/Esconde a lista de mensagens",
           "Ctrl+M", "", Checkable | Checked);

  commands.rows(QStringLiteral("tb.compilacao"))
      .enabledWhen(PagesOpen)
      .button(c(Cmd::Compilar), "Compilar", "Compilar página atual", "compilar")
      .enabledWhen(CurrentPageRunnable)
      .button(c(Cmd::Executar), "Executar", "Executar página atual", "executar")
      .button(c(Cmd::ExecutarParametros), "Executar com parametros", "", "executar-parametros");

  // The project window exists only with pages; its run buttons follow the current page.
  commands.rows(QLatin1String(Where::ProjectToolbar), QStringLiteral("compilar"))
      .button(c(Cmd::Compilar), "Compilar", "Compilar página atual", "compilar")
      .enabledWhen(CurrentPageRunnable)
      .button(c(Cmd::Executar), "Executar", "Executar página atual", "executar")
      .button(c(Cmd::ExecutarParametros), "Executar com parametros", "", "executar-parametros");
  commands.rows(QLatin1String(Where::TabMenu), QStringLiteral("compilar"))
      .add(c(Cmd::Compilar), "Compilar esta página");
}

// Registers the bottom dock and its list pane; whether the dock is shown is read from and written
// to Preferences.messagesVisible, so the choice persists with the other preferences.
void DeclareMessages(TToolWindows &tools) {
  TToolWindowInfo messages;
  messages.id = QLatin1String(ToolWindowId::Messages);
  messages.title = QStringLiteral("Mensagens");
  messages.side = Qt::BottomDockWidgetArea;
  messages.allowed = Qt::BottomDockWidgetArea;
  messages.size = 120;
  messages.toggleCommand = QLatin1String(Cmd::ListaMensagens);
  messages.wanted = [] { return Preferences.messagesVisible; };
  messages.setWanted = [](bool on) { Preferences.messagesVisible = on; };
  tools.addWindow(messages);

  TToolPane list;
  list.id = QLatin1String(PaneId::Messages);
  list.window = messages.id;
  list.title = QStringLiteral("Mensagens");
  // Each new list is hooked to the why-error panel before the tool window takes it.
  list.create = [] {
    auto *widget = new TMessageList;
    AttachWhyError(widget);
    return widget;
  };
  // The list is disabled while the IDE is busy, which is how it stays untouchable during a
  // compile.
  list.disabledWhileBusy = true;
  list.clear = [] { Messages().clear(); };
  tools.addPane(list);
}

// A failed run's places: the message window comes up as it does for compile messages, and the
// first place with a line is selected, its page brought up and the line painted.
void ShowRunErrors(const QList<TMessageRecord> &records) {
  // Only with alwaysShowMessages set does a failed run force the window open; otherwise the
  // records are still listed and selected.
  if (Preferences.alwaysShowMessages) {
    Preferences.messagesVisible = true;
    Shell().showToolWindow(QLatin1String(ToolWindowId::Messages));
    Commands().setChecked(QLatin1String(Cmd::ListaMensagens), true);
  }
  // The records were appended at the end of the list, in order.
  const int first = Messages().rowCount() - int(records.size());
  // Negative when the list holds fewer rows than were just appended, for example after it was
  // cleared; nothing is selected then.
  if (first < 0)
    return;
  // With 10 rows and 3 records, first is 7; if only the second record has a place, row 8 is
  // activated and the search stops.
  for (int i = 0; i < records.size(); ++i) {
    if (records.at(i).navigates()) {
      Messages().activate(first + i);
      return;
    }
  }
  // No record has a line to go to, so the first of them is only selected, without opening a page.
  if (TMessageList *list = TMessageList::instance())
    list->setCurrentRow(first);
}

// The run hooks let shared run code compile the page and borrow, return and focus the console
// through function pointers, without depending on this feature's headers.
void Install(TFeatureHost &host) {
  SetRunErrorsListed(&ShowRunErrors);
  DeclareRows(host.commands);
  DeclareMessages(host.toolWindows);
  InstallConsole(host);
  TProgramRunHooks &run = ProgramRunHooks();
  run.compileCurrentPage = &CompileForRun;
  run.consoleBusy = &ConsoleProgramRunning;
  run.lendConsole = &LendConsole;
  run.returnConsole = &ReturnConsole;
  run.focusConsole = [] {
    if (TConsolePane *pane = TConsolePane::instance())
      pane->view()->setFocus(Qt::OtherFocusReason);
  };
  run.consoleHasFocus = [] {
    TConsolePane *pane = TConsolePane::instance();
    return pane && pane->view()->hasFocus();
  };
  // Registered after the hooks and rows above, so the six commands find their declared copies to
  // bind to.
  RegisterBuildCommands(host.installation);
  // The Projeto menu names the page its entries act on.
  host.commands.onRefresh([] {
    TCommands &commands = Commands();
    QAction *compilar = commands.copy(c(Cmd::Compilar), QLatin1String(Where::Projeto));
    QAction *executar = commands.copy(c(Cmd::Executar), QLatin1String(Where::Projeto));
    // Without the Projeto copies there is nothing to rename.
    if (!compilar || !executar)
      return;
    // With no pages open the suffix is empty and the entries read plain "Compilar" and "Executar";
    // otherwise, for a page named "ola", they read "Compilar ola".
    const PageSlot *page = PagesOpen() ? Pages().current() : nullptr;
    const QString name = page ? QLatin1Char(' ') + page->name : QString();
    compilar->setText(QStringLiteral("Compilar") + name);
    executar->setText(QStringLiteral("Executar") + name);
  });
}
// Puts the feature back to launch state: the build's error line and cancel flag, the remembered
// last run, and the console hidden until the next run.
void Reset() {
  ResetBuildState();
  ForgetLastRun();
  ResetConsole();
}
} // namespace

// The descriptor is built once, on the first call, and the same object is returned every time
// after that.
const TFeature &CompilerFeature() {
  static const TFeature feature{"compiler", &Install, &Reset};
  return feature;
}
