// Search and replace in the current page: the dialogs, the run with the choices of the search
// state, the question for each occurrence and the report of a search that found nothing.
#include "editing/searchstate.h"

#include "common/prompts.h"
#include "common/shell.h"
#include "editing/searchdialogs.h"
#include "editing/searchrules.h"
#include "editing/textcommands.h"
#include "editor/tpageeditor.h"
#include "pages/pagemanager.h"

#include <QApplication>
#include <QPointer>

TSearchState SearchState;

namespace {
// When set, runs a dialog in place of exec and returns its result. Search dialogs and replace
// confirmations both go through Run.
std::function<int(QDialog &)> g_runner;
// When set, replaces the system beep that a search finding nothing makes.
std::function<void()> g_beep;
// One confirmation dialog per replace run, made at its first question.
QPointer<TConfirmReplaceDialog> g_confirmation;

int Run(QDialog &dialog) {
  return g_runner ? g_runner(dialog) : dialog.exec();
}

void Beep() {
  if (g_beep)
    g_beep();
  else
    QApplication::beep();
}

void FreeConfirmation() {
  // Deleting null is a no-op, so this can be called when no question was asked.
  delete g_confirmation.data();
}
} // namespace

void ResetSearchState() {
  SearchState = TSearchState{};
  FreeConfirmation();
}

void SetSearchDialogRunner(std::function<int(QDialog &)> runner) {
  g_runner = std::move(runner);
}

void SetSearchBeep(std::function<void()> beep) {
  g_beep = std::move(beep);
}

void ShowSearchDialog(bool replace) {
  Shell().showStatusText(QString());
  // The replace dialog is also kept under its own type, because filling and reading the replace
  // fields need TTextReplaceDialog calls.
  TTextReplaceDialog *replaceDialog = nullptr;
  std::unique_ptr<TTextSearchDialog> dialog;
  if (replace) {
    auto made = std::make_unique<TTextReplaceDialog>(Prompts::dialogParent());
    replaceDialog = made.get();
    replaceDialog->fillReplace(SearchState);
    dialog = std::move(made);
  } else {
    dialog = std::make_unique<TTextSearchDialog>(Prompts::dialogParent());
    dialog->fill(SearchState);
  }
  if (Run(*dialog) != QDialog::Accepted)
    return;
  if (replaceDialog)
    replaceDialog->readReplaceInto(SearchState);
  else
    dialog->readInto(SearchState);
  // The dialog is destroyed before the search runs, so it cannot stay on screen during the run or
  // during the questions.
  dialog.reset();
  // The first run starts from the caret only if the dialog asked for that. Afterwards, repeat
  // searches continue from the caret. With empty search text nothing runs, and the flag keeps the
  // dialog's choice.
  SearchState.continueFromCaret = SearchState.fromCaret;
  if (!SearchState.searchText.isEmpty()) {
    ExecuteSearch(replace, SearchState.backwards);
    SearchState.continueFromCaret = true;
  }
}

void ExecuteSearch(bool replace, bool backwards) {
  Shell().showStatusText(QString());
  TPageEditor *editor = CurrentEditor();
  if (!editor)
    return;
  using namespace SearchOption;
  // A replace always asks at each occurrence and allows replacing all of them.
  TSearchOptions options = replace ? (Prompt | Replace | ReplaceAll) : 0u;
  if (backwards)
    options |= Backwards;
  if (SearchState.matchCase)
    options |= MatchCase;
  // Without continuing from the caret, the search covers its whole scope rather than starting at
  // the caret.
  if (!SearchState.continueFromCaret)
    options |= EntireScope;
  if (SearchState.selectedOnly)
    options |= SelectedOnly;
  if (SearchState.wholeWords)
    options |= WholeWord;

  // The question may outlive the editor only if a page closes under a modal dialog, which the
  // dialog itself prevents; the run ends with the state it had.
  const QString searchText = SearchState.searchText;
  // The texts are copied so that the callback captures fixed values for the whole run.
  const QString replaceText = SearchState.replaceText;
  const int found = SearchReplace(
      editor, searchText, replaceText, options, [editor, searchText, replaceText](long position) {
        return SynEditorReplaceText(editor, searchText, replaceText, position);
      });
  if (found == 0) {
    Beep();
    Shell().showStatusText(QStringLiteral("Texto não encontrado"));
    long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    // Collapses the selection to the edge in the search direction. For example, a selection from
    // 10 to 15 leaves the caret at 10 going backwards and at 15 going forwards.
    if (backwards)
      end = start;
    else
      start = end;
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), start);
  }
  // The next run makes a new confirmation dialog for its first question.
  FreeConfirmation();
}

TReplaceAnswer SynEditorReplaceText(TPageEditor *editor, const QString &searchText,
                                    const QString &replaceText, long position) {
  TReplaceAnswer answer = TReplaceAnswer::Skip;
  // When the replacement equals the search text, nothing is asked and the occurrence is skipped.
  if (searchText != replaceText && editor) {
    const int x =
        int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y =
        int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    const int line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                               static_cast<unsigned long>(position)));
    const int lineHeight = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
    // Viewport coordinates of the occurrence are turned into screen coordinates. The bottom of its
    // line, y plus the line height, is passed on so the dialog can be placed clear of the text.
    const QPoint p = editor->viewport()->mapToGlobal(QPoint(x, y));
    // Without a pages window the rectangle keeps its default value.
    TWindowRect window;
    if (const QWidget *pages = Pages().window()) {
      const QPoint topLeft = pages->mapToGlobal(QPoint(0, 0));
      window = {topLeft.x(), topLeft.y(), topLeft.x() + pages->width(),
                topLeft.y() + pages->height()};
    }
    if (!g_confirmation) {
      // Owned by no window, as a question the whole application asks; freed when the run ends.
      g_confirmation = new TConfirmReplaceDialog();
      g_confirmation->setModal(true);
    }
    g_confirmation->PlaceNearOccurrence(window, p.x(), p.y(), p.y() + lineHeight, searchText);
    switch (Run(*g_confirmation)) {
    case TConfirmReplaceDialog::Replace:
      answer = TReplaceAnswer::Replace;
      break;
    case TConfirmReplaceDialog::Skip:
      answer = TReplaceAnswer::Skip;
      break;
    case TConfirmReplaceDialog::ReplaceAll:
      answer = TReplaceAnswer::ReplaceAll;
      break;
    // Closing or rejecting the dialog, or any other result, stops the run.
    default:
      answer = TReplaceAnswer::Stop;
      break;
    }
  }
  // The status is refreshed after every occurrence, skipped ones included.
  Pages().refreshStatus();
  return answer;
}
