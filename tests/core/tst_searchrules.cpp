// The search rules without windows: the history of the boxes, the line test and result line of
// the search across pages, and where the replace confirmation goes.
#include "editing/searchrules.h"

#include <QtTest>

class TstSearchRules : public QObject {
  Q_OBJECT
private slots:
  // Rows expect Foo to replace foo with the spelling just typed, accented and plain letters to
  // stay distinct, and an empty text to leave the list as it was.
  void history_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("result");
    QTest::newRow("new text first") << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
    QTest::newRow("Foo after foo: one entry, as typed")
        << QStringList{"x", "foo"} << "Foo" << QStringList{"Foo", "x"};
    QTest::newRow("already first") << QStringList{"foo", "x"} << "foo" << QStringList{"foo", "x"};
    QTest::newRow("accents are not folded away")
        << QStringList{"acao"} << "ação" << QStringList{"ação", "acao"};
    QTest::newRow("empty changes nothing") << QStringList{"a"} << "" << QStringList{"a"};
  }
  void history() {
    QFETCH(QStringList, list);
    QFETCH(QString, text);
    QFETCH(QStringList, result);
    QCOMPARE(MoveToTopOfHistory(list, text), result);
  }

  // The expected cap is ten: after t1 to t11, t1 is gone and t2 is last. The stored form joins
  // entries with CR LF and has no trailing break, and an empty string reads back as no entries.
  void eleventhTextPushesTheOldestOut() {
    QStringList list;
    for (int i = 1; i <= 11; ++i)
      list = MoveToTopOfHistory(list, QStringLiteral("t%1").arg(i));
    const QString stored = HistoryText(list);
    const QStringList entries = HistoryEntries(stored);
    QCOMPARE(entries.size(), 10);
    QCOMPARE(entries.first(), QStringLiteral("t11"));
    QCOMPARE(entries.last(), QStringLiteral("t2"));
    QVERIFY(stored.startsWith(QStringLiteral("t11\r\nt10\r\n")));
    QVERIFY(!stored.endsWith(QStringLiteral("\r\n")));
    QCOMPARE(HistoryEntries(QString()), QStringList());
  }

  // Folding without match case is expected to cover ASCII letters only, so Ç and Ã never equal ç
  // and ã. INFORMAçãO still matches because its accents are already lower case. An empty text
  // matches nothing in either mode.
  void pageLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("matches");
    QTest::newRow("Begin for begin") << "Begin"
                                     << "begin" << false << true;
    QTest::newRow("Begin with match case") << "Begin"
                                           << "begin" << true << false;
    QTest::newRow("ASCII only: AÇÃO") << "AÇÃO"
                                      << "ação" << false << false;
    QTest::newRow("ASCII part folded") << "INFORMAçãO"
                                       << "informação" << false << true;
    QTest::newRow("empty text") << "anything"
                                << "" << false << false;
    QTest::newRow("empty text, match case") << "anything"
                                            << "" << true << false;
  }
  void pageLine() {
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(bool, matches);
    QCOMPARE(PageLineMatches(line, text, matchCase), matches);
  }

  void resultLine() {
    // The line is the prefix, the text, the number in parentheses, then the line in double quotes
    // with its leading blanks kept. The second check needs only the 14-character prefix.
    QCOMPARE(SearchResultLine(QStringLiteral("hello"), 2, QStringLiteral("  Begin")),
             QStringLiteral(">   [Procura] hello(2): \"  Begin\""));
    QCOMPARE(SearchResultLine(QStringLiteral("x"), 0, QString()).left(14),
             QStringLiteral(">   [Procura] "));
  }

  // From the rows: the dialog goes below at y = yBelow + 4 while yBelow is at most top + 2h/3, and
  // otherwise above at yTop - 98 - 4. x is pulled back to right - 337 at the right edge, and a
  // narrower window centres the dialog with truncating division.
  void placement_data() {
    QTest::addColumn<QRect>("window"); // left, top, width, height
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("yTop");
    QTest::addColumn<int>("yBelow");
    QTest::addColumn<QPoint>("place");
    // The dialog is 337 by 98.
    // Window 100..900 by 100..700: its lower third starts at 100 + 400 = 500.
    QTest::newRow("upper part: below the line")
        << QRect(100, 100, 800, 600) << 200 << 300 << 316 << QPoint(200, 320);
    QTest::newRow("lower third: above the line")
        << QRect(100, 100, 800, 600) << 200 << 600 << 616 << QPoint(200, 498);
    QTest::newRow("line ending on the boundary stays below")
        << QRect(100, 100, 800, 600) << 200 << 484 << 500 << QPoint(200, 504);
    // 501 passes 500, so the dialog goes above at 485 - 98 - 4 = 383; the previous row, ending at
    // 500, gets 500 + 4 = 504.
    QTest::newRow("one pixel past the boundary goes above")
        << QRect(100, 100, 800, 600) << 200 << 485 << 501 << QPoint(200, 383);
    // 700 + 337 = 1037 passes the right edge at 900, so x = 900 - 337 = 563; the next row shows
    // that 563 itself fits.
    QTest::newRow("pulled back from the right edge")
        << QRect(100, 100, 800, 600) << 700 << 200 << 216 << QPoint(563, 220);
    QTest::newRow("just fits at x")
        << QRect(100, 100, 800, 600) << 563 << 200 << 216 << QPoint(563, 220);
    // 500 + (200 - 337) / 2 = 500 - 68 = 432, with -68.5 truncated toward zero; the next row gives
    // 500 + (-37) / 2 = 482.
    QTest::newRow("narrow window: centred")
        << QRect(500, 100, 200, 600) << 550 << 200 << 216 << QPoint(432, 220);
    QTest::newRow("odd difference truncates")
        << QRect(500, 100, 300, 600) << 550 << 200 << 216 << QPoint(482, 220);
    QTest::newRow("as wide as the dialog: centred")
        << QRect(0, 0, 337, 300) << 40 << 10 << 26 << QPoint(0, 30);
    // 2 * 100 / 3 is 66.67 and the boundary lands at 67, so yBelow 67 stays below at 71. yBelow 68
    // goes above to 52 - 98 - 4 = -50, which the test does not hold inside the window.
    QTest::newRow("2h/3 rounds up") << QRect(0, 0, 400, 100) << 0 << 51 << 67 << QPoint(0, 71);
    QTest::newRow("2h/3 rounded, past it")
        << QRect(0, 0, 400, 100) << 0 << 52 << 68 << QPoint(0, -50);
  }
  void placement() {
    QFETCH(QRect, window);
    QFETCH(int, x);
    QFETCH(int, yTop);
    QFETCH(int, yBelow);
    QFETCH(QPoint, place);
    // Right and bottom are left + width and top + height, so the first rows' window becomes 100,
    // 100, 900, 700.
    const TWindowRect r{window.left(), window.top(), window.left() + window.width(),
                        window.top() + window.height()};
    QCOMPARE(ConfirmationPlace(r, x, yTop, yBelow, QSize(337, 98)), place);
  }
};

QTEST_GUILESS_MAIN(TstSearchRules)
#include "tst_searchrules.moc"
