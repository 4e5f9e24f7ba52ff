// The Pascal custom lexer: styles whole lines from the tokenizer, carrying line states so an edit
// restyles only the lines whose colouring it changed.
#include "editor/pascallexer.h"

#include "editor/editorlook.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>

#include <cstdint>
#include <cstring>

namespace {
// Scintilla positions and line numbers travel as long.
long Send(QsciScintilla *e, unsigned int msg, unsigned long w = 0, long l = 0) {
  return e->SendScintilla(msg, w, l);
}
} // namespace

TPascalLexer::TPascalLexer(QObject *parent) : QsciLexerCustom(parent) {
  // Every page's editor starts from the same defaults; worked out once, not for each new page.
  static const TEditorSettings defaults = [] {
    TSettings fresh;
    GravaDefault(DefaultScopeAll, fresh);
    return fresh.editor;
  }();
  applyEditorSettings(defaults);
}

TPascalLexer *TPascalLexer::attachTo(QsciScintilla *editor) {
  if (auto *existing = qobject_cast<TPascalLexer *>(editor->lexer()))
    return existing;
  auto *lexer = new TPascalLexer(editor);
  editor->setLexer(lexer);
  return lexer;
}

int TPascalLexer::styleOf(TPascalTokenKind kind) {
  switch (kind) {
  case TPascalTokenKind::ReservedWord:
    return StyleReservedWord;
  case TPascalTokenKind::Whitespace:
    return StyleWhitespace;
  default:
    return int(kind); // the other kinds share their number with their style
  }
}

int TPascalLexer::colourItemOf(int style) {
  switch (style) {
  case StyleWhitespace:
    return int(TPascalTokenKind::Whitespace);
  case StyleReservedWord:
    return int(TPascalTokenKind::ReservedWord);
  case StyleAngleBracket:
    return int(TPascalTokenKind::Symbol);
  default:
    return style;
  }
}

void TPascalLexer::applyColourItems(const std::array<TColourItem, ColourItemCount> &items,
                                    const QFont &font, int editorBackground) {
  unsigned struck = 0;
  for (int style = 0; style < StyleCount; ++style) {
    const int n = colourItemOf(style);
    const TColourItem &item = items[std::size_t(n)];
    // The whitespace item gives colours only; its style flags never show.
    const bool styled = n != int(TPascalTokenKind::Whitespace);
    QFont f = font;
    f.setBold(styled && item.bold);
    f.setItalic(styled && item.italic);
    f.setUnderline(styled && item.underline);
    setColor(ColourFromWindows(item.foreground), style);
    setPaper(ColourFromWindows(item.background), style);
    setFont(f, style);
    if (styled && item.strikeOut)
      struck |= 1u << style;
  }
  if (editorBackground >= 0) {
    setDefaultPaper(ColourFromWindows(editorBackground));
    setPaper(ColourFromWindows(editorBackground), QsciScintillaBase::STYLE_DEFAULT);
  }
  setDefaultFont(font);
  setFont(font, QsciScintillaBase::STYLE_DEFAULT);

  if (struck != m_struckStyles) {
    m_struckStyles = struck;
    // Colours follow the style table by themselves, the strike-out indicators only when the
    // text is styled again: forget all styling and let painting ask for it, which restyles
    // what is shown now and the rest as it comes into view.
    if (QsciScintilla *e = editor()) {
      setUpStrikeIndicator();
      Send(e, QsciScintillaBase::SCI_COLOURISE, 0, 0);
      e->viewport()->update();
    }
  }
}

void TPascalLexer::applyEditorSettings(const TEditorSettings &settings) {
  applyColourItems(settings.colours, EditorFont(settings), settings.backgroundColor);
}

const char *TPascalLexer::language() const {
  return "Pascal";
}

QString TPascalLexer::description(int style) const {
  // Scintilla sets up only the styles that have a description.
  switch (style) {
  case StyleWhitespace:
    return QStringLiteral("Espaço");
  case StyleComment:
    return QStringLiteral("Comentário");
  case StyleDirective:
    return QStringLiteral("Diretivas de compilação");
  case StyleReservedWord:
    return QStringLiteral("Palavra reservada");
  case StyleIdentifier:
    return QStringLiteral("Identificador");
  case StyleSymbol:
    return QStringLiteral("Símbolo");
  case StyleAngleBracket:
    return QStringLiteral("Símbolo < >");
  case StyleAssembler:
    return QStringLiteral("Código assembler");
  case StyleNumber:
    return QStringLiteral("Números");
  case StyleString:
    return QStringLiteral("Tipo String");
  case StyleCharacter:
    return QStringLiteral("Tipo Char");
  case StyleHex:
    return QStringLiteral("Tipo Hex");
  case StyleFloat:
    return QStringLiteral("Tipo Float");
  default:
    return {};
  }
}

