// Every command of the program as data: one row per on-screen copy (menu entry, toolbar button,
// drop-down item, project-window button, tab-menu entry), and the registry that builds the copies
// from the rows and binds each command's handler to all of its copies at once.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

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

namespace CommandFlag {
enum : unsigned {
  NeedsPages = 1u << 0, // enabled only while pages are open
  RunCommand = 1u << 1, // disabled while the current page is a unit
  Checkable = 1u << 2,
  Checked = 1u << 3, // checked when created
  Hidden = 1u << 4,
  Separator = 1u << 5,
  Submenu = 1u << 6,  // opens the container named in `opens`
  DropDown = 1u << 7, // a toolbar button whose drop-down is the container in `opens`
  Toolbar = 1u << 8,  // a toolbar of the top dock; its shortcut belongs to its toggle
};
}

struct TCommandRow {
  QString container;
  QString command; // empty for separators and for submenus without a key of their own
  QString caption; // with the access letter
  QString hint;
  QString shortcut;
  QString picture;
  unsigned flags = 0;
  QString opens; // Submenu, DropDown, Toolbar: the container it opens or holds

  bool has(unsigned flag) const { return (flags & flag) != 0; }
};

// Every row, in the order the copies appear on screen.
const std::vector<TCommandRow> &CommandTable();

// Every key combination the command table binds; editors give these up so that the command
// always wins.
QList<QKeySequence> CommandShortcuts();

class TCommands : public QObject {
  Q_OBJECT
public:
  static TCommands &instance();

  // Builds the menu bar, the four toolbars with their drop-downs and the "Barras" entries of a
  // main window. Copies are parented to the window.
  void buildMainWindow(QMainWindow *window);
  // Fills a menu or toolbar with the rows of `container` (the project window's toolbar and tab
  // menu); the copies are parented to it.
  void populate(QMenu *menu, const QString &container);
  void populate(QToolBar *bar, const QString &container);

  // Binds the handler of a command to every copy it has now or gets later. One handler per
  // command; binding again replaces it. A checkable command's handler gets the new check state,
  // and every copy follows it.
  void onTriggered(const QString &command, std::function<void()> handler);
  void onToggled(const QString &command, std::function<void(bool)> handler);
  bool hasHandler(const QString &command) const;
  // Runs a command's handler as a click would (for commands without a check mark), whatever the
  // enabled state of its copies.
  void trigger(const QString &command);

  QList<QAction *> copies(const QString &command) const;
  // The copy of `command` inside `container`, or null.
  QAction *copy(const QString &command, const QString &container) const;
  QMenu *menu(const QString &container) const;
  QToolBar *toolbar(const QString &title) const;
  QList<QToolBar *> toolbars() const;

  void setEnabled(const QString &command, bool on);
  void setChecked(const QString &command, bool on);
  // Enables or disables every copy whose row carries `flag`.
  void setEnabledWhere(unsigned flag, bool on);

  // Forgets the handlers (tests and a new main window start from none).
  void clearHandlers();

signals:
  // Every copy that runs, whether a handler is bound yet or not.
  void triggered(const QString &command);

private:
  TCommands() = default;
  QAction *makeCopy(const TCommandRow &row, QObject *parent);
  void dispatch(QAction *copy, const QString &command, bool checked);
  void fill(QWidget *target, const QString &container, QObject *parent);

  struct Copy {
    QPointer<QAction> action;
    QString container;
    unsigned flags = 0;
  };
  QHash<QString, QList<Copy>> m_copies; // by command
  QHash<QString, QPointer<QMenu>> m_menus;
  QList<QPointer<QToolBar>> m_toolbars;
  QHash<QString, std::function<void()>> m_triggered;
  QHash<QString, std::function<void(bool)>> m_toggled;
  QMainWindow *m_window = nullptr;
};

inline TCommands &Commands() {
  return TCommands::instance();
}
