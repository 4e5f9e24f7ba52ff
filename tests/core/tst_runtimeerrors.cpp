// Tests of the runtime-error table and of reading the runtime's report from a program's output:
// the shapes the runtime prints, checked against a program built by the real compiler, and the
// wrapper's shell list built from the same table.
#include "compiler/runexplain.h"
#include "toolchain/runtimeerrors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Frames = QList<TRuntimeFrame>;

// Qt Test fixture: each private slot is one test, and a slot named X_data fills a table whose
// columns X reads with QFETCH, so X runs once per row added there.
class TstRuntimeErrors : public QObject {
  Q_OBJECT

private slots:
  void table();
  void explained_data();
  void explained();
  void shellCasesNameEveryCode();
  void parse_data();
  void parse();
  void realProgram_data();
  void realProgram();
  void frameFile();
  void records_data();
  void records();
};

// Walks the table returned by reference and checks lookup and meaning against it; the closing
// checks use codes absent from the table, so the null and empty results are what a miss returns.
void TstRuntimeErrors::table() {
  const QList<TRuntimeErrorInfo> &table = RuntimeErrorTable();
  QVERIFY(!table.isEmpty());
  // Starts at 1 so each entry is compared with the one before it; the strict < rejects both
  // disorder and repeats, e.g. 200 followed by 200 fails.
  for (qsizetype i = 1; i < table.size(); ++i)
    QVERIFY2(table.at(i - 1).code < table.at(i).code, "codes must ascend, each once");
  for (const TRuntimeErrorInfo &info : table) {
    QVERIFY(!info.meaning.isEmpty());
    // Compares addresses, so the lookup must hand back a pointer into the very list
    // RuntimeErrorTable returns, not an equal entry found elsewhere.
    QCOMPARE(FindRuntimeError(info.code), &info);
  }
  QCOMPARE(FindRuntimeError(1), nullptr);
  QCOMPARE(FindRuntimeError(999), nullptr);
  QCOMPARE(RuntimeErrorMeaning(42), QString());
  QCOMPARE(RuntimeErrorMeaning(200), QStringLiteral("divisão por zero"));
}

// The codes a learner meets each have an explanation; some must say a particular thing.
void TstRuntimeErrors::explained_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("says");
  // Six single codes, then 100–106, 200–207, 210–217 and 219: 30 rows in all.
  QList<int> codes = {2, 3, 4, 5, 222, 227};
  for (int c = 100; c <= 106; ++c)
    codes << c;
  for (int c = 200; c <= 207; ++c)
    codes << c;
  for (int c = 210; c <= 217; ++c)
    codes << c;
  codes << 219;
  // std::as_const keeps the range-for from detaching the implicitly shared list.
  for (int code : std::as_const(codes)) {
    QString says;
    // Only 106, 202 and 200 carry a required phrase; the rest keep an empty `says`, which
    // QString::contains accepts, so those rows test the length alone.
    if (code == 106)
      says = QStringLiteral("o programa leu um texto onde esperava um número");
    else if (code == 202)
      says = QStringLiteral("estouro de pilha: recursão sem fim?");
    else if (code == 200)
      says = QStringLiteral("divisor");
    // Rows are named by the code, e.g. "106", so a failure names the code.
    QTest::addRow("%d", code) << code << says;
  }
}

void TstRuntimeErrors::explained() {
  QFETCH(int, code);
  QFETCH(QString, says);
  const QString text = RuntimeErrorExplanation(code);
  // Over 40 characters rules out a bare meaning standing in for an explanation; qPrintable(text)
  // puts the text into the failure message.
  QVERIFY2(text.size() > 40, qPrintable(text));
  QVERIFY2(text.contains(says), qPrintable(text));
}

