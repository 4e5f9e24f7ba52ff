// Menu bar and toolbars of the main window. Captions keep their access letters; hints go to the
// status bar and to the tool tips.
#include "app/commandmap.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {
// Maps a picture name without extension to the resource ":/tii/<name>.png".
QIcon Picture(const QString &name) {
  return QIcon(QStringLiteral(":/tii/%1.png").arg(name));
}
} // namespace

// Creates an action parented to m_window, so the window owns it. The id becomes both its object
// name and its key in m_actions, and a second add with the same id replaces the lookup entry. A
// hint sets both the status tip and the tool tip, and an empty hint or shortcut leaves them unset.
// A null menu creates an action placed nowhere, which the toolbar buttons use.
QAction *TCommandMap::add(QMenu *menu, const QString &id, const QString &caption,
                          const QString &hint, const QString &shortcut) {
  auto *action = new QAction(caption, m_window);
  action->setObjectName(id);
  if (!hint.isEmpty()) {
    action->setStatusTip(hint);
    action->setToolTip(hint);
  }
  if (!shortcut.isEmpty())
    action->setShortcut(QKeySequence(shortcut));
  if (menu)
    menu->addAction(action);
  m_actions.insert(id, action);
  return action;
}

// A null parent puts the menu on the window's menu bar. Both the menu and its menu action get the
// id, and it is registered in m_menus and m_actions, so action(id) returns the action that opens
// the menu. The hint becomes only a status tip.
QMenu *TCommandMap::addMenu(QMenu *parent, const QString &id, const QString &caption,
                            const QString &hint) {
  QMenu *menu = parent ? parent->addMenu(caption) : m_window->menuBar()->addMenu(caption);
  menu->setObjectName(id);
  menu->menuAction()->setObjectName(id);
  if (!hint.isEmpty())
    menu->menuAction()->setStatusTip(hint);
  m_menus.insert(id, menu);
  m_actions.insert(id, menu->menuAction());
  return menu;
}

// Unknown ids yield nullptr, as do all three lookups before build() has run.
QAction *TCommandMap::action(const QString &id) const {
  return m_actions.value(id);
}
QMenu *TCommandMap::menu(const QString &id) const {
  return m_menus.value(id);
}
QToolBar *TCommandMap::toolbar(const QString &id) const {
  return m_toolbars.value(id);
}

// Ids of the commands that act on a page, built once on first call. Each entry must equal an id
// given in build() to be found through action().
const QStringList &TCommandMap::PageCommandIds() {
  static const QStringList ids = {
      // toolbar buttons
      QStringLiteral("tb.salvar"), QStringLiteral("tb.salvarComo"), QStringLiteral("tb.fechar"),
      QStringLiteral("tb.compilar"), QStringLiteral("tb.executar"),
      QStringLiteral("tb.executarParametros"), QStringLiteral("tb.copiar"),
      QStringLiteral("tb.recortar"), QStringLiteral("tb.colar"),
      // file menu
      QStringLiteral("arquivo.salvar"), QStringLiteral("arquivo.salvarComo"),
      QStringLiteral("arquivo.salvarTodos"), QStringLiteral("arquivo.salvarSelecionadas"),
      QStringLiteral("arquivo.fechar"), QStringLiteral("arquivo.fecharTodos"),
      QStringLiteral("arquivo.utilizarUnit"), QStringLiteral("arquivo.exportar"),
      QStringLiteral("arquivo.imprimir"),
      // edit menu
      QStringLiteral("editar.desfazer"), QStringLiteral("editar.refazer"),
      QStringLiteral("editar.recortar"), QStringLiteral("editar.copiar"),
      QStringLiteral("editar.colar"), QStringLiteral("editar.selecionarTudo"),
      QStringLiteral("editar.inserir"), QStringLiteral("editar.maiusculas"),
      QStringLiteral("editar.minusculas"), QStringLiteral("editar.irParaLinha"),
      QStringLiteral("editar.somenteLeitura"), QStringLiteral("editar.marcador"),
      QStringLiteral("editar.irParaMarcador"),
      // view, search, project and window menus
      QStringLiteral("exibir.paginas"), QStringLiteral("localizar.procurar"),
      QStringLiteral("localizar.proximo"), QStringLiteral("localizar.anterior"),
      QStringLiteral("localizar.substituir"), QStringLiteral("localizar.nasPaginas"),
      QStringLiteral("projeto.compilar"), QStringLiteral("projeto.compilarTodos"),
      QStringLiteral("projeto.compilarSelecionadas"), QStringLiteral("projeto.verificarSintaxe"),
      QStringLiteral("projeto.executar"), QStringLiteral("projeto.executarParametros"),
      QStringLiteral("janela.maximizar"), QStringLiteral("janela.restaurar"),
      QStringLiteral("janela.minimizar"), QStringLiteral("janela.fechar")};
  return ids;
}