int TPascalLexer::braceStyle() const {
  return StyleSymbol;
}

void TPascalLexer::setEditor(QsciScintilla *editor) {
  QsciLexerCustom::setEditor(editor);
  if (editor)
    setUpStrikeIndicator();
}

void TPascalLexer::setUpStrikeIndicator() {
  QsciScintilla *e = editor();
  if (!e)
    return;
  Send(e, QsciScintillaBase::SCI_INDICSETSTYLE, StrikeIndicator, QsciScintillaBase::INDIC_STRIKE);
  // Each run carries its style's colour as the indicator value, so one indicator strikes every
  // style in its own colour.
  Send(e, QsciScintillaBase::SCI_INDICSETFLAGS, StrikeIndicator,
       QsciScintillaBase::SC_INDICFLAG_VALUEBEFORE);
}

void TPascalLexer::styleText(int start, int end) {
  QsciScintilla *e = editor();
  if (!e)
    return;
  const long docLength = Send(e, QsciScintillaBase::SCI_GETLENGTH);
  const long lineCount = Send(e, QsciScintillaBase::SCI_GETLINECOUNT);
  long line = Send(e, QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  const long from =
      Send(e, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const long lastRequested =
      Send(e, QsciScintillaBase::SCI_LINEFROMPOSITION,
           static_cast<unsigned long>(qMax<long>(from, qMin<long>(end, docLength) - 1)));
  int state =
      line > 0
          ? int(Send(e, QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)))
          : PascalLineState::Normal;

  // The document's own bytes: styling never changes the text, so the pointer holds throughout.
  const char *text = reinterpret_cast<const char *>(
      static_cast<std::intptr_t>(Send(e, QsciScintillaBase::SCI_GETRANGEPOINTER,
                                      static_cast<unsigned long>(from), docLength - from)));
  if (!text && docLength > from)
    return;

  m_styles.clear();
  long pos = from;
  int styled = 0;
  while (line < lineCount) {
    // Scintilla ends lines at LF, CR LF or a lone CR; the break belongs to its line.
    long lineEnd = pos;
    while (lineEnd < docLength && text[lineEnd - from] != '\n' && text[lineEnd - from] != '\r')
      ++lineEnd;
    if (lineEnd < docLength) {
      const bool crlf = text[lineEnd - from] == '\r' && lineEnd + 1 < docLength &&
                        text[lineEnd - from + 1] == '\n';
      lineEnd += crlf ? 2 : 1;
    }
    const char *lineText = text + (pos - from);
    const int out = m_tokenizer.tokenizeLine(QByteArrayView(lineText, lineEnd - pos), state);
    const std::size_t base = m_styles.size();
    m_styles.resize(base + std::size_t(lineEnd - pos));
    char *styles = m_styles.data() + base;
    for (const TPascalToken &t : m_tokenizer.tokens()) {
      int style = styleOf(t.kind);
      if (t.kind == TPascalTokenKind::Symbol &&
          (lineText[t.start] == '<' || lineText[t.start] == '>'))
        style = StyleAngleBracket;
      std::memset(styles + t.start, style, std::size_t(t.length));
    }
    const int stored =
        int(Send(e, QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
    if (stored != out)
      Send(e, QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line), out);
    ++styled;
    state = out;
    pos = lineEnd;
    if (line >= lastRequested && stored == out)
      break;
    ++line;
  }

  startStyling(int(from));
  if (!m_styles.empty())
    e->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX,
                     static_cast<unsigned long>(m_styles.size()), m_styles.data());
  if (m_struckStyles != 0 || m_indicatorsUsed)
    markStruckRuns(from, m_styles.data(), long(m_styles.size()));
  m_lastStyledLines = styled;
  m_styledLines += styled;
}

void TPascalLexer::markStruckRuns(long start, const char *styles, long length) {
  QsciScintilla *e = editor();
  Send(e, QsciScintillaBase::SCI_SETINDICATORCURRENT, StrikeIndicator);
  Send(e, QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start), length);
  m_indicatorsUsed = m_struckStyles != 0;
  long i = 0;
  while (i < length) {
    const int style = styles[i];
    long j = i + 1;
    while (j < length && styles[j] == style)
      ++j;
    if (m_struckStyles & (1u << style)) {
      const QColor c = color(style);
      const long value =
          long(c.red() | (c.green() << 8) | (c.blue() << 16)) | QsciScintillaBase::SC_INDICVALUEBIT;
      Send(e, QsciScintillaBase::SCI_SETINDICATORVALUE, static_cast<unsigned long>(value));
      Send(e, QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start + i),
           j - i);
    }
    i = j;
  }
}