// Runs the generated list in a real shell for every code: a quoting slip would end the script
// or change the text.
void TstRuntimeErrors::shellCasesNameEveryCode() {
  // Each generated arm must set d and end with ;; before the catch-all arm appended here, so an
  // unknown code prints "?".
  const QString script =
      QStringLiteral(
          "for rc in \"$@\"; do case $rc in\n%1  *) d='?' ;;\nesac; echo \"$rc=$d\"; done")
          .arg(RuntimeErrorShellCases());
  // Under `sh -c script name args` the word after the script becomes $0, so "sh" fills $0 and the
  // codes start at $1, which "$@" walks.
  QStringList arguments = {QStringLiteral("-c"), script, QStringLiteral("sh")};
  QStringList expected;
  for (const TRuntimeErrorInfo &info : RuntimeErrorTable()) {
    arguments << QString::number(info.code);
    expected << QStringLiteral("%1=%2").arg(info.code).arg(info.meaning);
  }
  // 1 is absent from the table (table() checks that too), so it must fall through to the
  // catch-all.
  arguments << QStringLiteral("1");
  expected << QStringLiteral("1=?");
  QProcess sh;
  sh.start(QStringLiteral("/bin/sh"), arguments);
  QVERIFY(sh.waitForFinished());
  QCOMPARE(sh.exitCode(), 0);
  // trimmed() drops the last newline before splitting, so there is no empty final item; lines must
  // match expected one for one and in order.
  QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
           expected);
}

void TstRuntimeErrors::parse_data() {
  QTest::addColumn<QString>("output");
  QTest::addColumn<bool>("found");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("exception");
  QTest::addColumn<Frames>("frames");

  // A default TRuntimeFrame stands for a frame line that holds only an address, whatever its
  // default fields are.
  const TRuntimeFrame bare;
  // Frames keep the printed order, innermost first; the address-only last line becomes a bare
  // frame and the blank line ends the report.
  QTest::newRow("frames, innermost first")
      << "Runtime error 200 at $00000000004010AB\n"
         "  $00000000004010AB  P,  line 5 of prova.pas\n"
         "  $00000000004010EB  main,  line 9 of prova.pas\n"
         "  $0000000000422EFC\n\n"
      << true << 200 << QString() << Frames{{"P", 5, "prova.pas"}, {"main", 9, "prova.pas"}, bare};
  // The report starts mid-line after the program's prompt text; the \r must not stay in the file
  // name, and a name with a space and a non-ASCII letter is kept whole.
  QTest::newRow("after the program's text, terminal line ends")
      << "Digite: ola Runtime error 201 at $00000000004010B8\r\n"
         "  $00000000004010B8  main,  line 6 of pasta com espaço/prova.pas\r\n"
         "  $0000000000422EAC\r\n"
      << true << 201 << QString() << Frames{{"main", 6, "pasta com espaço/prova.pas"}, bare};
  QTest::newRow("runtime's own frame first (stack check)")
      << "Runtime error 202 at $000000000041721C\n"
         "  $000000000041721C\n"
         "  $00000000004010B9  F,  line 4 of rec.pas\n"
         "  $00000000004010B9  F"
      << true << 202 << QString() << Frames{bare, {"F", 4, "rec.pas"}, {"F", 0, ""}};
  // Every frame is address-only, so both become bare frames.
  QTest::newRow("built without line information")
      << "Runtime error 106 at $0000000000401094\n  $0000000000401094\n  $0000000000422E8C\n"
      << true << 106 << QString() << Frames{bare, bare};
  // The class name before the colon becomes exceptionClass and EDivByZero stands for code 200; the
  // text before the header on the same line is ignored.
  QTest::newRow("unhandled exception stands for its error")
      << "ola An unhandled exception occurred at $00000000004010EF:\n"
         "EDivByZero: Division by zero\n"
         "  $00000000004010EF  main,  line 7 of ex.pas\n"
      << true << 200 << "EDivByZero" << Frames{{"main", 7, "ex.pas"}};
  // An exception class with no code of its own gives 217, with the class still kept.
  QTest::newRow("unknown exception is 217")
      << "An unhandled exception occurred at $0000000000401100:\n"
         "EConvertError: \"abc\" is an invalid integer\n"
         "  $0000000000401100  LERIDADE,  line 12 of idade.pas\n"
         "  $0000000000401200  main,  line 20 of idade.pas\n"
      << true << 217 << "EConvertError"
      << Frames{{"LERIDADE", 12, "idade.pas"}, {"main", 20, "idade.pas"}};
  // Two reports: only the later one's code and frames are returned; "mais texto" ends the first
  // report's frames.
  QTest::newRow("the last report counts")
      << "Runtime error 2 at $1\n  $1  A,  line 1 of a.pas\nmais texto\n"
         "Runtime error 103 at $2\n  $2  B,  line 2 of b.pas\n"
      << true << 103 << QString() << Frames{{"B", 2, "b.pas"}};
  // Frames end at the first line that is not a frame, so the frame-shaped line after "fim" is not
  // taken.
  QTest::newRow("program's own lines after the report are no frames")
      << "Runtime error 215 at $1\n  $1  main,  line 3 of c.pas\nfim\n  $2  X,  line 9 of c.pas\n"
      << true << 215 << QString() << Frames{{"main", 3, "c.pas"}};
  // "Runtime errors" without "error N at" is no report: found stays false and code 0.
  QTest::newRow("normal end") << "Olá\nRuntime errors are rare\n"
                              << false << 0 << QString() << Frames{};
  QTest::newRow("nothing") << QString() << false << 0 << QString() << Frames{};
}

