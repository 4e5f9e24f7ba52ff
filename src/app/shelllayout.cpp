// What the shell itself puts on screen: the menu bar, the order of the groups inside the menus
// that several features share, the four toolbars, and the shell's own entries (exit, the status
// bar, the toolbar toggles, the looks, the notification area).
#include "app/shelllayout.h"

#include "common/commands.h"

void DeclareShellLayout(TCommands &commands) {
  using namespace CommandFlag;
  const auto c = [](const char *id) { return QString::fromLatin1(id); };

  commands.rows(QLatin1String(Where::MenuBar))
      .submenu("arquivo", "&Arquivo")
      .submenu("editar", "&Editar")
      .submenu("exibir", "E&xibir")
      .submenu("localizar", "&Localizar")
      .submenu(Where::Projeto, "&Projeto")
      .submenu("ferramentas", "&Ferramentas")
      .submenu("opcoes", "&Opções")
      .submenu("janela", "&Janela")
      .submenu("tarvelo", "Ta&rvelo ?");

  // "|" separates groups. Each group is filled by the feature named beside it.
  commands.defineContainer(QStringLiteral("arquivo"),
                           {QStringLiteral("abrir"), QStringLiteral("|"),       // pages
                            QStringLiteral("salvar"), QStringLiteral("|"),      // pages
                            QStringLiteral("fechar"), QStringLiteral("|"),      // pages
                            QStringLiteral("projeto"),                          // pages
                            QStringLiteral("exportar"), QStringLiteral("|"),    // printing
                            QStringLiteral("imprimir"), QStringLiteral("|"),    // printing
                            QStringLiteral("sair")});                           // shell
  commands.defineContainer(QLatin1String(Where::Projeto),
                           {QStringLiteral("compilar"),                       // compiler
                            QStringLiteral("verificar"), QStringLiteral("|"), // livecheck
                            QStringLiteral("executar"), QStringLiteral("|"),  // compiler
                            QStringLiteral("depurar")});                      // debugger
  commands.defineContainer(QStringLiteral("exibir"),
                           {QStringLiteral("inspector"),  // pages
                            QStringLiteral("mensagens"),  // compiler
                            QStringLiteral("status"),     // shell
                            QStringLiteral("paginas"),    // pages
                            QStringLiteral("barras")});   // shell
  commands.defineContainer(QStringLiteral("opcoes"),
                           {QStringLiteral("configuracoes"), QStringLiteral("|"), // settings
                            QStringLiteral("estilo")});                           // shell
  commands.defineContainer(QStringLiteral("janela"),
                           {QStringLiteral("janela"), QStringLiteral("|"), // pages
                            QStringLiteral("systray")});                    // shell
  commands.defineContainer(QStringLiteral("tarvelo"),
                           {QStringLiteral("ajuda"), QStringLiteral("|"), // help
                            QStringLiteral("web")});                      // desktop
  commands.defineContainer(QLatin1String(Where::ProjectToolbar),
                           {QStringLiteral("compilar"), QStringLiteral("|"), // compiler
                            QStringLiteral("unit")});                        // pages
  commands.defineContainer(QLatin1String(Where::TabMenu),
                           {QStringLiteral("compilar"),     // compiler
                            QStringLiteral("leitura"),      // editing
                            QStringLiteral("fechar"),       // pages
                            QStringLiteral("propriedades")}); // settings

  commands.rows(QStringLiteral("arquivo"), QStringLiteral("sair"))
      .add(c(Cmd::Sair), "Sai&r", "Sair do Tarvelo", "", "sair");
  commands.rows(QStringLiteral("exibir"), QStringLiteral("status"))
      .add(c(Cmd::BarraStatus), "Barra de status", "", "", "", Checkable | Checked);
  commands.rows(QStringLiteral("exibir"), QStringLiteral("barras"))
      .submenu("exibir.barras", "Barras"); // holds the toggles of the four toolbars
  commands.rows(QStringLiteral("opcoes"), QStringLiteral("estilo"))
      .submenu("opcoes.estilo", "Estilo visual...", "Estilo da tela");
  commands.rows(QStringLiteral("opcoes.estilo"))
      .add(c(Cmd::EstiloWindowsXP), "Windows XP", "Estilo da tela", "", "", Checkable)
      .add(c(Cmd::EstiloOfficeXP), "Office XP", "Estilo da tela", "", "", Checkable)
      .add(c(Cmd::EstiloNormal), "Normal", "Estilo da tela", "", "", Checkable);
  commands.rows(QStringLiteral("janela"), QStringLiteral("systray"))
      .add(c(Cmd::SysTray), "Colocar o Tarvelo no SysTray");

  // The four toolbars of the top dock, left to right; F5 … F8 show and hide them. Their buttons
  // come from the features.
  commands.rows(QLatin1String(Where::TopDock))
      .toolbar("tb.principal", "Principal", "F5")
      .toolbar("tb.editar", "Editar", "F6")
      .toolbar("tb.compilacao", "Compilação", "F7")
      .toolbar("tb.opcoes", "Opções", "F8");
}
