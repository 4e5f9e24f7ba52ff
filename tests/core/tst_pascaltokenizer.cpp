// The Pascal tokenizer on tricky lines, on whole texts, resumed from line states, and fuzzed.
#include "scanner/pascaltokenizer.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

namespace PS = PascalLineState;

namespace {
// Short tags keep the expected token strings in line_data compact; any value outside the switch
// shows as "?".
const char *KindName(TPascalTokenKind k) {
  switch (k) {
  case TPascalTokenKind::ReservedWord:
    return "kw";
  case TPascalTokenKind::Comment:
    return "com";
  case TPascalTokenKind::Directive:
    return "dir";
  case TPascalTokenKind::Whitespace:
    return "ws";
  case TPascalTokenKind::Identifier:
    return "id";
  case TPascalTokenKind::Symbol:
    return "sym";
  case TPascalTokenKind::Assembler:
    return "asm";
  case TPascalTokenKind::Number:
    return "num";
  case TPascalTokenKind::String:
    return "str";
  case TPascalTokenKind::Character:
    return "chr";
  case TPascalTokenKind::Hex:
    return "hex";
  case TPascalTokenKind::Float:
    return "flt";
  }
  return "?";
}

bool ValidKind(TPascalTokenKind k) {
  const int v = int(k);
  // Accepts 0 through 12 except 6; CoverageFault uses it to reject kinds the tokenizer should
  // never hand out.
  return v >= 0 && v <= 12 && v != 6;
}

// "kind(text)" for every token but whitespace, line breaks written as \n and \r.
QString Render(QStringView text, const std::vector<TPascalToken> &tokens) {
  // Whitespace tokens are left out, so the expected strings do not depend on how runs of blanks
  // are split.
  QStringList parts;
  for (const TPascalToken &t : tokens) {
    if (t.kind == TPascalTokenKind::Whitespace)
      continue;
    QString s = text.mid(t.start, t.length).toString();
    // Escaping the line breaks keeps each expected string on one line and makes the breaks inside
    // comment and asm tokens visible.
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
    parts << QStringLiteral("%1(%2)").arg(QLatin1String(KindName(t.kind)), s);
  }
  return parts.join(QLatin1Char(' '));
}

// Empty when the tokens cover [0, size) in order without gaps and carry sound fields.
QString CoverageFault(const std::vector<TPascalToken> &tokens, qsizetype size) {
  // pos is the end of the prefix covered so far, and each token must start exactly there.
  int pos = 0;
  for (const TPascalToken &t : tokens) {
    if (t.start != pos)
      return QStringLiteral("gap or overlap at %1").arg(pos);
    if (t.length <= 0)
      return QStringLiteral("empty token at %1").arg(pos);
    if (!ValidKind(t.kind))
      return QStringLiteral("bad kind at %1").arg(pos);
    // A word number must be set (>= 0) for reserved words and only for them, and it must be below
    // the word count.
    if ((t.kind == TPascalTokenKind::ReservedWord) != (t.word >= 0) ||
        t.word >= TPascalTokenizer::reservedWordCount())
      return QStringLiteral("bad word number at %1").arg(pos);
    pos += t.length;
  }
  // The final check catches a token list that stops short of the text's end.
  return pos == size ? QString() : QStringLiteral("covers %1 of %2").arg(pos).arg(size);
}

// The kind of every character of the text.
QList<int> KindPerUnit(const std::vector<TPascalToken> &tokens, qsizetype size) {
  // Characters no token covers keep -1; the i < size bound keeps a token that runs too long from
  // writing past the list.
  QList<int> kinds(size, -1);
  for (const TPascalToken &t : tokens)
    for (int i = t.start; i < t.start + t.length && i < size; ++i)
      kinds[i] = int(t.kind);
  return kinds;
}

// The byte form, with its byte positions turned back into character positions.
QList<int> KindPerUnitViaUtf8(QStringView text, int state, int *outState) {
  // Tokenizes the UTF-8 bytes instead of the UTF-16 text; the loop below then gives each UTF-16
  // unit the kind of its first byte.
  const QByteArray utf8 = text.toUtf8();
  TPascalTokenizer t;
  *outState = t.tokenizeLine(QByteArrayView(utf8), state);
  QList<int> byteKinds = KindPerUnit(t.tokens(), utf8.size());
  QList<int> kinds;
  int b = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char32_t c = text[i].unicode();
    kinds << byteKinds.value(b, -1);
    // A surrogate pair is one 4-byte UTF-8 character, so both units take that character's kind;
    // e.g. the emoji in the fuzz pieces moves b by 4 and i by 2.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size()) {
      kinds << byteKinds.value(b, -1);
      ++i;
      b += 4;
    } else {
      // Other units take 1, 2 or 3 bytes by value; e.g. 'ç' (0xE7) is below 0x800, so it takes 2
      // bytes.
      b += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }
  }
  return kinds;
}
} // namespace

