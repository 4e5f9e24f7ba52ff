// Tests of the compiler command line, its text and its arguments, and the path helpers.
#include "toolchain/commandline.h"
#include "settings/settings.h"

#include <QTest>

// Lets TCompilerOptions travel through the classicLine and nativeArguments data tables.
Q_DECLARE_METATYPE(TCompilerOptions)

namespace {

// The settings of a new installation: standard unit folders, warnings, hints, keep assembler,
// Intel style, first optimisation level, default processor and target, FPC mode.
TCompilerOptions Defaults() {
  // Fills a whole TSettings with the defaults for the DefaultScopeAll scope and keeps only its
  // compiler options.
  TSettings s;
  GravaDefault(DefaultScopeAll, s);
  return s.compiler;
}

// The classic compiler path is the IDE folder plus "bin\", followed by the source. Every classic
// row starts with this.
const QString ClassicHead = QStringLiteral(R"(C:\IDE\bin\ppc386.exe C:\proj\hello.pas)");
// The source's own folder comes first, then the five standard unit folders relative to the
// compiler. Each switch is preceded by two blanks.
const QString ClassicUnits = QStringLiteral(
    R"(  -FuC:\proj  -Fu..\units  -Fu..\units\api  -Fu..\units\fcl  -Fu..\units\paszlib  -Fu..\units\rtl)");
// The default trailing switches. Rows that change warnings, hints, assembler style or optimisation
// write their tail themselves.
const QString ClassicTail = QStringLiteral("  -vw  -vh  -a  -Rintel  -O1");

// The native compiler sits under the install folder's bin/, with a file name fixed by a build-time
// macro.
const QString NativeCompiler = QStringLiteral("/opt/tarvelo/bin/" TARVELO_NATIVE_COMPILER);

// The native arguments are separate list items with forward slashes. The source's folder and the
// standard unit folders come between the given front and back parts.
QStringList NativeArgs(const QStringList &front, const QStringList &back) {
  return front +
         QStringList{QStringLiteral("-Fu/home/ana/proj"),   QStringLiteral("-Fu../units"),
                     QStringLiteral("-Fu../units/api"),     QStringLiteral("-Fu../units/fcl"),
                     QStringLiteral("-Fu../units/paszlib"), QStringLiteral("-Fu../units/rtl")} +
         back;
}

} // namespace

class TstCommandLine : public QObject {
  Q_OBJECT

private slots:
  void classicExampleLine();
  void nativeExampleLine();
  void classicLine_data();
  void classicLine();
  void nativeArguments_data();
  void nativeArguments();
  void argumentsMatchText();
  void paths_data();
  void paths();
};

// The line the classic compiler got for a new installation's settings, character for character.
void TstCommandLine::classicExampleLine() {
  // The classic profile is passed explicitly. The expected text keeps the exact spacing, such as
  // three blanks after -S2 and after -WC.
  const TCompilerCommand c =
      BuildCompilerCommandLine(Defaults(), QStringLiteral(R"(C:\proj\hello.pas)"), PageKindProgram,
                               false, QStringLiteral(R"(C:\IDE\)"), TCompilerProfile::classic());
  QCOMPARE(c.text,
           QStringLiteral(R"(C:\IDE\bin\ppc386.exe C:\proj\hello.pas  -X  -S2   -WC   -ohello  )"
                          R"(-FuC:\proj  -Fu..\units  -Fu..\units\api  -Fu..\units\fcl  )"
                          R"(-Fu..\units\paszlib  -Fu..\units\rtl  -vw  -vh  -a  -Rintel  -O1)"));
}

void TstCommandLine::nativeExampleLine() {
  // No profile is passed here. The comparisons below show that the result is the native compiler,
  // with no -WC.
  const TCompilerCommand c =
      BuildCompilerCommandLine(Defaults(), QStringLiteral("/home/ana/proj/hello.pas"),
                               PageKindProgram, false, QStringLiteral("/opt/tarvelo/"));
  QCOMPARE(c.text,
           NativeCompiler + QStringLiteral(" /home/ana/proj/hello.pas  -X  -S2   -ohello  "
                                           "-Fu/home/ana/proj  -Fu../units  -Fu../units/api  "
                                           "-Fu../units/fcl  -Fu../units/paszlib  -Fu../units/rtl  "
                                           "-vw  -vh  -a  -Rintel  -O1"));
  QCOMPARE(c.program, NativeCompiler);
  // The arguments leave out the program itself, which is stored in c.program.
  QCOMPARE(c.arguments, NativeArgs({"/home/ana/proj/hello.pas", "-X", "-S2", "-ohello"},
                                   {"-vw", "-vh", "-a", "-Rintel", "-O1"}));
  // The install folder is given without a trailing slash here and with one above. Both lead to the
  // same bin/ folder.
  QCOMPARE(CompilerDir(QStringLiteral("/opt/tarvelo"), TCompilerProfile::native()),
           QStringLiteral("/opt/tarvelo/bin/"));
}

