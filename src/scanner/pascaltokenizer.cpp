// The Pascal tokenizer: one pass per line over a character-class table, reserved words found
// through a hash table built at compile time.
#include "scanner/pascaltokenizer.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

// Turbo Pascal and Object Pascal reserved words, plus the standard directives that are never
// sensible identifiers. Words such as read, write, name or index stay identifiers: coloured
// as reserved they would mark every write(...) call.
constexpr std::array<std::string_view, 86> kWords = {
    "absolute",
    "abstract",
    "and",
    "array",
    "as",
    "asm",
    "assembler",
    "begin",
    "case",
    "cdecl",
    "class",
    "const",
    "constructor",
    "destructor",
    "dispinterface",
    "div",
    "do",
    "downto",
    "dynamic",
    "else",
    "end",
    "except",
    "exports",
    "external",
    "file",
    "finalization",
    "finally",
    "for",
    "forward",
    "function",
    "goto",
    "if",
    "implementation",
    "in",
    "inherited",
    "initialization",
    "inline",
    "interface",
    "is",
    "label",
    "library",
    "mod",
    "nil",
    "not",
    "object",
    "of",
    "on",
    "operator",
    "or",
    "out",
    "overload",
    "override",
    "packed",
    "private",
    "procedure",
    "program",
    "property",
    "protected",
    "public",
    "published",
    "raise",
    "record",
    "reintroduce",
    "repeat",
    "resourcestring",
    "safecall",
    "set",
    "shl",
    "shr",
    "stdcall",
    "string",
    "then",
    "threadvar",
    "to",
    "try",
    "type",
    "unit",
    "until",
    "uses",
    "var",
    "virtual",
    "while",
    "with",
    "xor",
    "constref",
    "specialize",
};

constexpr int kMaxWordLength = 14;
constexpr unsigned kTableSize = 512; // power of two, about six times the word count
constexpr int kAsmWord = 5;
constexpr int kEndWord = 20;
static_assert(kWords[kAsmWord] == "asm" && kWords[kEndWord] == "end");

constexpr unsigned WordHash(unsigned h, unsigned char lowered) {
  return h * 31u + lowered;
}

constexpr unsigned Slot(std::string_view w) {
  unsigned h = 0;
  for (char c : w)
    h = WordHash(h, static_cast<unsigned char>(c));
  return (h ^ (unsigned(w.size()) << 5)) & (kTableSize - 1);
}

// Open addressing; each entry holds word number + 1, 0 for empty.
constexpr std::array<std::uint8_t, kTableSize> BuildTable() {
  std::array<std::uint8_t, kTableSize> table{};
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    unsigned s = Slot(kWords[i]);
    while (table[s] != 0)
      s = (s + 1) & (kTableSize - 1);
    table[s] = std::uint8_t(i + 1);
  }
  return table;
}
constexpr std::array<std::uint8_t, kTableSize> kTable = BuildTable();

// Character classes of ASCII; everything from 0x80 up is treated as an identifier character.
enum : std::uint8_t { CSpace, CIdent, CDigit, COther };

constexpr std::array<std::uint8_t, 128> BuildClasses() {
  std::array<std::uint8_t, 128> c{};
  for (int i = 0; i < 128; ++i) {
    if (i <= 32 || i == 127)
      c[i] = CSpace;
    else if ((i >= 'a' && i <= 'z') || (i >= 'A' && i <= 'Z') || i == '_')
      c[i] = CIdent;
    else if (i >= '0' && i <= '9')
      c[i] = CDigit;
    else
      c[i] = COther;
  }
  return c;
}
constexpr std::array<std::uint8_t, 128> kClass = BuildClasses();

// Code unit type of each text form: UTF-16 for QStringView, bytes for QByteArrayView.
template <typename Char> inline unsigned Unit(Char c) {
  if constexpr (sizeof(Char) == 1)
    return static_cast<unsigned char>(c);
  else
    return static_cast<unsigned>(c);
}

template <typename Char> inline std::uint8_t ClassOf(Char ch) {
  const unsigned u = Unit(ch);
  return u < 128 ? kClass[u] : std::uint8_t(CIdent);
}

inline bool IsHexDigit(unsigned u) {
  return (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'f');
}
inline bool IsDigit(unsigned u) {
  return u >= '0' && u <= '9';
}
inline bool IsLineBreak(unsigned u) {
  return u == '\n' || u == '\r';
}

