// Tests of the message list rules: the file and position an item names, where that file is
// found, which items the two clean-up commands keep, and the saved list's file name.
#include "livecheck/livecheck.h"
#include "toolchain/messageitems.h"
#include "toolchain/compileoutput.h"
#include "toolchain/compilermessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registering the enum lets QTest::addColumn and QFETCH carry TMessageFile::Where values in the
// data tables used by findFile.
Q_DECLARE_METATYPE(TMessageFile::Where)

namespace {

// Creates an empty file along with any missing parent folders, so that the search tests have real
// files to find. The folder part is everything before the last '/'.
void Touch(const QString &path) {
  QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
  QFile f(path);
  // Opening the file WriteOnly creates it empty. QFile closes it when f goes out of scope.
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
}

} // namespace

// Each _data slot fills a table whose rows QtTest runs one by one through the slot of the same
// name. initTestCase runs before every other slot, so m_where and the files under m_root are ready
// before findFile runs.
class TstMessageList : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void fileName_data();
  void fileName();
  void positionFileName_data();
  void positionFileName();
  void position_data();
  void position();
  void findFile_data();
  void findFile();
  void searchOrder();
  void cleanUpCommands();
  void savePath_data();
  void savePath();
  void placedInTheSource_data();
  void placedInTheSource();

private:
  // The files that findFile looks for live under this temporary root, which QTemporaryDir removes
  // when the test object goes away.
  QTemporaryDir m_root;
  // Filled once in initTestCase and shared by every findFile row.
  TMessageFileSearch m_where;
};

void TstMessageList::fileName_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("name");
  // The name is the first word that contains a dot, in both the translated and the untranslated
  // layout. With no dotted word, it is the last word.
  QTest::newRow("translated") << ">   [Erro] hello.pas(5,3): Expressão ilegal"
                              << "hello.pas";
  QTest::newRow("untranslated") << ">   hello.pas(5,3) Error: Illegal expression"
                                << "hello.pas";
  QTest::newRow("two dots") << ">   [Erro] my.prog.pas(1,2): x"
                            << "my.prog.pas";
  // The first dotted word wins even though the position follows "c.d": "a.b" comes first.
  QTest::newRow("first dotted word wins") << "a.b c.d(1,2)"
                                          << "a.b";
  QTest::newRow("no dot: the last word") << ">   [Aviso] Unit  CRT  não usada em  hello"
                                         << "hello";
  // "módulo." is the only word with a dot, so it is taken as the name, trailing dot included.
  QTest::newRow("dot only at the end") << ">   [Fatal] idnf: Existe 1 erro na compilação do módulo."
                                       << "módulo.";
  QTest::newRow("note") << "Compilação encerrada pelo usuário"
                        << "usuário";
  QTest::newRow("empty") << ""
                         << "";
}

void TstMessageList::fileName() {
  QFETCH(QString, item);
  QFETCH(QString, name);
  QCOMPARE(MessageFileName(item), name);
}

void TstMessageList::positionFileName_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("name");
  // This name ends just before the position group and keeps its blanks, unlike MessageFileName,
  // which stops at the first blank.
  QTest::newRow("blanks kept") << ">   [Erro] olá mundo.tpr(5,3): Expressão ilegal"
                               << "olá mundo.tpr";
  QTest::newRow("untranslated") << ">   meu prog.pas(5,3) Error: Illegal expression"
                                << "meu prog.pas";
  // An item with no position group names no file, whether or not a colon follows the class tag.
  QTest::newRow("no position") << ">   [Fatal] : Compilação abortada"
                               << "";
  QTest::newRow("no position, no colon") << ">   [Fatal] Compilação abortada"
                                         << "";
  // The position is the group before ": " or the class word, not the first parenthesis.
  QTest::newRow("parentheses in the name")
      << ">   [Erro] exercicio (2).tpr(5,3): Identificador \"x\" não encontrado"
      << "exercicio (2).tpr";
  QTest::newRow("parentheses in the name, untranslated")
      << ">   exercicio (2).tpr(5,3) Error: Identifier not found \"x\""
      << "exercicio (2).tpr";
  // The "(1,2)" inside the name is passed over, because the position is the group followed by ": "
  // or the class word.
  QTest::newRow("a line and column in the name")
      << ">   [Erro] notas (1,2).tpr(5,3): Expressão ilegal"
      << "notas (1,2).tpr";
  QTest::newRow("parentheses in the name, line only")
      << ">   [Fatal] exercicio (2).tpr(7): Fim de arquivo inesperado"
      << "exercicio (2).tpr";
  // A note carries no position, so it names no file. MessageFileName instead gives "usuário" for
  // the same note.
  QTest::newRow("note") << "Compilação encerrada pelo usuário"
                        << "";
}

