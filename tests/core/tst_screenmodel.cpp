// The console's screen model, sequence by sequence: what the screen shows, where the cursor is
// and what the terminal answers, with the bytes arriving in the pieces a pipe may cut them into.
#include "compiler/screenmodel.h"

#include <QPoint>
#include <QTest>

namespace {

// Chunks are separated by '|' in the test rows, so a split can sit anywhere, inside a UTF-8
// character or an escape sequence. A literal '|' is written as "\\|".
QList<QByteArray> Chunks(const QByteArray &pieces) {
  // Starts with one empty chunk, so input without '|' gives one chunk and a trailing '|' gives an
  // empty last one; "a|b\\|c" gives "a" and "b|c".
  QList<QByteArray> chunks{QByteArray()};
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    // The escape is tested before the split, and the bounds check keeps a final lone backslash as
    // an ordinary byte.
    if (pieces.at(i) == '\\' && i + 1 < pieces.size() && pieces.at(i + 1) == '|') {
      chunks.last() += '|';
      ++i;
    } else if (pieces.at(i) == '|') {
      chunks << QByteArray();
    } else {
      chunks.last() += pieces.at(i);
    }
  }
  return chunks;
}

QString Screen(const TScreenModel &model) {
  // screenText ends each row with a newline, blank bottom rows included, so trailing newlines are
  // dropped and a row like "abc" on the 4-row screen reads as just "abc".
  QString text = model.screenText();
  while (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  return text;
}

} // namespace

