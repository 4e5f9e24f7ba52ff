// The Pascal colouring of a page editor: a QScintilla custom lexer driven by the Pascal tokenizer.
#pragma once

#include "common/editorslots.h"
#include "scanner/pascaltokenizer.h"
#include "settings/settings.h"

#include <Qsci/qscilexercustom.h>

#include <QFont>

#include <array>
#include <vector>

class QsciScintilla;

// One lexer per editor: QsciLexerCustom answers the style requests of the one editor it is
// attached to, so a lexer shared by two editors would colour only the last one. attachTo()
// makes the lexer a child of its editor, so it lives and dies with it.
//
// Styling is incremental: each line's end state is kept in Scintilla's line state, a request
// starts from the state stored for the line before, and styling runs past the requested end
// only while a line ends in a state different from the one stored for it. Typing a character
// restyles that line; opening a comment restyles up to where the comment closes.
class TPascalLexer : public QsciLexerCustom {
  Q_OBJECT

public:
  // Style numbers. Whitespace takes style 0 because QScintilla gives style 0's font to the
  // editor's default style (margins, empty space); reserved words, which are often bold, take
  // the 3 of the whitespace colour item. '<' and '>' are symbols with a style of their own so
  // the brace matcher, which pairs only braces of the brace style, leaves "a < b" alone.
  enum Style {
    StyleWhitespace = 0,
    StyleComment = 1,
    StyleDirective = 2,
    StyleReservedWord = 3,
    StyleIdentifier = 4,
    StyleSymbol = 5,
    StyleAngleBracket = 6,
    StyleAssembler = 7,
    StyleNumber = 8,
    StyleString = 9,
    StyleCharacter = 10,
    StyleHex = 11,
    StyleFloat = 12,
  };
  static constexpr int StyleCount = 13;
  // Scintilla cannot strike a font through, so struck-out items are drawn with this indicator.
  static constexpr int StrikeIndicator = EditorSlot::StrikeIndicator;

  explicit TPascalLexer(QObject *parent = nullptr);

  // Creates a lexer owned by `editor`, attaches it and returns it.
  static TPascalLexer *attachTo(QsciScintilla *editor);

  static int styleOf(TPascalTokenKind kind);
  // The colour item that colours a style (the angle brackets take the symbols' item).
  static int colourItemOf(int style);

  // Sets every style from the colour scheme: foreground, background, bold, italic, underline
  // and strike-out of items 0-5 and 7-12 (item 3 gives colours only), on `font`. Items 6 and
  // 13 (selection, error line) belong to the editor, not to styles, and are not read.
  // `editorBackground` (0x00BBGGRR) paints the area past the text; -1 leaves it as it is.
  void applyColourItems(const std::array<TColourItem, ColourItemCount> &items, const QFont &font,
                        int editorBackground = -1);
  // The same from the editor settings: their colours, their font face and size, their
  // background.
  void applyEditorSettings(const TEditorSettings &settings);

  const char *language() const override;
  QString description(int style) const override;
  int braceStyle() const override;
  void setEditor(QsciScintilla *editor) override;
  void styleText(int start, int end) override;

  // How many lines the last styleText() call styled, and how many since the last reset; for
  // tests and benchmarks.
  int lastStyledLines() const { return m_lastStyledLines; }
  qint64 styledLines() const { return m_styledLines; }
  void resetStyledLines() { m_styledLines = 0; }

private:
  void setUpStrikeIndicator();
  void markStruckRuns(long start, const char *styles, long length);

  TPascalTokenizer m_tokenizer;
  std::vector<char> m_styles;  // reused between calls
  unsigned m_struckStyles = 0; // bit per style
  bool m_indicatorsUsed = false;
  int m_lastStyledLines = 0;
  qint64 m_styledLines = 0;
};
