// Tests the command line against the real native compiler: every option is understood, and
// folders given in the options are found from the compiler's own working folder.
#include "toolchain/commandline.h"
#include "toolchain/compilermessages.h"
#include "toolchain/compilerprocess.h"
#include "platform/textfile.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Needed so the options struct can be a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(TCompilerOptions)

namespace {

const QString InstallDir = QStringLiteral(TEST_INSTALL_DIR);

TCompilerOptions Defaults() {
  // Fills the settings through GravaDefault for every scope and keeps only the compiler options.
  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  return s.compiler;
}

void Write(const QString &path, const QByteArray &text) {
  // Parent folders are created first, since the tests write into nested folders that do not exist
  // yet.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // QVERIFY inside this void helper only returns from the helper; the calling test goes on.
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
  f.write(text);
}

QStringList ListedErrors(const QString &output) {
  // Keeps the lines classified as errors, so an empty list means the compiler reported none.
  QStringList errors;
  for (const QString &line : SplitLines(output)) {
    if (ClassifyCompilerLine(line) == TMessageKind::Error)
      errors << line;
  }
  return errors;
}

} // namespace

class TstCompilerSwitches : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void everyOption_data();
  void everyOption();
  void foldersInsidePageFolder();

private:
  TCompilerRun compile(const TCompilerOptions &o, const QString &source, int kind, bool syntax);
};

void TstCompilerSwitches::initTestCase() {
  const QString compiler = CompilerPath(InstallDir, TCompilerProfile::native());
  // Skipping in initTestCase skips every test of the class.
  if (!QFileInfo(compiler).isExecutable())
    QSKIP("the native compiler is not installed");
}

TCompilerRun TstCompilerSwitches::compile(const TCompilerOptions &o, const QString &source,
                                          int kind, bool syntax) {
  const TCompilerCommand c = BuildCompilerCommandLine(o, source, kind, syntax, InstallDir);
  // Run from the compiler's folder through RunCompile, which rewrites relative folder switches
  // against that folder.
  return RunCompile(c, CompilerDir(InstallDir, TCompilerProfile::native()));
}

void TstCompilerSwitches::everyOption_data() {
  QTest::addColumn<TCompilerOptions>("options");
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("syntaxCheck");
  // Empty when the compiler must build the program cleanly; else the switch it must refuse.
  QTest::addColumn<QString>("refused");

  // Every row starts from these defaults and changes one thing, so a refusal points at that one
  // option.
  const TCompilerOptions d = Defaults();
  QTest::newRow("new installation") << d << PageKindProgram << false << QString();
  QTest::newRow("unit page") << d << PageKindUnit << false << QString();
  QTest::newRow("plain page") << d << PageKindPlain << false << QString();
  QTest::newRow("syntax check") << d << PageKindProgram << true << QString();
  for (int mode = 0; mode <= 3; ++mode) {
    TCompilerOptions o = d;
    o.compilerMode = mode;
    QTest::addRow("mode %d", mode) << o << PageKindProgram << false << QString();
  }
  for (int level = 1; level <= 4; ++level) {
    TCompilerOptions o = d;
    o.optimizationLevel = level;
    QTest::addRow("level %d", level) << o << PageKindProgram << false << QString();
  }
  for (int proc = 0; proc <= 3; ++proc) {
    TCompilerOptions o = d;
    o.processor = proc;
    QTest::addRow("processor %d", proc) << o << PageKindProgram << false << QString();
  }
  for (int style : {0, 1}) {
    TCompilerOptions o = d;
    o.asmStyle = qint16(style);
    QTest::addRow("asm style %d", style) << o << PageKindProgram << false << QString();
  }
  struct Flag {
    const char *name;
    // A pointer to a bool member, so one loop can flip each option by name.
    bool TCompilerOptions::*field;
  };
  const Flag flags[] = {{"ansi strings", &TCompilerOptions::ansiStrings},
                        {"goto", &TCompilerOptions::gotoLabel},
                        {"keep assembler on", &TCompilerOptions::keepAssembler},
                        {"smart linking", &TCompilerOptions::compressExe},
                        {"overflow", &TCompilerOptions::overflowCheck},
                        {"C operators", &TCompilerOptions::cOperators},
                        {"C++ inline", &TCompilerOptions::cppInline},
                        {"C macros", &TCompilerOptions::cMacros},
                        {"small code", &TCompilerOptions::smallCode},
                        {"register variables", &TCompilerOptions::registerVariables},
                        {"warnings off", &TCompilerOptions::showWarnings},
                        {"hints off", &TCompilerOptions::showHints},
                        {"standard units off", &TCompilerOptions::addStandardUnitDirs}};
  for (const Flag &f : flags) {
    TCompilerOptions o = d;
    // Toggled from its default, so the row tests whichever value the defaults do not use.
    o.*f.field = !(o.*f.field);
    QTest::newRow(f.name) << o << PageKindProgram << false << QString();
  }
  {
    TCompilerOptions o = d;
    o.ansiStrings = o.gotoLabel = o.compressExe = o.overflowCheck = o.cOperators = true;
    o.cppInline = o.cMacros = o.smallCode = o.registerVariables = true;
    o.optimizationLevel = 3;
    o.processor = 2;
    QTest::newRow("everything at once") << o << PageKindProgram << false << QString();
  }
  {
    TCompilerOptions o = d;
    o.targetOS = 2;
    QTest::newRow("target Linux") << o << PageKindProgram << false << QString();
  }
  // Targets that need a cross-compiler: the compiler's own refusal reaches the user.
  const char *cross[] = {"-TGO32V1", "-TGO32V2", nullptr, "-TOS2", "-TWin32"};
  for (int t : {0, 1, 3, 4}) {
    TCompilerOptions o = d;
    o.targetOS = t;
    // The definition file option is set only for target 4.
    o.useDefFile = t == 4;
    QTest::addRow("target %d", t) << o << PageKindProgram << false << QString::fromLatin1(cross[t]);
  }
}