class TestScreenModel : public QObject {
  Q_OBJECT
private slots:
  void sequences_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QPoint>("cursor"); // column, row
    // Replies are the bytes the model would send back to the program, as answers to status
    // queries.
    QTest::addColumn<QByteArray>("replies");
    // A 10 x 4 screen throughout.
    QTest::newRow("text") << QByteArray("abc") << "abc" << QPoint(3, 0) << QByteArray();
    QTest::newRow("crlf") << QByteArray("ab\r\ncd") << "ab\ncd" << QPoint(2, 1) << QByteArray();
    // A bare LF moves down but keeps column 2, so "cd" starts at column 2.
    QTest::newRow("lf keeps the column")
        << QByteArray("ab\ncd") << "ab\n  cd" << QPoint(4, 1) << QByteArray();
    QTest::newRow("utf8 whole") << QByteArray("Olá ção") << "Olá ção" << QPoint(7, 0)
                                << QByteArray();
    // The lead byte \xc3 arrives in one feed and \xa1 in the next, so a partial character must be
    // held between calls.
    QTest::newRow("utf8 split in two reads")
        << QByteArray("Ol\xc3|\xa1!") << "Olá!" << QPoint(4, 0) << QByteArray();
    QTest::newRow("utf8 three bytes split twice")
        << QByteArray("\xe2|\x82|\xac=") << "€=" << QPoint(2, 0) << QByteArray();
    // The literal is split so "b" is not read as another hex digit of the escape; the invalid byte
    // becomes U+FFFD.
    QTest::newRow("utf8 invalid byte") << QByteArray("a\xff" "b") << "a\uFFFDb" << QPoint(3, 0)
                                       << QByteArray();
    // A lead byte cut short by ASCII gives U+FFFD, and the 'b' that cut it is still printed.
    QTest::newRow("utf8 cut by ascii") << QByteArray("a\xc3" "b") << "a\uFFFDb" << QPoint(3, 0)
                                       << QByteArray();
    // 中 takes two columns: 'a' at 0, 中 at 1–2, 'b' at 3, cursor 4.
    QTest::newRow("wide character") << QByteArray("a\xe4\xb8\xad" "b") << "a中b" << QPoint(4, 0)
                                    << QByteArray();
    // The cursor goes back from 3 to 1 and X overwrites 'b', leaving the cursor at 2.
    QTest::newRow("backspace") << QByteArray("abc\b\bX") << "aXc" << QPoint(2, 0) << QByteArray();
    QTest::newRow("backspace stops at column 0")
        << QByteArray("\b\bX") << "X" << QPoint(1, 0) << QByteArray();
    // Tab stops every 8 columns: 'a' at 0, the tab goes to 8, 'b' at 8, cursor 9.
    QTest::newRow("tab") << QByteArray("a\tb") << "a       b" << QPoint(9, 0) << QByteArray();
    // From column 9 there is no stop left, so the tab stays on the last column and Z is written
    // there.
    QTest::newRow("tab past the last stop")
        << QByteArray("abcdefghi\tZ") << "abcdefghiZ" << QPoint(9, 0) << QByteArray();
    // Parameters are 1-based row;column: 3;5 is row 2, column 4.
    QTest::newRow("cursor position") << QByteArray("\x1b[3;5HX") << "\n\n    X" << QPoint(5, 2)
                                     << QByteArray();
    QTest::newRow("cursor position split inside")
        << QByteArray("\x1b|[3|;5HX") << "\n\n    X" << QPoint(5, 2) << QByteArray();
    // 99;99 is clamped to the 10 x 4 screen: row 3, column 9.
    QTest::newRow("cursor position clamped")
        << QByteArray("\x1b[99;99HX") << "\n\n\n         X" << QPoint(9, 3) << QByteArray();
    QTest::newRow("cursor home default") << QByteArray("abc\x1b[HX") << "Xbc" << QPoint(1, 0)
                                         << QByteArray();
    // 3;3H puts the cursor at (2,2); up to (2,1), right 2 to (4,1), down to (4,2); X leaves (5,2),
    // left 3 to (2,2), and Y leaves (3,2).
    QTest::newRow("up down right left")
        << QByteArray("\x1b[3;3H\x1b[A\x1b[2C\x1b[BX\x1b[3DY") << "\n\n  Y X" << QPoint(3, 2)
        << QByteArray();
    // 4G sets column 3; 3d sets row 2 and keeps column 4, where B goes.
    QTest::newRow("column and row absolute")
        << QByteArray("\x1b[4GA\x1b[3dB") << "   A\n\n    B" << QPoint(5, 2) << QByteArray();
    // 2E goes down two rows to column 0 (row 2), F up one row to column 0 (row 1).
    QTest::newRow("next and previous line")
        << QByteArray("ab\x1b[2EX\x1b[FY") << "ab\nY\nX" << QPoint(1, 1) << QByteArray();
    // Literals are split after \x1b so 7 and 8 are not hex digits; ESC 7 saves (2,0), ESC 8
    // returns there after "zz" went to row 3.
    QTest::newRow("save and restore")
        << QByteArray("ab\x1b" "7\x1b[4;1Hzz\x1b" "8X") << "abX\n\n\nzz" << QPoint(3, 0)
        << QByteArray();
    QTest::newRow("csi save and restore")
        << QByteArray("ab\x1b[s\r\nzz\x1b[uX") << "abX\nzz" << QPoint(3, 0) << QByteArray();
    // 2J blanks every row but leaves the cursor at (3,1), where X lands.
    QTest::newRow("clear screen keeps the cursor")
        << QByteArray("abc\r\ndef\x1b[2JX") << "\n   X" << QPoint(4, 1) << QByteArray();
    // From (2,1) to the end: row 1 keeps "ef" and row 2 is blanked.
    QTest::newRow("clear below")
        << QByteArray("abcd\r\nefgh\r\nijkl\x1b[2;3H\x1b[J") << "abcd\nef" << QPoint(2, 1)
        << QByteArray();
    // From the start through the cursor, inclusive: row 0 is blanked and columns 0–2 of row 1,
    // leaving "   h".
    QTest::newRow("clear above")
        << QByteArray("abcd\r\nefgh\r\nijkl\x1b[2;3H\x1b[1J") << "\n   h\nijkl" << QPoint(2, 1)
        << QByteArray();
    QTest::newRow("clear to line end")
        << QByteArray("abcdef\x1b[3G\x1b[K") << "ab" << QPoint(2, 0) << QByteArray();
    // 1K blanks columns 0–2 inclusive of the cursor at column 2.
    QTest::newRow("clear to line start")
        << QByteArray("abcdef\x1b[3G\x1b[1K") << "   def" << QPoint(2, 0) << QByteArray();
    QTest::newRow("clear line") << QByteArray("abcdef\x1b[2K") << "" << QPoint(6, 0)
                                << QByteArray();
    QTest::newRow("progress bar rewrites one line")
        << QByteArray("[#   ] 25%\r[##  ] 50%\r[### ] 75%") << "[### ] 75%" << QPoint(9, 0)
        << QByteArray();
    QTest::newRow("wrap at the last column")
        << QByteArray("0123456789AB") << "0123456789\nAB" << QPoint(2, 1) << QByteArray();
    // Writing the last column only marks a wrap; CR LF clears it, so X lands on row 1, not row 2.
    QTest::newRow("full line then crlf does not skip a line")
        << QByteArray("0123456789\r\nX") << "0123456789\nX" << QPoint(1, 1) << QByteArray();
    // With autowrap off, A and then B overwrite column 9.
    QTest::newRow("no wrap mode overwrites the last column")
        << QByteArray("\x1b[?7l0123456789AB") << "012345678B" << QPoint(9, 0) << QByteArray();
    // The fifth line scrolls "1" off the top of the 4 rows.
    QTest::newRow("scroll at the bottom")
        << QByteArray("1\r\n2\r\n3\r\n4\r\n5") << "2\n3\n4\n5" << QPoint(1, 3) << QByteArray();
    // Region rows 2–3 (1-based): each CR LF at the region's bottom scrolls only rows 1–2, so "top"
    // stays; the final CSI r resets the region and homes the cursor to (0,0).
    QTest::newRow("scroll region")
        << QByteArray("top\x1b[2;3r\x1b[3;1Ha\r\nb\r\nc\x1b[r") << "top\nb\nc" << QPoint(0, 0)
        << QByteArray();
    // ESC M on the top row scrolls down: a blank row comes in at the top, pushing "a" and "b" to
    // rows 1 and 2.
    QTest::newRow("reverse index at the top")
        << QByteArray("a\r\nb\x1b[H\x1bMX") << "X\na\nb" << QPoint(1, 0) << QByteArray();
    // L at row 1 inserts a blank (rows 1, blank, 2, 3); M at row 3 removes "3".
    QTest::newRow("insert and delete lines")
        << QByteArray("1\r\n2\r\n3\x1b[2;1H\x1b[L\x1b[4;1H\x1b[M") << "1\n\n2" << QPoint(0, 3)
        << QByteArray();
    // 2@ at column 1 gives "a  bcdef"; column 5 then holds 'd', which P deletes.
    QTest::newRow("insert and delete characters")
        << QByteArray("abcdef\x1b[2G\x1b[2@\x1b[6G\x1b[P") << "a  bcef" << QPoint(5, 0)
        << QByteArray();
    // 3X blanks b, c and d in place without shifting, and the cursor stays.
    QTest::newRow("erase characters") << QByteArray("abcdef\x1b[2G\x1b[3X") << "a   ef"
                                      << QPoint(1, 0) << QByteArray();
    // Every parameter, including the 256-colour and true-colour forms, is consumed; no digit
    // reaches the screen.
    QTest::newRow("colours leave the text alone")
        << QByteArray("\x1b[1;31;44mR\x1b[0mN\x1b[38;5;200mP\x1b[38;2;1;2;3mT") << "RNPT"
        << QPoint(4, 0) << QByteArray();
    // One title ends with BEL, the other with ESC \; the "\x07" "b" split keeps b out of the
    // escape.
    QTest::newRow("window title is not text")
        << QByteArray("a\x1b]0;título\x07" "b\x1b]2;x\x1b\\c") << "abc" << QPoint(3, 0)
        << QByteArray();
    QTest::newRow("charset choice is not text") << QByteArray("\x1b(Ba\x1b)0b") << "ab"
                                                << QPoint(2, 0) << QByteArray();
    // CAN (0x18) aborts the sequence under way, so X prints normally at (0,0).
    QTest::newRow("cancelled sequence") << QByteArray("\x1b[3\x18X") << "X" << QPoint(1, 0)
                                        << QByteArray();
    // The reply is 1-based: the cursor at column 6, row 2 gives 3;7.
    QTest::newRow("cursor position report")
        << QByteArray("\x1b[3;7H\x1b[6n") << "" << QPoint(6, 2) << QByteArray("\x1b[3;7R");
    QTest::newRow("cursor position report split")
        << QByteArray("ab\x1b[|6|n") << "ab" << QPoint(2, 0) << QByteArray("\x1b[1;3R");
    // While a wrap is pending the report names column 10, not the start of the next row.
    QTest::newRow("report after a full line names the last column")
        << QByteArray("0123456789\x1b[6n") << "0123456789" << QPoint(9, 0)
        << QByteArray("\x1b[1;10R");
    QTest::newRow("device status") << QByteArray("\x1b[5n") << "" << QPoint(0, 0)
                                   << QByteArray("\x1b[0n");
    // Both the bare and the 0 form are answered, one reply each.
    QTest::newRow("device attributes")
        << QByteArray("\x1b[c\x1b[0c") << "" << QPoint(0, 0) << QByteArray("\x1b[?6c\x1b[?6c");
    QTest::newRow("secondary attributes get no answer")
        << QByteArray("\x1b[>c") << "" << QPoint(0, 0) << QByteArray();
    // ESC c clears the screen and homes the cursor.
    QTest::newRow("reset") << QByteArray("abc\x1b" "cX") << "X" << QPoint(1, 0) << QByteArray();
  }

  void sequences() {
    QFETCH(QByteArray, input);
    QFETCH(QString, screen);
    QFETCH(QPoint, cursor);
    QFETCH(QByteArray, replies);
    // The 10 x 4 screen the rows above are written for.
    TScreenModel model(10, 4);
    for (const QByteArray &chunk : Chunks(input))
      model.feed(chunk);
    QCOMPARE(Screen(model), screen);
    QCOMPARE(QPoint(model.cursorColumn(), model.cursorRow()), cursor);
    QCOMPARE(model.takeReplies(), replies);
    // takeReplies empties the buffer, so a second call returns nothing.
    QCOMPARE(model.takeReplies(), QByteArray()); // taken once
  }

  // The same bytes give the same screen whatever the reads were: fed all at once, or one byte
  // at a time.
  void byteAtATime() {
    const QByteArray bytes = "\x1b[2J\x1b[H\x1b[1;33mOlá, \x1b[44mcoração\x1b[0m\r\n"
                             "\x1b[3;4H€ 10,00\x1b[6n\x1b]0;t\x07\x1b[2;1H\x1b[K.";
    TScreenModel whole(12, 4);
    whole.feed(bytes);
    TScreenModel pieces(12, 4);
    // One feed per byte splits every UTF-8 character and every sequence at each possible point.
    for (const char b : bytes)
      pieces.feed(QByteArrayView(&b, 1));
    QCOMPARE(pieces.screenText(), whole.screenText());
    // Whole rows of cells are compared, not only their text.
    for (int row = 0; row < 4; ++row)
      QVERIFY(pieces.line(row) == whole.line(row));
    QCOMPARE(pieces.takeReplies(), whole.takeReplies());
  }

  void attributes_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("fg");
    QTest::addColumn<int>("bg");
    QTest::addColumn<int>("flags");
    // -1 means the default colour; otherwise a palette index.
    QTest::newRow("default") << QByteArray("a") << QPoint(0, 0) << -1 << -1 << 0;
    QTest::newRow("red on blue, bold")
        << QByteArray("\x1b[1;31;44ma") << QPoint(0, 0) << 1 << 4 << int(CellFlag::Bold);
    QTest::newRow("reset after") << QByteArray("\x1b[31ma\x1b[mb") << QPoint(1, 0) << -1 << -1
                                 << 0;
    // 90–97 and 100–107 are the bright colours 8–15: 92 gives 10, 103 gives 11.
    QTest::newRow("bright") << QByteArray("\x1b[92;103ma") << QPoint(0, 0) << 10 << 11 << 0;
    QTest::newRow("256 colours") << QByteArray("\x1b[38;5;200;48;5;17ma") << QPoint(0, 0) << 200
                                 << 17 << 0;
    // 255,0,0 maps to the 6x6x6 cube: 16 + 36·5 + 6·0 + 0 = 196.
    QTest::newRow("true colour to the cube")
        << QByteArray("\x1b[38;2;255;0;0ma") << QPoint(0, 0) << 196 << -1 << 0;
    QTest::newRow("default colours back")
        << QByteArray("\x1b[31;44m\x1b[39;49ma") << QPoint(0, 0) << -1 << -1 << 0;
    QTest::newRow("reverse and underline")
        << QByteArray("\x1b[7;4ma") << QPoint(0, 0) << -1 << -1
        << int(CellFlag::Reverse | CellFlag::Underline);
    QTest::newRow("bold off by 22") << QByteArray("\x1b[1;22ma") << QPoint(0, 0) << -1 << -1 << 0;
    // crt's ClrScr after TextBackground paints the whole screen in that colour.
    QTest::newRow("clear paints the background")
        << QByteArray("\x1b[44m\x1b[H\x1b[2J") << QPoint(9, 3) << -1 << 4 << 0;
    QTest::newRow("clear to line end paints the background")
        << QByteArray("\x1b[41m\x1b[K") << QPoint(5, 0) << -1 << 1 << 0;
    // Four CR LFs on 4 rows scroll once; the new row 3 has default colours though 44 is in force.
    QTest::newRow("scrolled-in line is blank")
        << QByteArray("\x1b[44m\r\n\r\n\r\n\r\n") << QPoint(0, 3) << -1 << -1 << 0;
  }

  void attributes() {
    QFETCH(QByteArray, input);
    QFETCH(QPoint, cell);
    QFETCH(int, fg);
    QFETCH(int, bg);
    QFETCH(int, flags);
    TScreenModel model(10, 4);
    model.feed(input);
    // line() is indexed by size_t, hence the cast of the column.
    const TCell &c = model.line(cell.y())[size_t(cell.x())];
    QCOMPARE(int(c.fg), fg);
    QCOMPARE(int(c.bg), bg);
    QCOMPARE(int(c.flags), flags);
  }

  // Lines scrolled off the top are kept, oldest dropped past the cap, and a scroll region or
  // deleted lines are no history.
  void scrollback() {
    TScreenModel model(10, 3, 5);
    for (int i = 1; i <= 12; ++i)
      model.feed(QByteArray::number(i) + "\r\n");
    QCOMPARE(model.scrollbackSize(), 5);
    QCOMPARE(model.scrolledLines(), quint64(10));
    QCOMPARE(TScreenModel::lineText(model.scrollbackLine(0)), QStringLiteral("6"));
    QCOMPARE(TScreenModel::lineText(model.scrollbackLine(4)), QStringLiteral("10"));
    QCOMPARE(model.screenText(), QStringLiteral("11\n12\n"));
    // Stored without the trailing blanks.
    QCOMPARE(model.scrollbackLine(4).size(), size_t(2));

    // Lines scrolled within a 1;2 region and a line deleted with M are not counted as scrolled
    // off.
    model.feed("\x1b[1;2r\x1b[2;1Hx\r\ny\r\nz\x1b[r");
    model.feed("\x1b[1;1H\x1b[M");
    QCOMPARE(model.scrolledLines(), quint64(10));

    // 3J empties the scroll-back.
    model.feed("\x1b[3J");
    QCOMPARE(model.scrollbackSize(), 0);

    // A cap of 0 keeps no scroll-back at all.
    TScreenModel none(10, 2, 0);
    none.feed("a\r\nb\r\nc\r\n");
    QCOMPARE(none.scrollbackSize(), 0);
  }

  // What a selection copies, by line numbers that survive scrolling. The model is 10x3 with a
  // scroll-back of 3: "um".."cinco" scrolled up (the first two dropped), "seis dez" and
  // "sete 日本" are on screen above an empty last row.
  void selectionText_data() {
    QTest::addColumn<qint64>("fromLine");
    QTest::addColumn<int>("fromColumn");
    QTest::addColumn<qint64>("toLine");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<QString>("expected");
    // Columns end exclusive: 5..8 covers columns 5, 6 and 7, "dez".
    QTest::newRow("part of one line") << qint64(5) << 5 << qint64(5) << 8 << "dez";
    QTest::newRow("backwards, the same") << qint64(5) << 8 << qint64(5) << 5 << "dez";
    // From column 2 of "cinco" ("nco") to column 4 of "seis dez".
    QTest::newRow("from the scroll-back onto the screen")
        << qint64(4) << 2 << qint64(5) << 4 << "nco\nseis";
    QTest::newRow("blanks past a line's end left out")
        << qint64(5) << 5 << qint64(6) << 10 << "dez\nsete 日本";
    // In "sete 日本", 日 takes columns 5–6 and 本 7–8; columns 6..8 touch the second half of one and
    // the first of the other, so both are taken whole.
    QTest::newRow("half of a wide character takes it whole")
        << qint64(6) << 6 << qint64(6) << 8 << "日本";
    QTest::newRow("dropped lines skipped") << qint64(0) << 0 << qint64(2) << 10 << "tres";
    // The empty last row adds only the newline before it.
    QTest::newRow("the empty last row") << qint64(6) << 5 << qint64(7) << 10 << "日本\n";
  }
  void selectionText() {
    QFETCH(qint64, fromLine);
    QFETCH(int, fromColumn);
    QFETCH(qint64, toLine);
    QFETCH(int, toColumn);
    QFETCH(QString, expected);
    TScreenModel model(10, 3, 3);
    model.feed("um\r\ndois\r\ntres\r\nquatro\r\ncinco\r\nseis dez\r\nsete "
               "\xe6\x97\xa5\xe6\x9c\xac\r\n");
    // Lines are numbered from 0 since output began: two dropped, so the first kept is 2, and
    // endLine is one past row 7.
    QCOMPARE(model.firstLine(), qint64(2));
    QCOMPARE(model.endLine(), qint64(8));
    QCOMPARE(TScreenModel::lineText(model.numberedLine(5)), QStringLiteral("seis dez"));
    QCOMPARE(model.text(fromLine, fromColumn, toLine, toColumn), expected);
  }

  // A line longer than the window is copied as the one line it was, also from the
  // scroll-back; a line that just fills the row and a line break are two lines.
  void copyJoinsWrappedRows() {
    TScreenModel model(10, 3, 10);
    model.feed("0123456789abc\r\n0123456789\r\nfim");
    QCOMPARE(model.screenText(), QStringLiteral("abc\n0123456789\nfim"));
    const qint64 first = model.firstLine();
    // Line first is the scrolled "0123456789" whose row wrapped into "abc"; the two are joined,
    // while the full row ended by CR LF stays its own line.
    QCOMPARE(model.text(first, 0, first + 3, 3), QStringLiteral("0123456789abc\n0123456789\nfim"));
    // The blank that happened to fall on the last column is part of the text.
    model.feed("\r\n123456789 abc");
    QCOMPARE(model.text(first + 4, 0, first + 5, 10), QStringLiteral("123456789 abc"));
  }

  // A million lines printed keep no more than the cap in memory.
  void scrollbackMemoryIsBounded() {
    // Each block is 1000 lines of 60 characters; two blocks already pass the cap of 1000.
    TScreenModel model(80, 24, 1000);
    const QByteArray line = QByteArray(60, 'x') + "\r\n";
    QByteArray block;
    for (int i = 0; i < 1000; ++i)
      block += line;
    model.feed(block);
    model.feed(block);
    const size_t afterCap = model.storageBytes();
    for (int i = 0; i < 98; ++i)
      model.feed(block);
    QCOMPARE(model.scrollbackSize(), 1000);
    // 100000 lines plus the empty row the cursor ends on, less the 24 on screen: 100000 - 23.
    QCOMPARE(model.scrolledLines(), quint64(100000 - 23));
    // Storage stays at what it was once the cap was first passed.
    QCOMPARE(model.storageBytes(), afterCap);
  }

  // A narrower window keeps the cursor's line on screen; what no longer fits above goes to the
  // scroll-back.
  void resize() {
    TScreenModel model(10, 4);
    model.feed("1\r\n2\r\n3\r\n4");
    // The cursor's row 3 becomes the bottom of 2 rows, so "3" and "4" stay and "1" and "2" go to
    // the scroll-back.
    model.resize(6, 2);
    QCOMPARE(model.screenText(), QStringLiteral("3\n4"));
    QCOMPARE(model.cursorRow(), 1);
    QCOMPARE(model.scrollbackSize(), 2);
    model.feed("\x1b[6n");
    // The cursor sits after "4": row 1, column 1, reported 1-based as 2;2.
    QCOMPARE(model.takeReplies(), QByteArray("\x1b[2;2R"));
    model.resize(8, 3);
    // Row 3, column 8 exists only because the resize grew the screen to 8 x 3.
    model.feed("\x1b[3;8HZ");
    QCOMPARE(model.rowText(2), QStringLiteral("       Z"));
  }
};

QTEST_GUILESS_MAIN(TestScreenModel)
#include "tst_screenmodel.moc"