// True for the code unit at i that starts a character: not a UTF-8 continuation byte, not the
// low half of a UTF-16 surrogate pair (a lone low half is a character of its own, as its UTF-8
// form, a replacement character, is).
template <typename Char> inline bool StartsCharacter(const Char *s, int i) {
  const unsigned u = Unit(s[i]);
  if constexpr (sizeof(Char) == 1) {
    return (u & 0xC0) != 0x80;
  } else {
    if (u < 0xDC00 || u > 0xDFFF || i == 0)
      return true;
    const unsigned prev = Unit(s[i - 1]);
    return prev < 0xD800 || prev > 0xDBFF;
  }
}

template <typename Char> int LookUp(const Char *p, int len) {
  if (len < 2 || len > kMaxWordLength)
    return -1;
  char lowered[kMaxWordLength];
  unsigned h = 0;
  for (int i = 0; i < len; ++i) {
    const unsigned u = Unit(p[i]);
    if (u >= 128)
      return -1;
    // Folds letters; digits keep their value and '_' becomes DEL, which no word holds.
    const unsigned char c = static_cast<unsigned char>(u | 0x20);
    lowered[i] = static_cast<char>(c);
    h = WordHash(h, c);
  }
  unsigned s = (h ^ (unsigned(len) << 5)) & (kTableSize - 1);
  while (const unsigned entry = kTable[s]) {
    const std::string_view w = kWords[entry - 1];
    if (int(w.size()) == len && std::memcmp(w.data(), lowered, std::size_t(len)) == 0)
      return int(entry - 1);
    s = (s + 1) & (kTableSize - 1);
  }
  return -1;
}

