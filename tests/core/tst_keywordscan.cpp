// The scanner's keyword counts and its listing of the chosen structure kinds.
#include "scanner/keywordscan.h"

#include "scannerkinds.h"
#include <QFile>

#include <QtTest>

namespace {
// Returns an empty string when the file cannot be opened, so callers check isEmpty to catch a
// missing fixture. The file is read as UTF-8.
QString Fixture(const char *name) {
  QFile f(QStringLiteral(TEST_DATA_DIR "/scanner/") + QLatin1String(name));
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(f.readAll());
}
} // namespace

// ScanKeywords gives the "word: count" listing for the kinds chosen in a TScannerKinds.
// CountReservedWords counts every reserved word, and FormatKeywordCounts formats those counts.
class TstKeywordScan : public QObject {
  Q_OBJECT
private slots:
  void exampleProgram() {
    const QString text = Fixture("exemplo.tpr");
    QVERIFY(!text.isEmpty());
    // Two functions and a procedure; the reserved words in the comments and the string of the
    // fixture do not count.
    QCOMPARE(ScanKeywords(text, AllKinds()),
             QStringList({"program: 1", "function: 2", "procedure: 1"}));
    // Turning off one kind drops only its entry. The counts of the other kinds stay as they were.
    TScannerKinds noFunctions = AllKinds();
    noFunctions.functions = false;
    QCOMPARE(ScanKeywords(text, noFunctions), QStringList({"program: 1", "procedure: 1"}));
    // Everything counted, sorted ignoring case, begin/end/var included.
    QCOMPARE(FormatKeywordCounts(*CountReservedWords(text)),
             QStringList({"begin: 4", "const: 1", "div: 1", "end: 4", "function: 2", "procedure: 1",
                          "program: 1", "string: 1", "uses: 1", "var: 1"}));
  }

  void listing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listing");
    // The text's order is if, case, while, for, type, repeat, program. The listing always comes
    // out as program, for, while, repeat, type, case, if.
    QTest::newRow("kinds in their fixed order, not alphabetical")
        << "if a then case b of end; while c do; for i := 1 to 2 do; type t = integer; "
           "repeat until x; program p;"
        << QStringList{"program: 1", "for: 1",  "while: 1", "repeat: 1",
                       "type: 1",    "case: 1", "if: 1"};
    // Matching ignores case and files each count under the first spelling seen. A kind whose first
    // spelling is not lowercase is left out: "function f; FUNCTION g" gives function: 2, while
    // "Procedure A; procedure B" gives nothing.
    QTest::newRow("first spelling wins, capitals are not listed")
        << "Procedure A; procedure B; PROGRAM x; function f; FUNCTION g;"
        << QStringList{"function: 2"};
    // class is counted twice, once for "class end" and once for "class(c)". The unit's section
    // words are listed as well.
    QTest::newRow("class, finalization and initialization are listed")
        << "unit u; interface type c = class end; d = class(c) end; implementation "
           "initialization finalization end."
        << QStringList{"type: 1",           "class: 2",        "interface: 1",
                       "implementation: 1", "finalization: 1", "initialization: 1"};
    QTest::newRow("object words") << "constructor c; destructor d; property p: x read y;"
                                  << QStringList{"constructor: 1", "destructor: 1", "property: 1"};
    // Braces, (* *), line comments, quoted strings, compiler directives and the #39 character code
    // all hide the words inside them.
    QTest::newRow("words in comments, strings and directives")
        << "{ program } (* function *) // procedure\n'if' {$IF x} #39'case'" << QStringList{};
    // A brace comment stays open across line breaks until its closing brace.
    QTest::newRow("comment over several lines")
        << "{ program\nfunction\n} procedure p;" << QStringList{"procedure: 1"};
    // Only whole words count: a reserved word inside a longer identifier is not counted.
    QTest::newRow("words inside longer words") << "programa functions ifs xfor" << QStringList{};
    QTest::newRow("empty page") << "" << QStringList{};
    // Accented letters are part of identifiers, so "Ação" and "Média" are not split. "Function" is
    // capitalised as the first spelling and is left out.
    QTest::newRow("accented names and comments")
        << "// olá, ação\nprocedure Ação; begin end; Function Média: real;"
        << QStringList{"procedure: 1"};
  }
  void listing() {
    QFETCH(QString, text);
    QFETCH(QStringList, listing);
    QCOMPARE(ScanKeywords(text, AllKinds()), listing);
    // The scanner counts the editor's UTF-8 bytes: they count the same words, spelt the same.
    const QByteArray utf8 = text.toUtf8();
    // The byte overload and the string overload must give the same formatted counts for every row,
    // accented text included.
    QCOMPARE(FormatKeywordCounts(*CountReservedWords(QByteArrayView(utf8))),
             FormatKeywordCounts(*CountReservedWords(QStringView(text))));
  }

  void onlyChosenKindsListed() {
    // A default-constructed TScannerKinds chooses no kind, so nothing is listed.
    TScannerKinds none;
    QCOMPARE(ScanKeywords(QStringLiteral("program p; if x then;"), none), QStringList{});
    none.ifs = true;
    QCOMPARE(ScanKeywords(QStringLiteral("program p; if x then;"), none), QStringList{"if: 1"});
  }

  void abandonedCountReturnsNothing() {
    std::atomic<bool> abandon{true};
    // When the abandon flag is already set, counting stops and returns no result rather than
    // partial counts.
    QVERIFY(!CountReservedWords(QStringLiteral("program p;"), &abandon).has_value());
    abandon = false;
    // With the flag cleared the count completes. "program p;" holds one distinct reserved word.
    QCOMPARE(CountReservedWords(QStringLiteral("program p;"), &abandon)->size(), 1);
  }
};

QTEST_GUILESS_MAIN(TstKeywordScan)
#include "tst_keywordscan.moc"
