// Tests of the message catalogue reader: matching, putting pieces back, the index, finding the
// compiler's catalogues, and catalogues that are broken in every way a file can be.
#include "toolchain/compilermessages.h"
#include "toolchain/messagecatalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// qFatal stops the whole run, so a missing fixture cannot pass for an empty catalogue.
QByteArray fixtureBytes(const QString &name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/catalogue/") + name);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("missing fixture %s", qPrintable(name));
  return file.readAll();
}

// Both files must decode. If either fails, the result is an empty catalogue, as with the binary
// inputs in garbledCatalogues.
TMessageCatalogue fromBytes(const QByteArray &english, const QByteArray &portuguese) {
  const std::optional<QString> en = TMessageCatalogue::decodeCatalogue(english);
  const std::optional<QString> pt = TMessageCatalogue::decodeCatalogue(portuguese);
  if (!en || !pt)
    return {};
  return TMessageCatalogue::fromTexts(*en, *pt);
}

TMessageCatalogue fixture() {
  return fromBytes(fixtureBytes(QStringLiteral("english.msg")),
                   fixtureBytes(QStringLiteral("portuguese.msg")));
}

// One line to translate, the class letter of its line, and the one translation it may get.
struct Probe {
  QString text;
  QChar cls;
  QString expected; // null: no translation
};

// Lines whose translation a damaged catalogue may lose but never change.
QList<Probe> probes() {
  // Each expected text is the one that translateText_data gives with the undamaged fixture, so any
  // other result points to damage leaking through.
  return {
      {QStringLiteral("Identifier not found \"WRITELNX\""), u'E',
       QStringLiteral("Identificador não encontrado \"WRITELNX\"")},
      {QStringLiteral("Incompatible types: got \"ShortString\" expected \"LongInt\""), u'E',
       QStringLiteral("Tipos incompatíveis: esperado \"LongInt\", recebido \"ShortString\"")},
      {QStringLiteral("Wrong number of arguments for Foo: 1 given, 2 wanted"), u'E',
       QStringLiteral("Número errado de argumentos para Foo: 2 esperados, 1 dados")},
      {QStringLiteral("Parameter \"x\" not used"), u'H', QString()},
      {QStringLiteral("Variable x not used"), u'H', QStringLiteral("Variable x não usado")},
      {QStringLiteral("range check error while evaluating constants"), u'W',
       QStringLiteral("erro de faixa ao avaliar constantes (alerta)")},
      {QStringLiteral("Compilation aborted"), u'F', QStringLiteral("Compilação abortada")},
      {QStringLiteral("Line ended by 12 bytes"), u'E',
       QStringLiteral("Linha terminada por 12 bytes")},
  };
}

// A probe may lose its translation but may not change it. For the probe with a null expected text,
// any translation at all fails.
void checkProbes(const TMessageCatalogue &catalogue, const char *what) {
  for (const Probe &p : probes()) {
    const std::optional<QString> got = catalogue.translateText(p.text, p.cls);
    if (got && *got != p.expected)
      QFAIL(qPrintable(
          QStringLiteral("%1: \"%2\" became \"%3\"").arg(QLatin1String(what), p.text, *got)));
  }
}

// Characters a translation can only hold when a broken catalogue leaked them through.
bool looksBroken(const QString &text) {
  // Flags U+FFFD from failed decoding, any character below 0x20 (which covers line ends and NUL),
  // and other control characters.
  for (const QChar c : text) {
    if (c == QChar::ReplacementCharacter || c.unicode() < 0x20 ||
        c.category() == QChar::Other_Control)
      return true;
  }
  return false;
}

} // namespace

// Tests the parsing of catalogues from bytes or files, matching with placeholders, splitting of
// compiler lines, the built-in override table, the word index, code pages, where the compiler's
// catalogues are found, and damaged catalogues.
class TstMessageCatalogue : public QObject {
  Q_OBJECT

private slots:
  void translateText_data();
  void translateText();
  void skippedEntries();
  void splitCompilerLine_data();
  void splitCompilerLine();
  void translateLine_data();
  void translateLine();
  void overrides_data();
  void overrides();
  void indexKeepsCandidatesFew();
  void longLinesStayBounded();
  void codePages_data();
  void codePages();
  void unreadableFiles();
  void messageDirForBinDir_data();
  void messageDirForBinDir();
  void truncatedCatalogues();
  void garbledCatalogues();
};