template <typename Char> class LineScanner {
public:
  LineScanner(const Char *s, int n, std::vector<TPascalToken> &out) : m_s(s), m_n(n), m_out(out) {}

  int run(int state) {
    state &= PascalLineState::AllBits;
    int pos = 0;
    int open = state & PascalLineState::OpenMask;
    bool inAsm = (state & PascalLineState::InAsm) != 0;
    if (open > PascalLineState::InParenDirective)
      open = PascalLineState::Normal; // not a state this tokenizer produces
    if (open != PascalLineState::Normal) {
      const bool brace =
          open == PascalLineState::InBraceComment || open == PascalLineState::InBraceDirective;
      const bool directive =
          open == PascalLineState::InBraceDirective || open == PascalLineState::InParenDirective;
      const int end = brace ? findBraceClose(0) : findParenClose(0);
      add(0, end < 0 ? m_n : end,
          directive ? TPascalTokenKind::Directive : TPascalTokenKind::Comment);
      if (end < 0)
        return open | (inAsm ? PascalLineState::InAsm : 0);
      pos = end;
    }
    while (pos < m_n) {
      int opened = PascalLineState::Normal;
      const int next = comment(pos, opened);
      if (next > pos) {
        if (opened != PascalLineState::Normal)
          return opened | (inAsm ? PascalLineState::InAsm : 0);
        pos = next;
        continue;
      }
      pos = inAsm ? assembler(pos, inAsm) : token(pos, inAsm);
    }
    return inAsm ? PascalLineState::InAsm : PascalLineState::Normal;
  }

private:
  unsigned at(int i) const { return i < m_n ? Unit(m_s[i]) : 0u; }

  void add(int start, int end, TPascalTokenKind kind, int word = -1) {
    m_out.push_back(TPascalToken{start, end - start, kind, std::int16_t(word)});
  }

  // Position just past the '}' at or after `from`, or -1.
  int findBraceClose(int from) const {
    if constexpr (sizeof(Char) == 1) {
      if (from >= m_n)
        return -1;
      const void *hit = std::memchr(m_s + from, '}', std::size_t(m_n - from));
      return hit ? int(static_cast<const Char *>(hit) - m_s) + 1 : -1;
    } else {
      for (int i = from; i < m_n; ++i)
        if (m_s[i] == u'}')
          return i + 1;
      return -1;
    }
  }

  // Position just past the "*)" starting at or after `from`, or -1.
  int findParenClose(int from) const {
    for (int i = from; i + 1 < m_n; ++i)
      if (Unit(m_s[i]) == '*' && Unit(m_s[i + 1]) == ')')
        return i + 2;
    return -1;
  }

  // A comment or directive starting at pos: emits it and returns where it ends, setting
  // `opened` when it runs past the line. Returns pos when none starts there.
  int comment(int pos, int &opened) {
    const unsigned c = Unit(m_s[pos]);
    if (c == '{') {
      const bool directive = at(pos + 1) == '$';
      const int end = findBraceClose(pos + 1);
      add(pos, end < 0 ? m_n : end,
          directive ? TPascalTokenKind::Directive : TPascalTokenKind::Comment);
      if (end < 0) {
        opened = directive ? PascalLineState::InBraceDirective : PascalLineState::InBraceComment;
        return m_n;
      }
      return end;
    }
    if (c == '(' && at(pos + 1) == '*') {
      const bool directive = at(pos + 2) == '$';
      const int end = findParenClose(pos + 2);
      add(pos, end < 0 ? m_n : end,
          directive ? TPascalTokenKind::Directive : TPascalTokenKind::Comment);
      if (end < 0) {
        opened = directive ? PascalLineState::InParenDirective : PascalLineState::InParenComment;
        return m_n;
      }
      return end;
    }
    if (c == '/' && at(pos + 1) == '/') {
      int end = pos + 2;
      while (end < m_n && !IsLineBreak(Unit(m_s[end])))
        ++end;
      add(pos, end, TPascalTokenKind::Comment);
      return end;
    }
    return pos;
  }

  int skipIdent(int i) const {
    while (i < m_n) {
      const std::uint8_t k = ClassOf(m_s[i]);
      if (k != CIdent && k != CDigit)
        break;
      ++i;
    }
    return i;
  }

  int skipDigits(int i) const {
    while (i < m_n && IsDigit(Unit(m_s[i])))
      ++i;
    return i;
  }

  // Inside asm: everything up to a comment or the word `end` is assembler. Quoted text is
  // skipped whole so an "end" inside it does not close the block.
  int assembler(int pos, bool &inAsm) {
    int i = pos;
    while (i < m_n) {
      const unsigned c = Unit(m_s[i]);
      if (c == '{' || (c == '(' && at(i + 1) == '*') || (c == '/' && at(i + 1) == '/'))
        break;
      const std::uint8_t k = c < 128 ? kClass[c] : std::uint8_t(CIdent);
      if (k == CIdent) {
        const int end = skipIdent(i + 1);
        if (end - i == 3 && LookUp(m_s + i, 3) == kEndWord) {
          if (i > pos)
            add(pos, i, TPascalTokenKind::Assembler);
          add(i, end, TPascalTokenKind::ReservedWord, kEndWord);
          inAsm = false;
          return end;
        }
        i = end;
      } else if (k == CDigit) {
        i = skipIdent(i + 1); // 0FFh, 10b: not words
      } else if (c == '\'' || c == '"') {
        ++i;
        while (i < m_n && Unit(m_s[i]) != c && !IsLineBreak(Unit(m_s[i])))
          ++i;
        if (i < m_n && Unit(m_s[i]) == c)
          ++i;
      } else {
        ++i;
      }
    }
    add(pos, i, TPascalTokenKind::Assembler);
    return i;
  }

  int token(int pos, bool &inAsm) {
    const unsigned c = Unit(m_s[pos]);
    const std::uint8_t k = c < 128 ? kClass[c] : std::uint8_t(CIdent);
    switch (k) {
    case CSpace: {
      int i = pos + 1;
      while (i < m_n && Unit(m_s[i]) < 128 && kClass[Unit(m_s[i])] == CSpace)
        ++i;
      add(pos, i, TPascalTokenKind::Whitespace);
      return i;
    }
    case CIdent: {
      const int end = skipIdent(pos + 1);
      const int word = LookUp(m_s + pos, end - pos);
      if (word < 0) {
        add(pos, end, TPascalTokenKind::Identifier);
      } else {
        add(pos, end, TPascalTokenKind::ReservedWord, word);
        if (word == kAsmWord)
          inAsm = true;
      }
      return end;
    }
    case CDigit:
      return number(pos);
    default:
      break;
    }
    switch (c) {
    case '\'':
      return quoted(pos);
    case '#': {
      int end = pos + 1;
      if (at(end) == '$' && IsHexDigit(at(end + 1))) {
        end += 2;
        while (end < m_n && IsHexDigit(Unit(m_s[end])))
          ++end;
      } else {
        end = skipDigits(end);
      }
      add(pos, end, end > pos + 1 ? TPascalTokenKind::Character : TPascalTokenKind::Symbol);
      return end;
    }
    case '$': {
      int end = pos + 1;
      while (end < m_n && IsHexDigit(Unit(m_s[end])))
        ++end;
      add(pos, end, end > pos + 1 ? TPascalTokenKind::Hex : TPascalTokenKind::Symbol);
      return end;
    }
    case '&': {
      const unsigned n = at(pos + 1);
      if (n >= '0' && n <= '7') {
        int end = pos + 2;
        while (end < m_n && Unit(m_s[end]) >= '0' && Unit(m_s[end]) <= '7')
          ++end;
        add(pos, end, TPascalTokenKind::Number);
        return end;
      }
      if (pos + 1 < m_n && ClassOf(m_s[pos + 1]) == CIdent) {
        // &begin: a reserved word used as a plain identifier.
        const int end = skipIdent(pos + 2);
        add(pos, end, TPascalTokenKind::Identifier);
        return end;
      }
      break;
    }
    case '%': {
      int end = pos + 1;
      while (end < m_n && (Unit(m_s[end]) == '0' || Unit(m_s[end]) == '1'))
        ++end;
      add(pos, end, end > pos + 1 ? TPascalTokenKind::Number : TPascalTokenKind::Symbol);
      return end;
    }
    default:
      break;
    }
    add(pos, pos + 1, TPascalTokenKind::Symbol);
    return pos + 1;
  }

  int number(int pos) {
    int end = skipDigits(pos + 1);
    bool isFloat = false;
    // "1..9" is a range, not a float: the dot must be followed by a digit.
    if (at(end) == '.' && IsDigit(at(end + 1))) {
      end = skipDigits(end + 2);
      isFloat = true;
    }
    const unsigned e = at(end);
    if (e == 'e' || e == 'E') {
      const unsigned s = at(end + 1);
      if (IsDigit(s)) {
        end = skipDigits(end + 2);
        isFloat = true;
      } else if ((s == '+' || s == '-') && IsDigit(at(end + 2))) {
        end = skipDigits(end + 3);
        isFloat = true;
      }
    }
    add(pos, end, isFloat ? TPascalTokenKind::Float : TPascalTokenKind::Number);
    return end;
  }

  // 'text' with '' for a quote; ends at the line's end when unclosed. A closed literal of
  // exactly one character is a character literal, as Pascal types it.
  int quoted(int pos) {
    int i = pos + 1;
    int characters = 0;
    bool closed = false;
    while (i < m_n) {
      const unsigned u = Unit(m_s[i]);
      if (u == '\'') {
        if (at(i + 1) == '\'') {
          ++characters;
          i += 2;
          continue;
        }
        ++i;
        closed = true;
        break;
      }
      if (IsLineBreak(u))
        break;
      if (StartsCharacter(m_s, i))
        ++characters;
      ++i;
    }
    add(pos, i, closed && characters == 1 ? TPascalTokenKind::Character : TPascalTokenKind::String);
    return i;
  }

  const Char *m_s;
  int m_n;
  std::vector<TPascalToken> &m_out;
};

