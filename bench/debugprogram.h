// The debugger benchmarks' program: 50 variables of the kinds a learner uses (integers,
// strings, dynamic arrays, records, 2-D arrays of reals), changed on every line of a long loop.
#pragma once

#include <QByteArray>

inline QByteArray FiftyVariablesProgram() {
  QByteArray s = "program cinquenta;\n{$mode objfpc}{$H+}\ntype\n  TReg = record nome: string; "
                 "n: integer; end;\nvar\n";
  for (int i = 0; i < 20; ++i)
    s += "  i" + QByteArray::number(i) + ": integer;\n";
  for (int i = 0; i < 10; ++i)
    s += "  s" + QByteArray::number(i) + ": string;\n";
  for (int i = 0; i < 10; ++i)
    s += "  a" + QByteArray::number(i) + ": array of integer;\n";
  for (int i = 0; i < 5; ++i)
    s += "  r" + QByteArray::number(i) + ": TReg;\n";
  for (int i = 0; i < 5; ++i)
    s += "  m" + QByteArray::number(i) + ": array[1..3, 1..4] of real;\n";
  s += "  k: integer;\nbegin\n";
  // no compiler warning: the window runs only a program that compiled without messages
  for (int i = 0; i < 10; ++i)
    s += "  a" + QByteArray::number(i) + " := nil;\n  SetLength(a" + QByteArray::number(i) +
         ", 10);\n  s" + QByteArray::number(i) + " := 'x';\n";
  for (int i = 0; i < 5; ++i)
    s += "  r" + QByteArray::number(i) + ".nome := 'r';\n  r" + QByteArray::number(i) +
         ".n := 0;\n  m" + QByteArray::number(i) + "[1, 1] := 0;\n";
  s += "  for k := 1 to 1000 do\n  begin\n";
  for (int i = 0; i < 20; ++i)
    s += "    i" + QByteArray::number(i) + " := k + " + QByteArray::number(i) + ";\n";
  for (int i = 0; i < 10; ++i)
    s += "    s" + QByteArray::number(i) + " := 'texto ' + s" + QByteArray::number(i) +
         "[1];\n    a" + QByteArray::number(i) + "[k mod 10] := k;\n";
  // every variable read once, so the compiler has no note to give
  s += "  end;\n  if k < 0 then\n    writeln(i0";
  for (int i = 1; i < 20; ++i)
    s += ", i" + QByteArray::number(i);
  for (int i = 0; i < 5; ++i)
    s += ", r" + QByteArray::number(i) + ".nome, r" + QByteArray::number(i) + ".n, m" +
         QByteArray::number(i) + "[1, 1]";
  s += ");\nend.\n";
  return s;
}