void TstCommandLine::classicLine_data() {
  QTest::addColumn<TCompilerOptions>("options");
  QTest::addColumn<QString>("source");
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("syntaxCheck");
  QTest::addColumn<QString>("line");

  const TCompilerOptions d = Defaults();
  const QString hello = QStringLiteral(R"(C:\proj\hello.pas)");
  // The middle section for a program page with default options. Rows that only change later
  // switches reuse it.
  const QString x = QStringLiteral("  -X  -S2   -WC   -ohello");

  // A unit page uses -U where a program has -X. A plain page and an unknown kind (-1) get neither.
  QTest::newRow("unit page") << d << hello << PageKindUnit << false
                             << ClassicHead + "  -U  -S2   -WC   -ohello" + ClassicUnits +
                                    ClassicTail;
  QTest::newRow("plain page") << d << hello << PageKindPlain << false
                              << ClassicHead + "  -S2   -WC   -ohello" + ClassicUnits + ClassicTail;
  QTest::newRow("other kind") << d << hello << -1 << false
                              << ClassicHead + "  -S2   -WC   -ohello" + ClassicUnits + ClassicTail;
  // A syntax check adds -Cn just before the -o switch.
  QTest::newRow("syntax check") << d << hello << PageKindProgram << true
                                << ClassicHead + "  -X  -S2   -WC   -Cn   -ohello" + ClassicUnits +
                                       ClassicTail;
  // Indexed by m. Modes 0 to 3 give -So, -Sd, -Sp and -S2, and the last entry, mode 9, gives no
  // mode switch at all.
  const char *modes[] = {"  -X  -So   -WC   -ohello", "  -X  -Sd   -WC   -ohello",
                         "  -X  -Sp   -WC   -ohello", "  -X  -S2   -WC   -ohello",
                         "  -X  -WC   -ohello"};
  for (int m = 0; m <= 4; ++m) {
    TCompilerOptions o = d;
    o.compilerMode = m == 4 ? 9 : m;
    QTest::addRow("mode %d", o.compilerMode)
        << o << hello << PageKindProgram << false
        << ClassicHead + QLatin1String(modes[m]) + ClassicUnits + ClassicTail;
  }
  {
    TCompilerOptions o = d;
    o.targetOS = 4;
    o.useDefFile = true;
    // Target 4 with a DEF file appends "-TWin32 -WD" after the tail. Target 2 gives -TLINUX, and
    // -WD is dropped because it goes only with Win32.
    QTest::newRow("Win32 with DEF file")
        << o << hello << PageKindProgram << false
        << ClassicHead + x + ClassicUnits + ClassicTail + "  -TWin32  -WD";
    o.targetOS = 2;
    QTest::newRow("DEF file needs Win32")
        << o << hello << PageKindProgram << false
        << ClassicHead + x + ClassicUnits + ClassicTail + "  -TLINUX";
    o.targetOS = 0;
    QTest::newRow("target 0") << o << hello << PageKindProgram << false
                              << ClassicHead + x + ClassicUnits + ClassicTail + "  -TGO32V1";
    o.targetOS = 6;
    // Target 6 adds no -T switch.
    QTest::newRow("target 6") << o << hello << PageKindProgram << false
                              << ClassicHead + x + ClassicUnits + ClassicTail;
  }
  // Only levels 1 to 3 produce -O<level>, so levels 0 and 4 produce nothing. The default level is
  // 1.
  for (int level : {2, 3, 4, 0}) {
    TCompilerOptions o = d;
    o.optimizationLevel = level;
    const QString opt = level >= 1 && level <= 3 ? QStringLiteral("  -O%1").arg(level) : QString();
    QTest::addRow("level %d", level)
        << o << hello << PageKindProgram << false
        << ClassicHead + x + ClassicUnits + "  -vw  -vh  -a  -Rintel" + opt;
  }
  // Processors 0, 1 and 2 append -Op1, -Op2 and -Op3 after the tail. The values 3 and -1 add
  // nothing.
  for (int proc : {0, 1, 2, 3, -1}) {
    TCompilerOptions o = d;
    o.processor = proc;
    const QString op = proc >= 0 && proc <= 2 ? QStringLiteral("  -Op%1").arg(proc + 1) : QString();
    QTest::addRow("processor %d", proc) << o << hello << PageKindProgram << false
                                        << ClassicHead + x + ClassicUnits + ClassicTail + op;
  }
  // Only style 0 gives -Ratt. Every other value, 7 and -1 included, gives -Rintel.
  for (int style : {0, 1, 7, -1}) {
    TCompilerOptions o = d;
    o.asmStyle = qint16(style);
    QTest::addRow("asm style %d", style) << o << hello << PageKindProgram << false
                                         << ClassicHead + x + ClassicUnits + "  -vw  -vh  -a  " +
                                                (style == 0 ? "-Ratt" : "-Rintel") + "  -O1";
  }
  {
    TCompilerOptions o = d;
    o.ansiStrings = o.gotoLabel = o.compressExe = o.overflowCheck = true;
    o.cOperators = o.cppInline = o.cMacros = o.smallCode = o.registerVariables = true;
    // Fixes where each extra switch falls: -Sh and -Sg go between -vh and -a, -XX to -Sm before
    // -Rintel, and -Og and -Or after -O1.
    QTest::newRow("every flag") << o << hello << PageKindProgram << false
                                << ClassicHead + x + ClassicUnits +
                                       "  -vw  -vh  -Sh  -Sg  -a  -XX  -Co  -Sc  -Si  -Sm  "
                                       "-Rintel  -O1  -Og  -Or";
    o = d;
    o.showWarnings = o.showHints = o.keepAssembler = false;
    QTest::newRow("no flag") << o << hello << PageKindProgram << false
                             << ClassicHead + x + ClassicUnits + "  -Rintel  -O1";
  }
  // The output name stops at the first dot, so "my.prog.pas" gives -omy, matching BaseNameOf's
  // "two dots" row.
  QTest::newRow("dotted name") << d << QStringLiteral(R"(C:\proj\my.prog.pas)") << PageKindProgram
                               << false
                               << QStringLiteral(R"(C:\IDE\bin\ppc386.exe C:\proj\my.prog.pas)") +
                                      "  -X  -S2   -WC   -omy" + ClassicUnits + ClassicTail;
  {
    TCompilerOptions o = d;
    o.outputDir = QStringLiteral(R"(D:\out\)");
    o.includeDirs = {QStringLiteral(R"(D:\My Includes\)"), QStringLiteral(R"(D:\inc\)"), QString()};
    o.objectDirs = {QStringLiteral(R"(E:\obj2\)"), QStringLiteral(R"(E:\obj1\)")};
    o.unitDirs = {QStringLiteral(R"(F:\lib\)"), QStringLiteral(R"(F:\more units\)")};
    // -FE, then -Fi, then -Fo, each in list order, then the standard units followed by the user's
    // -Fu folders. A folder with a blank loses its trailing backslash, and an empty entry still
    // yields a bare -Fi.
    QTest::newRow("folders in list order")
        << o << hello << PageKindProgram << false
        << ClassicHead + x + R"(  -FED:\out\  -FiD:\My Includes  -FiD:\inc\  -Fi)" +
               R"(  -FoE:\obj2\  -FoE:\obj1\)" + ClassicUnits +
               R"(  -FuF:\lib\  -FuF:\more units)" + ClassicTail;
    // Without the standard folders, only the source's folder and the user's unit folders remain as
    // -Fu.
    o.addStandardUnitDirs = false;
    o.outputDir.clear();
    o.includeDirs.clear();
    o.objectDirs.clear();
    QTest::newRow("own folder without standard ones")
        << o << hello << PageKindProgram << false
        << ClassicHead + x + R"(  -FuC:\proj  -FuF:\lib\  -FuF:\more units)" + ClassicTail;
  }
}

