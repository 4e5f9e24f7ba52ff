// The program's one Pascal tokenizer: splits source lines into the token kinds that are coloured.
#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>

#include <cstdint>
#include <vector>

// Each kind's value is the number of the colour item that colours it; items 6 (selection) and
// 13 (error line) colour no token, so those numbers are not kinds.
enum class TPascalTokenKind : std::uint8_t {
  ReservedWord = 0,
  Comment = 1,
  Directive = 2, // {$...} and (*$...*)
  Whitespace = 3,
  Identifier = 4,
  Symbol = 5,
  Assembler = 7, // the body of an asm ... end block
  Number = 8,    // decimal, &octal and %binary integers
  String = 9,
  Character = 10, // #65, #$41 and a quoted literal of one character
  Hex = 11,       // $FF
  Float = 12,     // 1.5, 1.5e3, 2E-4
};

struct TPascalToken {
  int start = 0; // in code units of the text handed in (bytes for byte text)
  int length = 0;
  TPascalTokenKind kind = TPascalTokenKind::Whitespace;
  std::int16_t word = -1; // reserved-word number for ReservedWord tokens, else -1
};

// The state a line ends in and the next one starts from. At most one of the four "open" states
// is set; InAsm combines with them (a comment inside an asm block).
namespace PascalLineState {
inline constexpr int Normal = 0;
inline constexpr int InBraceComment = 1;   // {
inline constexpr int InParenComment = 2;   // (*
inline constexpr int InBraceDirective = 3; // {$
inline constexpr int InParenDirective = 4; // (*$
inline constexpr int OpenMask = 7;
inline constexpr int InAsm = 8;
inline constexpr int AllBits = OpenMask | InAsm;
} // namespace PascalLineState

// Reusable: the token list is kept between lines so tokenizing allocates only when a line has
// more tokens than any line before it.
class TPascalTokenizer {
public:
  // Tokenizes one line (its line break may be included; it becomes whitespace or ends a //
  // comment) starting in `state`, and returns the state the next line starts in. The tokens
  // cover the line without gaps, in order; read them with tokens(). Bits of `state` outside
  // PascalLineState::AllBits are ignored.
  int tokenizeLine(QStringView line, int state);
  // The same over 8-bit or UTF-8 text, positions in bytes. Bytes from 0x80 up count as
  // identifier characters, like non-ASCII characters in the QStringView form, so both forms
  // split the same text at the same characters.
  int tokenizeLine(QByteArrayView line, int state);

  const std::vector<TPascalToken> &tokens() const { return m_tokens; }

  // Whole text, lines ended by LF, CR LF or CR; positions are from the start of the text.
  static std::vector<TPascalToken> tokenizeText(QStringView text,
                                                int state = PascalLineState::Normal);

  // Case-insensitive reserved-word look-up without building a string; -1 when not reserved.
  static int reservedWordIndex(QStringView word);
  // The reserved words in lower case, by number.
  static QLatin1StringView reservedWord(int index);
  static int reservedWordCount();

private:
  std::vector<TPascalToken> m_tokens;
};
