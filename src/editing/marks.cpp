// Bookmarks and line marks are Scintilla markers: bookmarks in one gutter column and line marks
// in the next, so both show side by side instead of one hiding the other. Scintilla keeps the
// markers on their lines through every edit.
#include "editing/marks.h"

#include "common/commands.h"
#include "common/look.h"
#include "editing/textcommands.h"
#include "editor/implantarconfigs.h"
#include "editor/pascallexer.h"
#include "editor/tpageeditor.h"
#include "pages/everyeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "settings/settings.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace {
using Sci = QsciScintillaBase;
// Dynamic property name under which attach stores the helper on its editor, so that of can find it
// again later.
const char *const MarksProperty = "tarveloMarks";

// Each picture is drawn on a transparent 16 by 16 pixmap, the same width given to both gutter
// columns in SetUpGutter.
QPixmap Draw(const std::function<void(QPainter &)> &paint) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  return pixmap;
}

// The five line marks: a red stop sign, a green beetle, a warning triangle, a question mark and
// an arrow pointing right.
QPixmap LineMarkPicture(int kind) {
  // Kinds 10 to 13 are matched by number; every other kind, 14 included, falls to the arrow in the
  // default branch.
  switch (kind) {
  case 10:
    return Draw([](QPainter &p) {
      p.setPen(QPen(QColor(128, 0, 0), 1));
      p.setBrush(QColor(220, 20, 20));
      p.drawEllipse(QRectF(1, 1, 14, 14));
      p.fillRect(QRectF(4, 7, 8, 2.5), Qt::white);
    });
  case 11:
    return Draw([](QPainter &p) {
      p.setPen(QPen(QColor(0, 80, 0), 1));
      for (int y : {5, 8, 11}) {
        p.drawLine(QPointF(2, y - 1), QPointF(14, y + 1));
        p.drawLine(QPointF(2, y + 1), QPointF(14, y - 1));
      }
      p.setBrush(QColor(30, 160, 40));
      p.drawEllipse(QRectF(4, 4, 8, 11));
      p.setBrush(QColor(0, 90, 0));
      p.drawEllipse(QRectF(5.5, 1, 5, 4));
      p.drawLine(QPointF(8, 5), QPointF(8, 15));
    });
  case 12:
    return Draw([](QPainter &p) {
      QPainterPath triangle;
      triangle.moveTo(8, 1);
      triangle.lineTo(15, 14.5);
      triangle.lineTo(1, 14.5);
      triangle.closeSubpath();
      p.setPen(QPen(QColor(120, 90, 0), 1));
      p.setBrush(QColor(250, 210, 0));
      p.drawPath(triangle);
      p.fillRect(QRectF(7.2, 5, 1.8, 5.5), Qt::black);
      p.fillRect(QRectF(7.2, 11.5, 1.8, 1.8), Qt::black);
    });
  case 13:
    return Draw([](QPainter &p) {
      QFont font(QStringLiteral("Sans"));
      font.setPixelSize(15);
      font.setBold(true);
      p.setFont(font);
      p.setPen(QColor(20, 60, 200));
      p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    });
  default:
    return Draw([](QPainter &p) {
      QPainterPath arrow;
      arrow.moveTo(1, 5.5);
      arrow.lineTo(8, 5.5);
      arrow.lineTo(8, 1.5);
      arrow.lineTo(15, 8);
      arrow.lineTo(8, 14.5);
      arrow.lineTo(8, 10.5);
      arrow.lineTo(1, 10.5);
      arrow.closeSubpath();
      p.setPen(QPen(QColor(0, 40, 140), 1));
      p.setBrush(QColor(40, 100, 230));
      p.drawPath(arrow);
    });
  }
}

// The editor of the current page, or null when there is none. Every bookmark and menu action below
// checks for null before using it.
TPageEditor *Current() {
  return CurrentEditor();
}

// Only the line is used; the column is read into index and dropped.
int CaretLine(QsciScintilla *editor) {
  int line = 0;
  int index = 0;
  editor->getCursorPosition(&line, &index);
  return line;
}

// Removes every line-mark kind from the line and leaves its bookmarks alone.
void ClearLineMarks(QsciScintilla *editor, int line) {
  for (int kind = FirstLineMark; kind <= LastLineMark; ++kind)
    editor->markerDelete(line, kind);
}

// Clearing first keeps at most one line mark on a line. LineMarkOf relies on that and reports only
// the lowest kind it finds.
void PlaceLineMark(QsciScintilla *editor, int line, int kind) {
  ClearLineMarks(editor, line);
  editor->markerAdd(line, kind);
}

void RefreshStatus() {
  // The status panel's refresh ends in AtualizarMarcas through statusRefreshed.
  if (Pages().window())
    Pages().refreshStatus();
  else
    AtualizarMarcas();
}