void TstMessageList::positionFileName() {
  QFETCH(QString, item);
  QFETCH(QString, name);
  QCOMPARE(MessagePositionFileName(item), name);
}

void TstMessageList::position_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<int>("line"); // -1: the item does not navigate
  QTest::addColumn<int>("column");
  QTest::newRow("translated") << ">   [Erro] hello.pas(5,3): Expressão ilegal" << 5 << 3;
  QTest::newRow("untranslated") << ">   hello.pas(12,40) Error: x" << 12 << 40;
  QTest::newRow("no closing parenthesis") << "x(5,3" << 5 << 3;
  // Zero is accepted for both the line and the column.
  QTest::newRow("zeros") << "x(0,0)" << 0 << 0;
  QTest::newRow("note") << "Compilação encerrada pelo usuário" << -1 << -1;
  // A search result's "(12)" does not count as a compiler position here, so the item does not
  // navigate.
  QTest::newRow("search result") << ">   [Procura] hello(12): \"writeln(1,2)\"" << -1 << -1;
  // A line with no column gives column 0.
  QTest::newRow("line without column")
      << ">   hello.pas(12) Fatal: Unexpected end of file" << 12 << 0;
  QTest::newRow("body without position")
      << ">   [Fatal] x: Erro de sintaxe,  ;  esperado" << -1 << -1;
  // The rows from here to "too large" show that only plain digits count. A blank, letters, a third
  // number, an empty part or a sign each reject the position.
  QTest::newRow("blank before column") << "x(5, 3)" << -1 << -1;
  QTest::newRow("letters") << "x(a,3)" << -1 << -1;
  QTest::newRow("three numbers") << "x(5,3,1)" << -1 << -1;
  QTest::newRow("empty column") << "x(5,)" << -1 << -1;
  QTest::newRow("empty line") << "x(,3)" << -1 << -1;
  QTest::newRow("sign") << "x(-5,3)" << -1 << -1;
  // 99999999999 is above the range of int, so the position is rejected rather than wrapped.
  QTest::newRow("too large") << "x(99999999999,1)" << -1 << -1;
  QTest::newRow("parentheses in the name")
      << ">   [Erro] exercicio (2).tpr(5,3): Identificador \"x\" não encontrado" << 5 << 3;
  QTest::newRow("parentheses in the name, untranslated")
      << ">   exercicio (2).tpr(5,3) Error: Identifier not found \"x\"" << 5 << 3;
  QTest::newRow("a line and column in the name")
      << ">   [Erro] notas (1,2).tpr(5,3): Expressão ilegal" << 5 << 3;
  QTest::newRow("a line and column in the name, untranslated")
      << ">   notas (1,2).tpr(5,3) Warning: x" << 5 << 3;
  QTest::newRow("parentheses in the name, line only")
      << ">   [Fatal] exercicio (2).tpr(7): Fim de arquivo inesperado" << 7 << 0;
  // Only the group that ends the name counts, so "(1,2)" in the message text is ignored.
  QTest::newRow("numbers in the text after the position")
      << ">   [Alerta] f.pas(4,8): Valor fora da faixa (1,2): x" << 4 << 8;
}

