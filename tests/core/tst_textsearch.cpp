// The matching rules of search and replace: case, whole words beside accents and underscores,
// direction, the covered part of the text, replacing everything in one pass, and the meeting of
// character indexes with the editor's UTF-8 byte positions.
#include "editor/textsearch.h"

#include <QtTest>

using namespace SearchOption;

class TstTextSearch : public QObject {
  Q_OBJECT
private slots:
  // Each row searches the whole text, range {0, size}. found is the index where the match starts,
  // or -1 for none.
  void find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<uint>("options");
    QTest::addColumn<int>("found");
    QTest::newRow("plain") << "x := foo;"
                           << "foo" << uint(EntireScope) << 5;
    QTest::newRow("case ignored") << "x := FOO;"
                                  << "foo" << uint(EntireScope) << 5;
    QTest::newRow("match case misses") << "x := FOO;"
                                       << "foo" << uint(EntireScope | MatchCase) << -1;
    QTest::newRow("match case finds later") << "FOO foo"
                                            << "foo" << uint(EntireScope | MatchCase) << 4;
    // Matching that ignores case also folds accented capitals, unlike AsciiUpper.
    QTest::newRow("accented case ignored") << "AÇÃO"
                                           << "ação" << uint(EntireScope) << 0;
    QTest::newRow("accented match case") << "AÇÃO ação"
                                         << "ação" << uint(EntireScope | MatchCase) << 5;
    QTest::newRow("cedilla inside a word") << "informação"
                                           << "ção" << uint(EntireScope) << 7;
    QTest::newRow("whole word inside longer") << "foobar foo"
                                              << "foo" << uint(EntireScope | WholeWord) << 7;
    // Underscore counts as a word character, so "foo_x" holds no whole "foo"; the match at 6 is
    // the second one.
    QTest::newRow("whole word before underscore") << "foo_x foo"
                                                  << "foo" << uint(EntireScope | WholeWord) << 6;
    QTest::newRow("whole word after underscore") << "x_foo"
                                                 << "foo" << uint(EntireScope | WholeWord) << -1;
    // Accented letters count as word characters, so "ca" at the start of "caçá" is rejected and
    // the one at 5 is found.
    QTest::newRow("whole word before accented letter")
        << "caçá ca"
        << "ca" << uint(EntireScope | WholeWord) << 5;
    QTest::newRow("whole word after accented letter") << "éa a"
                                                      << "a" << uint(EntireScope | WholeWord) << 3;
    // Digits also count as word characters.
    QTest::newRow("whole word before digit") << "x1 x"
                                             << "x" << uint(EntireScope | WholeWord) << 3;
    QTest::newRow("whole word beside symbols") << "(foo)"
                                               << "foo" << uint(EntireScope | WholeWord) << 1;
    QTest::newRow("whole word at the ends") << "foo"
                                            << "foo" << uint(EntireScope | WholeWord) << 0;
    QTest::newRow("whole word off") << "x_foo"
                                    << "foo" << uint(EntireScope) << 2;
    // Backwards returns the start of the last occurrence: 6, not 0.
    QTest::newRow("backwards finds the last") << "ab ab ab"
                                              << "ab" << uint(EntireScope | Backwards) << 6;
    // Going backwards, "foo" at 4 is skipped because "x" follows it, leaving 0.
    QTest::newRow("backwards whole word")
        << "foo foox"
        << "foo" << uint(EntireScope | Backwards | WholeWord) << 0;
    // An empty pattern finds nothing instead of matching at 0.
    QTest::newRow("empty pattern") << "abc"
                                   << "" << uint(EntireScope) << -1;
    QTest::newRow("longer than text") << "ab"
                                      << "abc" << uint(EntireScope) << -1;
  }
  void find() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(uint, options);
    QFETCH(int, found);
    // The options are stored as uint because the SearchOption flags are combined with |.
    QCOMPARE(FindOccurrence(text, pattern, {0, text.size()}, options), qsizetype(found));
  }

  // What a run covers: the selection, the caret, the whole text.
  void range_data() {
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<int>("caret");
    QTest::addColumn<uint>("options");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // A text of 100 characters.
    QTest::newRow("entire scope forward") << 10 << 20 << 20 << uint(EntireScope) << 0 << 100;
    QTest::newRow("entire scope backwards")
        << 10 << 20 << 10 << uint(EntireScope | Backwards) << 0 << 100;
    // Going forward with a selection, the search starts at the selection's end (20), not at the
    // caret (10).
    QTest::newRow("from caret forward: after the selection") << 10 << 20 << 10 << 0u << 20 << 100;
    // Going backwards, it ends at the selection's start (10).
    QTest::newRow("from caret backwards: before the selection")
        << 10 << 20 << 20 << uint(Backwards) << 0 << 10;
    QTest::newRow("no selection forward") << 30 << 30 << 30 << 0u << 30 << 100;
    QTest::newRow("selection only, whole")
        << 10 << 20 << 20 << uint(SelectedOnly | EntireScope) << 10 << 20;
    QTest::newRow("selection only, from caret inside")
        << 10 << 20 << 15 << uint(SelectedOnly) << 15 << 20;
    // A caret at the selection's end leaves an empty range, 20 to 20.
    QTest::newRow("selection only, caret at its end")
        << 10 << 20 << 20 << uint(SelectedOnly) << 20 << 20;
    QTest::newRow("selection only backwards")
        << 10 << 20 << 15 << uint(SelectedOnly | Backwards) << 10 << 15;
    // An empty selection makes SelectedOnly have no effect, and the whole text is covered.
    QTest::newRow("selection only without a selection")
        << 30 << 30 << 30 << uint(SelectedOnly | EntireScope) << 0 << 100;
  }
  void range() {
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(int, caret);
    QFETCH(uint, options);
    QFETCH(int, start);
    QFETCH(int, end);
    // The first argument is the text length, so "whole text" means 0 to 100.
    const TSearchRange r = SearchRangeFor(100, selStart, selEnd, caret, options);
    QCOMPARE(r.start, qsizetype(start));
    QCOMPARE(r.end, qsizetype(end));
  }

  void rangeLimitsOccurrences() {
    const QString text = QStringLiteral("foo foo foo");
    // An occurrence must lie wholly inside: the one straddling the end is not found.
    QCOMPARE(FindOccurrence(text, u"foo", {0, 6}, 0), qsizetype(0));
    // In {1,6} the first "foo" starts before 1, and the one at 4 ends at 7, past 6, so there is no
    // match.
    QCOMPARE(FindOccurrence(text, u"foo", {1, 6}, 0), qsizetype(-1));
    QCOMPARE(FindOccurrence(text, u"foo", {1, 7}, 0), qsizetype(4));
    // In {0,10} the "foo" at 8 ends at 11, past 10, so the last whole occurrence is at 4.
    QCOMPARE(FindOccurrence(text, u"foo", {0, 10}, Backwards), qsizetype(4));
    QCOMPARE(FindOccurrence(text, u"foo", {5, 11}, Backwards), qsizetype(8));
  }

  // count is the number of replacements; result is the text after applying the returned stretch.
  void replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<uint>("options");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("accent to plain") << "é é é"
                                     << "é"
                                     << "e" << 0u << 3 << "e e e";
    QTest::newRow("grow") << "a-a"
                          << "a"
                          << "ação" << 0u << 2 << "ação-ação";
    QTest::newRow("whole words only") << "foo foobar foo"
                                      << "foo"
                                      << "x" << uint(WholeWord) << 2 << "x foobar x";
    QTest::newRow("case kept when asked") << "Foo foo"
                                          << "foo"
                                          << "x" << uint(MatchCase) << 1 << "Foo x";
    // After replacing at 0–2, the search goes on from 2, not 1, so only one "aa" is replaced and
    // the text becomes "ba".
    QTest::newRow("overlaps forward") << "aaa"
                                      << "aa"
                                      << "b" << 0u << 1 << "ba";
    // Going backwards, the occurrence at 1 is replaced first and the one at 0 overlaps it, so the
    // text becomes "ab".
    QTest::newRow("overlaps backwards") << "aaa"
                                        << "aa"
                                        << "b" << uint(Backwards) << 1 << "ab";
    QTest::newRow("nothing") << "abc"
                             << "x"
                             << "y" << 0u << 0 << "abc";
  }
  void replaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(uint, options);
    QFETCH(int, count);
    QFETCH(QString, result);
    // ReplaceAllIn returns one changed stretch of the original text and its replacement, not the
    // whole new text.
    const TReplaceAllResult r = ReplaceAllIn(text, pattern, replacement, {0, text.size()}, options);
    QCOMPARE(r.count, count);
    QString out = text;
    // With no replacement the changed fields are not used.
    if (r.count > 0)
      out.replace(r.changedStart, r.changedEnd - r.changedStart, r.replaced);
    QCOMPARE(out, result);
  }

  void replaceAllOnlyChangesTheStretchBetween() {
    const QString text = QStringLiteral("head foo mid foo tail");
    const TReplaceAllResult r = ReplaceAllIn(text, u"foo", u"barra", {0, text.size()}, 0);
    // The stretch runs from the first match (5) to the end of the last match (13 + 3 = 16); "head
    // " and " tail" are outside it.
    QCOMPARE(r.changedStart, qsizetype(5));
    QCOMPARE(r.changedEnd, qsizetype(16));
    QCOMPARE(r.replaced, QStringLiteral("barra mid barra"));
    // Only inside the range.
    const TReplaceAllResult inside = ReplaceAllIn(text, u"foo", u"x", {6, text.size()}, 0);
    // The "foo" at 5 starts before 6, so only the one at 13 lies inside the range.
    QCOMPARE(inside.count, 1);
    QCOMPARE(inside.changedStart, qsizetype(13));
  }

  // index counts QString code units; bytes is the UTF-8 length of the text before that index.
  void utf8Offsets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("bytes");
    QTest::newRow("ascii") << "abc" << 2 << 2;
    // 'a' takes 1 byte and ç takes 2, so the first two characters make 3 bytes.
    QTest::newRow("after ç") << "ação" << 2 << 3;
    QTest::newRow("after ã") << "ação" << 3 << 5;
    QTest::newRow("whole") << "ação" << 4 << 6;
    QTest::newRow("euro, three bytes") << "€x" << 1 << 3;
    // The emoji is two code units and four bytes, so index 2 maps to 4.
    QTest::newRow("outside the plane") << QString::fromUtf8("\xF0\x9F\x98\x80x") << 2 << 4;
  }
  void utf8Offsets() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, bytes);
    // Utf8Size is compared with Qt's own encoding of the same prefix, and IndexOfUtf8Offset must
    // turn the byte count back into the index.
    QCOMPARE(Utf8Size(QStringView(text).left(index)), qsizetype(bytes));
    QCOMPARE(text.left(index).toUtf8().size(), qsizetype(bytes));
    QCOMPARE(IndexOfUtf8Offset(text, bytes), qsizetype(index));
  }
};

// Builds main() without a GUI application for this test class.
QTEST_GUILESS_MAIN(TstTextSearch)
#include "tst_textsearch.moc"
