// The text rules of the editing commands: ASCII-only case conversion, the date and time lines,
// the typed line number.
#include "editing/textrules.h"

#include <QtTest>

class TstTextRules : public QObject {
  Q_OBJECT
private slots:
  // Only A–Z and a–z change case. ç, ã, Ç, Ã and ß stay as they are, so the result always keeps
  // the length of its input.
  void caseConversion() {
    // Accented letters stay as they are.
    QCOMPARE(AsciiUpper(QStringLiteral("ação")), QStringLiteral("AçãO"));
    QCOMPARE(AsciiLower(QStringLiteral("AÇÃO Begin")), QStringLiteral("aÇÃo begin"));
    QCOMPARE(AsciiUpper(QStringLiteral("x := 1; { ß }")), QStringLiteral("X := 1; { ß }"));
  }

  void dateAndTimeLines() {
    // The C locale is fixed so the expected date does not depend on the machine. Since the date
    // part comes from the same locale call, only the label and braces are pinned.
    const QLocale c = QLocale::c();
    const QDate date(2026, 3, 9);
    QCOMPARE(DateLine(date, c), QStringLiteral("{Data: ") + c.toString(date, QLocale::ShortFormat) +
                                    QStringLiteral("}"));
    const QString time = TimeLine(QTime(14, 5, 7), c);
    // Only the start and the closing brace are checked, so anything the locale adds after the
    // seconds is allowed.
    QVERIFY(time.startsWith(QStringLiteral("{Hora: 14:05:07")));
    QVERIFY(time.endsWith(QLatin1Char('}')));
  }

  void lineNumber_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("line");
    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("blanks") << " 7 " << true << 7;
    // Zero and negative numbers parse as valid; ParseLineNumber only checks that the text is an
    // integer.
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("negative") << "-3" << true << -3;
    // Trailing letters reject the whole answer instead of keeping the leading digits.
    QTest::newRow("letters after") << "12a" << false << 0;
    QTest::newRow("words") << "doze" << false << 0;
  }
  void lineNumber() {
    QFETCH(QString, answer);
    QFETCH(bool, valid);
    QFETCH(int, line);
    const std::optional<int> parsed = ParseLineNumber(answer);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
      QCOMPARE(*parsed, line);
  }
};

QTEST_GUILESS_MAIN(TstTextRules)
#include "tst_textrules.moc"