void TstRuntimeErrors::parse() {
  QFETCH(QString, output);
  QFETCH(bool, found);
  QFETCH(int, code);
  QFETCH(QString, exception);
  QFETCH(Frames, frames);
  const TRuntimeReport report = ParseRuntimeReport(output);
  QCOMPARE(report.found, found);
  QCOMPARE(report.code, code);
  QCOMPARE(report.exceptionClass, exception);
  // Sizes are compared first so that at(i) below stays in range for both lists.
  QCOMPARE(report.frames.size(), frames.size());
  for (qsizetype i = 0; i < frames.size(); ++i) {
    QCOMPARE(report.frames.at(i).function, frames.at(i).function);
    QCOMPARE(report.frames.at(i).line, frames.at(i).line);
    QCOMPARE(report.frames.at(i).file, frames.at(i).file);
  }
}

// What the real compiler's runtime prints with line information is what the parser reads.
void TstRuntimeErrors::realProgram_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<int>("code");
  QTest::addColumn<int>("line");
  QTest::newRow("division by zero in a procedure")
      << QByteArray("program prova;\nvar a, b: integer;\nprocedure p(x: integer);\nbegin\n"
                    "  a := 10 div x;\nend;\nbegin\n  b := 0;\n  p(b);\n  writeln(a);\nend.\n")
      << QByteArray() << 200 << 5;
  QTest::newRow("text read into an integer")
      << QByteArray("program prova;\nvar i: integer;\nbegin\n  write('Idade: ');\n  readln(i);\n"
                    "end.\n")
      << QByteArray("abc\n") << 106 << 5;
}

void TstRuntimeErrors::realProgram() {
  QFETCH(QByteArray, source);
  QFETCH(QByteArray, input);
  QFETCH(int, code);
  QFETCH(int, line);
  const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
  // Skips rather than fails where no compiler is on the PATH.
  if (fpc.isEmpty())
    QSKIP("the Free Pascal compiler is not installed");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("prova.pas")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(source);
  file.close();
  QProcess compile;
  compile.setWorkingDirectory(dir.path());
  // -gl builds line information in; without it the frames carry no line, as in the "built without
  // line information" row.
  compile.start(fpc, {QStringLiteral("-gl"), QStringLiteral("prova.pas")});
  QVERIFY(compile.waitForFinished(60000));
  QCOMPARE(compile.exitCode(), 0);

  QProcess run;
  run.setWorkingDirectory(dir.path());
  // Merged channels put the report into one stream with the program's own text, whichever channel
  // the runtime writes it to.
  run.setProcessChannelMode(QProcess::MergedChannels);
  // The compiler names the program after the source without the extension, in the same folder.
  run.start(dir.filePath(QStringLiteral("prova")), {});
  QVERIFY(run.waitForStarted());
  run.write(input);
  // Closing the write channel gives the program end of input after the bytes written; the first
  // row writes nothing.
  run.closeWriteChannel();
  QVERIFY(run.waitForFinished());
  // The program's exit code is the runtime error code itself.
  QCOMPARE(run.exitCode(), code);
  const QString output = QString::fromUtf8(run.readAll());
  const TRuntimeReport report = ParseRuntimeReport(output);
  QVERIFY2(report.found, qPrintable(output));
  QCOMPARE(report.code, code);
  QVERIFY2(!report.frames.isEmpty(), qPrintable(output));
  // The first frame is the innermost, the line where the error happened; the file is named as it
  // was passed to the compiler, relative to the working folder.
  QCOMPARE(report.frames.first().line, line);
  QCOMPARE(report.frames.first().file, QStringLiteral("prova.pas"));
}

