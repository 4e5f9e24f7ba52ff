// Undo, redo, clipboard, select all and read-only on the current page. The editor gave up its own
// keys for these to the commands, so they must always work from here.
#include "editing/textcommands.h"

#include "common/commands.h"
#include "editor/tpageeditor.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"

TPageEditor *CurrentEditor() {
  if (!frm_Child || CurrentPage < 1 || CurrentPage > MaxPages)
    return nullptr;
  return PageTable[CurrentPage].editor;
}

void RegisterTextCommands() {
  TCommands &commands = Commands();
  auto onEditor = [&commands](const char *command, void (TPageEditor::*act)()) {
    commands.onTriggered(QLatin1String(command), [act] {
      if (TPageEditor *editor = CurrentEditor())
        (editor->*act)();
    });
  };
  onEditor(Cmd::Desfazer, &TPageEditor::undo);
  onEditor(Cmd::Refazer, &TPageEditor::redo);
  onEditor(Cmd::Recortar, &TPageEditor::cut);
  onEditor(Cmd::Copiar, &TPageEditor::copy);
  onEditor(Cmd::Colar, &TPageEditor::paste);
  commands.onTriggered(QLatin1String(Cmd::SelecionarTudo), [] {
    if (TPageEditor *editor = CurrentEditor())
      editor->selectAll(true);
  });
  commands.onToggled(QLatin1String(Cmd::SomenteLeitura), [](bool on) {
    if (TPageEditor *editor = CurrentEditor())
      editor->setReadOnly(on);
    if (frm_Child)
      frm_Child->AtualizaStatus();
  });
}
