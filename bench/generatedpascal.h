// A large Pascal source for the benchmarks: units of code with comments, strings, numbers,
// directives and asm blocks, repeated up to the asked number of lines.
#pragma once

#include <QString>
#include <QStringList>

inline QString GeneratedPascal(int lines) {
  static const QStringList block = {
      "{$mode objfpc}{$H+}",
      "unit Calculo; // rotinas de cálculo",
      "interface",
      "type",
      "  TConta = class(TObject)",
      "    FSaldo: Double; (* saldo em reais *)",
      "    procedure Depositar(const Valor: Double); virtual;",
      "    property Saldo: Double read FSaldo;",
      "  end;",
      "implementation",
      "{ Depositar soma o valor ao saldo,",
      "  desde que positivo. }",
      "procedure TConta.Depositar(const Valor: Double);",
      "var i, Total: Integer; s: string;",
      "begin",
      "  if Valor > 0.0 then FSaldo := FSaldo + Valor * 1.5e3 else Exit;",
      "  for i := 1 to 10 do Total := Total + i mod 3 + $FF and %1010;",
      "  s := 'Saldo: ' + #13#10 + 'fim do cálculo''s';",
      "  while Total <> 0 do begin Total := Total div 2; writeln(s, Total); end;",
      "  case Total of 0: s := 'zero'; 1..9: s := 'pouco'; else s := 'muito'; end;",
      "  asm",
      "    mov eax, 1 // registrador",
      "    add eax, ebx",
      "  end;",
      "  repeat Dec(Total) until Total <= 0;",
      "end;",
      "",
  };
  QStringList out;
  out.reserve(lines);
  for (int i = 0; i < lines; ++i)
    out << block[i % block.size()];
  // Lines are joined with '\n' plus one final newline. lines = 0 yields "\n".
  return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