void TstMessageCatalogue::translateText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("cls");
  QTest::addColumn<QString>("expected"); // null: stays untranslated

  // The placeholder takes the piece WRITELNX, and the Portuguese text puts it back in its own
  // place.
  QTest::newRow("one placeholder") << "Identifier not found \"WRITELNX\""
                                   << "E"
                                   << "Identificador não encontrado \"WRITELNX\"";
  // An empty piece still matches.
  QTest::newRow("empty piece") << "Identifier not found \"\""
                               << "E"
                               << "Identificador não encontrado \"\"";
  // Matching covers the whole text, so the piece runs to the last quote and holds a"b.
  QTest::newRow("piece holding the closing quote") << "Identifier not found \"a\"b\""
                                                   << "E"
                                                   << "Identificador não encontrado \"a\"b\"";
  // Pieces move with their placeholders: $1 is "ShortString" and $2 is "LongInt", and the
  // Portuguese puts $2 first.
  QTest::newRow("two placeholders swapped")
      << "Incompatible types: got \"ShortString\" expected \"LongInt\""
      << "E"
      << "Tipos incompatíveis: esperado \"LongInt\", recebido \"ShortString\"";
  QTest::newRow("pieces with blanks and quotes")
      << "Incompatible types: got \"Array Of Const\" expected \"set of \"x\"\""
      << "E"
      << "Tipos incompatíveis: esperado \"set of \"x\"\", recebido \"Array Of Const\"";
  // A piece is put in once, as text. A "$2" inside it is not replaced again.
  QTest::newRow("piece that looks like a placeholder is not expanded again")
      << "Incompatible types: got \"$2\" expected \"x\""
      << "E"
      << "Tipos incompatíveis: esperado \"x\", recebido \"$2\"";
  // Foo, 1 and 2 fill three placeholders. The Portuguese gives the numbers in the opposite order.
  QTest::newRow("three placeholders reordered")
      << "Wrong number of arguments for Foo: 1 given, 2 wanted"
      << "E"
      << "Número errado de argumentos para Foo: 2 esperados, 1 dados";
  // A placeholder may appear more than once in the Portuguese, and each place gets the same piece.
  QTest::newRow("placeholder repeated in Portuguese")
      << "Parameter Width hides field FWidth"
      << "W"
      << "O parâmetro Width esconde o campo FWidth (renomeie Width)";
  // When the English repeats a placeholder, both places must hold the same piece. Here both hold
  // 7, and the translation uses it once.
  QTest::newRow("placeholder repeated in English, same piece")
      << "Mode 7 not supported (section: \"7\")"
      << "E"
      << "Modo 7 não suportado";
  // The two places hold 7 and 8, so the entry does not match.
  QTest::newRow("placeholder repeated in English, different pieces")
      << "Mode 7 not supported (section: \"8\")"
      << "E" << QString();
  // Brackets, dots, pipes and backslashes in an entry are matched literally.
  QTest::newRow("regex-special characters are plain text")
      << "Operator (*) [x] {1,2} ^$ | . + ? \\ is illegal for \"a.b\""
      << "E"
      << "Operador (*) [x] {1,2} ^$ | . + ? \\ é ilegal para \"a.b\"";
  // An 'X' where the entry has '.' fails, which shows that '.' is not read as any character.
  QTest::newRow("regex-special text does not match loosely")
      << "Operator (*) [x] {1,2} ^$ | X + ? \\ is illegal for \"a.b\""
      << "E" << QString();
  // "$FF" is matched and kept as text, not read as a placeholder.
  QTest::newRow("$ before a letter is plain text") << "Value $FF is out of range for Byte"
                                                   << "E"
                                                   << "Valor $FF fora da faixa para Byte";
  // A closer entry with no Portuguese text wins over a looser entry that has one, so the line
  // stays in English.
  QTest::newRow("no Portuguese text beats a looser entry") << "Parameter \"x\" not used"
                                                           << "H" << QString();
  // When only the looser entry fits, its Portuguese is used.
  QTest::newRow("looser entry where nothing closer fits") << "Variable x not used"
                                                          << "H"
                                                          << "Variable x não usado";
  // Two entries share this English text. The line's class letter picks between them.
  QTest::newRow("same English text, class of the line decides (W)")
      << "range check error while evaluating constants"
      << "W"
      << "erro de faixa ao avaliar constantes (alerta)";
  QTest::newRow("same English text, class of the line decides (E)")
      << "range check error while evaluating constants"
      << "E"
      << "erro de faixa ao avaliar constantes (erro)";
  // With no class letter, the entry that comes first in the catalogue is used.
  QTest::newRow("same English text, no class: the first entry")
      << "range check error while evaluating constants"
      << ""
      << "erro de faixa ao avaliar constantes (alerta)";
  // The entry for the line's class has no Portuguese, so the translation of the entry with the
  // same English is used instead.
  QTest::newRow("same English text, the line's class has no Portuguese: its twin's")
      << "Found declaration: q(SmallInt);"
      << "E"
      << "Declaração encontrada: q(SmallInt);";
  QTest::newRow("text without placeholder") << "Compilation aborted"
                                            << "F"
                                            << "Compilação abortada";
  // The whole line must match the entry: neither a match at the start nor one at the end is
  // enough.
  QTest::newRow("whole text only, no prefix match") << "Compilation aborted now"
                                                    << "F" << QString();
  QTest::newRow("whole text only, no suffix match") << "Identifier not found \"X\" twice"
                                                    << "E" << QString();
  // Case counts: a lowercase 'i' does not match the catalogue's capital.
  QTest::newRow("case is kept as printed") << "identifier not found \"X\""
                                           << "E" << QString();
  QTest::newRow("entry without class word") << "no class word here X inside"
                                            << ""
                                            << "sem palavra de classe X aqui";
  // Entries whose Portuguese uses a placeholder the English lacks are not used.
  QTest::newRow("Portuguese placeholder only") << "Cannot open file \"a.pas\""
                                               << "E" << QString();
  QTest::newRow("Portuguese placeholder the English lacks") << "Unknown option -Z"
                                                            << "E" << QString();
  // A Portuguese text that only repeats the English gives no translation.
  QTest::newRow("Portuguese equal to English") << "Nothing to translate here"
                                               << "E" << QString();
  // Lines inside a help block are not entries. Entries after the block are read again.
  QTest::newRow("inside a help block") << "This line is inside a block"
                                       << "E" << QString();
  QTest::newRow("after a help block") << "Entry after the block \"z\""
                                      << "E"
                                      << "Entrada depois do bloco \"z\"";
  // The entry's line in the file ends in CR LF, and the CR does not become part of the text.
  QTest::newRow("CR LF line ends") << "Line ended by 12 bytes"
                                   << "E"
                                   << "Linha terminada por 12 bytes";
  QTest::newRow("matches nothing") << "Operator is not overloaded"
                                   << "E" << QString();
  // An entry made of a placeholder alone would match anything, so it is never used.
  QTest::newRow("placeholder-only entry matches nothing") << "anything at all"
                                                          << "E" << QString();
  QTest::newRow("empty text") << ""
                              << "E" << QString();
}

