// Checking a page's text in the background: where the compiler's messages are placed, the
// command it runs with, and checks with the real compiler that never touch the page's folder.
#include "livecheck/livecheck.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Lets QList<TLiveMark> be a QTest data column and be taken out of the QVariant arguments that
// QSignalSpy records.
Q_DECLARE_METATYPE(QList<TLiveMark>)

namespace {

// Compiler options as set by GravaDefault for every scope. The tests change only the fields they
// need from this starting point.
TCompilerOptions Defaults() {
  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  return s.compiler;
}

// Builds an expected mark. Lines count from 1 and start counts from 0, so column 1 in the
// compiler's output becomes start 0. The text stays empty because marksFromOutput clears the real
// marks' text before comparing.
TLiveMark Mark(int line, int start, int length, TMessageKind kind = TMessageKind::Error) {
  TLiveMark m;
  m.line = line;
  m.start = start;
  m.length = length;
  m.kind = kind;
  return m;
}

// Every file under dir with its size and modification time.
QStringList Listing(const QString &dir) {
  QStringList files;
  // Hidden entries and directories are listed too, so any new dot-file or folder in the page's
  // folder changes the result.
  QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info = it.nextFileInfo();
    // Size and modification time in milliseconds are included, so rewriting a file with the same
    // bytes also shows as a change.
    files << QStringLiteral("%1 %2 %3")
                 .arg(info.filePath())
                 .arg(info.size())
                 .arg(info.lastModified().toMSecsSinceEpoch());
  }
  // QDirIterator gives no fixed order, so the list is sorted to compare two listings.
  files.sort();
  return files;
}

// Creates or overwrites the file. A failed open records the failure and only leaves this helper.
void Write(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

} // namespace

// LiveCheckMarks turns compiler output into marks on the page. LiveCheckCommand builds the
// compiler call. TLiveChecker runs checks one at a time and reports each through its checked
// signal.
class TstLiveCheck : public QObject {
  Q_OBJECT

private slots:
  void marksFromOutput_data();
  void marksFromOutput();
  void shownTextIsPortuguese();
  void commandWritesOnlyToThePrivateFolder();
  void checksWithTheCompiler_data();
  void checksWithTheCompiler();
  void oneCheckAtATimeNewestWaiting();
  void aCompilerThatHangsIsStopped();
  void abandonedFoldersRemoved();
};

