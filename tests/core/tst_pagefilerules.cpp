// The pure rules behind saving and editing pages: file names, bytes, the program header, the
// uses clause and the recent-file list.
#include "pages/pagefilerules.h"
#include "pages/recentlist.h"
#include "platform/textfile.h"

#include <QtTest>

class TstPageFileRules : public QObject {
  Q_OBJECT
private slots:
  // kind picks the extension: the rows show 0 gives .tpr, 1 gives .tun, 2 gives .pas and -1 adds
  // none.
  void savePath_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program gets .tpr") << "/home/ana/teste" << 0 << "/home/ana/teste.tpr";
    QTest::newRow("unit gets .tun") << "/home/ana/u" << 1 << "/home/ana/u.tun";
    QTest::newRow("pascal gets .pas") << "/home/ana/p" << 2 << "/home/ana/p.pas";
    // An extension the user typed is kept even when it isn't the kind's own.
    QTest::newRow("typed extension kept") << "/home/ana/prog.bak" << 0 << "/home/ana/prog.bak";
    QTest::newRow("other kind: no extension") << "/home/ana/notas" << -1 << "/home/ana/notas";
    // A dot in a folder name is not an extension of the file.
    QTest::newRow("dot in folder") << "/home/ana/v1.2/teste" << 0 << "/home/ana/v1.2/teste.tpr";
    QTest::newRow("dot in hidden folder") << "/home/.ana/x" << 1 << "/home/.ana/x.tun";
  }
  void savePath() {
    QFETCH(QString, chosen);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    QCOMPARE(SavePathFor(chosen, kind), expected);
  }

  void filters() {
    // Save filters are written as "description|pattern" with an upper-case pattern; kind 0 gives
    // the project filter.
    QCOMPARE(SaveFilterFor(0, FirstSaveFilter()),
             QStringLiteral("Projetos do Tarvelo (*.tpr)|*.TPR"));
    // For kind -1 the previous filter is returned unchanged.
    QCOMPARE(SaveFilterFor(-1, QStringLiteral("prev|*.X")), QStringLiteral("prev|*.X"));
    // QtFilter turns each "description|pattern" pair into Qt's "description (pattern)" form,
    // joined by ";;", with the pattern in lower case: "Texto|*.TXT" becomes "Texto (*.txt)".
    QCOMPARE(QtFilter(OpenDialogFilter()),
             QStringLiteral("Projetos do Tarvelo (*.tpr);;Units do Tarvelo (*.tun);;Arquivos "
                            "Pascal (*.pas);;Todos os arquivos (*.*)"));
    QCOMPARE(QtFilter(QStringLiteral("Texto|*.TXT")), QStringLiteral("Texto (*.txt)"));
  }

  void folders() {
    // FolderOf keeps the trailing separator.
    QCOMPARE(FolderOf(QStringLiteral("/a/b/crt.tun")), QStringLiteral("/a/b/"));
    const QStringList dirs{QStringLiteral("/Units/Lib/"), QStringLiteral("/x")};
    // Folders match regardless of case and of a trailing slash on either side, but a parent such
    // as "/units" doesn't match "/Units/Lib/".
    QVERIFY(ContainsFolder(dirs, QStringLiteral("/units/lib/")));
    QVERIFY(ContainsFolder(dirs, QStringLiteral("/units/lib")));
    QVERIFY(ContainsFolder(dirs, QStringLiteral("/X/")));
    QVERIFY(!ContainsFolder(dirs, QStringLiteral("/units")));
  }

  // Each line ends in CR LF, the last one too, in the encoding the page was read in; reading the
  // bytes back gives the same text, so open-save-open never grows or changes a file.
  void bytesRoundTrip_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("utf-8") << QByteArray("program a;\r\n{ ação }\r\nend.\r\n");
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBFprogram a;\r\nend.\r\n");
    QTest::newRow("windows-1252") << QByteArray("{ a\xE7\xE3o \x80 }\r\nend.\r\n");
    // The length is given because the literal holds zero bytes, which would otherwise end it
    // early.
    QTest::newRow("utf-16le") << QByteArray("\xFF\xFEp\0\r\0\n\0", 8);
    QTest::newRow("empty") << QByteArray();
    // A file keeps the line ends it was read with.
    QTest::newRow("unix") << QByteArray("program a;\nbegin\nend.\n");
    QTest::newRow("old mac") << QByteArray("program a;\rend.\r");
    QTest::newRow("utf-16be unix") << QByteArray("\xFE\xFF\0p\0\n\0q\0\n", 10);
  }
  void bytesRoundTrip() {
    QFETCH(QByteArray, file);
    // DecodeText finds the encoding, the byte-order mark and the line-break style. The page text
    // is then normalized, and PageFileBytes must rebuild exactly the original bytes from these.
    const TTextFile read = DecodeText(file);
    const QString pageText = NormalizeLineBreaks(read.text);
    // The fourth argument is false, so blanks at line ends are kept, as they must be for an exact
    // round trip.
    QCOMPARE(PageFileBytes(pageText, read.encoding, read.byteOrderMark, false, read.lineBreak),
             file);
  }

  void bytesLineEnds() {
    // With no line-break argument CR LF is used, and a final break is added: "a\nb" becomes
    // "a\r\nb\r\n".
    QCOMPARE(PageFileBytes(QStringLiteral("a\nb"), TextEncoding::Utf8, false, false),
             QByteArray("a\r\nb\r\n"));
    // With the fourth argument true, blanks and tabs before each break are dropped and leading
    // ones kept: "a  \t" becomes "a" and " b " becomes " b".
    QCOMPARE(PageFileBytes(QStringLiteral("a  \t\n b \n"), TextEncoding::Utf8, false, true),
             QByteArray("a\r\n b\r\n"));
  }

  void fitsEncoding() {
    // "€" exists in Windows-1252 but the arrow does not; UTF-8 holds either.
    QVERIFY(FitsEncoding(QStringLiteral("ação € ?"), TextEncoding::Windows1252));
    QVERIFY(!FitsEncoding(QStringLiteral("seta → aqui"), TextEncoding::Windows1252));
    QVERIFY(FitsEncoding(QStringLiteral("seta → aqui"), TextEncoding::Utf8));
  }

  void renameHeader_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("template") << "program Project1;\nbegin\n\nend."
                              << "program teste;\nbegin\n\nend.";
    // The rewrite keeps the leading indentation, writes the keyword in lower case and drops the
    // blank before the semicolon.
    QTest::newRow("upper case, blanks") << "  PROGRAM  Velho ;\nbegin end."
                                        << "  program teste;\nbegin end.";
    // A parameter list is dropped along with the old name.
    QTest::newRow("parameter list") << "program p(input, output);\nbegin end."
                                    << "program teste;\nbegin end.";
    // The comment mentioning program stays; the real header is rewritten.
    QTest::newRow("comment first") << "{ this program adds }\nprogram soma;\nbegin end."
                                   << "{ this program adds }\nprogram teste;\nbegin end.";
    // Text inside a string literal and a longer word that begins with "program" are not taken as
    // headers.
    QTest::newRow("string and longer word")
        << "program p;\nconst s = 'program x;';\nvar programa: integer;\nbegin end."
        << "program teste;\nconst s = 'program x;';\nvar programa: integer;\nbegin end.";
    // Only the header is replaced; anything after its semicolon on that line stays.
    QTest::newRow("rest of the line kept") << "program p; uses crt;\nbegin end."
                                           << "program teste; uses crt;\nbegin end.";
    // A header without a semicolon gets one.
    QTest::newRow("no semicolon") << "program p\nbegin end."
                                  << "program teste;\nbegin end.";
    // With no header, a new header line is put at the top; an empty page gets just the header,
    // with no line break after it.
    QTest::newRow("no header") << "begin\nend."
                               << "program teste;\nbegin\nend.";
    // A // comment holding "programa" is not a header, so a header is still inserted above it.
    QTest::newRow("only a comment") << "// programa\nbegin end."
                                    << "program teste;\n// programa\nbegin end.";
    QTest::newRow("empty page") << ""
                                << "program teste;";
  }
  void renameHeader() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RenameProgramHeader(text, QStringLiteral("teste")), expected);
  }

  // Only a name the compiler accepts may go into the program header.
  void pascalIdentifier_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "teste" << true;
    QTest::newRow("underscore and digits") << "_prova2" << true;
    QTest::newRow("blank") << "olá mundo" << false;
    QTest::newRow("accent") << "média" << false;
    QTest::newRow("leading digit") << "2prova" << false;
    // A reserved word is rejected even though its letters are valid.
    QTest::newRow("reserved word") << "begin" << false;
    QTest::newRow("empty") << "" << false;
  }

  void pascalIdentifier() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(IsPascalIdentifier(name), valid);
  }

  void usesClause_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // With an existing clause the new unit goes first, right after the keyword, whose case is
    // kept; the rest of the clause stays as it was.
    QTest::newRow("existing clause") << "program p;\nuses crt;\nbegin end."
                                     << "program p;\nuses minha, crt;\nbegin end.";
    QTest::newRow("upper case clause") << "program p;\nUSES\n  crt;\nbegin end."
                                       << "program p;\nUSES minha,\n  crt;\nbegin end.";
    // With no clause, "Uses minha;" goes on its own line just after the program header.
    QTest::newRow("program header") << "program p;\nbegin\nend."
                                    << "program p;\nUses minha;\nbegin\nend.";
    // "causes" inside a comment is neither the word uses nor code.
    QTest::newRow("comment holding causes")
        << "{ this causes trouble }\nprogram p;\nbegin end."
        << "{ this causes trouble }\nprogram p;\nUses minha;\nbegin end.";
    // "uses" inside a string literal is not a clause, so a new one is inserted after the header.
    QTest::newRow("uses in a string") << "program p;\nconst s = 'uses x';\nbegin end."
                                      << "program p;\nUses minha;\nconst s = 'uses x';\nbegin end.";
    // In a unit the clause goes right after the interface line; without an interface line it goes
    // after the unit header.
    QTest::newRow("unit: after interface")
        << "Unit Unit1;\n\ninterface\n\nimplementation\n\nend."
        << "Unit Unit1;\n\ninterface\nUses minha;\n\nimplementation\n\nend.";
    QTest::newRow("unit without interface") << "unit u;\nend."
                                            << "unit u;\nUses minha;\nend.";
    // A header on the last line still gets the clause after it, with a line break added.
    QTest::newRow("header on the last line") << "program p;"
                                             << "program p;\nUses minha;";
    // With no header at all the clause goes at the top.
    QTest::newRow("no header") << "begin\nend."
                               << "Uses minha;\nbegin\nend.";
    QTest::newRow("empty page") << ""
                                << "Uses minha;";
  }
  void usesClause() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(InsertUsesUnit(text, QStringLiteral("minha")), expected);
  }

  void recentList_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QStringList>("expected");
    // write tells whether the changed list has to be saved.
    QTest::addColumn<bool>("write");
    QTest::newRow("first save") << QStringList() << "/a" << 10 << false << QStringList{"/a"}
                                << true;
    // Paths match regardless of case, so an entry already listed leaves the list as it is and
    // write is false.
    QTest::newRow("already listed, other case") << QStringList{"/a/X.tpr", "/b"} << "/a/x.TPR" << 10
                                                << true << QStringList{"/a/X.tpr", "/b"} << false;
    QTest::newRow("full: newest replaced")
        << QStringList{"A", "B", "C"} << "D" << 3 << true << QStringList{"A", "B", "D"} << true;
    // A list already longer than the maximum, six entries against five here, is not trimmed; the
    // new path is added at its end.
    QTest::newRow("longer than a lowered maximum grows")
        << QStringList{"1", "2", "3", "4", "5", "6"} << "7" << 5 << true
        << QStringList{"1", "2", "3", "4", "5", "6", "7"} << true;
  }
  void recentList() {
    QFETCH(QStringList, entries);
    QFETCH(QString, path);
    QFETCH(int, maximum);
    QFETCH(bool, fileExists);
    QFETCH(QStringList, expected);
    QFETCH(bool, write);
    const TRecentChange change = AddRecentPath(entries, path, maximum, fileExists);
    QCOMPARE(change.entries, expected);
    QCOMPARE(change.write, write);
  }

  void recentSequence() {
    // A, B, C then D gives A, B, D; E next gives A, B, E.
    QStringList list{"A", "B", "C"};
    list = AddRecentPath(list, "D", 3, true).entries;
    QCOMPARE(list, QStringList({"A", "B", "D"}));
    list = AddRecentPath(list, "E", 3, true).entries;
    QCOMPARE(list, QStringList({"A", "B", "E"}));
  }

  void portugueseReason() {
    // A known system message is translated; an unknown one is returned unchanged.
    QCOMPARE(PortugueseReason(QStringLiteral("No space left on device")),
             QStringLiteral("não há espaço livre no disco"));
    QCOMPARE(PortugueseReason(QStringLiteral("Strange thing")), QStringLiteral("Strange thing"));
  }
};

QTEST_GUILESS_MAIN(TstPageFileRules)
#include "tst_pagefilerules.moc"