void TstMessageList::position() {
  QFETCH(QString, item);
  QFETCH(int, line);
  QFETCH(int, column);
  const std::optional<TMessagePosition> p = MessagePosition(item);
  // A row with line -1 expects no position at all. Any other row expects one with exactly its line
  // and column.
  QCOMPARE(p.has_value(), line >= 0);
  if (p) {
    QCOMPARE(p->line, line);
    QCOMPARE(p->column, column);
  }
}

// A program folder with its bin folder, a page folder, two unit folders (one given without
// its trailing '/') and one given relative to the compiler's folder.
void TstMessageList::initTestCase() {
  // Layout under the root: prog/ holds inprog.pas and both.pas, and prog/bin/rel holds
  // relunit.pas. page/ holds four files and a folder named folder.pas. units1 is empty, and units2
  // holds deep.pas.
  QVERIFY(m_root.isValid());
  const QString r = m_root.path() + QLatin1Char('/');
  Touch(r + "prog/inprog.pas");
  Touch(r + "prog/both.pas");
  Touch(r + "prog/bin/rel/relunit.pas");
  Touch(r + "page/page.pas");
  Touch(r + "page/local.pas");
  Touch(r + "page/both.pas");
  Touch(r + "page/open.pas");
  // A folder with a file-like name, to check that a folder is never reported as a file.
  QDir().mkpath(r + "page/folder.pas");
  QDir().mkpath(r + "units1");
  Touch(r + "units2/deep.pas");
  // Open pages are matched by position: index 0 is page 1 and index 2 is page 3. The findFile rows
  // show that "-" is never a match and that "%" stops the scan, so late.pas after it is never
  // reached.
  m_where.openPagePaths = {"/elsewhere/first.pas", "-", "/elsewhere/open.pas", "%",
                           "/elsewhere/late.pas"};
  m_where.currentPageDir = r + "page/";
  m_where.programDir = r + "prog/";
  // This mixes a slot with a trailing '/', an empty string, a folder without '/' and a relative
  // folder. The relunit.pas row shows that the relative folder "rel/" is resolved under
  // compilerDir.
  m_where.unitDirs = {r + "units1/", QString(), r + "units2", "rel/"};
  m_where.compilerDir = r + "prog/bin/";
}

void TstMessageList::findFile_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<TMessageFile::Where>("where");
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("path"); // relative to the temporary root unless absolute
  using W = TMessageFile::Where;
  QTest::newRow("open page") << "first.pas" << W::OpenPage << 1 << "/elsewhere/first.pas";
  // open.pas is also a file in the current page's folder. The open page is checked first, so it
  // wins with page 3.
  QTest::newRow("open page before its folder twin")
      << "open.pas" << W::OpenPage << 3 << "/elsewhere/open.pas";
  // "First.pas" does not match "/elsewhere/first.pas", so page names are compared with letter
  // case.
  QTest::newRow("letter case counts") << "First.pas" << W::NotFound << 0 << "";
  QTest::newRow("a free slot ends the pages") << "late.pas" << W::NotFound << 0 << "";
  QTest::newRow("never saved page names no file") << "-" << W::NotFound << 0 << "";
  QTest::newRow("current page's folder") << "local.pas" << W::File << 0 << "page/local.pas";
  // both.pas is in both page/ and prog/. The current page's folder is asked first.
  QTest::newRow("current folder before program folder")
      << "both.pas" << W::File << 0 << "page/both.pas";
  QTest::newRow("program folder") << "inprog.pas" << W::File << 0 << "prog/inprog.pas";
  QTest::newRow("unit folder without separator") << "deep.pas" << W::File << 0 << "units2/deep.pas";
  // Found at prog/bin/rel/relunit.pas, which is compilerDir joined with the unit folder "rel/".
  QTest::newRow("unit folder relative to the compiler")
      << "relunit.pas" << W::File << 0 << "prog/bin/rel/relunit.pas";
  QTest::newRow("nowhere") << "missing.pas" << W::NotFound << 0 << "";
  QTest::newRow("a folder is not a file") << "folder.pas" << W::NotFound << 0 << "";
  // An empty name finds nothing, not even a folder.
  QTest::newRow("no name") << "" << W::NotFound << 0 << "";
}

