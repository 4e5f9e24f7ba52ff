// The console's screen: what a learner's program drew on its terminal, as a grid of cells with a
// capped scroll-back, fed the program's bytes as they come.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <deque>
#include <vector>

namespace CellFlag {
inline constexpr quint8 Bold = 1;
inline constexpr quint8 Underline = 2;
inline constexpr quint8 Reverse = 4;
inline constexpr quint8 Italic = 8;
// The right half of a double-width character: drawn by the cell before it.
inline constexpr quint8 WideTail = 16;
// On a row's last cell: the text went on to the next row by itself (no line break was written),
// so a copy joins the two rows into one line.
inline constexpr quint8 Wrapped = 32;
} // namespace CellFlag

struct TCell {
  char32_t ch = U' ';
  // -1 the default colour, 0-15 the terminal's colours, 16-255 the 256-colour palette (a true
  // colour is taken to its nearest palette colour).
  qint16 fg = -1;
  qint16 bg = -1;
  quint8 flags = 0;

  bool operator==(const TCell &) const = default;
};

using TScreenLine = std::vector<TCell>;

// One handled control or escape sequence, for the table the tests and the documentation read.
struct TSequenceInfo {
  const char *sequence; // as written in a program, ESC as "ESC", parameters as Pn
  const char *effect;
};

// Every sequence the model acts on; anything else is read to its end and ignored.
const std::vector<TSequenceInfo> &HandledSequences();

class TScreenModel {
public:
  static constexpr int DefaultScrollbackCap = 10000;

  explicit TScreenModel(int columns = 80, int rows = 24, int scrollbackCap = DefaultScrollbackCap);

  // The program's output, in pieces of any size: a UTF-8 character or an escape sequence may be
  // split between two calls.
  void feed(QByteArrayView bytes);
  // What the terminal answers the program (cursor position, device status and attributes), in
  // the order asked; taken once.
  QByteArray takeReplies();

  // A new window size; the cursor stays on screen, lines pushed off the top go to the scroll-back.
  void resize(int columns, int rows);
  void setScrollbackCap(int lines);
  // Back to a blank screen and an empty scroll-back, as a new run starts.
  void reset();

  int columns() const { return m_columns; }
  int rows() const { return m_rows; }
  int cursorRow() const { return m_y; }
  // The cursor's column, 0-based; never the column past the last one.
  int cursorColumn() const { return m_x < m_columns ? m_x : m_columns - 1; }
  bool cursorVisible() const { return m_cursorVisible; }

  const TScreenLine &line(int row) const { return m_screen[size_t(row)]; }
  int scrollbackSize() const { return int(m_scrollback.size()); }
  // Line i of the scroll-back, 0 the oldest; stored without trailing blanks.
  const TScreenLine &scrollbackLine(int i) const { return m_scrollback[size_t(i)]; }
  // Lines ever pushed into the scroll-back, dropped ones included (a view keeps its place by it).
  quint64 scrolledLines() const { return m_scrolledTotal; }

  // Lines numbered for good: the oldest line still kept is firstLine(), the screen's row r is
  // firstLine() + scrollbackSize() + r. A line keeps its number while it scrolls into the
  // scroll-back, so a selection stays on the text it was made on.
  qint64 firstLine() const { return qint64(m_scrolledTotal) - qint64(m_scrollback.size()); }
  qint64 endLine() const { return qint64(m_scrolledTotal) + m_rows; }
  // Line n (firstLine() <= n < endLine()).
  const TScreenLine &numberedLine(qint64 n) const;
  // The text from (fromLine, fromColumn) up to (toLine, toColumn), the end's column not
  // included, in either order: lines joined by '\n' (a row that wrapped by itself joined to the
  // next without one), the blanks past a line's last character left out, a double-width
  // character whole if either half is inside. Lines no longer kept are skipped.
  QString text(qint64 fromLine, int fromColumn, qint64 toLine, int toColumn) const;

  // The text of a screen row without trailing blanks (a double-width character once).
  QString rowText(int row) const;
  static QString lineText(const TScreenLine &line);
  // Appends a cell's character to text (nothing for the right half of a double-width one).
  static void appendCell(QString &text, const TCell &cell);
  // The whole screen as rows of text, one per line, trailing blanks kept off.
  QString screenText() const;
  // Bytes of cell storage held by the screen and the scroll-back (for the memory figures).
  size_t storageBytes() const;

  // Counts every change to what is shown; a view repaints when it moved.
  quint64 generation() const { return m_generation; }

private:
  enum class State { Ground, Escape, EscapeIntermediate, Csi, String, StringEscape };

  void decode(unsigned char byte);
  void codePoint(char32_t c);
  void control(char32_t c);
  void print(char32_t c);
  void printAscii(const char *from, const char *to);
  void escape(char c);
  void csi(char final);
  void sgr();
  int param(int i, int fallback) const;

  void lineFeed();
  void reverseIndex();
  void scrollUp(int top, int bottom, int count, bool toScrollback = true);
  void scrollDown(int top, int bottom, int count);
  void eraseCells(int row, int from, int to);
  TCell blank() const;
  void clampX();
  void clampY();
  void pushScrollback(TScreenLine line);

  int m_columns;
  int m_rows;
  int m_cap;
  std::vector<TScreenLine> m_screen;
  std::deque<TScreenLine> m_scrollback;
  quint64 m_scrolledTotal = 0;

  // m_x == m_columns: the last column was written and the next character wraps first.
  int m_x = 0;
  int m_y = 0;
  int m_top = 0;
  int m_bottom = 0;
  bool m_autowrap = true;
  bool m_originMode = false;
  bool m_cursorVisible = true;
  bool m_newLineMode = false;
  TCell m_pen;
  struct TSaved {
    int x = 0, y = 0;
    TCell pen;
    bool originMode = false;
  } m_saved;
  std::vector<bool> m_tabs;

  State m_state = State::Ground;
  QByteArray m_params;
  char m_private = 0;
  char m_intermediate = 0;
  std::vector<int> m_values;
  char32_t m_utf8 = 0;
  int m_utf8Left = 0;
  int m_utf8Length = 0;
  QByteArray m_replies;
  quint64 m_generation = 0;
};