void TstCommandLine::classicLine() {
  QFETCH(TCompilerOptions, options);
  QFETCH(QString, source);
  QFETCH(int, kind);
  QFETCH(bool, syntaxCheck);
  QFETCH(QString, line);
  const TCompilerCommand c =
      BuildCompilerCommandLine(options, source, kind, syntaxCheck, QStringLiteral(R"(C:\IDE\)"),
                               TCompilerProfile::classic());
  QCOMPARE(c.text, line);
}

void TstCommandLine::nativeArguments_data() {
  QTest::addColumn<TCompilerOptions>("options");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QStringList>("arguments");

  const TCompilerOptions d = Defaults();
  const QString hello = QStringLiteral("/home/ana/proj/hello.pas");
  const QStringList tail{"-vw", "-vh", "-a", "-Rintel", "-O1"};
  {
    TCompilerOptions o = d;
    o.compilerMode = 2;
    // In native arguments, mode 2 becomes -Miso, where the classic line gives -Sp.
    QTest::newRow("GPC mode is ISO mode")
        << o << hello << NativeArgs({hello, "-X", "-Miso", "-ohello"}, tail);
  }
  {
    TCompilerOptions o = d;
    o.smallCode = o.registerVariables = true;
    // The flags that give -Og and -Or on the classic line give -Os and -Ooregvar here.
    QTest::newRow("small code and registers get their successors")
        << o << hello
        << NativeArgs({hello, "-X", "-S2", "-ohello"}, tail + QStringList{"-Os", "-Ooregvar"});
  }
  // The native arguments add no -Op switch for these processors, unlike the classic line.
  for (int proc : {0, 1, 2}) {
    TCompilerOptions o = d;
    o.processor = proc;
    QTest::addRow("processor %d adds nothing", proc)
        << o << hello << NativeArgs({hello, "-X", "-S2", "-ohello"}, tail);
  }
  {
    TCompilerOptions o = d;
    o.targetOS = 4;
    o.useDefFile = true;
    QTest::newRow("target switches stay")
        << o << hello
        << NativeArgs({hello, "-X", "-S2", "-ohello"}, tail + QStringList{"-TWin32", "-WD"});
  }
  {
    TCompilerOptions o = d;
    o.addStandardUnitDirs = false;
    o.outputDir = QStringLiteral("/home/ana/saida final/");
    o.includeDirs = {QStringLiteral("/home/ana/inc/"), QString()};
    o.unitDirs = {QStringLiteral("/home/ana/proj/my units/"),
                  QStringLiteral("/tmp/ends in blank /")};
    // A folder stays one argument even with blanks in it. A folder with a blank loses its trailing
    // separator, so "/tmp/ends in blank /" keeps the blank that ends it. An empty include gives
    // "-Fi".
    QTest::newRow("folders stay one argument each") << o << hello
                                                    << QStringList{hello,
                                                                   "-X",
                                                                   "-S2",
                                                                   "-ohello",
                                                                   "-FE/home/ana/saida final",
                                                                   "-Fi/home/ana/inc/",
                                                                   "-Fi",
                                                                   "-Fu/home/ana/proj",
                                                                   "-Fu/home/ana/proj/my units",
                                                                   "-Fu/tmp/ends in blank "} +
                                                           tail;
  }
  {
    const QString odd = QStringLiteral("/home/ana/meu projeto/olá mundo.v2.pas");
    TCompilerOptions o = d;
    o.addStandardUnitDirs = false;
    // The -o name keeps the blank and stops at the first dot, "olá mundo". The folder with a blank
    // becomes a single -Fu argument.
    QTest::newRow("source with blanks and dots")
        << o << odd
        << QStringList{odd, "-X", "-S2", "-oolá mundo", "-Fu/home/ana/meu projeto"} + tail;
  }
  {
    TCompilerOptions o = d;
    o.addStandardUnitDirs = false;
    QTest::newRow("syntax check") << o << hello
                                  << QStringList{hello, "-X",      "-S2",
                                                 "-Cn", "-ohello", "-Fu/home/ana/proj"} +
                                         tail;
  }
}