// Holds both toolbar and menu run ids, plus arquivo.renomear, which the page list does not
// contain.
const QStringList &TCommandMap::RunCommandIds() {
  static const QStringList ids = {
      QStringLiteral("tb.executar"), QStringLiteral("tb.executarParametros"),
      QStringLiteral("projeto.executar"), QStringLiteral("projeto.executarParametros"),
      QStringLiteral("arquivo.renomear")};
  return ids;
}

// m_window is set first because add(), addMenu() and the toolbars use it as parent and as the
// source of the menu bar. Call order fixes the order of menus, items and toolbars on screen.
void TCommandMap::build(QMainWindow *window) {
  m_window = window;

  // &Arquivo
  QMenu *arquivo = addMenu(nullptr, QStringLiteral("arquivo"), QStringLiteral("&Arquivo"));
  QMenu *novo = addMenu(arquivo, QStringLiteral("arquivo.novo"), QStringLiteral("&Novo"),
                        QStringLiteral("Criar um novo projeto/unit"));
  // The shortcut sits on the submenu's own action, registered under "arquivo.novo".
  novo->menuAction()->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
  add(novo, QStringLiteral("arquivo.novo.projeto"), QStringLiteral("Projeto"),
      QStringLiteral("Criar um novo projeto"));
  add(novo, QStringLiteral("arquivo.novo.unit"), QStringLiteral("Unit"),
      QStringLiteral("Criar uma novo unit"));
  add(arquivo, QStringLiteral("arquivo.abrir"), QStringLiteral("&Abrir"),
      QStringLiteral("Abrir um arquivo"), QStringLiteral("Ctrl+A"))
      ->setIcon(Picture(QStringLiteral("abrir")));
  // Created empty here. It is registered under its id, so menu() can return it for filling.
  addMenu(arquivo, QStringLiteral("arquivo.recentes"), QStringLiteral("Recentes"),
          QStringLiteral("Abrir um arquivo recente"));
  // Separators get no id and are not registered.
  arquivo->addSeparator();
  add(arquivo, QStringLiteral("arquivo.salvar"), QStringLiteral("&Salvar"),
      QStringLiteral("Salvar a página atual"), QStringLiteral("Ctrl+S"))
      ->setIcon(Picture(QStringLiteral("salvar")));
  add(arquivo, QStringLiteral("arquivo.salvarComo"), QStringLiteral("Salvar &como..."),
      QStringLiteral("Salvar a página atual com um novo nome"))
      ->setIcon(Picture(QStringLiteral("salvar-como")));
  add(arquivo, QStringLiteral("arquivo.salvarTodos"), QStringLiteral("Salvar &todos"),
      QStringLiteral("Salvar todas as páginas"));
  add(arquivo, QStringLiteral("arquivo.salvarSelecionadas"), QStringLiteral("Salvar se&lecionadas"),
      QStringLiteral("Salva somente as páginas selecionadas"));
  arquivo->addSeparator();
  add(arquivo, QStringLiteral("arquivo.fechar"), QStringLiteral("&Fechar"),
      QStringLiteral("Fechar a página atual"), QStringLiteral("Ctrl+F4"))
      ->setIcon(Picture(QStringLiteral("fechar")));
  add(arquivo, QStringLiteral("arquivo.fecharTodos"), QStringLiteral("Fechar &todos"),
      QStringLiteral("Fechar todas as páginas"), QStringLiteral("Ctrl+Shift+F4"));
  arquivo->addSeparator();
  add(arquivo, QStringLiteral("arquivo.renomear"), QStringLiteral("Renomear projeto"));
  add(arquivo, QStringLiteral("arquivo.utilizarUnit"), QStringLiteral("Utilizar unit"),
      QStringLiteral("Utilizar uma unit externa"), QStringLiteral("Ctrl+U"))
      ->setIcon(Picture(QStringLiteral("utilizar-unit")));
  QMenu *exportar = addMenu(arquivo, QStringLiteral("arquivo.exportar"), QStringLiteral("Exportar"),
                            QStringLiteral("Expertar página atual para..."));
  exportar->menuAction()->setIcon(Picture(QStringLiteral("exportar")));
  add(exportar, QStringLiteral("arquivo.exportar.html"), QStringLiteral("HTML"));
  add(exportar, QStringLiteral("arquivo.exportar.rtf"), QStringLiteral("RTF"));
  add(exportar, QStringLiteral("arquivo.exportar.texto"), QStringLiteral("Arquivo de texto"));
  arquivo->addSeparator();
  // An empty hint leaves the action without status tip and tool tip.
  add(arquivo, QStringLiteral("arquivo.imprimir"), QStringLiteral("Imprimir"), {},
      QStringLiteral("Ctrl+P"))
      ->setIcon(Picture(QStringLiteral("imprimir")));
  add(arquivo, QStringLiteral("arquivo.configurarPagina"), QStringLiteral("Configurar página"))
      ->setIcon(Picture(QStringLiteral("configurar-pagina")));
  add(arquivo, QStringLiteral("arquivo.configurarImpressao"),
      QStringLiteral("Configurar impressão"));
  add(arquivo, QStringLiteral("arquivo.visualizarImpressao"),
      QStringLiteral("Visualizar impressão"))
      ->setIcon(Picture(QStringLiteral("visualizar-impressao")));
  arquivo->addSeparator();
  add(arquivo, QStringLiteral("arquivo.sair"), QStringLiteral("Sai&r"),
      QStringLiteral("Sair do Tarvelo"))
      ->setIcon(Picture(QStringLiteral("sair")));

  // &Editar
  QMenu *editar = addMenu(nullptr, QStringLiteral("editar"), QStringLiteral("&Editar"));
  add(editar, QStringLiteral("editar.desfazer"), QStringLiteral("&Desfazer"),
      QStringLiteral("Volta uma ação"), QStringLiteral("Ctrl+Z"))
      ->setIcon(Picture(QStringLiteral("desfazer")));
  add(editar, QStringLiteral("editar.refazer"), QStringLiteral("Re&fazer"),
      QStringLiteral("Avança uma ação"))
      ->setIcon(Picture(QStringLiteral("refazer")));
  editar->addSeparator();
  add(editar, QStringLiteral("editar.recortar"), QStringLiteral("&Recortar"), {},
      QStringLiteral("Ctrl+X"))
      ->setIcon(Picture(QStringLiteral("recortar")));
  add(editar, QStringLiteral("editar.copiar"), QStringLiteral("&Copiar"), {},
      QStringLiteral("Ctrl+C"))
      ->setIcon(Picture(QStringLiteral("copiar")));
  add(editar, QStringLiteral("editar.colar"), QStringLiteral("C&olar"), {},
      QStringLiteral("Ctrl+V"))
      ->setIcon(Picture(QStringLiteral("colar")));
  add(editar, QStringLiteral("editar.selecionarTudo"), QStringLiteral("&Selecionar tudo"), {},
      QStringLiteral("Ctrl+T"));
  editar->addSeparator();
  QMenu *inserir = addMenu(editar, QStringLiteral("editar.inserir"), QStringLiteral("Inserir"));
  add(inserir, QStringLiteral("editar.inserir.data"), QStringLiteral("Data corrente"));
  add(inserir, QStringLiteral("editar.inserir.hora"), QStringLiteral("Hora corrente"));
  add(editar, QStringLiteral("editar.maiusculas"), QStringLiteral("Converter para maiúsculas"));
  add(editar, QStringLiteral("editar.minusculas"), QStringLiteral("Converter para minúsculas"));
  add(editar, QStringLiteral("editar.irParaLinha"), QStringLiteral("Ir para linha..."),
      QStringLiteral("Ir para qualquer linha"), QStringLiteral("Ctrl+L"));
  editar->addSeparator();
  QAction *readOnly =
      add(editar, QStringLiteral("editar.somenteLeitura"), QStringLiteral("Somente leitura"),
          QStringLiteral("Trava a página atual somente para leitura"));
  // Checkable, so the caption shows the page's read-only state as a tick.
  readOnly->setCheckable(true);
  readOnly->setIcon(Picture(QStringLiteral("somente-leitura")));
  QMenu *toggleMark = addMenu(editar, QStringLiteral("editar.marcador"),
                              QStringLiteral("Ativar/desativar marcador"));
  QMenu *gotoMark =
      addMenu(editar, QStringLiteral("editar.irParaMarcador"), QStringLiteral("Ir para marcador"));
  // i runs from 1 to 10 and digit = i % 10, so the ids run .1 to .9 and then .0. For example, i =
  // 10 gives "editar.marcador.0" with icon "bookmark-0". The key names appear only in the caption
  // text: no shortcut is set on these actions.
  for (int i = 1; i <= 10; ++i) {
    const int digit = i % 10; // 1 … 9, then 0
    add(toggleMark, QStringLiteral("editar.marcador.%1").arg(digit),
        QStringLiteral("Marcador %1          Ctrl+Shift+%1").arg(digit))
        ->setIcon(Picture(QStringLiteral("bookmark-%1").arg(digit)));
    add(gotoMark, QStringLiteral("editar.irParaMarcador.%1").arg(digit),
        QStringLiteral("Marcador %1          Ctrl+%1").arg(digit));
  }
  QMenu *marcas = addMenu(editar, QStringLiteral("editar.marcas"), QStringLiteral("Marcas"));
  // Five checkable actions, editar.marcas.1 to editar.marcas.5, each with its own check state.
  for (int i = 1; i <= 5; ++i)
    add(marcas, QStringLiteral("editar.marcas.%1").arg(i), QStringLiteral("Marca %1").arg(i))
        ->setCheckable(true);
  marcas->addSeparator();
  add(marcas, QStringLiteral("editar.marcas.retirar"), QStringLiteral("Retirar todas as marcas"));

  // E&xibir
  QMenu *exibir = addMenu(nullptr, QStringLiteral("exibir"), QStringLiteral("E&xibir"));
  // Each tuple holds C strings converted with fromUtf8. "exibir.statusBar" has an empty hint and
  // key, so add() sets neither. All three start checked.
  for (const auto &[id, caption, hint, key] :
       {std::tuple{"exibir.browse", "Browse Inspector", "Exibe/Esconde o Browse Inspector", "F11"},
        std::tuple{"exibir.mensagens", "Lista de mensagens", "Exibe/Esconde a lista de mensagens",
                   "Ctrl+M"},
        std::tuple{"exibir.statusBar", "Barra de status", "", ""}}) {
    QAction *a = add(exibir, QString::fromUtf8(id), QString::fromUtf8(caption),
                     QString::fromUtf8(hint), QString::fromUtf8(key));
    a->setCheckable(true);
    a->setChecked(true);
  }
  add(exibir, QStringLiteral("exibir.paginas"), QStringLiteral("Páginas"), {},
      QStringLiteral("Ctrl+F12"))
      ->setIcon(Picture(QStringLiteral("paginas")));
  // Left empty here. makeToolbar() adds each toolbar's show/hide action to it.
  QMenu *barras = addMenu(exibir, QStringLiteral("exibir.barras"), QStringLiteral("Barras"));

  // &Localizar
  QMenu *localizar = addMenu(nullptr, QStringLiteral("localizar"), QStringLiteral("&Localizar"));
  add(localizar, QStringLiteral("localizar.procurar"), QStringLiteral("&Procurar"), {},
      QStringLiteral("Ctrl+F"))
      ->setIcon(Picture(QStringLiteral("procurar")));
  add(localizar, QStringLiteral("localizar.proximo"), QStringLiteral("P&rocurar próximo"), {},
      QStringLiteral("F3"));
  add(localizar, QStringLiteral("localizar.anterior"), QStringLiteral("Procurar &anterior"), {},
      QStringLiteral("Shift+F3"));
  add(localizar, QStringLiteral("localizar.substituir"), QStringLiteral("&Substituir"), {},
      QStringLiteral("Ctrl+R"))
      ->setIcon(Picture(QStringLiteral("substituir")));
  add(localizar, QStringLiteral("localizar.nasPaginas"), QStringLiteral("Procurar nas páginas"), {},
      QStringLiteral("Ctrl+Alt+F"));

  // &Projeto
  QMenu *projeto = addMenu(nullptr, QStringLiteral("projeto"), QStringLiteral("&Projeto"));
  add(projeto, QStringLiteral("projeto.compilar"), QStringLiteral("Compilar"),
      QStringLiteral("Compilar página atual"), QStringLiteral("Ctrl+F9"))
      ->setIcon(Picture(QStringLiteral("compilar")));
  add(projeto, QStringLiteral("projeto.compilarTodos"), QStringLiteral("Compilar todos"),
      QStringLiteral("Compilar todas as páginas"), QStringLiteral("Shift+F9"));
  add(projeto, QStringLiteral("projeto.compilarSelecionadas"),
      QStringLiteral("Compilar selecionadas"), QStringLiteral("Compilar páginas selecionadas"),
      QStringLiteral("Ctrl+Shift+F9"));
  add(projeto, QStringLiteral("projeto.verificarSintaxe"), QStringLiteral("Verificar sintaxe"));
  projeto->addSeparator();
  add(projeto, QStringLiteral("projeto.executar"), QStringLiteral("Executar"),
      QStringLiteral("Executar página atual"), QStringLiteral("F9"))
      ->setIcon(Picture(QStringLiteral("executar")));
  add(projeto, QStringLiteral("projeto.executarParametros"),
      QStringLiteral("Executar com parametros"),
      QStringLiteral("Executar págin atual com parametros"))
      ->setIcon(Picture(QStringLiteral("executar-parametros")));

  // &Ferramentas
  QMenu *ferramentas =
      addMenu(nullptr, QStringLiteral("ferramentas"), QStringLiteral("&Ferramentas"));
  add(ferramentas, QStringLiteral("ferramentas.calculadora"), QStringLiteral("Calculadora"),
      QStringLiteral("Exibe a calculadora do Windows"));
  add(ferramentas, QStringLiteral("ferramentas.prompt"), QStringLiteral("Prompt do DOS"),
      QStringLiteral("Exibe o promtp do MS-DOS"));
  add(ferramentas, QStringLiteral("ferramentas.explorer"), QStringLiteral("Windows Explorer"));
  add(ferramentas, QStringLiteral("ferramentas.procurarArquivos"),
      QStringLiteral("Procurar arquivos no Windows"));

  // &Opções
  QMenu *opcoes = addMenu(nullptr, QStringLiteral("opcoes"), QStringLiteral("&Opções"));
  QMenu *editorMenu =
      addMenu(opcoes, QStringLiteral("opcoes.editor"), QStringLiteral("Opções do editor"));
  add(editorMenu, QStringLiteral("opcoes.editor.configuracoes"), QStringLiteral("Configurações"))
      ->setIcon(Picture(QStringLiteral("opcoes")));
  add(editorMenu, QStringLiteral("opcoes.editor.cores"), QStringLiteral("Cores"));
  QMenu *compilerMenu =
      addMenu(opcoes, QStringLiteral("opcoes.compilador"), QStringLiteral("Opções do compilador"));
  QMenu *tipos = addMenu(compilerMenu, QStringLiteral("opcoes.compilador.tipos"),
                         QStringLiteral("Tipos e opções"));
  add(tipos, QStringLiteral("opcoes.compilador.geral"), QStringLiteral("Geral"));
  add(tipos, QStringLiteral("opcoes.compilador.otimizacao"), QStringLiteral("Otimização"));
  add(tipos, QStringLiteral("opcoes.compilador.processadores"), QStringLiteral("Processadores"));
  add(tipos, QStringLiteral("opcoes.compilador.sistemas"), QStringLiteral("Sistemas operacionais"));
  add(compilerMenu, QStringLiteral("opcoes.compilador.diretorios"), QStringLiteral("Diretórios"));
  add(opcoes, QStringLiteral("opcoes.impressao"), QStringLiteral("Impresão"));
  add(opcoes, QStringLiteral("opcoes.preferencias"), QStringLiteral("Preferências"), {},
      QStringLiteral("F10"));
  add(opcoes, QStringLiteral("opcoes.extensoes"), QStringLiteral("Extensões etc."));
  opcoes->addSeparator();
  QMenu *estilo = addMenu(opcoes, QStringLiteral("opcoes.estilo"),
                          QStringLiteral("Estilo visual..."), QStringLiteral("Estilo da tela"));
  // Checkable, but not put in an action group in this method, so nothing here makes the three
  // exclusive.
  for (const auto &[id, caption] : {std::pair{"opcoes.estilo.windowsXP", "Windows XP"},
                                    std::pair{"opcoes.estilo.officeXP", "Office XP"},
                                    std::pair{"opcoes.estilo.normal", "Normal"}}) {
    QAction *a = add(estilo, QString::fromUtf8(id), QString::fromUtf8(caption),
                     QStringLiteral("Estilo da tela"));
    a->setCheckable(true);
  }

  // &Janela
  QMenu *janela = addMenu(nullptr, QStringLiteral("janela"), QStringLiteral("&Janela"));
  add(janela, QStringLiteral("janela.maximizar"), QStringLiteral("Maximizar"),
      QStringLiteral("Maximiza a janela atual"));
  add(janela, QStringLiteral("janela.restaurar"), QStringLiteral("Restaurar"),
      QStringLiteral("Restaura a janela atual"));
  add(janela, QStringLiteral("janela.minimizar"), QStringLiteral("Minimizar"),
      QStringLiteral("Minimiza a janela atual"));
  add(janela, QStringLiteral("janela.fechar"), QStringLiteral("Fechar"),
      QStringLiteral("Fecha a janela atual"));
  janela->addSeparator();
  add(janela, QStringLiteral("janela.systray"), QStringLiteral("Colocar o Tarvelo no SysTray"));

  // Ta&rvelo ?
  QMenu *ajuda = addMenu(nullptr, QStringLiteral("tarvelo"), QStringLiteral("Ta&rvelo ?"));
  add(ajuda, QStringLiteral("tarvelo.dicas"), QStringLiteral("Dicas"),
      QStringLiteral("Dicas do Tarvelo"))
      ->setIcon(Picture(QStringLiteral("dicas")));
  // Registered like the others but hidden from the menu.
  add(ajuda, QStringLiteral("tarvelo.comandos"), QStringLiteral("Comandos do compilador"),
      QStringLiteral("Comandos o Free Pascal"))
      ->setVisible(false);
  add(ajuda, QStringLiteral("tarvelo.sobre"), QStringLiteral("&Sobre..."),
      QStringLiteral("Sobre o Tarvelo"))
      ->setIcon(Picture(QStringLiteral("sobre")));
  ajuda->addSeparator();
  add(ajuda, QStringLiteral("tarvelo.web"), QStringLiteral("Tarvelo na web"),
      QStringLiteral("Site do Tarvelo"))
      ->setIcon(Picture(QStringLiteral("web")));
  add(ajuda, QStringLiteral("tarvelo.atualizacoes"),
      QStringLiteral("Verificar atualizações na internet"), {}, QStringLiteral("Ctrl+Shift+F12"))
      ->setIcon(Picture(QStringLiteral("atualizacoes")));
  add(ajuda, QStringLiteral("tarvelo.siteCompilador"),
      QStringLiteral("Site do compilador Free Pascal"));

  // The four toolbars of the top dock, left to right.
  auto makeToolbar = [&](const QString &title, const QString &key) {
    auto *bar = new QToolBar(title, m_window);
    bar->setObjectName(QStringLiteral("TB_") + title);
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setIconSize(QSize(24, 24));
    m_window->addToolBar(Qt::TopToolBarArea, bar);
    m_toolbars.insert(title, bar);
    m_toolbarOrder.append(bar);
    QAction *toggle = bar->toggleViewAction();
    toggle->setText(title);
    toggle->setShortcut(QKeySequence(key));
    toggle->setObjectName(QStringLiteral("exibir.barras.") + title);
    barras->addAction(toggle);
    m_actions.insert(toggle->objectName(), toggle);
    return bar;
  };
  // Passes a null menu to add(), so the action appears only on the toolbar. widgetForAction() has
  // a button only after addAction(), so the popup mode must be set after it. MenuButtonPopup makes
  // a click run the action while the arrow opens the drop-down.
  auto button = [&](QToolBar *bar, const QString &id, const QString &caption, const QString &hint,
                    const QString &picture, QMenu *dropDown = nullptr) {
    QAction *a = add(nullptr, id, caption, hint);
    a->setIcon(Picture(picture));
    if (dropDown)
      a->setMenu(dropDown);
    bar->addAction(a);
    if (dropDown) {
      if (auto *tool = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
        tool->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return a;
  };

  // F5 to F8 toggle the four toolbars, in creation order.
  QToolBar *principal = makeToolbar(QStringLiteral("Principal"), QStringLiteral("F5"));
  // Owned by the window. Its items are separate actions from arquivo.novo.projeto and
  // arquivo.novo.unit, under their own tb. ids.
  auto *novoDrop = new QMenu(m_window);
  novoDrop->setObjectName(QStringLiteral("tb.novo.menu"));
  add(novoDrop, QStringLiteral("tb.novo.projeto"), QStringLiteral("Projeto"),
      QStringLiteral("Criar um novo projeto"));
  add(novoDrop, QStringLiteral("tb.novo.unit"), QStringLiteral("Unit"),
      QStringLiteral("Criar uma novo unit"));
  button(principal, QStringLiteral("tb.novo"), QStringLiteral("Novo"),
         QStringLiteral("Diciona um novo projeto ou uma nova unit"), QStringLiteral("novo"),
         novoDrop);
  // Left empty and registered in m_menus under "tb.abrir.menu", so it can be reached through
  // menu(). The Novo and Salvar drop-downs are not registered there.
  auto *abrirDrop = new QMenu(m_window);
  abrirDrop->setObjectName(QStringLiteral("tb.abrir.menu"));
  m_menus.insert(QStringLiteral("tb.abrir.menu"), abrirDrop);
  button(principal, QStringLiteral("tb.abrir"), QStringLiteral("Abrir"),
         QStringLiteral("Abrir projeto ou unit"), QStringLiteral("abrir"), abrirDrop);
  // Has no object name and no m_menus entry. Its items are reachable only by their action ids.
  auto *salvarDrop = new QMenu(m_window);
  add(salvarDrop, QStringLiteral("tb.salvar.atual"), QStringLiteral("Página atual"),
      QStringLiteral("Salvar a página ativa"));
  add(salvarDrop, QStringLiteral("tb.salvar.como"), QStringLiteral("Salvar como..."),
      QStringLiteral("Salvar com um novo nome"));
  add(salvarDrop, QStringLiteral("tb.salvar.todas"), QStringLiteral("Todas as páginas"),
      QStringLiteral("Salvar todas as páginas atuais"));
  button(principal, QStringLiteral("tb.salvar"), QStringLiteral("Salvar"),
         QStringLiteral("Salva a página autal"), QStringLiteral("salvar"), salvarDrop);
  button(principal, QStringLiteral("tb.salvarComo"), QStringLiteral("Salvar como"),
         QStringLiteral("Salvar com um novo nome"), QStringLiteral("salvar-como"));
  button(principal, QStringLiteral("tb.fechar"), QStringLiteral("Fechar"),
         QStringLiteral("Fechar a página atual"), QStringLiteral("fechar"));

  QToolBar *editarBar = makeToolbar(QStringLiteral("Editar"), QStringLiteral("F6"));
  button(editarBar, QStringLiteral("tb.copiar"), QStringLiteral("Copiar"),
         QStringLiteral("Copiar o texto selecionado"), QStringLiteral("copiar"));
  button(editarBar, QStringLiteral("tb.recortar"), QStringLiteral("Recortar"),
         QStringLiteral("Recortar o texto selecionado"), QStringLiteral("recortar"));
  button(editarBar, QStringLiteral("tb.colar"), QStringLiteral("Colar"), QStringLiteral("Colar"),
         QStringLiteral("colar"));

  // Run buttons here are separate actions from projeto.executar and projeto.executarParametros.
  // Both sets appear in RunCommandIds().
  QToolBar *compilacao = makeToolbar(QStringLiteral("Compilação"), QStringLiteral("F7"));
  button(compilacao, QStringLiteral("tb.compilar"), QStringLiteral("Compilar"),
         QStringLiteral("Compilar página atual"), QStringLiteral("compilar"));
  button(compilacao, QStringLiteral("tb.executar"), QStringLiteral("Executar"),
         QStringLiteral("Executar página atual"), QStringLiteral("executar"));
  button(compilacao, QStringLiteral("tb.executarParametros"),
         QStringLiteral("Executar com parametros"), QStringLiteral("Executar com parametros"),
         QStringLiteral("executar-parametros"));

  // The last toolbar created, so it is the last entry in m_toolbarOrder.
  QToolBar *opcoesBar = makeToolbar(QStringLiteral("Opções"), QStringLiteral("F8"));
  button(opcoesBar, QStringLiteral("tb.opcoes"), QStringLiteral("Opções"),
         QStringLiteral("Opções..."), QStringLiteral("opcoes"));
}
