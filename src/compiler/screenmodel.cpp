// A small VT100/xterm subset: exactly what learners' programs send (Free Pascal's crt unit, ANSI
// colours, progress bars rewriting a line) and what crt waits for. The cursor may rest one
// column past the last (the last column was written, the next character wraps first), which is
// how a VT keeps a full line from scrolling before anything follows it.
#include "compiler/screenmodel.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

// Stands in for each malformed UTF-8 piece and each byte that cannot start a character. It lies in
// none of the ranges below, so it takes one column.
constexpr char32_t Replacement = 0xFFFD;

// Columns a character takes: 0 for combining marks (dropped: keyboards and learners' sources
// give precomposed letters), 2 for the wide East Asian ranges and emoji, else 1.
int CharWidth(char32_t c) {
  // Bounds are inclusive at both ends.
  struct Range {
    char32_t from, to;
  };
  static constexpr Range zero[] = {{0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
                                   {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
                                   {0xFE20, 0xFE2F}};
  static constexpr Range wide[] = {{0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
                                   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
                                   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
                                   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
                                   {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};
  // Nothing below the first zero-width range is narrow or wide, so ASCII and Latin-1 skip both
  // scans.
  if (c < 0x300)
    return 1;
  for (const Range &r : zero)
    if (c >= r.from && c <= r.to)
      return 0;
  for (const Range &r : wide)
    if (c >= r.from && c <= r.to)
      return 2;
  // Anything not listed takes one column, unassigned code points included.
  return 1;
}

// The nearest colour of the 6x6x6 cube of the 256-colour palette.
qint16 CubeColour(int r, int g, int b) {
  // The level steps every 40 from 35. Below 35 gives 0, because the negative quotient truncates
  // toward zero and gets no +1. 35-74 gives 1, 75-114 gives 2, and so on. 195 and up reach 5, with
  // the clamp catching 235-255, which would give 6.
  const auto level = [](int v) { return std::clamp((v - 35) / 40 + (v >= 35 ? 1 : 0), 0, 5); };
  // The cube sits after the 16 terminal colours, red weighing 36 and green 6. For example,
  // (255,128,0) has levels 5,3,0, giving 16+180+18+0 = 214.
  return qint16(16 + 36 * level(r) + 6 * level(g) + level(b));
}

} // namespace

// Built once on first call and returned by reference. The parser below does not consult it, so a
// newly handled sequence needs its own entry here.
const std::vector<TSequenceInfo> &HandledSequences() {
  static const std::vector<TSequenceInfo> table = {
      {"BEL", "ignored (no sound)"},
      {"BS", "cursor one column left, stopping at the first"},
      {"HT", "cursor to the next tab stop (every 8 columns), else the last column"},
      {"LF VT FF", "cursor one line down, scrolling at the bottom margin"},
      {"CR", "cursor to the first column"},
      {"CAN SUB", "abandon the sequence being read"},
      {"ESC c", "reset the screen, colours, margins and tab stops"},
      {"ESC 7 / ESC 8", "save / restore cursor, colours and origin mode"},
      {"ESC D", "index: down one line, scrolling at the bottom margin"},
      {"ESC E", "next line: first column, down one line"},
      {"ESC M", "reverse index: up one line, scrolling down at the top margin"},
      {"ESC H", "tab stop at the cursor's column"},
      {"ESC # 8", "fill the screen with E (alignment test)"},
      {"ESC ( C, ESC ) C", "character set choice: read and ignored"},
      {"ESC ] ... BEL/ST, ESC P/X/^/_ ... ST", "window title and other strings: ignored"},
      {"CSI Pn @", "insert blank characters"},
      {"CSI Pn A / B", "cursor up / down, stopping at the margins"},
      {"CSI Pn C / D", "cursor right / left"},
      {"CSI Pn E / F", "cursor down / up Pn lines, to the first column"},
      {"CSI Pn G, CSI Pn `", "cursor to column Pn"},
      {"CSI Pr;Pc H, CSI Pr;Pc f", "cursor to row Pr, column Pc"},
      {"CSI Ps J", "erase below (0), above (1), the whole screen (2), the scroll-back (3)"},
      {"CSI Ps K", "erase to the line's end (0), start (1), the whole line (2)"},
      {"CSI Pn L / M", "insert / delete lines at the cursor inside the margins"},
      {"CSI Pn P", "delete characters"},
      {"CSI Pn X", "erase characters"},
      {"CSI Pn S / T", "scroll up / down inside the margins"},
      {"CSI Pn a / e", "cursor right / down"},
      {"CSI Pn d", "cursor to row Pn"},
      {"CSI Ps g", "clear the tab stop at the cursor (0) or all (3)"},
      {"CSI ? 25 h/l", "show / hide the cursor"},
      {"CSI ? 7 h/l", "wrap at the last column on / off"},
      {"CSI ? 6 h/l", "origin mode: rows count from the top margin"},
      {"CSI 20 h/l", "line feed also returns to the first column"},
      {"CSI Ps;... m", "colours and attributes: 0 1 3 4 7 22 23 24 27, 30-37 39 40-47 49, 90-97 "
                       "100-107, 38/48;5;n and 38/48;2;r;g;b"},
      {"CSI 5 n", "answers CSI 0 n (terminal ready)"},
      {"CSI 6 n", "answers CSI row;column R (cursor position report)"},
      {"CSI c, CSI 0 c", "answers CSI ? 6 c (device attributes)"},
      {"CSI Pt;Pb r", "scroll margins; cursor home"},
      {"CSI s / CSI u", "save / restore the cursor"},
  };
  return table;
}

// Width and height are kept at least 1, so m_columns - 1 and m_rows - 1 are always valid indexes.
// A negative cap becomes 0, which keeps no history.
TScreenModel::TScreenModel(int columns, int rows, int scrollbackCap)
    : m_columns(std::max(1, columns)), m_rows(std::max(1, rows)), m_cap(std::max(0, scrollbackCap)) {
  reset();
}

void TScreenModel::reset() {
  m_screen.assign(size_t(m_rows), TScreenLine(size_t(m_columns)));
  m_scrollback.clear();
  m_scrolledTotal = 0;
  m_x = m_y = 0;
  m_top = 0;
  // The margins start as the whole screen.
  m_bottom = m_rows - 1;
  m_autowrap = true;
  m_originMode = false;
  m_cursorVisible = true;
  m_newLineMode = false;
  m_pen = TCell();
  m_saved = TSaved();
  // Stops sit at 8, 16, ... below m_columns, never at column 0. With 80 columns the last stop is
  // 72.
  m_tabs.assign(size_t(m_columns), false);
  for (int x = 8; x < m_columns; x += 8)
    m_tabs[size_t(x)] = true;
  m_state = State::Ground;
  m_utf8Left = 0;
  m_replies.clear();
  // Moves the counter so a view repaints the blank screen.
  ++m_generation;
}

void TScreenModel::setScrollbackCap(int lines) {
  // Dropping the oldest lines leaves m_scrolledTotal alone, so firstLine() rises and kept lines
  // keep their numbers.
  m_cap = std::max(0, lines);
  while (int(m_scrollback.size()) > m_cap)
    m_scrollback.pop_front();
}

void TScreenModel::resize(int columns, int rows) {
  columns = std::max(1, columns);
  rows = std::max(1, rows);
  // The same size changes nothing and does not bump the generation.
  if (columns == m_columns && rows == m_rows)
    return;
  // Lines that no longer fit above the cursor go to the scroll-back, as they would scroll away.
  if (m_y >= rows) {
    // Suppose the cursor is on row 30 and the new height is 24. Then out is 7: rows 0-6 go to the
    // scroll-back and the cursor lands on row 23, the new last row.
    const int out = m_y - rows + 1;
    for (int i = 0; i < out; ++i)
      pushScrollback(std::move(m_screen[size_t(i)]));
    m_screen.erase(m_screen.begin(), m_screen.begin() + out);
    m_y -= out;
  }
  // New rows come already at the new width. Rows cut off here lie below the cursor. The loop then
  // pads or truncates the rows kept.
  m_screen.resize(size_t(rows), TScreenLine(size_t(columns)));
  for (TScreenLine &line : m_screen)
    line.resize(size_t(columns));
  m_columns = columns;
  m_rows = rows;
  // Margins go back to the whole screen, since a region set for the old height may not fit.
  m_top = 0;
  m_bottom = rows - 1;
  // The cursor may still rest on the pending-wrap column m_columns.
  m_x = std::min(m_x, m_columns);
  // Tab stops are rebuilt, so stops set by ESC H are lost.
  m_tabs.assign(size_t(m_columns), false);
  for (int x = 8; x < m_columns; x += 8)
    m_tabs[size_t(x)] = true;
  ++m_generation;
}

QByteArray TScreenModel::takeReplies() {
  QByteArray replies;
  // The swap leaves m_replies empty, so each answer is handed out once. Nothing shown changes, so
  // the generation stays.
  replies.swap(m_replies);
  return replies;
}

void TScreenModel::feed(QByteArrayView bytes) {
  // True only for printable ASCII, 0x20-0x7E.
  const auto plain = [](char b) {
    const auto u = static_cast<unsigned char>(b);
    return u >= 0x20 && u < 0x7F;
  };
  const char *p = bytes.data();
  const char *const end = p + bytes.size();
  while (p < end) {
    // Plain ASCII text, nearly all a program prints, goes into the row a run at a time: a
    // program printing megabytes costs the interface thread a fraction of the byte-by-byte way.
    if (m_state == State::Ground && m_utf8Left == 0) {
      // The fast path runs only in Ground and between UTF-8 characters. For "ab ESC [ 2 J cd",
      // "ab" goes as one run, the four sequence bytes go one by one, and "cd" is a run again.
      const char *q = p;
      while (q < end && plain(*q))
        ++q;
      if (q != p) {
        printAscii(p, q);
        p = q;
        continue;
      }
    }
    decode(static_cast<unsigned char>(*p++));
  }
  // Bumped once per call, whether or not anything visible changed.
  ++m_generation;
}

void TScreenModel::printAscii(const char *from, const char *to) {
  while (from < to) {
    // The wrap (or its absence) at the row's end is print's.
    if (m_x >= m_columns) {
      print(char32_t(static_cast<unsigned char>(*from++)));
      continue;
    }
    TScreenLine &line = m_screen[size_t(m_y)];
    // Never more than the room left on the row. Take 80 columns, m_x 78 and "abcde": 'a' and 'b'
    // fill 78-79, m_x becomes 80, 'c' wraps through print, and "de" follows in bulk.
    const int count = int(std::min<qsizetype>(to - from, m_columns - m_x));
    TCell cell = m_pen;
    // ASCII is always one column wide, so there is no wide-character handling and each cell copies
    // the pen's colours and attributes.
    for (int i = 0; i < count; ++i) {
      cell.ch = char32_t(static_cast<unsigned char>(from[i]));
      line[size_t(m_x + i)] = cell;
    }
    m_x += count;
    from += count;
  }
}

// UTF-8 with a replacement character for each malformed piece; a character cut between two
// reads is completed by the next.
void TScreenModel::decode(unsigned char b) {
  // A character is in progress, possibly one begun in an earlier feed call.
  if (m_utf8Left > 0) {
    bool fits = (b & 0xC0) == 0x80;
    // The second byte's narrower ranges rule out overlong forms and surrogates.
    if (fits && m_utf8Left == m_utf8Length - 1) {
      // m_utf8 still holds only the lead byte's payload bits. E0 and ED leave 0x0 and 0xD; F0 and
      // F4 leave 0x0 and 0x4.
      const char32_t lead = m_utf8;
      if (m_utf8Length == 3 && lead == 0x0)
        fits = b >= 0xA0;
      else if (m_utf8Length == 3 && lead == 0xD)
        fits = b <= 0x9F;
      else if (m_utf8Length == 4 && lead == 0x0)
        fits = b >= 0x90;
      else if (m_utf8Length == 4 && lead == 0x4)
        fits = b <= 0x8F;
    }
    if (fits) {
      // Each continuation adds six bits. For C3 A9: the lead leaves 0x03, and (0x03 << 6) | 0x29
      // gives 0xE9.
      m_utf8 = (m_utf8 << 6) | (b & 0x3F);
      if (--m_utf8Left == 0)
        codePoint(m_utf8);
      return;
    }
    // One replacement covers the whole cut-off piece. The offending byte then falls through and is
    // decoded afresh, so C3 41 gives U+FFFD then 'A'.
    m_utf8Left = 0;
    codePoint(Replacement);
  }
  // Stray continuations, C0, C1 and F5-FF start no valid character and each becomes one
  // replacement.
  if (b < 0x80) {
    codePoint(b);
  } else if (b >= 0xC2 && b <= 0xDF) {
    m_utf8 = b & 0x1F;
    m_utf8Left = 1;
    m_utf8Length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    m_utf8 = b & 0x0F;
    m_utf8Left = 2;
    m_utf8Length = 3;
  } else if (b >= 0xF0 && b <= 0xF4) {
    m_utf8 = b & 0x07;
    m_utf8Left = 3;
    m_utf8Length = 4;
  } else {
    codePoint(Replacement);
  }
}

void TScreenModel::codePoint(char32_t c) {
  // Controls act even in the middle of a sequence, as on a VT.
  if (c < 0x20 || c == 0x7F) {
    // Inside a string, ESC may begin the ST terminator. Anywhere else it abandons the sequence
    // being read and starts a new one.
    if (c == 0x1B) {
      if (m_state == State::String) {
        m_state = State::StringEscape;
        return;
      }
      m_state = State::Escape;
      m_intermediate = 0;
      return;
    }
    if (c == 0x18 || c == 0x1A) {
      m_state = State::Ground;
      return;
    }
    // BEL ends a string (the usual window-title terminator). Other controls inside a string are
    // swallowed.
    if (m_state == State::String || m_state == State::StringEscape) {
      if (c == 0x07)
        m_state = State::Ground;
      return;
    }
    // The parser state is left as it was, so a sequence broken by a line feed resumes after it.
    control(c);
    return;
  }
  switch (m_state) {
  case State::Ground:
    if (c >= 0x80 && c < 0xA0)
      return; // C1 controls in UTF-8 are not used by anything we run
    print(c);
    return;
  case State::Escape:
    // An intermediate such as '(' or '#'. The byte after it is read and ignored, except for '#'
    // followed by '8'.
    if (c >= 0x20 && c <= 0x2F) {
      m_intermediate = char(c);
      m_state = State::EscapeIntermediate;
    } else if (c == '[') {
      m_params.clear();
      m_private = 0;
      m_intermediate = 0;
      m_state = State::Csi;
    } else if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_') {
      m_state = State::String;
    } else {
      // Ground is set first; escape ignores any final it does not know.
      m_state = State::Ground;
      escape(char(c));
    }
    return;
  case State::EscapeIntermediate:
    // Further intermediates are skipped, and only the first one counts.
    if (c >= 0x20 && c <= 0x2F)
      return;
    m_state = State::Ground;
    if (m_intermediate == '#' && c == '8') {
      // The cells get the default colours whatever the pen is, and the cursor does not move.
      for (TScreenLine &line : m_screen)
        std::fill(line.begin(), line.end(), TCell{U'E', -1, -1, 0});
    }
    return;
  case State::Csi:
    // Parameters are kept as text and split only when the final byte arrives; ':' is kept for
    // sub-parameters.
    if ((c >= '0' && c <= '9') || c == ';' || c == ':') {
      m_params.append(char(c));
    } else if (c >= '<' && c <= '?') {
      // A marker counts only before the first parameter character. "ESC [ ? 25 l" sets '?', but a
      // '?' after a digit is dropped.
      if (m_params.isEmpty())
        m_private = char(c);
    } else if (c >= 0x20 && c <= 0x2F) {
      m_intermediate = char(c);
    } else {
      m_state = State::Ground;
      // A byte outside the final range, such as a non-ASCII character, ends the sequence without
      // acting.
      if (c >= 0x40 && c <= 0x7E)
        csi(char(c));
    }
    return;
  case State::String:
    return;
  case State::StringEscape:
    // A backslash completes ST and is consumed. Any other character ends the string and is fed
    // again from Ground.
    m_state = State::Ground;
    if (c != '\\')
      codePoint(c);
    return;
  }
}

void TScreenModel::control(char32_t c) {
  switch (c) {
  case 0x08:
    // From the pending-wrap column this counts from the last column. With 80 columns, m_x 80
    // becomes 78.
    m_x = std::max(0, std::min(m_x, m_columns - 1) - 1);
    break;
  case 0x09: {
    // With m_x 3 the scan stops at 8. With m_x 75 on 80 columns no stop lies ahead, so it ends on
    // 79.
    int x = std::min(m_x, m_columns - 1) + 1;
    while (x < m_columns && !m_tabs[size_t(x)])
      ++x;
    m_x = std::min(x, m_columns - 1);
    break;
  }
  case 0x0A:
  case 0x0B:
  case 0x0C:
    // LF, VT and FF all move down one line, keeping the column unless CSI 20 h is set.
    lineFeed();
    if (m_newLineMode)
      m_x = 0;
    break;
  case 0x0D:
    m_x = 0;
    break;
  // BEL, NUL and the other C0 controls do nothing.
  default:
    break;
  }
}

TCell TScreenModel::blank() const {
  // Erasing paints the background colour, as crt's ClrScr after TextBackground expects.
  TCell cell;
  cell.bg = m_pen.bg;
  cell.fg = m_pen.fg;
  // Attributes carry over, so an area erased in reverse video shows reverse blanks. Only the
  // wide-tail mark is cleared.
  cell.flags = m_pen.flags & ~CellFlag::WideTail;
  return cell;
}

void TScreenModel::print(char32_t c) {
  const int width = CharWidth(c);
  if (width == 0)
    return;
  // A pending wrap is resolved only when a character follows. The last cell gets Wrapped so a copy
  // joins the rows.
  if (m_x >= m_columns) {
    if (m_autowrap) {
      m_screen[size_t(m_y)][size_t(m_columns - 1)].flags |= CellFlag::Wrapped;
      m_x = 0;
      lineFeed();
    } else {
      // Without wrap the character overwrites the last column or columns. A wide one on a
      // single-column screen gives -1, which the max below pulls back to 0.
      m_x = m_columns - width;
    }
  }
  // A wide character that does not fit on the line's end wraps whole.
  if (width == 2 && m_x == m_columns - 1 && m_autowrap && m_columns > 1) {
    m_screen[size_t(m_y)][size_t(m_x)] = blank();
    m_screen[size_t(m_y)][size_t(m_x)].flags |= CellFlag::Wrapped;
    m_x = 0;
    lineFeed();
  }
  m_x = std::max(0, m_x);
  TScreenLine &line = m_screen[size_t(m_y)];
  TCell cell = m_pen;
  cell.ch = c;
  line[size_t(m_x)] = cell;
  // The tail is dropped when the character sits in the last column, as happens without wrap.
  if (width == 2 && m_x + 1 < m_columns) {
    cell.ch = U' ';
    cell.flags |= CellFlag::WideTail;
    line[size_t(m_x + 1)] = cell;
  }
  // The cursor advances by the width but stops at m_columns, the pending-wrap column.
  m_x = std::min(m_x + width, m_columns);
}

void TScreenModel::escape(char c) {
  switch (c) {
  case 'c': {
    // reset clears the history. Keeping the scroll-back and the total across it means line numbers
    // and selections survive a full reset.
    const auto scrollback = std::move(m_scrollback);
    const quint64 scrolled = m_scrolledTotal;
    reset();
    m_scrollback = scrollback;
    m_scrolledTotal = scrolled;
    break;
  }
  case '7':
    m_saved = {m_x, m_y, m_pen, m_originMode};
    break;
  case '8':
    // The clamps cover a screen that shrank since the save; x may come back as the pending-wrap
    // column. Margins are not saved.
    m_x = std::min(m_saved.x, m_columns);
    m_y = std::min(m_saved.y, m_rows - 1);
    m_pen = m_saved.pen;
    m_originMode = m_saved.originMode;
    break;
  case 'D':
    lineFeed();
    break;
  case 'E':
    m_x = 0;
    lineFeed();
    break;
  case 'M':
    reverseIndex();
    break;
  case 'H':
    // At the pending-wrap column there is no cell to mark.
    if (m_x < m_columns)
      m_tabs[size_t(m_x)] = true;
    break;
  default:
    break;
  }
}

int TScreenModel::param(int i, int fallback) const {
  // A missing, empty or zero parameter gives the fallback, so "CSI 0 A" moves one line like "CSI
  // A".
  if (i >= int(m_values.size()) || m_values[size_t(i)] <= 0)
    return fallback;
  return m_values[size_t(i)];
}

void TScreenModel::clampX() {
  // This also moves the cursor off the pending-wrap column.
  m_x = std::clamp(m_x, 0, m_columns - 1);
}

void TScreenModel::clampY() {
  m_y = std::clamp(m_y, 0, m_rows - 1);
}

void TScreenModel::csi(char final) {
  m_values.clear();
  if (!m_params.isEmpty()) {
    // "1;;38:5:196" gives values 1, 0, 38. The cap of six digits keeps toInt from overflowing.
    for (const QByteArray &part : m_params.split(';')) {
      // A sub-parameter (38:5:n) counts by its first number; overlong numbers are capped.
      const QByteArray head = part.split(':').first().left(6);
      m_values.push_back(head.isEmpty() ? 0 : head.toInt());
    }
  }
  if (m_intermediate != 0)
    return; // none of the sequences with intermediates matters here
  const int n = param(0, 1);
  if (m_private == '?') {
    if (final != 'h' && final != 'l')
      return;
    const bool on = final == 'h';
    // Several modes may share one sequence, as "? 25;7 l".
    for (const int mode : m_values) {
      if (mode == 25)
        m_cursorVisible = on;
      else if (mode == 7)
        m_autowrap = on;
      else if (mode == 6) {
        m_originMode = on;
        // Switching origin mode either way homes the cursor to the region's top or to row 0.
        m_x = 0;
        m_y = on ? m_top : 0;
      }
    }
    return;
  }
  if (m_private != 0) {
    return; // secondary device attributes and the like: no answer
  }
  switch (final) {
  case '@': {
    if (m_x >= m_columns)
      break;
    TScreenLine &line = m_screen[size_t(m_y)];
    const int count = std::min(n, m_columns - m_x);
    // The inserted cells are default cells, not blank(). Cells pushed past the end are cut off by
    // the resize.
    line.insert(line.begin() + m_x, size_t(count), TCell());
    line.resize(size_t(m_columns));
    break;
  }
  case 'A':
  case 'F': {
    // The top margin stops the cursor only if it started at or below it; from above the region,
    // row 0 is the limit.
    const int limit = m_y >= m_top ? m_top : 0;
    m_y = std::max(limit, m_y - n);
    clampX();
    if (final == 'F')
      m_x = 0;
    break;
  }
  case 'B':
  case 'e':
  case 'E': {
    // Likewise the bottom margin limits only a cursor at or above it. 'e' acts like 'B'.
    const int limit = m_y <= m_bottom ? m_bottom : m_rows - 1;
    m_y = std::min(limit, m_y + n);
    clampX();
    if (final == 'E')
      m_x = 0;
    break;
  }
  case 'C':
  case 'a':
    // A cursor on the pending-wrap column counts as being on the last column.
    m_x = std::min(std::min(m_x, m_columns - 1) + n, m_columns - 1);
    break;
  case 'D':
    m_x = std::max(0, std::min(m_x, m_columns - 1) - n);
    break;
  case 'G':
  case '`':
    m_x = n - 1;
    clampX();
    break;
  case 'H':
  case 'f': {
    // Rows and columns are 1-based. In origin mode they count from the top margin and are kept
    // inside the region. With the margins on rows 5-20 (m_top 4), "CSI 3;10 H" goes to row 6,
    // column 9.
    const int row = param(0, 1) - 1 + (m_originMode ? m_top : 0);
    m_y = m_originMode ? std::clamp(row, m_top, m_bottom) : row;
    m_x = param(1, 1) - 1;
    clampX();
    clampY();
    break;
  }
  case 'd': {
    const int row = n - 1 + (m_originMode ? m_top : 0);
    m_y = m_originMode ? std::clamp(row, m_top, m_bottom) : row;
    clampY();
    clampX();
    break;
  }
  case 'J': {
    const int how = param(0, 0);
    // On the pending-wrap column x is m_columns, so an erase to the right leaves the current row
    // alone.
    const int x = std::min(m_x, m_columns);
    if (how == 0) {
      eraseCells(m_y, x, m_columns - 1);
      for (int row = m_y + 1; row < m_rows; ++row)
        eraseCells(row, 0, m_columns - 1);
    } else if (how == 1) {
      for (int row = 0; row < m_y; ++row)
        eraseCells(row, 0, m_columns - 1);
      // Erasing above includes the cursor's own cell.
      eraseCells(m_y, 0, std::min(x, m_columns - 1));
    } else if (how == 2) {
      for (int row = 0; row < m_rows; ++row)
        eraseCells(row, 0, m_columns - 1);
    } else if (how == 3) {
      // Only the history goes. m_scrolledTotal stays, so firstLine() jumps to the first screen
      // row's number.
      m_scrollback.clear();
    }
    break;
  }
  case 'K': {
    const int how = param(0, 0);
    const int x = std::min(m_x, m_columns);
    if (how == 0)
      eraseCells(m_y, x, m_columns - 1);
    else if (how == 1)
      eraseCells(m_y, 0, std::min(x, m_columns - 1));
    else if (how == 2)
      eraseCells(m_y, 0, m_columns - 1);
    break;
  }
  case 'L':
    // Lines pushed past the bottom margin are lost, and the inserted lines are default cells.
    if (m_y >= m_top && m_y <= m_bottom) {
      scrollDown(m_y, m_bottom, n);
      m_x = 0;
    }
    break;
  case 'M':
    if (m_y >= m_top && m_y <= m_bottom) {
      // Deleted lines are gone: they never reach the scroll-back.
      scrollUp(m_y, m_bottom, n, false);
      m_x = 0;
    }
    break;
  case 'P': {
    if (m_x >= m_columns)
      break;
    TScreenLine &line = m_screen[size_t(m_y)];
    const int count = std::min(n, m_columns - m_x);
    line.erase(line.begin() + m_x, line.begin() + m_x + count);
    // The cells freed at the right are default cells.
    line.resize(size_t(m_columns));
    break;
  }
  case 'X':
    if (m_x < m_columns)
      eraseCells(m_y, m_x, std::min(m_columns - 1, m_x + n - 1));
    break;
  case 'S':
    // This sends lines to the scroll-back only when the margins cover the whole screen.
    scrollUp(m_top, m_bottom, n);
    break;
  case 'T':
    scrollDown(m_top, m_bottom, n);
    break;
  case 'g':
    // Values other than 0 and 3 are ignored.
    if (param(0, 0) == 0 && m_x < m_columns)
      m_tabs[size_t(m_x)] = false;
    else if (param(0, 0) == 3)
      std::fill(m_tabs.begin(), m_tabs.end(), false);
    break;
  case 'h':
  case 'l':
    // Among public modes only 20, line feed with return, is handled.
    for (const int mode : m_values)
      if (mode == 20)
        m_newLineMode = final == 'h';
    break;
  case 'm':
    sgr();
    break;
  case 'n':
    if (param(0, 0) == 5) {
      m_replies += "\x1b[0n";
    } else if (param(0, 0) == 6) {
      // Rows are reported relative to the top margin in origin mode. A cursor on row 9 at the
      // pending-wrap column of 80 gives "ESC [ 10;80 R".
      const int row = m_y + 1 - (m_originMode ? m_top : 0);
      m_replies += "\x1b[" + QByteArray::number(row) + ';' +
                   QByteArray::number(std::min(m_x, m_columns - 1) + 1) + 'R';
    }
    break;
  case 'c':
    // Only primary device attributes get the answer.
    if (param(0, 0) == 0)
      m_replies += "\x1b[?6c";
    break;
  case 'r': {
    const int top = param(0, 1) - 1;
    // "CSI r" restores the whole screen. With 24 rows, "CSI 5;20 r" sets m_top 4 and m_bottom 19.
    // A one-line or off-screen region is rejected and the old margins stay.
    const int bottom = param(1, m_rows) - 1;
    if (top < bottom && bottom < m_rows) {
      m_top = top;
      m_bottom = bottom;
      m_x = 0;
      m_y = m_originMode ? m_top : 0;
    }
    break;
  }
  case 's':
    m_saved = {m_x, m_y, m_pen, m_originMode};
    break;
  case 'u':
    m_x = std::min(m_saved.x, m_columns);
    m_y = std::min(m_saved.y, m_rows - 1);
    m_pen = m_saved.pen;
    m_originMode = m_saved.originMode;
    break;
  default:
    break;
  }
}

void TScreenModel::sgr() {
  // An empty "CSI m" resets like "CSI 0 m".
  if (m_values.empty())
    m_values.push_back(0);
  for (size_t i = 0; i < m_values.size(); ++i) {
    const int v = m_values[i];
    switch (v) {
    case 0:
      m_pen = TCell();
      break;
    case 1:
      m_pen.flags |= CellFlag::Bold;
      break;
    case 3:
      m_pen.flags |= CellFlag::Italic;
      break;
    case 4:
      m_pen.flags |= CellFlag::Underline;
      break;
    case 7:
      m_pen.flags |= CellFlag::Reverse;
      break;
    case 22:
      m_pen.flags &= ~CellFlag::Bold;
      break;
    case 23:
      m_pen.flags &= ~CellFlag::Italic;
      break;
    case 24:
      m_pen.flags &= ~CellFlag::Underline;
      break;
    case 27:
      m_pen.flags &= ~CellFlag::Reverse;
      break;
    case 39:
      m_pen.fg = -1;
      break;
    case 49:
      m_pen.bg = -1;
      break;
    case 38:
    case 48: {
      qint16 colour = -1;
      // "38;5;n" takes palette entry n, clamped to 0-255; "38;2;r;g;b" goes to the nearest cube
      // colour. Any other form ends the whole sequence, since its remaining numbers cannot be told
      // apart.
      if (i + 2 < m_values.size() && m_values[i + 1] == 5) {
        colour = qint16(std::clamp(m_values[i + 2], 0, 255));
        i += 2;
      } else if (i + 4 < m_values.size() && m_values[i + 1] == 2) {
        colour = CubeColour(m_values[i + 2], m_values[i + 3], m_values[i + 4]);
        i += 4;
      } else {
        i = m_values.size();
        break;
      }
      (v == 38 ? m_pen.fg : m_pen.bg) = colour;
      break;
    }
    default:
      // 30-37 and 40-47 give colours 0-7, and 90-97 and 100-107 the bright 8-15. Other values,
      // such as 5, are ignored.
      if (v >= 30 && v <= 37)
        m_pen.fg = qint16(v - 30);
      else if (v >= 40 && v <= 47)
        m_pen.bg = qint16(v - 40);
      else if (v >= 90 && v <= 97)
        m_pen.fg = qint16(v - 90 + 8);
      else if (v >= 100 && v <= 107)
        m_pen.bg = qint16(v - 100 + 8);
      break;
    }
  }
}

void TScreenModel::lineFeed() {
  // Below the region the cursor moves down until the last row without scrolling.
  if (m_y == m_bottom)
    scrollUp(m_top, m_bottom, 1);
  else if (m_y < m_rows - 1)
    ++m_y;
}

void TScreenModel::reverseIndex() {
  // Above the region the cursor moves up until row 0 without scrolling.
  if (m_y == m_top)
    scrollDown(m_top, m_bottom, 1);
  else if (m_y > 0)
    --m_y;
}

void TScreenModel::pushScrollback(TScreenLine line) {
  // With a cap of 0 the line is dropped and m_scrolledTotal does not advance.
  if (m_cap == 0)
    return;
  // Trailing blanks in the default colours cost memory and show nothing.
  while (!line.empty() && line.back() == TCell())
    line.pop_back();
  line.shrink_to_fit();
  m_scrollback.push_back(std::move(line));
  // This counts every pushed line, even one popped again at once by the cap.
  ++m_scrolledTotal;
  while (int(m_scrollback.size()) > m_cap)
    m_scrollback.pop_front();
}

void TScreenModel::scrollUp(int top, int bottom, int count, bool toScrollback) {
  // A count larger than the region only clears the region.
  count = std::min(count, bottom - top + 1);
  // Only a whole-screen scroll is history; a scrolling region is a part of the picture.
  const bool history = toScrollback && top == 0 && bottom == m_rows - 1;
  // Each step removes the region's top row and adds a default row at its bottom. With a region of
  // rows 2-5, row 2 goes, 3-5 move up, and row 5 is new.
  for (int i = 0; i < count; ++i) {
    if (history)
      pushScrollback(std::move(m_screen[size_t(top)]));
    m_screen.erase(m_screen.begin() + top);
    m_screen.insert(m_screen.begin() + bottom, TScreenLine(size_t(m_columns)));
  }
}

void TScreenModel::scrollDown(int top, int bottom, int count) {
  count = std::min(count, bottom - top + 1);
  for (int i = 0; i < count; ++i) {
    // Lines pushed off the region's bottom are lost.
    m_screen.erase(m_screen.begin() + bottom);
    m_screen.insert(m_screen.begin() + top, TScreenLine(size_t(m_columns)));
  }
}

void TScreenModel::eraseCells(int row, int from, int to) {
  // The column range is inclusive. A bad row or an empty range does nothing; callers keep the
  // columns within the row.
  if (row < 0 || row >= m_rows || from > to)
    return;
  TScreenLine &line = m_screen[size_t(row)];
  std::fill(line.begin() + from, line.begin() + to + 1, blank());
}

void TScreenModel::appendCell(QString &text, const TCell &cell) {
  if (cell.flags & CellFlag::WideTail)
    return;
  // Characters beyond the BMP become a surrogate pair through fromUcs4.
  if (cell.ch > 0xFFFF)
    text += QString::fromUcs4(&cell.ch, 1);
  else
    text += QChar(char16_t(cell.ch));
}

QString TScreenModel::lineText(const TScreenLine &line) {
  QString text;
  text.reserve(qsizetype(line.size()));
  for (const TCell &cell : line)
    appendCell(text, cell);
  // Trailing spaces go whatever their colour.
  while (text.endsWith(QLatin1Char(' ')))
    text.chop(1);
  return text;
}

const TScreenLine &TScreenModel::numberedLine(qint64 n) const {
  const qint64 index = n - firstLine();
  if (index < qint64(m_scrollback.size()))
    return m_scrollback[size_t(index)];
  return m_screen[size_t(index - qint64(m_scrollback.size()))];
}

QString TScreenModel::text(qint64 fromLine, int fromColumn, qint64 toLine, int toColumn) const {
  if (toLine < fromLine || (toLine == fromLine && toColumn < fromColumn)) {
    // The swap lets a selection be dragged backwards.
    std::swap(fromLine, toLine);
    std::swap(fromColumn, toColumn);
  }
  QString text;
  // Lines already dropped from the scroll-back are skipped, and the loop ends at endLine().
  for (qint64 n = std::max(fromLine, firstLine()); n <= toLine && n < endLine(); ++n) {
    const TScreenLine &line = numberedLine(n);
    const bool wrapped = !line.empty() && (line.back().flags & CellFlag::Wrapped);
    // Past the last character there is nothing to copy, however far the selection goes; the
    // blanks before a wrap are the text's own.
    int used = int(line.size());
    // A wide character's tail stops the trim, so a wide character at the line's end stays.
    while (!wrapped && used > 0 && line[size_t(used - 1)].ch == U' ' &&
           !(line[size_t(used - 1)].flags & CellFlag::WideTail))
      --used;
    int from = n == fromLine ? std::max(0, fromColumn) : 0;
    // The end column is excluded and capped at the used width.
    const int to = n == toLine ? std::min(toColumn, used) : used;
    // A selection that starts on the right half of a wide character takes all of it.
    if (from > 0 && from < int(line.size()) && (line[size_t(from)].flags & CellFlag::WideTail))
      --from;
    for (int c = from; c < to; ++c)
      appendCell(text, line[size_t(c)]);
    // No newline is added after the last line or after a row that wrapped by itself.
    if (n < toLine && n + 1 < endLine() && !wrapped)
      text += QLatin1Char('\n');
  }
  return text;
}

QString TScreenModel::rowText(int row) const {
  // The row must be 0 to rows() - 1.
  return lineText(m_screen[size_t(row)]);
}

QString TScreenModel::screenText() const {
  QStringList rows;
  for (int row = 0; row < m_rows; ++row)
    rows << rowText(row);
  return rows.join(QLatin1Char('\n'));
}

size_t TScreenModel::storageBytes() const {
  size_t bytes = 0;
  // This counts capacity rather than size, so reserved space is included, plus each vector object.
  for (const TScreenLine &line : m_screen)
    bytes += line.capacity() * sizeof(TCell) + sizeof(TScreenLine);
  for (const TScreenLine &line : m_scrollback)
    bytes += line.capacity() * sizeof(TCell) + sizeof(TScreenLine);
  return bytes;
}
