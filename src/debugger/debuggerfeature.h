// The debugger feature: "Depurar" and the stepping commands with their toolbar, the breakpoint
// column of every page, the current line's colour, and the "Variáveis" and "Chamadas" panes.
#pragma once

struct TFeature;

const TFeature &DebuggerFeature();

namespace DebugCmd {
inline constexpr char Depurar[] = "depurar";
inline constexpr char ProximaLinha[] = "proximaLinha";
inline constexpr char Entrar[] = "entrarNaRotina";
inline constexpr char Sair[] = "sairDaRotina";
inline constexpr char AteOCursor[] = "executarAteCursor";
inline constexpr char Continuar[] = "continuarDepuracao";
inline constexpr char Parar[] = "pararDepuracao";
inline constexpr char Voltar[] = "voltarUmaLinha";
inline constexpr char PontoDeParada[] = "pontoDeParada";
inline constexpr char ExibirVariaveis[] = "exibirVariaveis";
inline constexpr char ExibirChamadas[] = "exibirChamadas";
} // namespace DebugCmd
