// Built-in defaults of the settings that no table row holds.
#include "settings/settings.h"

// A fresh list is built on each call, so callers may change their copy freely.
QStringList BuiltInCompletionList() {
  return {
      QStringLiteral("Read();"),
      QStringLiteral("Write();"),
      QStringLiteral("Readln();"),
      QStringLiteral("Writeln();"),
      QStringLiteral("For to do begin end;"),
      QStringLiteral("While do begin end;"),
      QStringLiteral("Type"),
      QStringLiteral("Class"),
      QStringLiteral("Unit"),
      QStringLiteral("Interface"),
      QStringLiteral("Implementation"),
      QStringLiteral("Uses"),
      QStringLiteral("Const"),
      QStringLiteral("Program"),
      QStringLiteral("Private"),
      QStringLiteral("Public"),
      QStringLiteral("Published"),
      QStringLiteral("Protected"),
      QStringLiteral("Property"),
      QStringLiteral("Function"),
      QStringLiteral("Finalise"),
      QStringLiteral("Initialise"),
      QStringLiteral("With begin end;"),
      QStringLiteral("If then begin end else end;"),
      QStringLiteral("Repeat until"),
      QStringLiteral("Procedure"),
      QStringLiteral("Asm end;"),
  };
}

// A name's position is its colour item number, matching the ColourItemCount entries of
// TEditorSettings::colours. The last name, at index 14, is CurrentLineColourItem, and the error
// line comes just before it.
QStringList ColourItemNames() {
  return {
      QStringLiteral("Palavra reservada"),
      QStringLiteral("Comentário"),
      QStringLiteral("Diretivas de compilação"),
      QStringLiteral("Espaço"),
      QStringLiteral("Identificador"),
      QStringLiteral("Símbolo"),
      QStringLiteral("Seleção"),
      QStringLiteral("Código assembler"),
      QStringLiteral("Números"),
      QStringLiteral("Tipo String"),
      QStringLiteral("Tipo Char"),
      QStringLiteral("Tipo Hex"),
      QStringLiteral("Tipo Float"),
      QStringLiteral("Linha com erro"),
      QStringLiteral("Linha em execução"),
  };
}
