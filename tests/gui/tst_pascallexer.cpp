// The Pascal lexer in a page editor: incremental restyling by line state and the colour items.
#include "editor/pascallexer.h"
#include "editor/tpageeditor.h"

#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace {
// A page of `lines` lines; line 30 closes a comment that nothing opens yet, so opening one on
// an earlier line colours everything up to it.
QString Page(int lines) {
  QStringList l;
  l << QStringLiteral("program Exemplo;");
  for (int i = 1; i < lines; ++i) {
    if (i == 30)
      l << QStringLiteral("  x := 30; } y := 'closes *) here';");
    else
      l << QStringLiteral("  x := %1; writeln('linha', x); // nota").arg(i);
  }
  return l.join(QLatin1Char('\n'));
}

long Pos(QsciScintilla *e, int line, int index) {
  return e->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) +
         index;
}

int StyleAt(QsciScintilla *e, long pos) {
  return int(e->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
}

QByteArray Styles(QsciScintilla *e) {
  const long n = e->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  QByteArray s(qsizetype(n), char(0));
  for (long i = 0; i < n; ++i)
    s[qsizetype(i)] = char(StyleAt(e, i));
  return s;
}

// Style of the first occurrence of `word` in the editor's text (byte offsets: the texts here are
// ASCII).
int StyleOfWord(QsciScintilla *e, const QString &word) {
  const qsizetype at = e->text().indexOf(word);
  return at < 0 ? -1 : StyleAt(e, long(at));
}

int Rgb(const QColor &c) {
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}
} // namespace

class TstPascalLexer : public QObject {
  Q_OBJECT

private slots:
  void keystrokeRestylesOnlyChangedLines_data();
  void keystrokeRestylesOnlyChangedLines();
  void editsKeepStylesOfAFullColouring();
  void tokensTakeTheirStyles_data();
  void tokensTakeTheirStyles();
  void coloursFollowTheColourItems();
};

void TstPascalLexer::keystrokeRestylesOnlyChangedLines_data() {
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("styledLines");
  QTest::addColumn<int>("commentUpTo"); // last line coloured as comment afterwards, -1 none
  QTest::addColumn<int>("codeAt");      // where that line is code again
  // Lines from the edited one to the last one whose colours change; a repaint of a line also
  // asks for the line under it, which Scintilla may add.
  QTest::newRow("letter") << 3 << "a" << 1 << -1 << 0;
  QTest::newRow("space") << 5 << " " << 1 << -1 << 0;
  QTest::newRow("brace opens a comment up to its close") << 3 << "{" << 28 << 30 << 13;
  QTest::newRow("comment opener that another closer ends") << 4 << "(*" << 27 << 30 << 29;
  QTest::newRow("line comment stays on its line") << 3 << "//" << 1 << -1 << 0;
}

void TstPascalLexer::keystrokeRestylesOnlyChangedLines() {
  QFETCH(int, line);
  QFETCH(QString, typed);
  QFETCH(int, styledLines);
  QFETCH(int, commentUpTo);
  QFETCH(int, codeAt);

  // A short window shows about ten lines, far fewer than the comment reaches.
  QWidget window;
  auto *editor = new TPageEditor(&window);
  editor->resize(480, 160);
  window.resize(480, 160);
  TPascalLexer *lexer = TPascalLexer::attachTo(editor);
  editor->setPageText(Page(2000));
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  editor->setFocus();
  QTRY_VERIFY(lexer->styledLines() > 0);
  QCoreApplication::sendPostedEvents(); // the paint that followed the first one, if any
  const long visibleLines = editor->SendScintilla(QsciScintilla::SCI_LINESONSCREEN);
  QVERIFY2(visibleLines < 25, "the window must show fewer lines than the comment spans");

  editor->setCursorPosition(line, 2);
  lexer->resetStyledLines();
  for (const QChar ch : typed)
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), {});
  QTRY_VERIFY(lexer->styledLines() > 0);
  // A later repaint, already asked for, would style more.
  QCoreApplication::sendPostedEvents();
  // The keys arrive without an event loop in between, so one repaint styles them all.
  QVERIFY2(lexer->styledLines() == styledLines || lexer->styledLines() == styledLines + 1,
           qPrintable(QString::number(lexer->styledLines())));

  const int comment = TPascalLexer::StyleComment;
  if (commentUpTo >= 0) {
    QCOMPARE(StyleAt(editor, Pos(editor, line + 1, 4)), comment);
    QCOMPARE(StyleAt(editor, Pos(editor, commentUpTo, 2)), comment);
    // Past the closer the line is code again.
    QCOMPARE(StyleAt(editor, Pos(editor, commentUpTo, codeAt)), int(TPascalLexer::StyleIdentifier));
  } else {
    QCOMPARE(StyleAt(editor, Pos(editor, line + 1, 2)), int(TPascalLexer::StyleIdentifier));
  }
}