void TstLiveCheck::marksFromOutput_data() {
  QTest::addColumn<QString>("output");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("warnings");
  QTest::addColumn<QList<TLiveMark>>("expected");

  const QByteArray program = "program p;\nvar x: integer;\nbegin\n  writeln(x\n\nend.\n";
  QTest::newRow("expected at a line's first word goes to the code line before")
      << "p.pas(6,1) Fatal: Syntax error, \")\" expected but \"END\" found\n"
      << program << true << QList<TLiveMark>{Mark(4, 10, 1)};
  // Column 7 is index 6, the 'i' of "integer". The mark covers the whole seven-letter word.
  QTest::newRow("expected inside a line stays there")
      << "p.pas(2,7) Error: Syntax error, \";\" expected but \"identifier INTEGER\" found\n"
      << QByteArray("program p;\nvar x integer;\nbegin end.\n") << true
      << QList<TLiveMark>{Mark(2, 6, 7)};
  // Column 8 is index 7, where "yvalor" starts, so all six letters are covered.
  QTest::newRow("a word is underlined whole")
      << "p.pas(3,8) Error: Identifier not found \"yvalor\"\n"
      << QByteArray("begin\n  x := 1;\n  x := yvalor + 1;\nend.\n") << true
      << QList<TLiveMark>{Mark(3, 7, 6)};
  // Column 4 is index 3, the '=' of ":=". A symbol gets a one-character mark.
  QTest::newRow("a symbol is underlined alone")
      << "p.pas(1,4) Error: Illegal expression\n"
      << QByteArray("x :=;\n") << true << QList<TLiveMark>{Mark(1, 3, 1)};
  // Column 40 is past the end of "x := 1   ". Trailing blanks are ignored, so the mark lands on
  // the '1' at index 5.
  QTest::newRow("past the code, its last character")
      << "p.pas(1,40) Error: Illegal expression\n"
      << QByteArray("x := 1   \r\ny\r\n") << true << QList<TLiveMark>{Mark(1, 5, 1)};
  QTest::newRow("CR LF lines count once")
      << "p.pas(2,1) Error: Illegal expression\n"
      << QByteArray("a\r\nbb\r\n") << true << QList<TLiveMark>{Mark(2, 0, 2)};
  // A position without a column gives no mark.
  QTest::newRow("the closing count is no message")
      << "p.pas(3) Fatal: There were 1 errors compiling module, stopping\n"
      << QByteArray("x\n") << true << QList<TLiveMark>{};
  QTest::newRow("past the last line, the last line")
      << "p.pas(9,1) Fatal: Unexpected end of file\n"
      << QByteArray("begin\n  x") << true << QList<TLiveMark>{Mark(2, 2, 1)};
  // An empty line has no character to underline, so the mark has length 0.
  QTest::newRow("an empty line keeps only its gutter mark")
      << "p.pas(2,1) Error: Illegal expression\n"
      << QByteArray("a\n\nb\n") << true << QList<TLiveMark>{Mark(2, 0, 0)};
  // The warning becomes a Warning mark. The hint at the same place gives no mark even though
  // warnings are asked for.
  QTest::newRow("warnings when asked")
      << "p.pas(2,3) Warning: Variable \"x\" does not seem to be initialized\n"
         "p.pas(2,3) Hint: Local variable \"x\" not used\n"
      << QByteArray("begin\n  x;\nend.\n") << true
      << QList<TLiveMark>{Mark(2, 2, 1, TMessageKind::Warning)};
  QTest::newRow("no warnings when not")
      << "p.pas(2,3) Warning: Variable \"x\" does not seem to be initialized\n"
      << QByteArray("begin\n  x;\nend.\n") << false << QList<TLiveMark>{};
  // Only lines that carry a position and name exactly "p.pas" count. "pp.pas" ends with the page's
  // name and still does not match.
  QTest::newRow("other files and lines without a place are not the page's")
      << "Compiling p.pas\nu.pas(3,1) Error: Illegal expression\n"
         "Fatal: Compilation aborted\nError: /usr/bin/ppcx64 returned an error exitcode\n"
         "pp.pas(1,1) Error: Illegal expression\n"
      << QByteArray("x\n") << true << QList<TLiveMark>{};
  // "p (2).pas" is a different file name from the page's "p.pas", so the line is not the page's.
  QTest::newRow("a file name with parentheses") << "p (2).pas(1,1) Error: Illegal expression\n"
                                                << QByteArray("x\n") << true << QList<TLiveMark>{};
}

void TstLiveCheck::marksFromOutput() {
  QFETCH(QString, output);
  QFETCH(QByteArray, text);
  QFETCH(bool, warnings);
  QFETCH(QList<TLiveMark>, expected);
  // The output is matched against the file name "p.pas". The base name "p" and the warnings flag
  // are passed as well.
  QList<TLiveMark> marks =
      LiveCheckMarks(output, text, QStringLiteral("p.pas"), QStringLiteral("p"), warnings, nullptr);
  // Each mark's text must be non-empty. It is cleared afterwards so that the comparison checks
  // only place, length and kind.
  for (TLiveMark &m : marks) {
    QVERIFY2(!m.text.isEmpty(), "every mark says what it is");
    m.text.clear();
  }
  QCOMPARE(marks, expected);
}

