// Everything the debugger brings to the main window, declared in one place. The keys are ones no
// other command takes: F4 and the F keys with Shift are free, the plain F5-F8 show the toolbars.
#include "debugger/debuggerfeature.h"

#include "common/commandids.h"
#include "common/commands.h"
#include "common/feature.h"
#include "common/prompts.h"
#include "common/sequence.h"
#include "common/shell.h"
#include "common/toolwindows.h"
#include "debugger/debuggutter.h"
#include "debugger/debugpanes.h"
#include "debugger/debugrun.h"
#include "editor/tpageeditor.h"
#include "pages/everyeditor.h"
#include "pages/pagemanager.h"
#include "pages/pagesfeature.h"
#include "settings/settingsapply.h"
#include "settings/settingstable.h"

namespace {
using namespace CommandFlag;

// Turns a Latin-1 command id into the QString the command and tool-window tables take.
QString c(const char *id) {
  return QString::fromLatin1(id);
}

// Shown from the first run of a session until the learner closes them.
bool g_variablesWanted = false;
// Both flags are read and written by the tool-window entries in DeclarePanes, set true by every
// start of a run and cleared by Reset.
bool g_callsWanted = false;

// A second run cannot start while one is active, and the current page must be one that can run.
bool CanStart() {
  return CurrentPageRunnable() && !TDebugRun::instance().active();
}
// The stepping commands stay enabled for the whole run and act only at a stop: a disabled key
// would fall through to the Console and reach the program as its input (an escape sequence in
// the middle of a readln).
bool Paused() {
  return TDebugRun::instance().active();
}
// Gates only the Parar row and button.
bool Active() {
  return TDebugRun::instance().active();
}
// Run to cursor needs the caret in the page being debugged; a null editor() (its page gone) never
// matches.
bool PausedHere() {
  return TDebugRun::instance().active() && TDebugRun::instance().editor() &&
         TDebugRun::instance().editor() == Pages().currentEditor();
}

// The chain lists each enabledWhen test before the rows it governs; Ponto de parada needs only
// open pages, so breakpoints can be set before any run.
void DeclareRows(TCommands &commands) {
  const char *const group = "depurar";
  commands.rows(QLatin1String(Where::Projeto), QLatin1String(group))
      .enabledWhen(&CanStart)
      .add(c(DebugCmd::Depurar), "&Depurar", "Executar o programa linha por linha", "Ctrl+F5")
      .enabledWhen(&Paused)
      .add(c(DebugCmd::ProximaLinha), "Próxima linha",
           "Executa a linha atual inteira e para na próxima", "Shift+F8")
      .add(c(DebugCmd::Entrar), "Entrar", "Entra na rotina chamada na linha atual", "Shift+F7")
      .add(c(DebugCmd::Sair), "Sair da rotina", "Termina a rotina atual e para logo depois",
           "Ctrl+Shift+F8")
      .enabledWhen(&PausedHere)
      .add(c(DebugCmd::AteOCursor), "Executar até o cursor",
           "Executa até a linha onde está o cursor", "F4")
      .enabledWhen(&Paused)
      .add(c(DebugCmd::Continuar), "Continuar", "Executa até o próximo ponto de parada", "Shift+F5")
      .add(c(DebugCmd::Voltar), "Voltar uma linha", "Volta o programa à linha anterior", "Shift+F6")
      .enabledWhen(&Active)
      .add(c(DebugCmd::Parar), "Parar depuração", "Termina a depuração", "Shift+F2")
      .enabledWhen(&PagesOpen)
      .add(c(DebugCmd::PontoDeParada), "Ponto de parada",
           "Põe ou tira um ponto de parada na linha do cursor", "Ctrl+F8");

  // Checkable rows whose ids are the toggleCommand of the two panes below; the starting handler in
  // Install checks them.
  commands.rows(QStringLiteral("exibir"), QStringLiteral("mensagens"))
      .add(c(DebugCmd::ExibirVariaveis), "Variáveis", "Exibe/Esconde as variáveis da depuração", "",
           "", Checkable)
      .add(c(DebugCmd::ExibirChamadas), "Chamadas", "Exibe/Esconde as chamadas da depuração", "",
           "", Checkable);

  // A toolbar of their own, shown and hidden from "Barras" like the other four.
  commands.rows(QLatin1String(Where::TopDock)).toolbar("tb.depuracao", "Depuração", "");
  // The buttons reuse the menu ids, so they share their tests and actions; run to cursor and
  // breakpoints have no button, and the shortcuts in the tips are plain text that must match the
  // rows above by hand.
  commands.rows(QStringLiteral("tb.depuracao"))
      .enabledWhen(&CanStart)
      .button(c(DebugCmd::Depurar), "Depurar", "Executar o programa linha por linha (Ctrl+F5)", "")
      .enabledWhen(&Paused)
      .button(c(DebugCmd::ProximaLinha), "Próxima linha", "Próxima linha (Shift+F8)", "")
      .button(c(DebugCmd::Entrar), "Entrar", "Entrar na rotina (Shift+F7)", "")
      .button(c(DebugCmd::Sair), "Sair da rotina", "Sair da rotina (Ctrl+Shift+F8)", "")
      .button(c(DebugCmd::Voltar), "Voltar uma linha", "Voltar uma linha (Shift+F6)", "")
      .button(c(DebugCmd::Continuar), "Continuar", "Continuar (Shift+F5)", "")
      .enabledWhen(&Active)
      .button(c(DebugCmd::Parar), "Parar", "Parar a depuração (Shift+F2)", "");

  // Every command id triggers exactly one method of the single TDebugRun.
  TDebugRun &run = TDebugRun::instance();
  commands.onTriggered(c(DebugCmd::Depurar), [&run] { run.start(); });
  commands.onTriggered(c(DebugCmd::ProximaLinha), [&run] { run.stepOver(); });
  commands.onTriggered(c(DebugCmd::Entrar), [&run] { run.stepInto(); });
  commands.onTriggered(c(DebugCmd::Sair), [&run] { run.stepOut(); });
  commands.onTriggered(c(DebugCmd::AteOCursor), [&run] { run.runToCursor(); });
  commands.onTriggered(c(DebugCmd::Continuar), [&run] { run.continueRun(); });
  commands.onTriggered(c(DebugCmd::Voltar), [&run] { run.stepBack(); });
  commands.onTriggered(c(DebugCmd::Parar), [&run] { run.stop(); });
  commands.onTriggered(c(DebugCmd::PontoDeParada), [&run] { run.toggleBreakpointAtCaret(); });
}

// Declares two dockable windows, each with a pane built on demand by its create function and
// toggled by its Exibir command.
void DeclarePanes(TToolWindows &tools) {
  TToolWindowInfo variables;
  variables.id = QLatin1String(DebugPane::VariablesId);
  variables.title = DebugPane::VariablesTitle();
  variables.side = Qt::RightDockWidgetArea;
  variables.allowed = Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea;
  variables.size = 340;
  variables.toggleCommand = c(DebugCmd::ExibirVariaveis);
  variables.wanted = [] { return g_variablesWanted; };
  variables.setWanted = [](bool on) { g_variablesWanted = on; };
  tools.addWindow(variables);
  TToolPane variablesPane;
  variablesPane.window = variables.id;
  variablesPane.title = variables.title;
  // The connection's context is the pane itself, so it goes away with the pane; a name asked for
  // is passed on to showMore.
  variablesPane.create = [] {
    auto *pane = new TVariablesPane;
    QObject::connect(pane, &TVariablesPane::moreWanted, pane,
                     [](const QString &name) { TDebugRun::instance().showMore(name); });
    return pane;
  };
  tools.addPane(variablesPane);

  // Copying the variables entry keeps its side and allowed areas; id, title, size, toggle command
  // and the wanted pair are replaced.
  TToolWindowInfo calls = variables;
  calls.id = QLatin1String(DebugPane::CallsId);
  calls.title = DebugPane::CallsTitle();
  calls.size = 0;
  calls.toggleCommand = c(DebugCmd::ExibirChamadas);
  calls.wanted = [] { return g_callsWanted; };
  calls.setWanted = [](bool on) { g_callsWanted = on; };
  tools.addWindow(calls);
  TToolPane callsPane;
  callsPane.window = calls.id;
  callsPane.title = calls.title;
  callsPane.create = [] {
    auto *pane = new TCallsPane;
    QObject::connect(pane, &TCallsPane::frameChosen, pane,
                     [](int level, int line) { TDebugRun::instance().showFrame(level, line); });
    return pane;
  };
  tools.addPane(callsPane);
}

// Order matters: the rows and panes must be declared before the handlers below refer to their ids.
void Install(TFeatureHost &host) {
  DeclareRows(host.commands);
  DeclarePanes(host.toolWindows);
  // Each editor, present or opened later, gets a gutter; toggling a breakpoint there tells the run
  // to refresh its breakpoints.
  AttachToEveryEditor(host.context, [](TPageEditor *editor) {
    TDebugGutter *gutter = TDebugGutter::attach(editor);
    QObject::connect(gutter, &TDebugGutter::toggled, gutter,
                     [](int, bool) { TDebugRun::instance().breakpointsChanged(); });
  });
  // At each start both panes are wanted again, their commands checked and the windows shown, even
  // if the learner closed them during an earlier run.
  QObject::connect(&TDebugRun::instance(), &TDebugRun::starting, &host.context, [] {
    g_variablesWanted = g_callsWanted = true;
    Commands().setChecked(c(DebugCmd::ExibirVariaveis), true);
    Commands().setChecked(c(DebugCmd::ExibirChamadas), true);
    Shell().showToolWindow(QLatin1String(DebugPane::VariablesId));
    Shell().showToolWindow(QLatin1String(DebugPane::CallsId));
  });
  // The current line's colour item reaches every page, as the selection colours do.
  RegisterSettingsApply(
      SettingApply::PageEditors,
      [] {
        // Pages without a gutter are skipped.
        for (TPageEditor *editor : Pages().editors())
          if (TDebugGutter *gutter = TDebugGutter::of(editor))
            gutter->applyColours();
      },
      QStringLiteral("debugger"));
  // The page being debugged goes: so does the run, since its lines are gone.
  QObject::connect(&Pages(), &TPageManager::pageRemoved, &host.context, [](int) {
    // A null editor() while active means the removed page was the debugged one; removing any other
    // page leaves the run alone.
    TDebugRun &run = TDebugRun::instance();
    if (run.active() && !run.editor())
      run.end();
  });
  // Nothing of a debugged program outlives the IDE: closing asks, and Escape keeps it open.
  host.close.insertBefore(QStringLiteral("fechar páginas"), QStringLiteral("depuração"), [] {
    // Inserted before "fechar páginas", so the question comes while the pages are still open;
    // returning false stops the closing.
    TDebugRun &run = TDebugRun::instance();
    if (!run.active())
      return true;
    if (!Prompts::instance().question(
            QStringLiteral("Fechar"),
            QStringLiteral("A depuração ainda está em andamento. Parar a depuração e fechar o "
                           "Tarvelo?")))
      return false;
    run.end();
    return true;
  });
}

// Ends any run and hides both panes from the next session until its first run.
void Reset() {
  TDebugRun::instance().end();
  g_variablesWanted = false;
  g_callsWanted = false;
}
} // namespace

// One static feature named "debugger", pairing Install with Reset.
const TFeature &DebuggerFeature() {
  static const TFeature feature{"debugger", &Install, &Reset};
  return feature;
}