// The runtime names files relative to wherever the compiler ran; they are found again from the
// program's folder and the folders above it.
void TstRuntimeErrors::frameFile() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("aulas/semana 1")));
  // The folder name holds a space, so the lookup must not split names on blanks.
  const QString folder = dir.filePath(QStringLiteral("aulas/semana 1"));
  const QString source = folder + QStringLiteral("/prova.pas");
  QFile file(source);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  // A path from an unrelated folder, full of "../" steps; relativeFilePath only computes text, so
  // that folder need not exist.
  const QString relative = QDir(QStringLiteral("/tmp/tarvelo-compila-x")).relativeFilePath(source);
  QCOMPARE(RunFrameFile(QStringLiteral("prova.pas"), folder), source);
  QCOMPARE(RunFrameFile(relative, folder), source);
  QCOMPARE(RunFrameFile(source.mid(1), folder), source); // printed without its leading "/"
  // An absolute path that exists is returned as it is, even with no folder to search from.
  QCOMPARE(RunFrameFile(source, QString()), source);
  // Found from the folder above the program's: "aulas" joined with "semana 1/prova.pas".
  QCOMPARE(RunFrameFile(QStringLiteral("semana 1/prova.pas"), folder), source);
  // Names that lead to no existing file give an empty string.
  QCOMPARE(RunFrameFile(QStringLiteral("../inc/text.inc"), folder), QString());
  QCOMPARE(RunFrameFile(QStringLiteral("outra.pas"), folder), QString());
  QCOMPARE(RunFrameFile(QStringLiteral("semana 1"), dir.filePath(QStringLiteral("aulas"))),
           QString()); // a folder is no source file
  // An empty name gives an empty result.
  QCOMPARE(RunFrameFile(QString(), folder), QString());
}

