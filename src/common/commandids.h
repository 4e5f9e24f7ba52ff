// The ids of the commands that more than one folder names (a feature's own rows, the shell's
// refresh, the tests). A feature may declare the ids of commands only it uses in its own folder.
#pragma once

#include <QString>

// Command ids. A command may have several copies; they all run the same handler.
namespace Cmd {
inline constexpr char NovoProjeto[] = "novoProjeto";
inline constexpr char NovaUnit[] = "novaUnit";
inline constexpr char Novo[] = "novo"; // the "Novo" submenu's own key: opens the submenu
inline constexpr char Abrir[] = "abrir";
inline constexpr char Salvar[] = "salvar";
inline constexpr char SalvarComo[] = "salvarComo";
inline constexpr char SalvarTodos[] = "salvarTodos";
inline constexpr char SalvarSelecionadas[] = "salvarSelecionadas";
inline constexpr char Fechar[] = "fechar";
inline constexpr char FecharTodos[] = "fecharTodos";
inline constexpr char RenomearProjeto[] = "renomearProjeto";
inline constexpr char UtilizarUnit[] = "utilizarUnit";
inline constexpr char ExportarHtml[] = "exportarHtml";
inline constexpr char ExportarRtf[] = "exportarRtf";
inline constexpr char ExportarTexto[] = "exportarTexto";
inline constexpr char Imprimir[] = "imprimir";
inline constexpr char ConfigurarPagina[] = "configurarPagina";
inline constexpr char ConfigurarImpressao[] = "configurarImpressao";
inline constexpr char VisualizarImpressao[] = "visualizarImpressao";
inline constexpr char Sair[] = "sair";

inline constexpr char Desfazer[] = "desfazer";
inline constexpr char Refazer[] = "refazer";
inline constexpr char Recortar[] = "recortar";
inline constexpr char Copiar[] = "copiar";
inline constexpr char Colar[] = "colar";
inline constexpr char SelecionarTudo[] = "selecionarTudo";
inline constexpr char InserirData[] = "inserirData";
inline constexpr char InserirHora[] = "inserirHora";
inline constexpr char Maiusculas[] = "maiusculas";
inline constexpr char Minusculas[] = "minusculas";
inline constexpr char IrParaLinha[] = "irParaLinha";
inline constexpr char SomenteLeitura[] = "somenteLeitura";
// Bookmarks and line marks carry their number: "marcador1" … "marcador0", "irMarcador1" …,
// "marca1" … "marca5".
QString Marcador(int digit);
QString IrMarcador(int digit);
QString Marca(int number);
inline constexpr char RetirarMarcas[] = "retirarMarcas";

inline constexpr char BrowseInspector[] = "browseInspector";
inline constexpr char ListaMensagens[] = "listaMensagens";
inline constexpr char BarraStatus[] = "barraStatus";
inline constexpr char Paginas[] = "paginas";

inline constexpr char Procurar[] = "procurar";
inline constexpr char ProcurarProximo[] = "procurarProximo";
inline constexpr char ProcurarAnterior[] = "procurarAnterior";
inline constexpr char Substituir[] = "substituir";
inline constexpr char ProcurarNasPaginas[] = "procurarNasPaginas";

inline constexpr char Compilar[] = "compilar";
inline constexpr char CompilarTodos[] = "compilarTodos";
inline constexpr char CompilarSelecionadas[] = "compilarSelecionadas";
inline constexpr char VerificarSintaxe[] = "verificarSintaxe";
inline constexpr char Executar[] = "executar";
inline constexpr char ExecutarParametros[] = "executarParametros";

inline constexpr char Calculadora[] = "calculadora";
inline constexpr char Terminal[] = "terminal";
inline constexpr char Explorador[] = "explorador";
inline constexpr char ProcurarArquivos[] = "procurarArquivos";

inline constexpr char OpcoesEditor[] = "opcoesEditor";
inline constexpr char OpcoesCores[] = "opcoesCores";
inline constexpr char OpcoesGeral[] = "opcoesGeral";
inline constexpr char OpcoesOtimizacao[] = "opcoesOtimizacao";
inline constexpr char OpcoesProcessadores[] = "opcoesProcessadores";
inline constexpr char OpcoesSistemas[] = "opcoesSistemas";
inline constexpr char OpcoesDiretorios[] = "opcoesDiretorios";
inline constexpr char OpcoesImpressao[] = "opcoesImpressao";
inline constexpr char Preferencias[] = "preferencias";
inline constexpr char Extensoes[] = "extensoes";
inline constexpr char Opcoes[] = "opcoes"; // the toolbar button and the tab menu's "Propriedades"
inline constexpr char EstiloWindowsXP[] = "estiloWindowsXP";
inline constexpr char EstiloOfficeXP[] = "estiloOfficeXP";
inline constexpr char EstiloNormal[] = "estiloNormal";

inline constexpr char Maximizar[] = "maximizar";
inline constexpr char Restaurar[] = "restaurar";
inline constexpr char Minimizar[] = "minimizar";
inline constexpr char FecharJanela[] = "fecharJanela";
inline constexpr char SysTray[] = "sysTray";

inline constexpr char Dicas[] = "dicas";
inline constexpr char ComandosCompilador[] = "comandosCompilador";
inline constexpr char Sobre[] = "sobre";
inline constexpr char SiteTarvelo[] = "siteTarvelo";
inline constexpr char VerificarAtualizacoes[] = "verificarAtualizacoes";
inline constexpr char SiteCompilador[] = "siteCompilador";
} // namespace Cmd

// Containers: the places copies sit in. Menus are named by their path.
namespace Where {
inline constexpr char MenuBar[] = "menubar";
inline constexpr char TopDock[] = "topdock"; // the rows here are the four toolbars
inline constexpr char Recentes[] = "arquivo.recentes";
inline constexpr char RecentesButton[] = "tb.abrir.drop";
inline constexpr char ProjectToolbar[] = "child.toolbar";
inline constexpr char TabMenu[] = "child.tabmenu";
inline constexpr char Marcas[] = "editar.marcas";
inline constexpr char Projeto[] = "projeto";
} // namespace Where