void TstMessageList::findFile() {
  QFETCH(QString, name);
  QFETCH(TMessageFile::Where, where);
  QFETCH(int, page);
  QFETCH(QString, path);
  const TMessageFile found = FindMessageFile(name, m_where);
  QCOMPARE(found.where, where);
  QCOMPARE(found.page, page);
  // Relative rows are joined to the temporary root. Empty paths and absolute open-page paths are
  // compared as given.
  const QString expected =
      path.isEmpty() || path.startsWith(QLatin1Char('/')) ? path : m_root.filePath(path);
  QCOMPARE(found.path, expected);
}

// Folders are asked in their order, each only once the earlier ones have failed.
void TstMessageList::searchOrder() {
  // None of these folders exist. The injected check records every candidate path and answers
  // false, so each step of the search is reached.
  TMessageFileSearch where;
  where.openPagePaths = {"/p/a.pas"};
  where.currentPageDir = "/cur/";
  where.programDir = "/prog";
  where.unitDirs = {"/u1/", "u2"};
  where.compilerDir = "/prog/bin/";
  QStringList asked;
  const TMessageFile found = FindMessageFile("x.pas", where, [&](const QString &p) {
    asked << p;
    return false;
  });
  QCOMPARE(found.where, TMessageFile::Where::NotFound);
  // The open page is not among the asked paths. "/prog" gains a '/', and "u2" is put under
  // compilerDir. The order is: current page folder, program folder, unit folders in their listed
  // order.
  QCOMPARE(asked, QStringList({"/cur/x.pas", "/prog/x.pas", "/u1/x.pas", "/prog/bin/u2/x.pas"}));
}

void TstMessageList::cleanUpCommands() {
  // The items are built with the same helpers the list uses, so the predicates see real item text.
  const QStringList items{
      CompilerMessageItem("[Erro] hello.pas(5,3): Expressão ilegal"),
      CompileCancelledNote,
      SearchResultItem("hello", 3, "writeln('Error: nada');"),
      CompilerMessageItem("hello.pas(5,3) Error: Operator is not overloaded"),
      CompilerMessageItem("[aviso] lower-case tag"),
      SearchResultItem("outra", 9, "x := 1;"),
      CompilerMessageItem("Error while linking"), // class word without colon: kept
      CompilerMessageItem("[Fatal] hello: Existem 2 erros na compilação do módulo."),
  };
  QStringList withoutCompiler;
  QStringList withoutSearch;
  for (const QString &item : items) {
    if (!IsCompilerMessageItem(item))
      withoutCompiler << item;
    if (!IsSearchResultItem(item))
      withoutSearch << item;
  }
  // Dropping compiler messages keeps the note, both search results (even the one whose code says
  // "Error:") and "Error while linking". The lower-case "[aviso]" item still counts as a compiler
  // message.
  QCOMPARE(withoutCompiler, QStringList({items[1], items[2], items[5], items[6]}));
  // Dropping search results keeps every other item, including the note.
  QCOMPARE(withoutSearch,
           QStringList({items[0], items[1], items[3], items[4], items[6], items[7]}));
}

// ".txt" is added only when the last part of the path has no extension. A dot in a folder name
// does not count, and a name starting with a dot is kept unchanged.
void TstMessageList::savePath_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("path");
  QTest::newRow("no extension") << "/home/ana/mensagens"
                                << "/home/ana/mensagens.txt";
  QTest::newRow("own extension") << "/home/ana/log.out"
                                 << "/home/ana/log.out";
  QTest::newRow("dot only in a folder") << "/home/ana.b/log"
                                        << "/home/ana.b/log.txt";
  QTest::newRow("hidden name") << "/home/ana/.mensagens"
                               << "/home/ana/.mensagens";
  QTest::newRow("bare name") << "log"
                             << "log.txt";
}