void TstLiveCheck::shownTextIsPortuguese() {
  const QList<TLiveMark> marks = LiveCheckMarks(
      QStringLiteral("p.pas(2,3) Error: Identifier not found \"y\"\n"
                     "p.pas(2,3) Warning: Variable \"x\" does not seem to be initialized\n"),
      "begin\n  y;\nend.\n", QStringLiteral("p.pas"), QStringLiteral("p"), true, nullptr);
  // The error and the warning each give one mark, in the order of the output.
  QCOMPARE(marks.size(), 2);
  QVERIFY2(marks[0].text.startsWith(QStringLiteral("Erro: ")), qPrintable(marks[0].text));
  // A text that names its kind already is not prefixed again.
  const QList<TLiveMark> syntax = LiveCheckMarks(
      QStringLiteral("p.pas(1,1) Fatal: Syntax error, \";\" expected but \"END\" found\n"),
      "end.\n", QStringLiteral("p.pas"), QStringLiteral("p"), true, nullptr);
  QCOMPARE(syntax.size(), 1);
  QVERIFY2(syntax[0].text.startsWith(QStringLiteral("Erro de sintaxe")),
           qPrintable(syntax[0].text));
  QVERIFY2(marks[1].text.startsWith(QStringLiteral("Alerta: ")), qPrintable(marks[1].text));
  // The place is where the mark is; the text does not repeat it, nor the English.
  for (const TLiveMark &m : marks) {
    QVERIFY2(!m.text.contains(QStringLiteral("p.pas")), qPrintable(m.text));
    QVERIFY2(!m.text.contains(QStringLiteral("not found")), qPrintable(m.text));
  }
}

void TstLiveCheck::commandWritesOnlyToThePrivateFolder() {
  TCompilerOptions options = Defaults();
  // These options would send output elsewhere or add hint and assembler switches. The command must
  // override or drop them.
  options.outputDir = QStringLiteral("/somewhere/exe");
  options.showHints = true;
  options.keepAssembler = true;
  const TCompilerCommand command = LiveCheckCommand(
      options, QStringLiteral("/tmp/v/texto/prova.tpr"), QStringLiteral("/home/a/aula"),
      PageKindProgram, QStringLiteral("/tmp/v/saida/"), QStringLiteral("/opt/t/"));
  const QStringList &args = command.arguments;
  // The text file in the private folder comes first. The hanging-compiler script below relies on
  // this when it reads "$1".
  QCOMPARE(args.first(), QStringLiteral("/tmp/v/texto/prova.tpr"));
  // Output and unit files go to the private folder. The search paths point at the page's folder so
  // that units saved beside the page are found.
  for (const char *wanted :
       {"-s", "-Cn", "-FE/tmp/v/saida/", "-FU/tmp/v/saida/", "-Fu/home/a/aula", "-Fi/home/a/aula"})
    QVERIFY2(args.contains(QLatin1String(wanted)), wanted);
  // The hint and assembler switches from the options are left out, and so is the options' own
  // output folder.
  for (const char *unwanted : {"-vh", "-a", "-FE/somewhere/exe"})
    QVERIFY2(!args.contains(QLatin1String(unwanted)), unwanted);
  // The last -FE wins with the compiler; none may come after ours.
  QCOMPARE(args.lastIndexOf(QRegularExpression(QStringLiteral("-F[EU].*"))),
           args.indexOf(QStringLiteral("-FU/tmp/v/saida/")));
  // command.text is the whole command line as one string, ending with its last argument.
  QVERIFY(command.text.endsWith(QStringLiteral("-Fi/home/a/aula")));
}

void TstLiveCheck::checksWithTheCompiler_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QList<int>>("errorLines");

  QTest::newRow("program with an unclosed call")
      << "prova.tpr" << PageKindProgram
      << QByteArray("program prova;\nvar x: integer;\nbegin\n  x := 1;\n  writeln(x\nend.\n")
      << QList<int>{5};
  QTest::newRow("the same corrected")
      << "prova.tpr" << PageKindProgram
      << QByteArray("program prova;\nvar x: integer;\nbegin\n  x := 1;\n  writeln(x);\nend.\n")
      << QList<int>{};
  // A plain page that uses a unit from its own folder must compile with no errors.
  QTest::newRow("program using a unit of its folder")
      << "usa.pas" << PageKindPlain
      << QByteArray("program usa;\nuses vizinha;\nbegin\n  Dobro(2);\nend.\n") << QList<int>{};
  QTest::newRow("unit with an undeclared name")
      << "calculo.tun" << PageKindUnit
      << QByteArray("unit calculo;\ninterface\nfunction F: integer;\nimplementation\n"
                    "function F: integer;\nbegin\n  F := naoexiste;\nend;\nend.\n")
      << QList<int>{7};
}

