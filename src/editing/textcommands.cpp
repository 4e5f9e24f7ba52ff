// Undo, redo, clipboard, select all, read-only, the date and time lines, case conversion and go
// to line on the current page. The editor gave up its own keys for these to the commands, so
// they must always work from here. Commands that change the text do it as one undo step, and
// the page becomes modified as if the user had typed.
#include "editing/textcommands.h"

#include "common/commands.h"
#include "common/prompts.h"
#include "editing/textrules.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/pagetextedit.h"

#include <QDateTime>
#include <QLocale>

namespace {
void InsertFirstLine(const QString &line) {
  if (TPageEditor *editor = CurrentEditor())
    ReplacePageText(editor, line + QLatin1Char('\n') + editor->pageText());
}

void ConvertSelection(QString (*convert)(const QString &)) {
  TPageEditor *editor = CurrentEditor();
  if (!editor || !editor->hasSelectedText() || editor->isReadOnly())
    return;
  const QString selected = editor->selectedText();
  const QString converted = convert(selected);
  if (converted == selected)
    return;
  const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
  const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
  editor->beginUndoAction();
  editor->replaceSelectedText(converted);
  editor->endUndoAction();
  // Only ASCII letters changed, so the selection keeps its length in bytes.
  editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
}

void IrParaLinha() {
  TPageEditor *editor = CurrentEditor();
  if (!editor)
    return;
  const std::optional<QString> answer = Prompts::instance().inputText(
      QStringLiteral("Ir para linha..."), QStringLiteral("Digite o número da linha"), QString());
  if (!answer || answer->isEmpty())
    return;
  const std::optional<int> line = ParseLineNumber(*answer);
  if (!line) {
    Prompts::instance().message(QStringLiteral("linha inválida"));
    return;
  }
  const int target = qBound(1, *line, qMax(1, editor->lines()));
  editor->setCursorPosition(target - 1, 0);
  editor->ensureLineVisible(target - 1);
  Pages().refreshStatus();
}
} // namespace

TPageEditor *CurrentEditor() {
  return Pages().currentEditor();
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
    Pages().refreshStatus();
  });
  commands.onTriggered(QLatin1String(Cmd::InserirData),
                       [] { InsertFirstLine(DateLine(QDate::currentDate(), QLocale::system())); });
  commands.onTriggered(QLatin1String(Cmd::InserirHora),
                       [] { InsertFirstLine(TimeLine(QTime::currentTime(), QLocale::system())); });
  commands.onTriggered(QLatin1String(Cmd::Maiusculas), [] { ConvertSelection(&AsciiUpper); });
  commands.onTriggered(QLatin1String(Cmd::Minusculas), [] { ConvertSelection(&AsciiLower); });
  commands.onTriggered(QLatin1String(Cmd::IrParaLinha), [] { IrParaLinha(); });
}