// The digit of a Ctrl+digit or Ctrl+Shift+digit key, -1 for any other key. Shift turns the
// digits of the top row into symbols on most layouts; the US ones are taken too.
int BookmarkDigit(const QKeyEvent *e) {
  // Alt and Meta are kept in the mask, so any press that holds either of them is rejected by the
  // test below.
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                       Qt::AltModifier | Qt::MetaModifier);
  // Only plain Ctrl or Ctrl+Shift pass. Ctrl+Shift places a bookmark and Ctrl alone jumps to one,
  // as eventFilter decides.
  if (mods != Qt::ControlModifier && mods != (Qt::ControlModifier | Qt::ShiftModifier))
    return -1;
  const int key = e->key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return key - Qt::Key_0;
  // Index d holds the US symbol for Shift+d. For example, Ctrl+Shift+3 can arrive as
  // Key_NumberSign, which sits at index 3 and gives digit 3.
  static const int shifted[10] = {Qt::Key_ParenRight,  Qt::Key_Exclam,    Qt::Key_At,
                                  Qt::Key_NumberSign,  Qt::Key_Dollar,    Qt::Key_Percent,
                                  Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                  Qt::Key_ParenLeft};
  if (mods & Qt::ShiftModifier) {
    for (int d = 0; d < 10; ++d) {
      if (shifted[d] == key)
        return d;
    }
  }
  return -1;
}

void SetUpGutter(TPageEditor *editor) {
  // Defines all markers from 0 to LastLineMark, bookmarks and line marks alike. The two masks then
  // decide which column shows each group.
  for (int kind = 0; kind <= LastLineMark; ++kind)
    editor->markerDefine(MarkPicture(kind), kind);
  editor->setMarginType(BookmarkMargin, QsciScintilla::SymbolMargin);
  editor->setMarginMarkerMask(BookmarkMargin, int(BookmarkMask));
  editor->setMarginWidth(BookmarkMargin, 16);
  // Sensitive columns emit marginClicked instead of moving the selection, and the helper's
  // constructor connects that signal to onMarginClicked.
  editor->setMarginSensitivity(BookmarkMargin, true);
  editor->setMarginType(LineMarkMargin, QsciScintilla::SymbolMargin);
  editor->setMarginMarkerMask(LineMarkMargin, int(LineMarkMask));
  editor->setMarginWidth(LineMarkMargin, 16);
  editor->setMarginSensitivity(LineMarkMargin, true);
}
} // namespace

QPixmap MarkPicture(int kind) {
  // Every new page's gutter asks for all fifteen pictures; they are made once.
  const QString key = QStringLiteral("tarvelo-mark-%1").arg(kind);
  // QPixmapCache may evict an entry at any time. A miss simply draws the picture again or loads it
  // again.
  QPixmap picture;
  if (QPixmapCache::find(key, &picture))
    return picture;
  if (kind >= 0 && kind <= 9)
    picture = Look::PicturePixmap(QStringLiteral("bookmark-%1").arg(kind));
  else
    picture = LineMarkPicture(kind);
  QPixmapCache::insert(key, picture);
  return picture;
}

// Worked example: markers at the line have bits 3 and 12 set. The mask drops the bookmark bit 3,
// and the loop returns 12.
int LineMarkOf(QsciScintilla *editor, int line) {
  const unsigned mask = unsigned(editor->markersAtLine(line)) & LineMarkMask;
  for (int kind = FirstLineMark; kind <= LastLineMark; ++kind) {
    if (mask & (1u << kind))
      return kind;
  }
  return -1;
}

// Being a Qt child of the editor, the helper is deleted together with it. Each connection uses
// this as its context, so the connections end with the helper.
TEditorMarks::TEditorMarks(TPageEditor *editor) : QObject(editor), m_editor(editor) {
  SetUpGutter(editor);
  // The highlight is drawn by this helper alone, in the settings' colour.
  editor->setBraceMatching(QsciScintilla::NoBraceMatch);
  connect(editor, &QsciScintilla::marginClicked, this,
          [this](int margin, int line, Qt::KeyboardModifiers) { onMarginClicked(margin, line); });
  connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this,
          [this](int) { updateBracketHighlight(); });
  // The filter catches the bookmark keys before Scintilla sees them, and focus returns, which
  // refresh the highlight.
  editor->installEventFilter(this);
}

// Idempotent: a second call on the same editor returns the helper that already exists, instead of
// adding another gutter setup and filter.
TEditorMarks *TEditorMarks::attach(TPageEditor *editor) {
  if (!editor)
    return nullptr;
  if (TEditorMarks *marks = of(editor))
    return marks;
  auto *marks = new TEditorMarks(editor);
  editor->setProperty(MarksProperty, QVariant::fromValue<QObject *>(marks));
  return marks;
}