void TstMessageCatalogue::translateText() {
  QFETCH(QString, text);
  QFETCH(QString, cls);
  QFETCH(QString, expected);
  const TMessageCatalogue catalogue = fixture();
  // An empty class column becomes a null QChar, which means the line has no class.
  const std::optional<QString> got =
      catalogue.translateText(text, cls.isEmpty() ? QChar() : cls.front());
  // A null expected text means no translation. Comparing with std::nullopt fails on any result.
  if (expected.isNull())
    QCOMPARE(got, std::nullopt);
  else
    QCOMPARE(got.value_or(QStringLiteral("<none>")), expected);
}

void TstMessageCatalogue::skippedEntries() {
  const TMessageCatalogue catalogue = fixture();
  QStringList names;
  // Each skipped entry is reported as text starting with its name and a ':'. The names must appear
  // in file order.
  for (const QString &s : catalogue.skippedEntries())
    names.append(s.section(u':', 0, 0));
  QCOMPARE(names, QStringList({"demo_e_only", "demo_e_glued", "demo_e_colon"}));
  // The help block and the skipped entries are not counted.
  QCOMPARE(catalogue.size(), 20);
  // A default-constructed catalogue is empty and translates nothing, even with the class argument
  // left out.
  QVERIFY(TMessageCatalogue().isEmpty());
  QCOMPARE(TMessageCatalogue().translateText(u"Compilation aborted"), std::nullopt);
}

void TstMessageCatalogue::splitCompilerLine_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("found");
  QTest::addColumn<QString>("position");
  QTest::addColumn<QString>("classWord");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("number");

  // The position runs up to the closing parenthesis, before the class word. The number is -1 when
  // the line carries none.
  QTest::newRow("error") << "hello.pas(5,3) Error: Identifier not found \"X\"" << true
                         << "hello.pas(5,3)"
                         << "Error"
                         << "Identifier not found \"X\"" << -1;
  QTest::newRow("no column")
      << "hello.pas(12) Fatal: There were 2 errors compiling module, stopping" << true
      << "hello.pas(12)"
      << "Fatal"
      << "There were 2 errors compiling module, stopping" << -1;
  QTest::newRow("no position") << "Fatal: Compilation aborted" << true << ""
                               << "Fatal"
                               << "Compilation aborted" << -1;
  // A number in parentheses right after the class word is taken out of the text and returned.
  QTest::newRow("message number") << "a.pas(6,3) Error: (5000) Identifier not found \"x\"" << true
                                  << "a.pas(6,3)"
                                  << "Error"
                                  << "Identifier not found \"x\"" << 5000;
  // Parentheses that hold no digits stay in the text, and the number remains -1.
  QTest::newRow("parenthesis that is no number")
      << "a.pas(6,3) Error: (x) y" << true << "a.pas(6,3)"
      << "Error"
      << "(x) y" << -1;
  // The line break is not part of the text.
  QTest::newRow("line break kept off") << "a.pas(1,1) Hint: Unit \"crt\" not used in a\r\n"
                                       << true << "a.pas(1,1)"
                                       << "Hint"
                                       << "Unit \"crt\" not used in a" << -1;
  // The first class word with a colon after the position decides. A later "Error:" stays in the
  // text.
  QTest::newRow("leftmost marker decides")
      << "a.pas(2,1) Warning: Error: inside" << true << "a.pas(2,1)"
      << "Warning"
      << "Error: inside" << -1;
  QTest::newRow("note") << "a.pas(4,5) Note: Local variable \"i\" not used" << true << "a.pas(4,5)"
                        << "Note"
                        << "Local variable \"i\" not used" << -1;
  QTest::newRow("parentheses in the file name")
      << "exercicio (2).tpr(5,3) Error: Identifier not found \"x\"" << true
      << "exercicio (2).tpr(5,3)"
      << "Error"
      << "Identifier not found \"x\"" << -1;
  // The class word at its place after the position, not a class word in the file name.
  QTest::newRow("class word in the file name")
      << "notas Error: 2.pas(3,4) Error: Illegal expression" << true << "notas Error: 2.pas(3,4)"
      << "Error"
      << "Illegal expression" << -1;
  // The class word must start a word, so "XError:" is no marker.
  QTest::newRow("marker glued to a word is none") << "XError: nope" << false << ""
                                                  << ""
                                                  << "" << -1;
  QTest::newRow("no marker") << "Compiling hello.pas" << false << ""
                             << ""
                             << "" << -1;
  // A class word without a colon after it is no marker.
  QTest::newRow("class word without colon") << "Error while linking" << false << ""
                                            << ""
                                            << "" << -1;
}