void TstCommandLine::nativeArguments() {
  QFETCH(TCompilerOptions, options);
  QFETCH(QString, source);
  QFETCH(QStringList, arguments);
  // The syntax-check flag comes from the expected arguments themselves, so the table needs no
  // column for it.
  const bool syntaxCheck = arguments.contains(QStringLiteral("-Cn"));
  const TCompilerCommand c = BuildCompilerCommandLine(options, source, PageKindProgram, syntaxCheck,
                                                      QStringLiteral("/opt/tarvelo"));
  QCOMPARE(c.program, NativeCompiler);
  QCOMPARE(c.arguments, arguments);
  QVERIFY(!c.text.contains(QLatin1String("-WC")));
}

// The text is the program and the arguments joined by blanks, apart from the blanks that
// frame the switches: nothing is in one that is not in the other.
void TstCommandLine::argumentsMatchText() {
  // The options are chosen to hit the mode switch, the replaced flags, -Sm, a processor and an
  // include folder with one blank. Both syntax settings are tried on a unit page.
  TCompilerOptions o = Defaults();
  o.compilerMode = 2;
  o.smallCode = o.registerVariables = o.cMacros = true;
  o.processor = 1;
  o.includeDirs = {QStringLiteral("/a b/"), QStringLiteral("/c/")};
  for (const bool syntax : {false, true}) {
    const TCompilerCommand c = BuildCompilerCommandLine(o, QStringLiteral("/p/x.pas"), PageKindUnit,
                                                        syntax, QStringLiteral("/opt/t/"));
    QString joined = c.program;
    for (const QString &a : c.arguments)
      joined += QLatin1Char(' ') + a;
    // Collapsing runs of blanks removes the framing blanks. This only works because no argument
    // holds two blanks in a row, and "/a b/" holds just one.
    QString squeezed = c.text;
    while (squeezed.contains(QLatin1String("  ")))
      squeezed.replace(QLatin1String("  "), QLatin1String(" "));
    QCOMPARE(squeezed, joined);
    // No argument begins with a blank, so the framing blanks belong to the text alone.
    for (const QString &a : c.arguments)
      QVERIFY2(!a.startsWith(QLatin1Char(' ')), qPrintable(a));
  }
}

