// Applying the editor settings to the page editors, the completion list and the highlighter.
#include "editor/implantarconfigs.h"

#include "editor/editorlook.h"
#include "editor/pascallexer.h"
#include "editor/tpageeditor.h"
#include "editor/tcompletionpopup.h"
#include "editor/tgutternumbers.h"
#include "editor/tsmarttabs.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {
constexpr int kSelectionItem = 6;
} // namespace

void ApplyEditorSettings(QsciScintilla *editor, const TEditorSettings &settings) {
  editor->setPaper(ColourFromWindows(settings.backgroundColor));

  const QFont font = EditorFont(settings);
  editor->setFont(font);
  // With a lexer QScintilla leaves the widget's own font alone; keep it the text's font.
  static_cast<QWidget *>(editor)->setFont(font);
  editor->setMarginsFont(font);

  const TColourItem &selection = settings.colours[kSelectionItem];
  editor->setSelectionBackgroundColor(ColourFromWindows(selection.background));
  editor->setSelectionForegroundColor(ColourFromWindows(selection.foreground));

  editor->setEdgeMode(QsciScintilla::EdgeLine);
  editor->setEdgeColumn(std::max(0, settings.rightEdgeColumn));
  editor->setEdgeColor(ColourFromWindows(settings.rightEdgeColor));

  TGutterOptions gutter;
  gutter.visible = settings.gutterVisible;
  gutter.lineNumbers = settings.gutterLineNumbers;
  gutter.zeroStart = settings.gutterZeroStart;
  gutter.leadingZeros = settings.gutterLeadingZeros;
  gutter.autoSize = settings.gutterAutoSize;
  gutter.leftOffset = settings.gutterSize;
  TGutterNumbers::of(editor)->setOptions(gutter);

  editor->setAutoIndent(settings.autoIndent);
  TSmartTabs::of(editor)->setEnabled(settings.smartTabs);

  editor->setTabWidth(std::max(1, settings.tabWidth));

  // With the lexer set, the text's font and colours are its styles'.
  if (auto *lexer = qobject_cast<TPascalLexer *>(editor->lexer()))
    lexer->applyEditorSettings(settings);
}

void ImplantarConfigs(const TEditorSettings &settings, const TImplantTargets &targets) {
  if (targets.completion)
    targets.completion->setItems(settings.completionList);

  const QFont font = EditorFont(settings);
  if (targets.applyColours)
    targets.applyColours(settings.colours, font);

  // Processing events may close a page; an editor gone by then is skipped.
  QList<QPointer<TPageEditor>> editors;
  for (TPageEditor *editor : targets.editors)
    editors.append(editor);
  for (const QPointer<TPageEditor> &editor : editors) {
    if (!editor)
      continue;
    ApplyEditorSettings(editor, settings);
    QCoreApplication::processEvents();
  }
}