void TstMessageCatalogue::splitCompilerLine() {
  QFETCH(QString, line);
  QFETCH(bool, found);
  // QTEST compares each part with the same-named column of the current row.
  const std::optional<TCompilerLineParts> parts = TMessageCatalogue::splitCompilerLine(line);
  QCOMPARE(parts.has_value(), found);
  if (!found)
    return;
  QTEST(parts->position.toString(), "position");
  QTEST(parts->classWord.toString(), "classWord");
  QTEST(parts->text.toString(), "text");
  QTEST(parts->number, "number");
}

void TstMessageCatalogue::translateLine_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("tag");
  QTest::addColumn<QString>("expected");

  // The result is the tag, the position, ": " and then the translated text. The English class word
  // does not appear.
  QTest::newRow("position kept")
      << "hello.pas(5,3) Error: Identifier not found \"WRITELNX\""
      << "[Erro] "
      << "[Erro] hello.pas(5,3): Identificador não encontrado \"WRITELNX\"";
  // The message number is used for the lookup and then dropped from the output.
  QTest::newRow("number dropped") << "hello.pas(5,3) Error: (5000) Identifier not found \"X\""
                                  << "[Erro] "
                                  << "[Erro] hello.pas(5,3): Identificador não encontrado \"X\"";
  // Number 1018 belongs to another entry. The text is matched instead and still finds the right
  // one.
  QTest::newRow("number of another entry falls back to the text")
      << "hello.pas(5,3) Error: (1018) Identifier not found \"X\""
      << "[Erro] "
      << "[Erro] hello.pas(5,3): Identificador não encontrado \"X\"";
  // The Error class of the line picks the error twin of the shared English text.
  QTest::newRow("class of the line chooses the entry")
      << "c.pas(9,14) Error: range check error while evaluating constants"
      << "[Erro] "
      << "[Erro] c.pas(9,14): erro de faixa ao avaliar constantes (erro)";
  // The catalogue's text names no file; neither does the body.
  QTest::newRow("no position") << "Fatal: Compilation aborted"
                               << "[Fatal] "
                               << "[Fatal] Compilação abortada";
  QTest::newRow("parentheses in the file name")
      << "exercicio (2).tpr(5,3) Error: Identifier not found \"x\""
      << "[Erro] "
      << "[Erro] exercicio (2).tpr(5,3): Identificador não encontrado \"x\"";
  // No entry matches, so there is no result, even though the line has a marker.
  QTest::newRow("no translation") << "hello.pas(5,3) Error: Operator is not overloaded"
                                  << "[Erro] " << QString();
  // Without a class word the line is not split, and translateLine gives no result.
  QTest::newRow("no marker") << "Identifier not found \"X\""
                             << "[Erro] " << QString();
}

void TstMessageCatalogue::translateLine() {
  QFETCH(QString, line);
  QFETCH(QString, tag);
  QFETCH(QString, expected);
  const std::optional<QString> got = fixture().translateLine(line, tag);
  if (expected.isNull())
    QCOMPARE(got, std::nullopt);
  else
    QCOMPARE(got.value_or(QStringLiteral("<none>")), expected);
}