void TstLiveCheck::checksWithTheCompiler() {
  QFETCH(QString, fileName);
  QFETCH(int, kind);
  QFETCH(QByteArray, text);
  QFETCH(QList<int>, errorLines);

  QTemporaryDir pageDir;
  QVERIFY(pageDir.isValid());
  // The user's saved file differs from the text being checked, and stays as it was.
  Write(pageDir.filePath(fileName), "{ saved earlier }\n");
  // This file is written for every row so that it is part of the before-and-after listing. Only
  // the "uses" row needs it.
  Write(pageDir.filePath(QStringLiteral("vizinha.pas")),
        "unit vizinha;\ninterface\nfunction Dobro(n: integer): integer;\nimplementation\n"
        "function Dobro(n: integer): integer;\nbegin\n  Dobro := 2 * n;\nend;\nend.\n");
  // Snapshot of the page's folder. The check must leave it exactly like this.
  const QStringList before = Listing(pageDir.path());

  // Kept outside the block so that the folder's removal can be checked after the checker is
  // destroyed.
  QString privateFolder;
  {
    // The checker lives in this block, so its destructor runs before the final check.
    TLiveChecker checker;
    QSignalSpy spy(&checker, &TLiveChecker::checked);
    TLiveCheckPage page{text, fileName, pageDir.path(), QFileInfo(fileName).baseName(), kind};
    TLiveCheckSetup setup{Defaults(), QStringLiteral(TEST_INSTALL_DIR), nullptr};
    // 7 is the request number. The checked signal gives it back as its first argument.
    checker.check(7, page, setup);
    // Up to 20 seconds for the compiler itself to run.
    QVERIFY(spy.wait(20000));
    privateFolder = checker.folder();
    QVERIFY(QFileInfo::exists(privateFolder));
    // The signal carries the request number, the marks and a flag. The flag is false here and true
    // in the hanging-compiler test, where the check is stopped.
    QCOMPARE(spy.first().at(0).value<quint64>(), quint64(7));
    QCOMPARE(spy.first().at(2).toBool(), false);
    const QList<TLiveMark> marks = spy.first().at(1).value<QList<TLiveMark>>();
    // Error lines in output order, each only once. Warnings and repeated errors on the same line
    // are left out.
    QList<int> lines;
    for (const TLiveMark &m : marks) {
      if (m.kind == TMessageKind::Error && !lines.contains(m.line))
        lines << m.line;
    }
    QCOMPARE(lines, errorLines);
    // Nothing in the page's folder was created, changed or rewritten, not even the saved file with
    // the same name.
    QCOMPARE(Listing(pageDir.path()), before);
  }
  QVERIFY2(!QFileInfo::exists(privateFolder), "the private folder goes with the checker");
}

void TstLiveCheck::oneCheckAtATimeNewestWaiting() {
  TLiveChecker checker;
  QSignalSpy spy(&checker, &TLiveChecker::checked);
  TLiveCheckSetup setup{Defaults(), QStringLiteral(TEST_INSTALL_DIR), nullptr};
  const auto page = [](const QByteArray &text) {
    // The page has an empty folder name, because these checks do not use a page folder.
    return TLiveCheckPage{text, QStringLiteral("ordem.pas"), QString(), QStringLiteral("ordem"),
                          PageKindPlain};
  };
  // Request 1 has an unclosed call and starts at once.
  checker.check(1, page("program ordem;\nbegin\n  writeln(1\nend.\n"), setup);
  QVERIFY(checker.isRunning());
  // Request 2 arrives while 1 is running, and request 3 then replaces it in the waiting place.
  // Request 2 is never checked or signalled.
  checker.check(2, page("program ordem;\nbegin\n  writeln(2;\nend.\n"), setup);
  checker.check(3, page("program ordem;\nbegin\n  writeln(3);\nend.\n"), setup);
  QVERIFY(checker.hasWaiting());
  // Two signals are expected: request 1 and then request 3.
  QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
  QCOMPARE(spy.at(0).at(0).value<quint64>(), quint64(1));
  QCOMPARE(spy.at(1).at(0).value<quint64>(), quint64(3));
  QVERIFY(!spy.at(0).at(1).value<QList<TLiveMark>>().isEmpty());
  // The newest text is the one checked last: it has no error.
  QVERIFY(spy.at(1).at(1).value<QList<TLiveMark>>().isEmpty());
  // Once the waiting check has run, the checker is idle with nothing queued.
  QVERIFY(!checker.isRunning());
  QVERIFY(!checker.hasWaiting());
}

