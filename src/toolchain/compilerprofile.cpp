// The switch tables of the compilers the IDE knows how to drive.
#include "toolchain/compilerprofile.h"

QString TCompilerProfile::adapt(const QString &written) const {
  for (const TSwitchChange &change : changes) {
    if (change.written == written)
      return change.passed;
  }
  return written;
}

TCompilerProfile TCompilerProfile::classic() {
  TCompilerProfile p;
  p.separator = QLatin1Char('\\');
  p.compilerFileName = QStringLiteral("ppc386.exe");
  p.standardUnitDirs = {QStringLiteral("..\\units"), QStringLiteral("..\\units\\api"),
                        QStringLiteral("..\\units\\fcl"), QStringLiteral("..\\units\\paszlib"),
                        QStringLiteral("..\\units\\rtl")};
  return p;
}

// Free Pascal 3.2 for x86-64 Linux, checked switch by switch against ppcx64:
// -WC (console application) exists only for Windows targets and is an "Illegal parameter";
// the GPC mode switch -Sp is gone, ISO mode is the nearest dialect it still has;
// -Og and -Or still work but are reported as obsolete, so they get their successors;
// the numbered processor classes -Op1..-Op3 are 32-bit x86 classes that ppcx64 only
// answers with an "obsolete switch" warning, so they add nothing.
// The target switches pass unchanged: without a cross-compiler the compiler's own error
// about them is the right answer for the user.
TCompilerProfile TCompilerProfile::native() {
  TCompilerProfile p;
  p.separator = QLatin1Char('/');
  p.compilerFileName = QStringLiteral(TARVELO_NATIVE_COMPILER);
  p.standardUnitDirs = {QStringLiteral("../units"), QStringLiteral("../units/api"),
                        QStringLiteral("../units/fcl"), QStringLiteral("../units/paszlib"),
                        QStringLiteral("../units/rtl")};
  p.changes = {
      {QStringLiteral("-WC"), QString()},
      {QStringLiteral("-Sp"), QStringLiteral("-Miso")},
      {QStringLiteral("-Og"), QStringLiteral("-Os")},
      {QStringLiteral("-Or"), QStringLiteral("-Ooregvar")},
      {QStringLiteral("-Op1"), QString()},
      {QStringLiteral("-Op2"), QString()},
      {QStringLiteral("-Op3"), QString()},
  };
  return p;
}