// Our own texts for lines the compiler's catalogue leaves in English, words wrongly or cuts
// short; the lines are the real compiler's.
void TstMessageCatalogue::overrides_data() {
  // Each row holds a real compiler line and the override's expected result.
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("expected"); // null: not ours, the compiler's catalogue decides
  // A null expected pointer becomes a null QString, which means the override table has no entry
  // for that line.
  const auto row = [](const char *name, const char *line, const char *expected) {
    QTest::newRow(name) << QString::fromUtf8(line)
                        << (expected ? QString::fromUtf8(expected) : QString());
  };
  row("local const", "nao_usados.pas(3,7) Hint: Local const \"c\" is not used",
      "[Aviso] nao_usados.pas(3,7): Constante local \"c\" não é usada");
  row("local type", "nao_usados.pas(4,10) Hint: Local type \"t\" is not used",
      "[Aviso] nao_usados.pas(4,10): Tipo local \"t\" não é usado");
  row("local proc", "forward_not_solved.pas(2,11) Hint: Local proc \"q\" is not used",
      "[Aviso] forward_not_solved.pas(2,11): Procedimento local \"q\" não é usado");
  row("local label", "label_not_declared.pas(2,7) Hint: Local label \"fim\" is not used",
      "[Aviso] label_not_declared.pas(2,7): Rótulo local \"fim\" não é usado");
  // Kinds of local item without a text of their own get a general wording, with the English kind
  // word in parentheses.
  row("local of another kind", "a.pas(1,1) Hint: Local property \"w\" is not used",
      "[Aviso] a.pas(1,1): Identificador local \"w\" (property) não é usado");
  // The value and both bounds are carried into the Portuguese in their original order.
  row("range with bounds",
      "faixa.pas(4,8) Warning: range check error while evaluating constants (257 must be "
      "between 0 and 255)",
      "[Alerta] faixa.pas(4,8): Valor fora da faixa ao avaliar constantes (257 deve estar entre "
      "0 e 255)");
  row("record or object", "propriedade.pas(6,32) Error: Record or object type expected",
      "[Erro] propriedade.pas(6,32): Tipo registro ou objeto esperado");
  // The internal error number is kept. The tag follows the line's class, Fatal here and Error in
  // the next row.
  row("internal error", "for_real.pas(4,22) Fatal: Internal error 200611054",
      "[Fatal] for_real.pas(4,22): Erro interno do compilador (200611054): o compilador falhou; "
      "simplifique a linha indicada");
  row("internal error as an error", "web.pas(138,44) Error: Internal error 20231102",
      "[Erro] web.pas(138,44): Erro interno do compilador (20231102): o compilador falhou; "
      "simplifique a linha indicada");
  row("directive expression",
      "diretiva_if.pas(2,5) Error: Compile time expression: Wanted Boolean but got AnsiString at "
      "IF or ELSEIF",
      "[Erro] diretiva_if.pas(2,5): Expressão da diretiva de compilação: esperado Boolean, mas "
      "obtido AnsiString em IF ou ELSEIF");
  row("with on a non-record",
      "with_inteiro.pas(4,10) Error: Expression type must be class or record type, got LongInt",
      "[Erro] with_inteiro.pas(4,10): O tipo da expressão deve ser classe ou registro, mas é "
      "LongInt");
  row("comparison",
      "comparison_always_false.pas(5,8) Warning: Comparison might be always false due to range "
      "of constant and expression",
      "[Alerta] comparison_always_false.pas(5,8): A comparação pode ser sempre falsa pela faixa "
      "da constante e da expressão");
  row("parentheses in the file name",
      "exercicio (2).tpr(6,8) Warning: range check error while evaluating constants (300 must be "
      "between 0 and 255)",
      "[Alerta] exercicio (2).tpr(6,8): Valor fora da faixa ao avaliar constantes (300 deve "
      "estar entre 0 e 255)");
  // The override table does not cover this line. The result must be empty so that the compiler's
  // catalogue can decide.
  row("not ours", "a.pas(4,8) Error: Incompatible types: got \"Single\" expected \"LongInt\"",
      nullptr);
}

void TstMessageCatalogue::overrides() {
  QFETCH(QString, line);
  QFETCH(QString, expected);
  // CompilerMessageTag picks the tag from the line's class: Hint becomes "[Aviso] " and Warning
  // becomes "[Alerta] ", as the rows show.
  const std::optional<QString> got =
      TMessageCatalogue::overrides().translateLine(line, CompilerMessageTag(line));
  if (expected.isNull())
    QCOMPARE(got, std::nullopt);
  else
    QCOMPARE(got.value_or(QStringLiteral("<none>")), expected);
}

// The index must spare a line the walk through the whole catalogue: a line only meets the
// entries filed under its own words, however many entries there are.
void TstMessageCatalogue::indexKeepsCandidatesFew() {
  // Entry i is named gen_e_i and has the number 10000+i as five digits, for example 10042 for i =
  // 42. Its text holds the word w<i>x, which only that entry has.
  const auto build = [](int count) {
    QString en, pt;
    for (int i = 0; i < count; ++i) {
      en += QStringLiteral("gen_e_%1=%2_E_Generated problem w%1x with \"$1\" in $2\n")
                .arg(i)
                .arg(10000 + i, 5, 10, QLatin1Char('0'));
      pt += QStringLiteral("gen_e_%1=%2_E_Problema gerado w%1x com \"$1\" em $2\n")
                .arg(i)
                .arg(10000 + i, 5, 10, QLatin1Char('0'));
    }
    return TMessageCatalogue::fromTexts(en, pt);
  };
  const TMessageCatalogue small = build(50);
  const TMessageCatalogue large = build(20000);
  QCOMPARE(large.size(), 20000);
  // The line repeats "Generated problem" and "with", words that every entry shares, yet only entry
  // 42 holds "w42x". Both catalogue sizes must hand the line just that one entry.
  const QString line = QStringLiteral("Generated problem w42x with \"Generated problem\" in with");
  QCOMPARE(small.candidateCount(line), 1);
  QCOMPARE(large.candidateCount(line), 1);
  QCOMPARE(large.translateText(line, u'E'),
           QStringLiteral("Problema gerado w42x com \"Generated problem\" em with"));
  // A line with no indexed word meets no entries at all.
  QCOMPARE(large.candidateCount(u"nothing of the sort"), 0);
}