void TstLiveCheck::aCompilerThatHangsIsStopped() {
  // A stand-in compiler that loops on a text holding "laco" and answers at once otherwise.
  QTemporaryDir program;
  QVERIFY(program.isValid());
  // The checker runs the compiler from bin/ under the install folder it is given, under the native
  // profile's file name, so the script goes there.
  QVERIFY(QDir(program.path()).mkpath(QStringLiteral("bin")));
  const QString compiler =
      program.filePath(QStringLiteral("bin/") + TCompilerProfile::native().compilerFileName);
  // The script searches the checked file, its first argument, for "laco". If the word is there it
  // sleeps 60 seconds; otherwise it prints its process number and exits at once.
  Write(compiler, "#!/bin/sh\ngrep -q laco \"$1\" && exec sleep 60\necho \"$$\"\n");
  // The owner-execute bit lets the script be started directly.
  QVERIFY(QFile::setPermissions(compiler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  TLiveChecker checker;
  // The script sleeps 60 seconds, longer than the 20-second wait below, so check 1 can only be
  // signalled if this limit stops it.
  checker.setTimeLimit(300);
  QSignalSpy spy(&checker, &TLiveChecker::checked);
  TLiveCheckSetup setup{Defaults(), program.path(), nullptr};
  const auto page = [](const QByteArray &text) {
    return TLiveCheckPage{text, QStringLiteral("laco.pas"), QString(), QStringLiteral("laco"),
                          PageKindPlain};
  };
  // Only the first text holds "laco". The second waits until the first is stopped.
  checker.check(1, page("while true do { laco }\n"), setup);
  checker.check(2, page("begin end.\n"), setup);
  QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
  QCOMPARE(spy.at(0).at(0).value<quint64>(), quint64(1));
  // The flag is true for a check ended by the time limit.
  QCOMPARE(spy.at(0).at(2).toBool(), true);
  // The check that waited behind it runs.
  QCOMPARE(spy.at(1).at(0).value<quint64>(), quint64(2));
  QCOMPARE(spy.at(1).at(2).toBool(), false);
}

void TstLiveCheck::abandonedFoldersRemoved() {
  QProcess ended;
  // "true" exits at once, leaving a process number with no live process behind it.
  ended.start(QStringLiteral("true"), QStringList());
  QVERIFY(ended.waitForStarted());
  const qint64 gone = ended.processId();
  QVERIFY(ended.waitForFinished());
  QTemporaryDir tmp;
  QVERIFY(tmp.isValid());
  // Only the first name should go: a check folder whose process has ended. Folders of this
  // process, of a running process, with no number, or with the other prefix all stay.
  const QStringList names = {
      QStringLiteral("tarvelo-verifica-%1-aB3dEf").arg(gone),
      QStringLiteral("tarvelo-verifica-%1-xY9zWv").arg(QCoreApplication::applicationPid()),
      QStringLiteral("tarvelo-verifica-1-pid1Run"), // a running process (init)
      QStringLiteral("tarvelo-verifica-semNumero"), QStringLiteral("tarvelo-compila-%1").arg(gone)};
  for (const QString &name : names) {
    // Each folder holds a file in a subfolder, so removal has to delete whole trees.
    QVERIFY(QDir(tmp.path()).mkpath(name + QStringLiteral("/texto")));
    Write(tmp.filePath(name + QStringLiteral("/texto/p.pas")), "x");
  }
  // The return value is the number of folders removed.
  QCOMPARE(RemoveAbandonedCheckFolders(tmp.path()), 1);
  QVERIFY(!QFileInfo::exists(tmp.filePath(names[0])));
  for (const QString &name : names.mid(1))
    QVERIFY2(QFileInfo::exists(tmp.filePath(name)), qPrintable(name));
}

QTEST_GUILESS_MAIN(TstLiveCheck)
#include "tst_livecheck.moc"