void TstRuntimeErrors::records_data() {
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("output");
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<QList<int>>("lines");
  // The message number every record must carry, also for the rows that expect no record.
  QTest::addColumn<int>("number");

  // Each frame in a user file becomes one record: the innermost gives the error's meaning, each
  // outer one the call of the function in the frame before it; the address-only $3 gives nothing.
  QTest::newRow("innermost first, then where it was called")
      << 200
      << "Runtime error 200 at $1\n  $1  P,  line 5 of prova.pas\n"
         "  $2  main,  line 9 of prova.pas\n  $3\n"
      << QStringList{"[Execução] prova.pas(5): Divisão por zero (erro 200)",
                     "[Execução] prova.pas(9): chamada de P que levou ao erro 200"}
      << QList<int>{5, 9} << 200;
  // userFile rejects system.inc, so that frame is dropped, and accepts prova.pas by its last name
  // whatever folders precede it; the call record names LER, the frame kept before it.
  QTest::newRow("frames outside the user's files are left out")
      << 201
      << "Runtime error 201 at $1\n  $1\n  $2  FPC_CHECK,  line 40 of ../inc/system.inc\n"
         "  $3  LER,  line 6 of ../../home/ana/prova.pas\n  $4  main,  line 12 of prova.pas\n"
      << QStringList{"[Execução] prova.pas(6): Valor fora do intervalo (erro 201)",
                     "[Execução] prova.pas(12): chamada de LER que levou ao erro 201"}
      << QList<int>{6, 12} << 201;
  // Three identical frames in a row fold into one record with the count; the final "F" frame has
  // no line and gives no record.
  QTest::newRow("a recursion is one place")
      << 202
      << "Runtime error 202 at $1\n  $1\n  $2  F,  line 4 of rec.pas\n  $2  F,  line 4 of rec.pas\n"
         "  $2  F,  line 4 of rec.pas\n  $2  F"
      << QStringList{"[Execução] rec.pas(4): Estouro da pilha (erro 202) (3 vezes seguidas)"}
      << QList<int>{4} << 202;
  QTest::newRow("built without line information")
      << 106 << "Idade: abc\nRuntime error 106 at $1\n  $1\n  $2\n"
      << QStringList{"[Execução] Formato numérico inválido (erro 106)"} << QList<int>{0} << 106;
  QTest::newRow("unhandled exception")
      << 217
      << "An unhandled exception occurred at $1:\nEConvertError: \"abc\" is an invalid integer\n"
         "  $1  main,  line 3 of prova.pas\n"
      << QStringList{"[Execução] prova.pas(3): Exceção não tratada (erro 217)"} << QList<int>{3}
      << 217;
  // Code 250 is not in the table, so the text falls back to the number alone.
  QTest::newRow("a code without a name")
      << 250 << "Runtime error 250 at $1\n  $1  main,  line 2 of prova.pas\n"
      << QStringList{"[Execução] prova.pas(2): Erro de execução 250"} << QList<int>{2} << 250;
  // 139 is 128 + 11, the shell's code for signal 11; with no report printed the record still uses
  // number 216.
  QTest::newRow("memory fault the runtime could not report")
      << 139 << "antes\n"
      << QStringList{"[Execução] O programa foi interrompido pelo sistema: acesso inválido à "
                     "memória (sinal 11)"}
      << QList<int>{0} << 216;
  // Exit code 0 gives no records, whatever the output holds.
  QTest::newRow("normal end") << 0 << "Runtime error 200 at is only text here\n"
                              << QStringList{} << QList<int>{} << 0;
  QTest::newRow("own exit code") << 3 << "fim\n" << QStringList{} << QList<int>{} << 0;
  // 130 is 128 + 2, an interrupt; no records.
  QTest::newRow("interrupted by the user") << 130 << "^C" << QStringList{} << QList<int>{} << 0;
}

void TstRuntimeErrors::records() {
  QFETCH(int, exitCode);
  QFETCH(QString, output);
  QFETCH(QStringList, texts);
  QFETCH(QList<int>, lines);
  QFETCH(int, number);
  // Only prova.pas and rec.pas are the user's, wherever the frame says they are.
  const auto userFile = [](const QString &name) {
    // lastIndexOf gives -1 when there is no '/', and + 1 turns it into 0, so a bare name is used
    // whole.
    const QString file = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return file == QLatin1String("prova.pas") || file == QLatin1String("rec.pas")
               ? QStringLiteral("/casa/ana/") + file
               : QString();
  };
  const QList<TMessageRecord> records = RunErrorRecords(exitCode, output, userFile);
  QStringList shown;
  for (const TMessageRecord &r : records) {
    shown << r.text;
    QCOMPARE(r.category, QString::fromLatin1(MessageCategory::Run));
    QCOMPARE(r.severity, TMessageSeverity::Error);
    QCOMPARE(r.number, number);
    // A record leads to a place exactly when it has a line above 0.
    QCOMPARE(r.navigates(), r.line > 0);
    if (r.line > 0)
      QVERIFY(r.file.startsWith(QLatin1String("/casa/ana/")));
  }
  QCOMPARE(shown, texts);
  // Lines are checked for the first lines.size() records; comparing the texts above already fixed
  // their count.
  for (qsizetype i = 0; i < lines.size(); ++i)
    QCOMPARE(records.at(i).line, lines.at(i));
}

// Builds main around a QCoreApplication, with no GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstRuntimeErrors)
#include "tst_runtimeerrors.moc"