// A text whose placeholder repeats may need a search; a long line must not make it explode.
void TstMessageCatalogue::longLinesStayBounded() {
  const TMessageCatalogue catalogue = fixture();
  // 200000 quote characters, the very character that surrounds the repeated placeholder in the
  // English entry.
  const QString filler(200000, u'"');
  // Both places of the repeated placeholder hold the same filler, so the entry matches. The line
  // is about 400000 characters long.
  const QString line = QStringLiteral("Mode ") + filler +
                       QStringLiteral(" not supported (section: \"") + filler +
                       QStringLiteral("\")");
  QElapsedTimer timer;
  timer.start();
  // The filler appears once in the Portuguese, which keeps the placeholder only once.
  QCOMPARE(catalogue.translateText(line, u'E'),
           QStringLiteral("Modo ") + filler + QStringLiteral(" não suportado"));
  // Every occurrence of the middle text is a place the repeated piece could end.
  const QString mismatch = QStringLiteral("Mode ") +
                           QStringLiteral("a not supported (section: \"").repeated(5000) +
                           QStringLiteral("b\")");
  // The final 'b' breaks the match, and every earlier repetition has to be rejected without the
  // time blowing up.
  QCOMPARE(catalogue.translateText(mismatch, u'E'), std::nullopt);
  // The time is only logged. No limit is asserted.
  qInfo("a 400000-character line and one with 5000 places to try took %lld ms", timer.elapsed());
}

void TstMessageCatalogue::codePages_data() {
  QTest::addColumn<QByteArray>("portuguese");
  QTest::addColumn<QString>("expected"); // null: no translation

  // The Portuguese entry is written in UTF-8 bytes and matches the fixture's English entry for
  // "Identifier not found".
  const QByteArray entry = "demo_e_not_found=05000_E_Identificador n\xC3\xA3o encontrado \"$1\"\n";
  QTest::newRow("UTF-8 declared") << QByteArray("# CodePage 65001\n") + entry
                                  << "Identificador não encontrado \"X\"";
  // A file with no code-page line is read as UTF-8.
  QTest::newRow("UTF-8 undeclared") << entry << "Identificador não encontrado \"X\"";
  QTest::newRow("UTF-8 with CR LF")
      << QByteArray("# CodePage 65001\r\n") + QByteArray(entry).replace("\n", "\r\n")
      << "Identificador não encontrado \"X\"";
  // A byte that is not valid UTF-8 in a file declared UTF-8 must not produce a translation.
  QTest::newRow("Latin-1 bytes in a UTF-8 file")
      << QByteArray("# CodePage 65001\ndemo_e_not_found=05000_E_Identificador n\xE3o encontrado "
                    "\"$1\"\n")
      << QString();
  // The Portuguese's own curly quotes come through decoded, and the piece goes between them.
  QTest::newRow("Windows-1252 declared")
      << QByteArray("# CodePage 1252\ndemo_e_not_found=05000_E_Identificador n\xE3o encontrado "
                    "\x93$1\x94\n")
      << "Identificador não encontrado “X”";
  QTest::newRow("DOS 850 declared")
      << QByteArray("# CodePage 850\ndemo_e_not_found=05000_E_Identificador n\xC6o encontrado "
                    "\"$1\"\n")
      << "Identificador não encontrado \"X\"";
}

void TstMessageCatalogue::codePages() {
  QFETCH(QByteArray, portuguese);
  QFETCH(QString, expected);
  const std::optional<QString> decoded = TMessageCatalogue::decodeCatalogue(portuguese);
  // A code page this Qt cannot decode skips the row rather than failing it.
  if (!decoded)
    QSKIP("this Qt has no decoder for the declared code page");
  const TMessageCatalogue catalogue =
      TMessageCatalogue::fromTexts(QString::fromUtf8(fixtureBytes("english.msg")), *decoded);
  const std::optional<QString> got = catalogue.translateText(u"Identifier not found \"X\"", u'E');
  if (expected.isNull())
    QCOMPARE(got, std::nullopt);
  else
    QCOMPARE(got.value_or(QStringLiteral("<none>")), expected);
}

