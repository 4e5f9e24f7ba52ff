// The Free Pascal runtime's errors as a learner meets them: the table of codes with a short
// Portuguese meaning and, for the common ones, an explanation for a beginner; and reading a
// program's output for the "Runtime error N at $…" report and the line-info frames that follow
// it when the program was built with line information. The run wrapper's description of how a
// program ended is generated from this same table, so there is one list of codes.
#pragma once

#include <QList>
#include <QString>

struct TRuntimeErrorInfo {
  int code = 0;
  QString meaning;     // short, lower case: "divisão por zero"
  QString explanation; // for a beginner; empty for the rare codes
};

// Every code the runtime reports that we name, in ascending order.
const QList<TRuntimeErrorInfo> &RuntimeErrorTable();
// The entry for a code, or nullptr.
const TRuntimeErrorInfo *FindRuntimeError(int code);
// The short meaning, or "" for a code not in the table.
QString RuntimeErrorMeaning(int code);
// The beginner's explanation, or "" when there is none.
QString RuntimeErrorExplanation(int code);

// The body of a /bin/sh `case $rc in … esac` that sets d to each code's meaning (quoted for the
// shell: the texts are ours, never the user's).
QString RuntimeErrorShellCases();

// One line of the call stack the runtime printed: "  $ADDR  FUNC,  line L of FILE". A frame
// without line information (the runtime's own code) has line 0 and empty function and file.
struct TRuntimeFrame {
  QString function;
  int line = 0;
  QString file; // as the runtime printed it (the name the unit was compiled from)

  bool hasLine() const { return line > 0 && !file.isEmpty(); }
  bool operator==(const TRuntimeFrame &) const = default;
};

struct TRuntimeReport {
  bool found = false;
  // The runtime error's number. For an exception the program did not handle (the program used
  // SysUtils), the number of the runtime error the exception stands for when there is one
  // (EDivByZero → 200), else 217.
  int code = 0;
  QString exceptionClass;      // "EDivByZero" for an unhandled exception, else ""
  QString exceptionMessage;    // the exception's own text
  QList<TRuntimeFrame> frames; // innermost first, as printed
};

// Finds the last runtime error report in a program's output (terminal copies with "\r\n" too;
// the report may follow the program's own text on the same line).
TRuntimeReport ParseRuntimeReport(const QString &output);