// Random edits, each followed by the styling a repaint of the edited line asks for, must leave
// every byte styled as a fresh editor styles the whole text: the stop at an unchanged line state
// is only taken where the rest is truly unchanged.
void TstPascalLexer::editsKeepStylesOfAFullColouring() {
  TPageEditor editor;
  TPascalLexer::attachTo(&editor);
  TPageEditor fresh;
  TPascalLexer::attachTo(&fresh);
  editor.setPageText(Page(60) + QStringLiteral("\nasm\n  mov ax, 1\nend;\n"));
  editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);

  static const QStringList pieces = {"{",    "}", "(*", "*)", "{$",  "asm ", " end ", "\n",
                                     "\r\n", "'", "//", "x",  "#13", "\r",   "1.5e3"};
  QRandomGenerator rng(7);
  for (int step = 0; step < 300; ++step) {
    const long length = editor.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const long at = long(rng.bounded(int(length) + 1));
    if (rng.bounded(3) == 0 && length > 4) {
      const long n = qMin<long>(long(rng.bounded(1, 4)), length - at);
      editor.SendScintilla(QsciScintilla::SCI_DELETERANGE, static_cast<unsigned long>(at), n);
    } else {
      const QByteArray piece = pieces[int(rng.bounded(pieces.size()))].toUtf8();
      editor.SendScintilla(QsciScintilla::SCI_INSERTTEXT, static_cast<unsigned long>(at),
                           piece.constData());
    }
    // What a repaint of the edited line asks for: styling from Scintilla's watermark (the start
    // of the edited line) to the end of that line.
    const long line = editor.SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION,
                                           static_cast<unsigned long>(qMin(at, length)));
    const long lineEnd = editor.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION,
                                              static_cast<unsigned long>(line));
    long styledEnd = editor.SendScintilla(QsciScintilla::SCI_GETENDSTYLED);
    editor.SendScintilla(QsciScintilla::SCI_COLOURISE, static_cast<unsigned long>(styledEnd),
                         lineEnd);

    fresh.setText(editor.text());
    fresh.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
    // Scintilla holds the text before its watermark as styled: that part must be right now.
    styledEnd = editor.SendScintilla(QsciScintilla::SCI_GETENDSTYLED);
    QVERIFY(styledEnd >= lineEnd);
    if (Styles(&editor).left(styledEnd) != Styles(&fresh).left(styledEnd))
      QFAIL(qPrintable(QStringLiteral("step %1: styled part differs").arg(step)));
    // The rest is styled when it comes into view, from the line states kept so far.
    editor.SendScintilla(QsciScintilla::SCI_COLOURISE, static_cast<unsigned long>(styledEnd), -1L);
    if (Styles(&editor) != Styles(&fresh))
      QFAIL(qPrintable(QStringLiteral("step %1: styles differ from a full colouring").arg(step)));
  }
}

void TstPascalLexer::tokensTakeTheirStyles_data() {
  QTest::addColumn<QString>("word");
  QTest::addColumn<int>("style");
  QTest::newRow("reserved word") << "program" << int(TPascalLexer::StyleReservedWord);
  QTest::newRow("identifier") << "Exemplo" << int(TPascalLexer::StyleIdentifier);
  QTest::newRow("directive") << "{$R *.res}" << int(TPascalLexer::StyleDirective);
  QTest::newRow("comment") << "// Coment" << int(TPascalLexer::StyleComment);
  QTest::newRow("string") << "'Exemplo Tarvelo'" << int(TPascalLexer::StyleString);
  QTest::newRow("number") << "123" << int(TPascalLexer::StyleNumber);
  QTest::newRow("float") << "1.5e3" << int(TPascalLexer::StyleFloat);
  QTest::newRow("hex") << "$FF" << int(TPascalLexer::StyleHex);
  QTest::newRow("character") << "#65" << int(TPascalLexer::StyleCharacter);
  QTest::newRow("symbol") << ":=" << int(TPascalLexer::StyleSymbol);
  QTest::newRow("angle bracket") << "<>" << int(TPascalLexer::StyleAngleBracket);
  QTest::newRow("assembler") << "add AD" << int(TPascalLexer::StyleAssembler);
  QTest::newRow("asm keyword") << "asm" << int(TPascalLexer::StyleReservedWord);
  QTest::newRow("whitespace") << "    Num" << int(TPascalLexer::StyleWhitespace);
}