void TstMessageCatalogue::unreadableFiles() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString en = QStringLiteral(TEST_DATA_DIR "/catalogue/english.msg");
  const QString pt = QStringLiteral(TEST_DATA_DIR "/catalogue/portuguese.msg");
  // The two fixture files give the 20 entries that skippedEntries also counts.
  QCOMPARE(TMessageCatalogue::fromFiles(en, pt).size(), 20);
  // A missing file on either side, or a folder given as a file, gives an empty catalogue.
  QVERIFY(TMessageCatalogue::fromFiles(en, dir.filePath("missing.msg")).isEmpty());
  QVERIFY(TMessageCatalogue::fromFiles(dir.filePath("missing.msg"), pt).isEmpty());
  QVERIFY(TMessageCatalogue::fromFiles(en, dir.path()).isEmpty());
  QFile unknown(dir.filePath("unknown.msg"));
  QVERIFY(unknown.open(QIODevice::WriteOnly));
  unknown.write("# CodePage 99999\n" + fixtureBytes("portuguese.msg"));
  unknown.close();
  // An unknown declared code page rejects the whole Portuguese file.
  QVERIFY(TMessageCatalogue::fromFiles(en, unknown.fileName()).isEmpty());
  QFile empty(dir.filePath("empty.msg"));
  QVERIFY(empty.open(QIODevice::WriteOnly));
  empty.close();
  // An empty Portuguese file still lets the English entries load, but nothing is translated.
  const TMessageCatalogue noPortuguese = TMessageCatalogue::fromFiles(en, empty.fileName());
  QCOMPARE(noPortuguese.size(), 20);
  QCOMPARE(noPortuguese.translateText(u"Compilation aborted", u'F'), std::nullopt);
}

void TstMessageCatalogue::messageDirForBinDir_data() {
  // Layout lines: "d path" a folder, "f path" a file, "l path target" a link; paths under the
  // temporary root. expected is relative to the root, "" for none.
  QTest::addColumn<QStringList>("layout");
  QTest::addColumn<QString>("expected");

  // A compiler installed in its own folder, with msg/ beside it holding both catalogue files. The
  // program's bin/ and usr/bin start empty.
  const QStringList installed = {"d lib/fpc/3.2.2/msg",
                                 "f lib/fpc/3.2.2/ppcx64",
                                 "f lib/fpc/3.2.2/msg/errore.msg",
                                 "f lib/fpc/3.2.2/msg/errorptu.msg",
                                 "d usr/bin",
                                 "d prog/bin"};
  // Two links in a chain are followed to the real compiler, and msg/ is looked for beside it.
  QTest::newRow("link chain to the real compiler")
      << installed + QStringList{"l usr/bin/ppcx64 ../../lib/fpc/3.2.2/ppcx64",
                                 "l prog/bin/ppcx64 ../../usr/bin/ppcx64"}
      << "lib/fpc/3.2.2/msg";
  // msg/ can also be found two folders above the compiler's own folder.
  QTest::newRow("msg two folders above the compiler")
      << QStringList{"d fpc/msg",
                     "f fpc/msg/errore.msg",
                     "d fpc/bin/x86_64-linux",
                     "f fpc/bin/x86_64-linux/ppcx64",
                     "d prog/bin",
                     "l prog/bin/ppcx64 ../../fpc/bin/x86_64-linux/ppcx64"}
      << "fpc/msg";
  // The call below still names ppcx64, yet a compiler link under another native name leads to the
  // catalogue.
  QTest::newRow("another native compiler name")
      << QStringList{"d c/msg", "f c/msg/errore.msg", "f c/ppc386", "d prog/bin",
                     "l prog/bin/ppc386 ../../c/ppc386"}
      << "c/msg";
  QTest::newRow("no msg folder") << QStringList{"d c", "f c/ppcx64", "d prog/bin",
                                                "l prog/bin/ppcx64 ../../c/ppcx64"}
                                 << "";
  // errore.msg has to be present. errorptu.msg alone is not enough.
  QTest::newRow("msg folder without errore.msg")
      << QStringList{"d c/msg", "f c/msg/errorptu.msg", "f c/ppcx64", "d prog/bin",
                     "l prog/bin/ppcx64 ../../c/ppcx64"}
      << "";
  QTest::newRow("dangling link") << QStringList{"d prog/bin", "l prog/bin/ppcx64 ../../gone"} << "";
  // A msg/ folder beside bin/ is not used when there is no compiler to follow.
  QTest::newRow("no compiler") << QStringList{"d prog/bin", "d prog/msg", "f prog/msg/errore.msg"}
                               << "";
  QTest::newRow("no bin folder") << QStringList{"d prog"} << "";
}

void TstMessageCatalogue::messageDirForBinDir() {
  QFETCH(QStringList, layout);
  QFETCH(QString, expected);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QDir root(dir.path());
  for (const QString &item : layout) {
    // Fields are separated by single spaces, so paths in the layout cannot contain blanks.
    const QStringList f = item.split(u' ');
    const QString path = root.filePath(f[1]);
    if (f[0] == u"d") {
      QVERIFY(root.mkpath(f[1]));
    } else if (f[0] == u"f") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("x");
    } else {
      // QFile::link(target, link): the relative target is stored as given and resolved from the
      // link's own folder.
      QVERIFY(QFile::link(f[2], path));
    }
  }
  const QString bin = root.filePath(QStringLiteral("prog/bin"));
  // The expected folder is compared in canonical form, because the temporary root itself may sit
  // behind links. An empty expected value gives a null QString.
  const QString want =
      expected.isEmpty() ? QString() : QFileInfo(root.filePath(expected)).canonicalFilePath();
  QCOMPARE(TMessageCatalogue::messageDirForBinDir(bin, QStringLiteral("ppcx64")), want);
  // A trailing '/' on the bin folder must give the same result.
  QCOMPARE(TMessageCatalogue::messageDirForBinDir(bin + u'/', QStringLiteral("ppcx64")), want);
  // With no catalogue folder, fromCompilerBinDir gives an empty catalogue.
  if (expected.isEmpty())
    QVERIFY(TMessageCatalogue::fromCompilerBinDir(bin).isEmpty());
}