void TstMessageList::savePath() {
  QFETCH(QString, chosen);
  QFETCH(QString, path);
  QCOMPARE(MessageListSavePath(chosen), path);
}

// The compiler's positions as the learner sees them: byte columns become character columns (in
// the record and in the shown position), "... expected" at a line's first word moves to the
// end of the code line before it, where the mark made while typing is, and says so.
void TstMessageList::placedInTheSource_data() {
  // Each row gives the source bytes, the compiler's own line and the listed row. It then gives the
  // line, column and text expected after placing the message in the source.
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QString>("original"); // the compiler's line, from the real compiler
  QTest::addColumn<QString>("shown");    // the row as listed
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("placedText");

  const QByteArray accents = "program a;\nbegin\n  writeln('A\xC3\xA7\xC3\xA3o, cora\xC3\xA7\xC3\xA3o "
                             "e p\xC3\xA3o'); total := 1;\nend.\n";
  // Byte column 40 becomes character column 35, both in the record and in the shown position,
  // while the record's original keeps 40.
  QTest::newRow("accents before the name")
      << accents << "a.pas(3,40) Error: Identifier not found \"total\""
      << ">   [Erro] a.pas(3,40): Identificador \"total\" não encontrado" << 3 << 35
      << ">   [Erro] a.pas(3,35): Identificador \"total\" não encontrado";
  // As the row name says, a file read as Windows-1252 counts one byte per character, so column 20
  // stays 20.
  QTest::newRow("a file read as Windows-1252 counts one byte a character")
      << QByteArray("program a;\nbegin\n  writeln('A\xE7\xE3o'); total := 1;\nend.\n")
      << "a.pas(3,20) Error: Identifier not found \"total\""
      << ">   [Erro] a.pas(3,20): Identificador \"total\" não encontrado" << 3 << 20
      << ">   [Erro] a.pas(3,20): Identificador \"total\" não encontrado";
  // The three-byte UTF-8 byte-order mark is not counted, so byte column 12 becomes character
  // column 9.
  QTest::newRow("the UTF-8 mark is not a column")
      << QByteArray("\xEF\xBB\xBFprogram a;\n") << "a.pas(1,12) Error: x" << ">   [Erro] a.pas(1,12): x"
      << 1 << 9 << ">   [Erro] a.pas(1,9): x";
  const QByteArray semicolon = "program b;\nvar x: integer;\nbegin\n  x := 1\n\n  writeln(x);\nend.\n";
  QTest::newRow("semicolon expected at the next line's first word")
      << semicolon << "b.pas(6,3) Fatal: Syntax error, \";\" expected but \"identifier WRITELN\" found"
      << ">   [Fatal] b.pas(6,3): Erro de sintaxe, \";\" esperado, mas \"identificador WRITELN\" "
         "encontrado"
      << 4 << 9
      << ">   [Fatal] b.pas(6,3): Erro de sintaxe, \";\" esperado, mas \"identificador WRITELN\" "
         "encontrado (provavelmente no fim da linha 4)";
  // "expected" in the middle of a line is left at 3,13 with its text unchanged.
  QTest::newRow("expected in the middle of a line stays")
      << QByteArray("program b;\nbegin\n  writeln(1 2);\nend.\n")
      << "b.pas(3,13) Fatal: Syntax error, \")\" expected but \"ordinal const\" found"
      << ">   [Fatal] b.pas(3,13): x" << 3 << 13 << ">   [Fatal] b.pas(3,13): x";
  // The compiler's illegal-character message is replaced by the listed wording, with the accented
  // name quoted. The column stays 6.
  QTest::newRow("an accent in a name: the name said plainly")
      << QByteArray("program q;\nvar m\xC3\xA9" "dia: integer;\nbegin\nend.\n")
      << "q.pas(2,6) Fatal: illegal character \"'\u00C3'\" ($C3)"
      << ">   [Fatal] q.pas(2,6): Nomes não podem ter acentos" << 2 << 6
      << ">   [Fatal] q.pas(2,6): Nomes não podem ter acentos: \"média\"";
  // The accent earlier on the line moves byte column 17 to character column 16. The double-quoted
  // text is shown in apostrophes, with its apostrophe doubled.
  QTest::newRow("a text in double quotes, after an accent, with an apostrophe")
      << QByteArray("program q;\nbegin\n  writeln('\xC3\xA9', \"d'Arc\");\nend.\n")
      << "q.pas(3,17) Fatal: illegal character \"'\"'\" ($22)"
      << ">   [Fatal] q.pas(3,17): Em Pascal, um texto fica entre apóstrofos ('), não entre aspas "
         "(\")"
      << 3 << 16 << ">   [Fatal] q.pas(3,16): Em Pascal, um texto fica entre apóstrofos: 'd''Arc'";
  QTest::newRow("a line without a column stays on its line")
      << QByteArray("program r;\n{ aberto\nbegin\nend.\n")
      << "r.pas(5) Fatal: Unexpected end of file" << ">   [Fatal] r.pas(5): Fim de arquivo inesperado"
      << 5 << 0 << ">   [Fatal] r.pas(5): Fim de arquivo inesperado";
}