void TstCompilerSwitches::everyOption() {
  QFETCH(TCompilerOptions, options);
  QFETCH(int, kind);
  QFETCH(bool, syntaxCheck);
  QFETCH(QString, refused);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const bool unit = kind == PageKindUnit;
  const QString source = dir.filePath(unit ? "tstunit.pas" : "hello.pas");
  // Program parameters keep ISO mode happy; the other modes ignore them.
  Write(source, unit ? "unit tstunit;\ninterface\nprocedure p;\nimplementation\n"
                       "procedure p;\nbegin\nend;\nend.\n"
                     : "program hello(output);\nbegin\n  writeln('ok');\nend.\n");
  const TCompilerRun run = compile(options, source, kind, syntaxCheck);
  QCOMPARE(run.status, TCompilerRun::Status::Finished);
  const QString out = run.output;

  if (!refused.isEmpty()) {
    QVERIFY2(out.contains(QStringLiteral("Illegal parameter: ") + refused), qPrintable(out));
    // A refused row only checks the compiler's message; nothing was built to inspect.
    return;
  }
  QVERIFY2(!out.contains(QLatin1String("Illegal parameter"), Qt::CaseInsensitive), qPrintable(out));
  QVERIFY2(!out.contains(QLatin1String("obsolete"), Qt::CaseInsensitive), qPrintable(out));
  QVERIFY2(ListedErrors(out).isEmpty(), qPrintable(out));
  // A unit must leave its .ppu, a program its executable, and a syntax check no executable at all.
  if (unit)
    QVERIFY2(QFileInfo::exists(dir.filePath("tstunit.ppu")), qPrintable(out));
  else if (!syntaxCheck)
    QVERIFY2(QFileInfo(dir.filePath("hello")).isExecutable(), qPrintable(out));
  else
    QVERIFY2(!QFileInfo::exists(dir.filePath("hello")), qPrintable(out));
}

// Output, include and unit folders that lie inside the page's folder (with blanks in their
// names) reach the compiler so that it finds them from its own working folder.
void TstCompilerSwitches::foldersInsidePageFolder() {
  QTemporaryDir tmp;
  QVERIFY(tmp.isValid());
  const QString page = tmp.filePath("meu projeto/");
  Write(page + "minhas units/ajuda.pas",
        "unit ajuda;\ninterface\nfunction Resposta: integer;\nimplementation\n"
        "function Resposta: integer;\nbegin\n  Resposta := 42;\nend;\nend.\n");
  Write(page + "inc/texto.inc", "writeln('resposta ', Resposta);\n");
  Write(page + "ola.pas", "program ola;\nuses ajuda;\nbegin\n  {$I texto.inc}\nend.\n");
  // The output folder is created beforehand, as the compiler is expected to write into it rather
  // than create it.
  QDir().mkpath(page + "saida final");

  TCompilerOptions o = Defaults();
  o.outputDir = page + "saida final/";
  o.includeDirs = {page + "inc/"};
  o.unitDirs = {page + "minhas units/"};
  const TCompilerRun run = compile(o, page + "ola.pas", PageKindProgram, false);
  QVERIFY2(ListedErrors(run.output).isEmpty(), qPrintable(run.output));

  const QString exe = page + "saida final/ola";
  QVERIFY2(QFileInfo(exe).isExecutable(), qPrintable(run.output));
  QProcess p;
  p.start(exe, {});
  QVERIFY(p.waitForFinished(10000));
  // "resposta 42" proves both the unit in the folder with a blank and the include file were found.
  QCOMPARE(p.readAllStandardOutput(), QByteArray("resposta 42\n"));
}

QTEST_GUILESS_MAIN(TstCompilerSwitches)
#include "tst_compilerswitches.moc"