// A catalogue cut at any byte loses the cut entry and those after it, never turns one into
// half a message.
void TstMessageCatalogue::truncatedCatalogues() {
  const QByteArray en = fixtureBytes("english.msg");
  const QByteArray pt = fixtureBytes("portuguese.msg");
  checkProbes(fromBytes(en, pt), "whole");
  // Every cut length from nothing to the whole file is tried, so each entry is cut at each of its
  // bytes once.
  for (qsizetype cut = 0; cut <= pt.size(); ++cut)
    checkProbes(fromBytes(en, pt.left(cut)), "Portuguese cut");
  for (qsizetype cut = 0; cut <= en.size(); ++cut)
    checkProbes(fromBytes(en.left(cut), pt), "English cut");
  // Cut right after the entry's text but before its line break: the entry is not whole.
  const qsizetype end =
      pt.indexOf("Compilação abortada") + QByteArray("Compilação abortada").size();
  // Without the byte that follows the text, the entry does not count, so "Compilação abortada" is
  // not returned.
  QCOMPARE(fromBytes(en, pt.left(end)).translateText(u"Compilation aborted", u'F'), std::nullopt);
  // One more byte, the one right after the text, is enough for the entry to count.
  QCOMPARE(fromBytes(en, pt.left(end + 1)).translateText(u"Compilation aborted", u'F'),
           QStringLiteral("Compilação abortada"));
}

// Random damage (bytes changed, binary runs put in, pieces taken out, whole binary files):
// nothing crashes, and no translation carries what a broken file leaves behind.
void TstMessageCatalogue::garbledCatalogues() {
  const QByteArray en = fixtureBytes("english.msg");
  const QByteArray pt = fixtureBytes("portuguese.msg");
  // A fixed seed makes every run apply the same damage, so a failure can be repeated.
  QRandomGenerator random(20240613);
  const auto damage = [&](QByteArray bytes) {
    // Between 1 and 8 edits per catalogue. Edits stop early if the bytes run out.
    const int edits = 1 + int(random.bounded(8));
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
      const qsizetype at = random.bounded(int(bytes.size()));
      // The four kinds of edit: replace one byte, insert 1 to 16 random bytes, remove up to 32
      // bytes (cut short at the end), or write one of the characters that give an entry its shape.
      switch (random.bounded(4)) {
      case 0:
        bytes[at] = char(random.bounded(256));
        break;
      case 1: {
        QByteArray run(1 + random.bounded(16), Qt::Uninitialized);
        for (char &c : run)
          c = char(random.bounded(256));
        bytes.insert(at, run);
        break;
      }
      case 2:
        bytes.remove(at, 1 + random.bounded(32));
        break;
      default:
        // The six characters are the placeholder sign, LF, CR, NUL, '=' and '_'. The literal's
        // embedded NUL is at index 3 and can be picked.
        bytes[at] = "$\n\r\0=_"[random.bounded(6)];
      }
    }
    return bytes;
  };
  QElapsedTimer timer;
  timer.start();
  int translations = 0;
  constexpr int rounds = 4000;
  for (int round = 0; round < rounds; ++round) {
    // Even rounds damage the English file and odd rounds the Portuguese, so each side is damaged
    // 2000 times.
    const bool damageEnglish = round % 2 == 0;
    const TMessageCatalogue catalogue =
        fromBytes(damageEnglish ? damage(en) : en, damageEnglish ? pt : damage(pt));
    for (const Probe &p : probes()) {
      const std::optional<QString> got = catalogue.translateText(p.text, p.cls);
      if (got) {
        ++translations;
        // Any translation a damaged catalogue still gives must contain none of the characters that
        // looksBroken flags.
        QVERIFY2(!looksBroken(*got), qPrintable(*got));
      }
    }
  }
  for (int round = 0; round < 50; ++round) {
    QByteArray binary(4096, Qt::Uninitialized);
    for (char &c : binary)
      c = char(random.bounded(256));
    const TMessageCatalogue catalogue = fromBytes(binary, binary);
    // Random bytes used for both files must produce no entries.
    QVERIFY(catalogue.isEmpty());
    // A real English file paired with random Portuguese bytes must translate nothing.
    QCOMPARE(fromBytes(en, binary).translateText(u"Compilation aborted", u'F'), std::nullopt);
  }
  QVERIFY(translations > 0); // the damage left most entries usable
  // The extra 100 counts the two catalogues built in each of the 50 binary rounds.
  qInfo("%d damaged catalogues read in %lld ms", rounds + 100, timer.elapsed());
}

QTEST_GUILESS_MAIN(TstMessageCatalogue)
#include "tst_messagecatalogue.moc"
