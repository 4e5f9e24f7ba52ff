// The compiler profile: how the switches of the compiler options are spelt for one compiler.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The compiler options describe their switches the way the classic 32-bit Windows compiler
// spelt them. A profile says how one real compiler wants each of them. Every difference
// between compilers lives in a profile's table and nowhere else, so the command-line builder
// never asks which compiler it talks to.
struct TCompilerProfile {
  // One switch the compiler spells differently or does not know at all.
  struct TSwitchChange {
    QString written; // as the options describe it, without blanks: "-Sp"
    QString passed;  // what this compiler gets instead; empty: the switch is left out
  };

  QChar separator;              // path separator of the compiler's platform
  QString compilerFileName;     // the compiler executable inside the bin folder
  QStringList standardUnitDirs; // the five standard unit folders, relative to the bin folder
  QList<TSwitchChange> changes;

  // What this compiler gets for a switch written as `written` (no blanks): the switch
  // itself when the table does not mention it, an empty text when it is left out.
  QString adapt(const QString &written) const;

  // The compiler the options were written for: every switch passes as written.
  static TCompilerProfile classic();
  // The native compiler of the machine this program was built on (see TARVELO_NATIVE_COMPILER).
  static TCompilerProfile native();
};