TEditorMarks *TEditorMarks::of(const TPageEditor *editor) {
  if (!editor)
    return nullptr;
  // Returns null when the property was never set or holds some other object.
  return qobject_cast<TEditorMarks *>(editor->property(MarksProperty).value<QObject *>());
}

void TEditorMarks::onMarginClicked(int margin, int line) {
  TPageEditor *editor = m_editor;
  if (!editor || (margin != BookmarkMargin && margin != LineMarkMargin))
    return;
  // The caret goes to the clicked line and keeps its column.
  const long caret = editor->SendScintilla(Sci::SCI_GETCURRENTPOS);
  const long column = editor->SendScintilla(Sci::SCI_GETCOLUMN, static_cast<unsigned long>(caret));
  const long target =
      editor->SendScintilla(Sci::SCI_FINDCOLUMN, static_cast<unsigned long>(line), column);
  editor->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(target), target);
  // The bookmark column takes no part in the cycle: a click there moves the line mark on as a
  // click on the line mark's own column does.
  Mark(editor, LineMarkOf(editor, line), 0, -1);
  RefreshStatus();
}

bool TEditorMarks::eventFilter(QObject *watched, QEvent *event) {
  // Back from the settings dialog (or any other window) the highlight follows the settings.
  if (watched == m_editor && event->type() == QEvent::FocusIn)
    updateBracketHighlight();
  if (watched == m_editor &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    auto *key = static_cast<QKeyEvent *>(event);
    const int digit = BookmarkDigit(key);
    if (digit >= 0) {
      // Claimed at the override stage so no shortcut takes these keys from the editor.
      event->accept();
      // The ShortcutOverride pass only claims the key. The action runs on the KeyPress alone, so
      // each press acts once. Returning true keeps Scintilla from inserting or handling the key.
      if (event->type() == QEvent::KeyPress) {
        if (key->modifiers() & Qt::ShiftModifier)
          InsereMarcador(digit);
        else
          IrParaMarcador(digit);
      }
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TEditorMarks::updateBracketHighlight() {
  TPageEditor *editor = m_editor;
  if (!editor)
    return;
  long bracket = -1;
  long partner = -1;
  const long main = editor->SendScintilla(Sci::SCI_GETMAINSELECTION);
  // In virtual space, past the end of the line, the caret has no character under it, so no bracket
  // is looked at.
  const long virtualSpace = editor->SendScintilla(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                                  static_cast<unsigned long>(main));
  const long pos = editor->SendScintilla(Sci::SCI_GETCURRENTPOS);
  const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
  auto *lexer = qobject_cast<TPascalLexer *>(editor->lexer());
  // The pos < length test keeps SCI_GETCHARAT inside the text, and a missing Pascal lexer turns
  // the highlight off.
  if (EditorSettings.bracketHighlight && virtualSpace == 0 && pos < length && lexer) {
    const int ch = int(editor->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
    if (ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '{' || ch == '}') {
      // Only code brackets: the lexer gives those the symbol style, and brackets in strings and
      // comments their own.
      if (editor->SendScintilla(Sci::SCI_GETENDSTYLED) <= pos) {
        const int line =
            int(editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
        const long lineEnd =
            editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        editor->SendScintilla(Sci::SCI_COLOURISE, 0UL, lineEnd + 1);
      }
      const int style =
          int(editor->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
      if (style == lexer->braceStyle()) {
        bracket = pos;
        // BRACEMATCH returns -1 when there is no partner. In that case the bracket is shown with
        // the bad-light style below.
        partner = editor->SendScintilla(Sci::SCI_BRACEMATCH, static_cast<unsigned long>(pos), 0L);
      }
    }
  }
  if (bracket >= 0) {
    // Only the brackets' text changes colour; they keep the symbols' background and weight.
    const QColor colour = ColourFromWindows(EditorSettings.bracketHighlightColor);
    const QColor paper = lexer->paper(TPascalLexer::StyleSymbol);
    const bool bold = lexer->font(TPascalLexer::StyleSymbol).bold();
    // The weight is stored as 0 or 1 in the third slot, so the three values can be compared as one
    // array.
    const std::array<QRgb, 3> look{colour.rgb(), paper.rgb(), QRgb(bold)};
    // Both brace styles are sent again only when the colour, the background or the weight has
    // changed, not on every UI update.
    if (look != m_look) {
      for (int s : {int(Sci::STYLE_BRACELIGHT), int(Sci::STYLE_BRACEBAD)}) {
        editor->SendScintilla(Sci::SCI_STYLESETFORE, static_cast<unsigned long>(s), colour);
        editor->SendScintilla(Sci::SCI_STYLESETBACK, static_cast<unsigned long>(s), paper);
        editor->SendScintilla(Sci::SCI_STYLESETBOLD, static_cast<unsigned long>(s), long(bold));
      }
      m_look = look;
    }
  }
  // SCN_UPDATEUI fires often. When the pair is unchanged, the Scintilla highlight calls below are
  // skipped.
  if (bracket == m_bracket && partner == m_partner)
    return;
  m_bracket = bracket;
  m_partner = partner;
  if (bracket < 0)
    editor->SendScintilla(Sci::SCI_BRACEHIGHLIGHT, -1UL, -1L);
  else if (partner < 0)
    editor->SendScintilla(Sci::SCI_BRACEBADLIGHT, static_cast<unsigned long>(bracket));
  else
    editor->SendScintilla(Sci::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(bracket), partner);
}

void InsereMarcador(int n) {
  TPageEditor *editor = Current();
  if (!editor || n < 0 || n > 9)
    return;
  if (editor->markerFindNext(0, 1 << n) >= 0)
    editor->markerDeleteAll(n);
  else
    editor->markerAdd(CaretLine(editor), n);
}

void IrParaMarcador(int n) {
  TPageEditor *editor = Current();
  if (!editor || n < 0 || n > 9)
    return;
  // The first line that holds the bookmark. The caret goes to column 0 of it.
  const int line = editor->markerFindNext(0, 1 << n);
  if (line < 0)
    return;
  editor->setCursorPosition(line, 0);
  editor->ensureLineVisible(line);
  RefreshStatus();
}

void Mark(TPageEditor *editor, int clicked, int mode, int kind) {
  if (!editor)
    return;
  const int line = CaretLine(editor);
  if (mode == 0) {
    // Worked example of mode 0: clicked -1 becomes 10, clicked 12 becomes 13, and clicked 14
    // clears the line. Any mode other than 0 takes the kind branch below.
    if (clicked == LastLineMark)
      ClearLineMarks(editor, line);
    else
      PlaceLineMark(editor, line, clicked < 0 ? FirstLineMark : clicked + 1);
    return;
  }
  if (kind < 0)
    ClearLineMarks(editor, line);
  else
    PlaceLineMark(editor, line, kind);
}

void AtualizarMarcas() {
  TCommands &commands = Commands();
  // With no editor, checked stays -1, so all five items are unchecked.
  int checked = -1;
  if (TPageEditor *editor = Current())
    checked = LineMarkOf(editor, CaretLine(editor));
  // Item i stands for kind FirstLineMark + i - 1. For example, a line marked 12 checks "Marca 3".
  for (int i = 1; i <= 5; ++i)
    commands.setChecked(Cmd::Marca(i), checked == FirstLineMark + i - 1);
}

void RetirarTodasAsMarcas() {
  TPageEditor *editor = Current();
  if (!editor)
    return;
  for (int kind = 0; kind <= LastLineMark; ++kind)
    editor->markerDeleteAll(kind);
  // The viewport is repainted so the emptied gutter shows at once. The check marks are then
  // updated directly.
  editor->viewport()->update();
  AtualizarMarcas();
}

void RegisterMarkCommands(QObject &context) {
  TCommands &commands = Commands();
  for (int d = 0; d <= 9; ++d) {
    // d is captured by value, so each command keeps its own digit.
    commands.onTriggered(Cmd::Marcador(d), [d] { InsereMarcador(d); });
    commands.onTriggered(Cmd::IrMarcador(d), [d] { IrParaMarcador(d); });
  }
  for (int i = 1; i <= 5; ++i) {
    const int kind = FirstLineMark + i - 1;
    commands.onToggled(Cmd::Marca(i), [i, kind](bool on) {
      // The five items are one radio group: checking one unchecks the others.
      if (on) {
        for (int j = 1; j <= 5; ++j) {
          if (j != i)
            Commands().setChecked(Cmd::Marca(j), false);
        }
      }
      // This runs after the other items are unchecked, so placing or clearing the mark is the last
      // change made to the caret's line.
      Mark(Current(), -1, 1, on ? kind : -1);
    });
  }
  commands.onTriggered(QLatin1String(Cmd::RetirarMarcas), [] { RetirarTodasAsMarcas(); });

  TPageManager &pages = Pages();
  AttachToEveryEditor(context, [](TPageEditor *editor) { TEditorMarks::attach(editor); });
  // RefreshStatus reaches AtualizarMarcas through this signal whenever a window exists.
  QObject::connect(&pages, &TPageManager::statusRefreshed, &context, [] { AtualizarMarcas(); });
}