void TstCommandLine::paths_data() {
  QTest::addColumn<QString>("function");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("result");
  // ShortPathOf removes one or more trailing separators but leaves a lone root "/" as it is.
  QTest::newRow("short: trailing separator") << "short"
                                             << "/home/ana/proj/"
                                             << "/home/ana/proj";
  QTest::newRow("short: doubled separator") << "short"
                                            << "/home/ana/proj//"
                                            << "/home/ana/proj";
  QTest::newRow("short: unchanged") << "short"
                                    << "/home/a b/x.pas"
                                    << "/home/a b/x.pas";
  QTest::newRow("short: root stays") << "short"
                                     << "/"
                                     << "/";
  QTest::newRow("short: bare name") << "short"
                                    << "hello.pas"
                                    << "hello.pas";
  // BaseNameOf takes the file name up to its first dot. A dot in the folder does not count, and a
  // name that starts with a dot gives an empty result.
  QTest::newRow("base: plain") << "base"
                               << "hello.pas"
                               << "hello";
  QTest::newRow("base: two dots") << "base"
                                  << "my.prog.pas"
                                  << "my";
  QTest::newRow("base: folder with dot") << "base"
                                         << "/home/a.b/prog"
                                         << "prog";
  QTest::newRow("base: no dot") << "base"
                                << "/x/Makefile"
                                << "Makefile";
  QTest::newRow("base: hidden file") << "base"
                                     << "/x/.pas"
                                     << "";
  // DirArgument keeps the trailing separator unless the folder holds a blank. Relative and empty
  // inputs come back unchanged.
  QTest::newRow("dir: no blank keeps separator") << "dir"
                                                 << "/home/inc/"
                                                 << "/home/inc/";
  QTest::newRow("dir: blank drops separator") << "dir"
                                              << "/home/My Includes/"
                                              << "/home/My Includes";
  QTest::newRow("dir: relative") << "dir"
                                 << "../units/rtl"
                                 << "../units/rtl";
  QTest::newRow("dir: empty") << "dir"
                              << ""
                              << "";
}

void TstCommandLine::paths() {
  QFETCH(QString, function);
  QFETCH(QString, input);
  QFETCH(QString, result);
  // Any function name other than "short" or "base" is tested with DirArgument.
  if (function == QLatin1String("short"))
    QCOMPARE(ShortPathOf(input), result);
  else if (function == QLatin1String("base"))
    QCOMPARE(BaseNameOf(input), result);
  else
    QCOMPARE(DirArgument(input), result);
}

QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