template <typename Char>
int Tokenize(const Char *s, qsizetype n, int state, std::vector<TPascalToken> &out) {
  out.clear();
  // Positions are ints: a line longer than that is cut (no editor line gets near it).
  const int len = n > 0x7fffffff ? 0x7fffffff : int(n);
  return LineScanner<Char>(s, len, out).run(state);
}

} // namespace

int TPascalTokenizer::tokenizeLine(QStringView line, int state) {
  return Tokenize(line.utf16(), line.size(), state, m_tokens);
}

int TPascalTokenizer::tokenizeLine(QByteArrayView line, int state) {
  return Tokenize(line.data(), line.size(), state, m_tokens);
}

std::vector<TPascalToken> TPascalTokenizer::tokenizeText(QStringView text, int state) {
  std::vector<TPascalToken> all;
  TPascalTokenizer t;
  qsizetype lineStart = 0;
  const qsizetype n = text.size();
  while (lineStart < n) {
    qsizetype end = lineStart;
    while (end < n && text[end] != u'\n' && text[end] != u'\r')
      ++end;
    if (end < n)
      end += (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ? 2 : 1;
    state = t.tokenizeLine(text.mid(lineStart, end - lineStart), state);
    for (TPascalToken tok : t.tokens()) {
      tok.start += int(lineStart);
      all.push_back(tok);
    }
    lineStart = end;
  }
  return all;
}

int TPascalTokenizer::reservedWordIndex(QStringView word) {
  return LookUp(word.utf16(), word.size() > kMaxWordLength ? kMaxWordLength + 1 : int(word.size()));
}

QLatin1StringView TPascalTokenizer::reservedWord(int index) {
  if (index < 0 || index >= int(kWords.size()))
    return {};
  return QLatin1StringView(kWords[std::size_t(index)].data(),
                           qsizetype(kWords[std::size_t(index)].size()));
}

int TPascalTokenizer::reservedWordCount() {
  return int(kWords.size());
}