class TstPascalTokenizer : public QObject {
  Q_OBJECT
private slots:
  void line_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("stateIn");
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<int>("stateOut");

    QTest::newRow("program header")
        << "program Exemplo;" << PS::Normal << "kw(program) id(Exemplo) sym(;)" << PS::Normal;
    QTest::newRow("reserved words in any case")
        << "BEGIN End bEgIn" << PS::Normal << "kw(BEGIN) kw(End) kw(bEgIn)" << PS::Normal;
    QTest::newRow("words that only contain reserved words")
        << "endif beginx _end end_ asm2" << PS::Normal
        << "id(endif) id(beginx) id(_end) id(end_) id(asm2)" << PS::Normal;
    QTest::newRow("resource directive")
        << "{$R *.res}" << PS::Normal << "dir({$R *.res})" << PS::Normal;
    QTest::newRow("paren directive")
        << "(*$I+*) x" << PS::Normal << "dir((*$I+*)) id(x)" << PS::Normal;
    QTest::newRow("brace comment holds paren opener")
        << "{ (* } x" << PS::Normal << "com({ (* }) id(x)" << PS::Normal;
    QTest::newRow("paren comment holds brace")
        << "(* { *) y" << PS::Normal << "com((* { *)) id(y)" << PS::Normal;
    QTest::newRow("line comment holds openers")
        << "a // { (* 'x" << PS::Normal << "id(a) com(// { (* 'x)" << PS::Normal;
    // In "(*)" the star of the opener cannot also start the closer, so the comment stays open.
    QTest::newRow("paren-star-paren does not close")
        << "(*)" << PS::Normal << "com((*))" << PS::InParenComment;
    QTest::newRow("empty braces") << "{}x" << PS::Normal << "com({}) id(x)" << PS::Normal;
    QTest::newRow("brace comment left open")
        << "x { begin" << PS::Normal << "id(x) com({ begin)" << PS::InBraceComment;
    QTest::newRow("paren comment left open")
        << "(* end" << PS::Normal << "com((* end)" << PS::InParenComment;
    QTest::newRow("directive left open")
        << "{$IFDEF X" << PS::Normal << "dir({$IFDEF X)" << PS::InBraceDirective;
    QTest::newRow("paren directive left open")
        << "(*$I" << PS::Normal << "dir((*$I)" << PS::InParenDirective;
    QTest::newRow("resume brace comment")
        << "still } begin" << PS::InBraceComment << "com(still }) kw(begin)" << PS::Normal;
    QTest::newRow("resume paren comment past a brace")
        << "a } b *) end" << PS::InParenComment << "com(a } b *)) kw(end)" << PS::Normal;
    QTest::newRow("resume paren comment, still open")
        << "no close }" << PS::InParenComment << "com(no close })" << PS::InParenComment;
    QTest::newRow("resume directive")
        << "DEBUG} x" << PS::InBraceDirective << "dir(DEBUG}) id(x)" << PS::Normal;
    QTest::newRow("resume paren directive")
        << "+*)" << PS::InParenDirective << "dir(+*))" << PS::Normal;
    QTest::newRow("string with doubled quote")
        << "s := 'it''s';" << PS::Normal << "id(s) sym(:) sym(=) str('it''s') sym(;)" << PS::Normal;
    QTest::newRow("unterminated string ends at line end")
        << "s := 'abc { x" << PS::Normal << "id(s) sym(:) sym(=) str('abc { x)" << PS::Normal;
    QTest::newRow("reserved words in strings and comments")
        << "'begin' {end} // if" << PS::Normal << "str('begin') com({end}) com(// if)"
        << PS::Normal;
    QTest::newRow("floats and integers")
        << "1.5e3 2E-4 1.5 7 3e+2" << PS::Normal << "flt(1.5e3) flt(2E-4) flt(1.5) num(7) flt(3e+2)"
        << PS::Normal;
    // A second dot right after the first makes "1..10" a range, so neither number is read as a
    // float.
    QTest::newRow("range is not a float")
        << "1..10" << PS::Normal << "num(1) sym(.) sym(.) num(10)" << PS::Normal;
    // An 'e' with no digits after it is not part of the number, so it becomes an identifier.
    QTest::newRow("exponent without digits")
        << "1e x" << PS::Normal << "num(1) id(e) id(x)" << PS::Normal;
    // A quoted text of exactly one character is a chr token, and a doubled quote counts as one
    // character, so '''' is chr as well.
    QTest::newRow("character literals")
        << "#65#$41'a' '''' 'bc'" << PS::Normal << "chr(#65) chr(#$41) chr('a') chr('''') str('bc')"
        << PS::Normal;
    QTest::newRow("lone hash") << "# x" << PS::Normal << "sym(#) id(x)" << PS::Normal;
    // A lone '$' is a symbol, and a hex number stops at the first non-hex character, so "$1g"
    // splits into hex($1) and id(g).
    QTest::newRow("hex") << "$FF $ $1g" << PS::Normal << "hex($FF) sym($) hex($1) id(g)"
                         << PS::Normal;
    // '&' before letters escapes a reserved word into an identifier; before 8, which is not an
    // octal digit, '&' is left as a symbol.
    QTest::newRow("octal, binary, escaped word")
        << "&17 %101 &begin & % &8" << PS::Normal
        << "num(&17) num(%101) id(&begin) sym(&) sym(%) sym(&) num(8)" << PS::Normal;
    QTest::newRow("asm block on one line")
        << "asm mov ax, bx end;" << PS::Normal << "kw(asm) asm( mov ax, bx ) kw(end) sym(;)"
        << PS::Normal;
    QTest::newRow("asm opens a block") << "  asm" << PS::Normal << "kw(asm)" << PS::InAsm;
    QTest::newRow("asm body keeps comments")
        << "  mov eax, 1 { end } // end" << PS::InAsm
        << "asm(  mov eax, 1 ) com({ end }) asm( ) com(// end)" << PS::InAsm;
    // An end inside quotes does not close the asm block; only the bare end does, which returns the
    // state to Normal.
    QTest::newRow("asm quoted end does not close")
        << "  db 'end', 0FFh end." << PS::InAsm << "asm(  db 'end', 0FFh ) kw(end) sym(.)"
        << PS::Normal;
    // States are bit flags, so a comment opened inside an asm block keeps the asm bit as well.
    QTest::newRow("comment opened in asm")
        << "{ open" << PS::InAsm << "com({ open)" << (PS::InAsm | PS::InBraceComment);
    QTest::newRow("comment closed in asm, then END")
        << "} END" << (PS::InAsm | PS::InBraceComment) << "com(}) asm( ) kw(END)" << PS::Normal;
    QTest::newRow("asm inside a comment is no block")
        << "{ asm } x" << PS::Normal << "com({ asm }) id(x)" << PS::Normal;
    // Non-ASCII letters continue an identifier, and 'é' is one character, so it is chr and not
    // str.
    QTest::newRow("non-ASCII") << "ação := 'é'; 'ção'" << PS::Normal
                               << "id(ação) sym(:) sym(=) chr('é') sym(;) str('ção')" << PS::Normal;
    // The line break is left out of the comment token; Render hides it because it is whitespace.
    QTest::newRow("line break ends a line comment")
        << "x // c\r\n"
        << PS::Normal << "id(x) com(// c)" << PS::Normal;
    QTest::newRow("assignment symbols")
        << "a:=b^.c[1]" << PS::Normal
        << "id(a) sym(:) sym(=) id(b) sym(^) sym(.) id(c) sym([) num(1) sym(])" << PS::Normal;
    // Bits that mean nothing to the tokenizer are dropped, so the line starts and ends in Normal.
    QTest::newRow("unknown state bits ignored") << "x" << 0x7f0 << "id(x)" << PS::Normal;
  }
  void line() {
    QFETCH(QString, line);
    QFETCH(int, stateIn);
    QFETCH(QString, tokens);
    QFETCH(int, stateOut);
    TPascalTokenizer t;
    const int out = t.tokenizeLine(QStringView(line), stateIn);
    QCOMPARE(CoverageFault(t.tokens(), line.size()), QString());
    QCOMPARE(Render(line, t.tokens()), tokens);
    QCOMPARE(out, stateOut);
    // The byte form splits the same characters into the same kinds.
    int byteOut = -1;
    // Checked per character because the byte form counts in UTF-8 bytes, so its token positions
    // differ from the UTF-16 ones.
    QCOMPARE(KindPerUnitViaUtf8(line, stateIn, &byteOut), KindPerUnit(t.tokens(), line.size()));
    QCOMPARE(byteOut, stateOut);
  }

  void wholeText() {
    // Lines end at \r\n, \n or a lone \r. A comment, asm block or directive that spans a break
    // comes back as one token per line, with the state carried across.
    const QString text = QStringLiteral("program P; { a\r\nb } var\nasm\r  mov (* end *)\nEND;\n"
                                        "(*$IFDEF\nX*) s := 'x");
    const std::vector<TPascalToken> tokens = TPascalTokenizer::tokenizeText(text);
    QCOMPARE(CoverageFault(tokens, text.size()), QString());
    QCOMPARE(
        Render(text, tokens),
        QStringLiteral("kw(program) id(P) sym(;) com({ a\\r\\n) com(b }) kw(var) kw(asm) asm(\\r) "
                       "asm(  mov ) com((* end *)) asm(\\n) kw(END) sym(;) dir((*$IFDEF\\n) "
                       "dir(X*)) id(s) sym(:) sym(=) str('x)"));
  }

  void reservedWords_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("reserved");
    QTest::newRow("lower") << "begin" << true;
    QTest::newRow("mixed") << "ImPlEmEnTaTiOn" << true;
    // The longest reserved word; "implementations" below is one character longer and must be
    // rejected.
    QTest::newRow("longest") << "resourcestring" << true;
    QTest::newRow("object pascal") << "finalization" << true;
    QTest::newRow("class") << "class" << true;
    QTest::newRow("too long") << "implementations" << false;
    QTest::newRow("prefix") << "beg" << false;
    QTest::newRow("underscore") << "en_d" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("one letter") << "a" << false;
    QTest::newRow("call, not a word") << "writeln" << false;
    // Standard routine names such as write and writeln stay identifiers.
    QTest::newRow("write stays an identifier") << "write" << false;
    QTest::newRow("non-ASCII") << "fimç" << false;
  }
  void reservedWords() {
    QFETCH(QString, word);
    QFETCH(bool, reserved);
    // A negative index means not reserved; for reserved words, reservedWord gives back the
    // lower-case form.
    const int index = TPascalTokenizer::reservedWordIndex(word);
    QCOMPARE(index >= 0, reserved);
    if (reserved)
      QCOMPARE(TPascalTokenizer::reservedWord(index), word.toLower());
  }

  void everyReservedWordIsFound() {
    for (int i = 0; i < TPascalTokenizer::reservedWordCount(); ++i) {
      const QString w = TPascalTokenizer::reservedWord(i);
      // Looking up each word in upper case must give its own index back: the search ignores case
      // and no word appears twice.
      QCOMPARE(TPascalTokenizer::reservedWordIndex(w.toUpper()), i);
    }
  }

  // Random texts made of the characters and fragments that steer the tokenizer. Checks that
  // tokens always cover the text, that resuming line by line from the carried state gives every
  // character the kind it gets when the whole text is tokenized as one line, and that the byte
  // form agrees. TARVELO_FUZZ_SECONDS runs it longer; TARVELO_FUZZ_SEED repeats a run.
  void fuzz() {
    // Runs for 2 seconds unless the variable sets another number.
    const int seconds = qEnvironmentVariableIsSet("TARVELO_FUZZ_SECONDS")
                            ? qEnvironmentVariableIntValue("TARVELO_FUZZ_SECONDS")
                            : 2;
    // The fixed default seed makes every run give the same texts, so a failure repeats until the
    // seed is changed.
    const quint32 seed = qEnvironmentVariableIsSet("TARVELO_FUZZ_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TARVELO_FUZZ_SEED"))
                             : 20240611u;
    QRandomGenerator rng(seed);
    // Pieces include NUL, a lone low surrogate (0xDC00) and an emoji that is a surrogate pair, to
    // test the unit and byte counting.
    static const QStringList pieces = {"{",
                                       "}",
                                       "(*",
                                       "*)",
                                       "{$",
                                       "(*$",
                                       "//",
                                       "'",
                                       "''",
                                       "#",
                                       "#$",
                                       "$",
                                       "&",
                                       "%",
                                       "asm",
                                       "ASM",
                                       "end",
                                       "End",
                                       "begin",
                                       " ",
                                       "  ",
                                       "\n",
                                       "\r\n",
                                       "\r",
                                       "\t",
                                       "1",
                                       "9",
                                       ".",
                                       "e",
                                       "E",
                                       "-",
                                       "+",
                                       "x",
                                       "_",
                                       "F",
                                       "(",
                                       ")",
                                       "*",
                                       "/",
                                       "ç",
                                       "😀",
                                       "\"",
                                       "0",
                                       ";",
                                       "a",
                                       "implementation",
                                       QString(QChar(0)),
                                       QString(QChar(0xDC00))};
    QElapsedTimer clock;
    clock.start();
    qint64 texts = 0;
    // One tokenizer is reused for every text, so tokens() must show only the latest call's result.
    TPascalTokenizer line;
    while (clock.elapsed() < seconds * 1000) {
      QString text;
      // bounded(1, 60) excludes 60, so a text has 1 to 59 pieces.
      const int parts = int(rng.bounded(1, 60));
      for (int i = 0; i < parts; ++i)
        text += pieces[int(rng.bounded(pieces.size()))];
      // Any combination of state bits, including ones that never come out of a real line, is a
      // valid start state.
      const int stateIn = int(rng.bounded(0, PS::AllBits + 1));

      const std::vector<TPascalToken> whole = TPascalTokenizer::tokenizeText(text, stateIn);
      const QString fault = CoverageFault(whole, text.size());
      if (!fault.isEmpty())
        QFAIL(qPrintable(QStringLiteral("seed %1 text %2: %3").arg(seed).arg(texts).arg(fault)));

      const int oneLineState = line.tokenizeLine(QStringView(text), stateIn);
      // The returned state has no bits outside AllBits, and its open part is at most 4.
      QVERIFY((oneLineState & ~PS::AllBits) == 0 && (oneLineState & PS::OpenMask) <= 4);
      // tokenizeLine reads the whole text in one call, while tokenizeText splits it into lines and
      // carries the state, so each character must get the same kind both ways.
      if (KindPerUnit(line.tokens(), text.size()) != KindPerUnit(whole, text.size()))
        QFAIL(qPrintable(QStringLiteral("seed %1 text %2: line-by-line kinds differ for %3")
                             .arg(seed)
                             .arg(texts)
                             .arg(text)));
      // A lone surrogate has no UTF-8 form (it becomes '?'), so only real text is compared.
      int byteState = oneLineState;
      // The round trip check comes first and && stops there, so texts with a lone surrogate never
      // reach KindPerUnitViaUtf8.
      const bool byteFormDiffers = QString::fromUtf8(text.toUtf8()) == text &&
                                   (KindPerUnitViaUtf8(text, stateIn, &byteState) !=
                                        KindPerUnit(line.tokens(), text.size()) ||
                                    byteState != oneLineState);
      if (byteFormDiffers)
        QFAIL(qPrintable(QStringLiteral("seed %1 text %2: byte form differs for %3")
                             .arg(seed)
                             .arg(texts)
                             .arg(text)));
      ++texts;
    }
    qInfo("fuzz: %lld texts in %d s without a fault (seed %u)", texts, seconds, seed);
    // Fails if the time ran out before even one text was checked.
    QVERIFY(texts > 0);
  }
};

QTEST_GUILESS_MAIN(TstPascalTokenizer)
#include "tst_pascaltokenizer.moc"
