// Bookmarks, line marks and the bracket highlight of the page editors. Each editor gets a small
// helper when its page is added: the two mark columns of its gutter with their pictures, the
// gutter clicks that cycle a line's mark, the bookmark keys and the highlight of the bracket at
// the caret with its partner.
#pragma once

#include "common/editorslots.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <array>

class QsciScintilla;
class TPageEditor;

// Marker numbers: bookmarks 0-9, line marks "Marca 1" to "Marca 5" 10-14.
constexpr int FirstLineMark = EditorSlot::FirstLineMarkMarker;
constexpr int LastLineMark = EditorSlot::LastLineMarkMarker;
constexpr unsigned BookmarkMask =
    EditorSlot::MarkerMask(EditorSlot::FirstBookmarkMarker, EditorSlot::LastBookmarkMarker);
constexpr unsigned LineMarkMask = EditorSlot::MarkerMask(FirstLineMark, LastLineMark);
// Gutter columns: 0 holds the line numbers, 1 the bookmarks, 2 the line marks.
constexpr int BookmarkMargin = EditorSlot::BookmarkMargin;
constexpr int LineMarkMargin = EditorSlot::LineMarkMargin;

// The picture of a mark kind (0-9 the numbered books, 10-14 the line marks), 16 by 16.
QPixmap MarkPicture(int kind);

// Owned by its editor (a Qt child); one per editor.
class TEditorMarks : public QObject {
  Q_OBJECT
public:
  static TEditorMarks *attach(TPageEditor *editor);
  static TEditorMarks *of(const TPageEditor *editor);

  // The bracket at the caret and its partner as highlighted now (byte positions, -1 for none;
  // an unmatched bracket has no partner).
  long highlightedBracket() const { return m_bracket; }
  long highlightedPartner() const { return m_partner; }
  // Looks at the caret again (after a settings change, or a caret move Scintilla has not yet
  // reported).
  void updateBracketHighlight();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit TEditorMarks(TPageEditor *editor);
  void onMarginClicked(int margin, int line);

  QPointer<TPageEditor> m_editor;
  long m_bracket = -1;
  long m_partner = -1;
  std::array<QRgb, 3> m_look{}; // colour, background and weight the brace styles were given
};

// The line mark kind (10-14) of a line, -1 when it has none.
int LineMarkOf(QsciScintilla *editor, int line);

// Bookmark n of the current page set on the caret's line, or cleared when it is set anywhere.
void InsereMarcador(int n);
// Caret to bookmark n of the current page, at the start of its line; nothing when it is unset.
void IrParaMarcador(int n);
// The line mark of the caret's line. Mode 0 (a gutter click): `clicked` is the kind of the line
// mark under the click, -1 for none, and the mark moves on 10, 11 … 14, gone. Mode 1 (the
// "Marcas" menu): `kind` 10-14 places that mark, -1 removes it. Bookmarks are never touched.
void Mark(TPageEditor *editor, int clicked, int mode, int kind);
// The check marks of "Marca 1" … "Marca 5" from the caret's line of the current page.
void AtualizarMarcas();
// Every mark of the current page, bookmarks included, leaves it.
void RetirarTodasAsMarcas();
// The bookmark and line-mark commands and the helper on every new page.
void RegisterMarkCommands(QObject &context);