void TstMessageList::placedInTheSource() {
  QFETCH(QByteArray, source);
  QFETCH(QString, original);
  QFETCH(QString, shown);
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(QString, placedText);
  TCompileListing listing;
  // mid(4) removes the four-character ">   " prefix that the listed row carries, since the listing
  // stores entries without it.
  listing.add(shown.mid(4), TMessageKind::Error, original);
  QList<TMessageRecord> records = CompilerMessageRecords(listing, QStringLiteral("/x/a.pas"));
  // One listing entry gives exactly one record.
  QCOMPARE(records.size(), 1);
  // The reader hands back the row's source for any record.
  PlaceInSource(records, [&](const TMessageRecord &) { return std::optional(source); });
  QCOMPARE(records.at(0).line, line);
  QCOMPARE(records.at(0).column, column);
  QCOMPARE(records.at(0).text, placedText);
  QCOMPARE(records.at(0).original, original);

  // The marks made while typing sit on the same line, ending where the caret lands.
  const QString file = original.left(original.indexOf(QLatin1Char('(')));
  const QList<TLiveMark> marks =
      LiveCheckMarks(original, source, file, QStringLiteral("a"), true, nullptr);
  QCOMPARE(marks.size(), 1);
  QCOMPARE(marks.at(0).line, line);
  // Only for a moved "expected" message: the source line cut at the end of the mark is measured in
  // characters, and one more must equal the column. For example, 8 bytes of "  x := 1" give 8
  // characters, and 8 + 1 = 9.
  if (placedText.endsWith(QLatin1Char(')')) && placedText.contains(QLatin1String("provavelmente"))) {
    const QByteArray before = source.split('\n').at(line - 1).left(marks.at(0).start +
                                                                     marks.at(0).length);
    QCOMPARE(QString::fromUtf8(before).size() + 1, column);
  }

  // The marks say the same plain words.
  if (const qsizetype said = placedText.indexOf(QLatin1String("): ")); said > 0 &&
      (placedText.contains(QLatin1String("acentos")) || placedText.contains(QLatin1String("apóstrofos"))))
    QCOMPARE(marks.at(0).text, QStringLiteral("Erro: ") + placedText.mid(said + 3));

  // A file that cannot be read leaves the compiler's position as it was.
  QList<TMessageRecord> unread = CompilerMessageRecords(listing, QStringLiteral("/x/a.pas"));
  const TMessageRecord asListed = unread.at(0);
  // The reader gives no bytes, so the whole record must stay equal to its state before placing.
  PlaceInSource(unread, [](const TMessageRecord &) { return std::optional<QByteArray>(); });
  QCOMPARE(unread.at(0), asListed);
}

// The test runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstMessageList)
#include "tst_messagelist.moc"