void TstPascalLexer::tokensTakeTheirStyles() {
  QFETCH(QString, word);
  QFETCH(int, style);
  TPageEditor editor;
  TPascalLexer::attachTo(&editor);
  editor.setPageText(QStringLiteral("program Exemplo;\nvar Texto: String;\n    Num  : Integer;\n"
                                    "{$R *.res}\nbegin\n// Comentario1\n"
                                    "  Texto := 'Exemplo Tarvelo';\n  Num := 123 + $FF + #65;\n"
                                    "  if 1.5e3 <> Num then;\n  asm\n    add AD;\n  end;\nend.\n"));
  editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
  QCOMPARE(StyleOfWord(&editor, word), style);
}

void TstPascalLexer::coloursFollowTheColourItems() {
  TPageEditor editor;
  TPascalLexer *lexer = TPascalLexer::attachTo(&editor);
  // Distinct colours per item; every flag set on item 3, which must show none of them.
  std::array<TColourItem, ColourItemCount> items{};
  for (int n = 0; n < ColourItemCount; ++n) {
    items[n].foreground = 0x010203 * (n + 1);
    items[n].background = 0xFFFFFF - 0x000102 * (n + 1);
    items[n].bold = n == 0 || n == 3;
    items[n].italic = n == 1 || n == 3;
    items[n].underline = n == 4 || n == 3;
    items[n].strikeOut = n == 9 || n == 3;
  }
  QFont font(QStringLiteral("Courier New"), 13);
  lexer->applyColourItems(items, font, 0x00F0F0F0);
  editor.setPageText(QStringLiteral("program p; { c } x := 'abc' < 2;\n"));
  editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);

  for (int style = 0; style < TPascalLexer::StyleCount; ++style) {
    const int n = TPascalLexer::colourItemOf(style);
    QVERIFY(n != 6 && n != 13);
    const auto s = static_cast<unsigned long>(style);
    QCOMPARE(int(editor.SendScintilla(QsciScintilla::SCI_STYLEGETFORE, s)), items[n].foreground);
    QCOMPARE(int(editor.SendScintilla(QsciScintilla::SCI_STYLEGETBACK, s)), items[n].background);
    // Scintilla reports QScintilla's weight as 0, so boldness is read from the lexer.
    QCOMPARE(lexer->font(style).bold(), n == 0);
    QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_STYLEGETITALIC, s) != 0, n == 1);
    QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_STYLEGETUNDERLINE, s) != 0, n == 4);
    QCOMPARE(lexer->font(style).pointSize(), 13);
  }
  QCOMPARE(Rgb(lexer->paper(QsciScintillaBase::STYLE_DEFAULT)), 0x00F0F0F0);
  QCOMPARE(int(TPascalLexer::colourItemOf(TPascalLexer::StyleAngleBracket)), 5);

  // Strike-out is drawn by an indicator in the string's colour, only over the string.
  const auto ind = static_cast<unsigned long>(TPascalLexer::StrikeIndicator);
  const long stringAt = editor.text().indexOf(QLatin1Char('\''));
  const long value = editor.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, ind, stringAt);
  QCOMPARE(int(value & 0xFFFFFF), items[9].foreground);
  QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, ind, 0L), 0L);
  // Taking strike-out away clears the indicator once the text is styled again.
  items[9].strikeOut = false;
  lexer->applyColourItems(items, font);
  editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
  QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, ind, stringAt), 0L);
}

QTEST_MAIN(TstPascalLexer)
#include "tst_pascallexer.moc"
