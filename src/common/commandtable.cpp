// The rows of every menu entry and toolbar button, in screen order. Captions keep their access
// letters; hints go to the status bar and to the tool tips; a shortcut sits on one copy only (the
// menu entry), so no key is ever bound twice.
#include "common/commands.h"

#include <QKeySequence>

namespace Cmd {
QString Marcador(int digit) {
  return QStringLiteral("marcador%1").arg(digit);
}
QString IrMarcador(int digit) {
  return QStringLiteral("irMarcador%1").arg(digit);
}
QString Marca(int number) {
  return QStringLiteral("marca%1").arg(number);
}
} // namespace Cmd

namespace {
using namespace CommandFlag;

class RowWriter {
public:
  explicit RowWriter(std::vector<TCommandRow> &rows) : m_rows(rows) {}

  RowWriter &in(const char *container) {
    m_container = QString::fromUtf8(container);
    return *this;
  }
  void add(const QString &command, const char *caption, const char *hint = "",
           const char *shortcut = "", const char *picture = "", unsigned flags = 0) {
    m_rows.push_back({m_container, command, QString::fromUtf8(caption), QString::fromUtf8(hint),
                      QString::fromUtf8(shortcut), QString::fromUtf8(picture), flags, QString()});
  }
  void submenu(const char *opens, const char *caption, const char *hint = "", unsigned flags = 0,
               const QString &command = QString(), const char *shortcut = "",
               const char *picture = "") {
    add(command, caption, hint, shortcut, picture, flags | Submenu);
    m_rows.back().opens = QString::fromUtf8(opens);
  }
  void button(const QString &command, const char *caption, const char *hint, const char *picture,
              unsigned flags = 0, const char *dropDown = nullptr) {
    add(command, caption, hint, "", picture, flags | (dropDown ? DropDown : 0u));
    if (dropDown)
      m_rows.back().opens = QString::fromUtf8(dropDown);
  }
  void toolbar(const char *opens, const char *title, const char *toggleKey) {
    add(QString(), title, "", toggleKey, "", Toolbar);
    m_rows.back().opens = QString::fromUtf8(opens);
  }
  void separator() { add(QString(), "", "", "", "", Separator); }

private:
  std::vector<TCommandRow> &m_rows;
  QString m_container;
};

std::vector<TCommandRow> BuildTable() {
  std::vector<TCommandRow> rows;
  RowWriter w(rows);
  const auto c = [](const char *id) { return QString::fromLatin1(id); };

  w.in(Where::MenuBar);
  w.submenu("arquivo", "&Arquivo");
  w.submenu("editar", "&Editar");
  w.submenu("exibir", "E&xibir");
  w.submenu("localizar", "&Localizar");
  w.submenu(Where::Projeto, "&Projeto");
  w.submenu("ferramentas", "&Ferramentas");
  w.submenu("opcoes", "&Opções");
  w.submenu("janela", "&Janela");
  w.submenu("tarvelo", "Ta&rvelo ?");

  w.in("arquivo");
  w.submenu("arquivo.novo", "&Novo", "Criar um novo projeto/unit", 0, c(Cmd::Novo), "Ctrl+N");
  w.add(c(Cmd::Abrir), "&Abrir", "Abrir um arquivo", "Ctrl+A", "abrir");
  w.submenu(Where::Recentes, "Recentes", "Abrir um arquivo recente");
  w.separator();
  w.add(c(Cmd::Salvar), "&Salvar", "Salvar a página atual", "Ctrl+S", "salvar", NeedsPages);
  w.add(c(Cmd::SalvarComo), "Salvar &como...", "Salvar a página atual com um novo nome", "",
        "salvar-como", NeedsPages);
  w.add(c(Cmd::SalvarTodos), "Salvar &todos", "Salvar todas as páginas", "", "", NeedsPages);
  w.add(c(Cmd::SalvarSelecionadas), "Salvar se&lecionadas", "Salva somente as páginas selecionadas",
        "", "", NeedsPages);
  w.separator();
  w.add(c(Cmd::Fechar), "&Fechar", "Fechar a página atual", "Ctrl+F4", "fechar", NeedsPages);
  w.add(c(Cmd::FecharTodos), "Fechar &todos", "Fechar todas as páginas", "Ctrl+Shift+F4", "",
        NeedsPages);
  w.separator();
  w.add(c(Cmd::RenomearProjeto), "Renomear projeto", "", "", "", RunCommand);
  w.add(c(Cmd::UtilizarUnit), "Utilizar unit", "Utilizar uma unit externa", "Ctrl+U",
        "utilizar-unit", NeedsPages);
  w.submenu("arquivo.exportar", "Exportar", "Expertar página atual para...", NeedsPages, {}, "",
            "exportar");
  w.separator();
  w.add(c(Cmd::Imprimir), "Imprimir", "", "Ctrl+P", "imprimir", NeedsPages);
  w.add(c(Cmd::ConfigurarPagina), "Configurar página", "", "", "configurar-pagina");
  w.add(c(Cmd::ConfigurarImpressao), "Configurar impressão");
  w.add(c(Cmd::VisualizarImpressao), "Visualizar impressão", "", "", "visualizar-impressao");
  w.separator();
  w.add(c(Cmd::Sair), "Sai&r", "Sair do Tarvelo", "", "sair");

  w.in("arquivo.novo");
  w.add(c(Cmd::NovoProjeto), "Projeto", "Criar um novo projeto");
  w.add(c(Cmd::NovaUnit), "Unit", "Criar uma novo unit");
  w.in("arquivo.exportar");
  w.add(c(Cmd::ExportarHtml), "HTML");
  w.add(c(Cmd::ExportarRtf), "RTF");
  w.add(c(Cmd::ExportarTexto), "Arquivo de texto");

  w.in("editar");
  w.add(c(Cmd::Desfazer), "&Desfazer", "Volta uma ação", "Ctrl+Z", "desfazer", NeedsPages);
  w.add(c(Cmd::Refazer), "Re&fazer", "Avança uma ação", "", "refazer", NeedsPages);
  w.separator();
  w.add(c(Cmd::Recortar), "&Recortar", "", "Ctrl+X", "recortar", NeedsPages);
  w.add(c(Cmd::Copiar), "&Copiar", "", "Ctrl+C", "copiar", NeedsPages);
  w.add(c(Cmd::Colar), "C&olar", "", "Ctrl+V", "colar", NeedsPages);
  w.add(c(Cmd::SelecionarTudo), "&Selecionar tudo", "", "Ctrl+T", "", NeedsPages);
  w.separator();
  w.submenu("editar.inserir", "Inserir", "", NeedsPages);
  w.add(c(Cmd::Maiusculas), "Converter para maiúsculas", "", "", "", NeedsPages);
  w.add(c(Cmd::Minusculas), "Converter para minúsculas", "", "", "", NeedsPages);
  w.add(c(Cmd::IrParaLinha), "Ir para linha...", "Ir para qualquer linha", "Ctrl+L", "",
        NeedsPages);
  w.separator();
  w.add(c(Cmd::SomenteLeitura), "Somente leitura", "Trava a página atual somente para leitura",
        "", "somente-leitura", NeedsPages | Checkable);
  w.submenu("editar.marcador", "Ativar/desativar marcador", "", NeedsPages);
  w.submenu("editar.irParaMarcador", "Ir para marcador", "", NeedsPages);
  w.submenu(Where::Marcas, "Marcas");

  w.in("editar.inserir");
  w.add(c(Cmd::InserirData), "Data corrente");
  w.add(c(Cmd::InserirHora), "Hora corrente");
  // Bookmarks 1 … 9, then 0; their keys are only written in the caption, the editor handles them.
  for (int i = 1; i <= 10; ++i) {
    const int d = i % 10;
    w.in("editar.marcador");
    const QByteArray toggle = QStringLiteral("Marcador %1          Ctrl+Shift+%1").arg(d).toUtf8();
    const QByteArray picture = QStringLiteral("bookmark-%1").arg(d).toUtf8();
    w.add(Cmd::Marcador(d), toggle.constData(), "", "", picture.constData());
    w.in("editar.irParaMarcador");
    const QByteArray go = QStringLiteral("Marcador %1          Ctrl+%1").arg(d).toUtf8();
    w.add(Cmd::IrMarcador(d), go.constData());
  }
  w.in(Where::Marcas);
  for (int i = 1; i <= 5; ++i) {
    const QByteArray caption = QStringLiteral("Marca %1").arg(i).toUtf8();
    w.add(Cmd::Marca(i), caption.constData(), "", "", "", Checkable);
  }
  w.separator();
  w.add(c(Cmd::RetirarMarcas), "Retirar todas as marcas");

  w.in("exibir");
  w.add(c(Cmd::BrowseInspector), "Browse Inspector", "Exibe/Esconde o Browse Inspector", "F11", "",
        Checkable | Checked);
  w.add(c(Cmd::ListaMensagens), "Lista de mensagens", "Exibe/Esconde a lista de mensagens",
        "Ctrl+M", "", Checkable | Checked);
  w.add(c(Cmd::BarraStatus), "Barra de status", "", "", "", Checkable | Checked);
  w.add(c(Cmd::Paginas), "Páginas", "", "Ctrl+F12", "paginas", NeedsPages);
  w.submenu("exibir.barras", "Barras"); // holds the toggles of the four toolbars

  w.in("localizar");
  w.add(c(Cmd::Procurar), "&Procurar", "", "Ctrl+F", "procurar", NeedsPages);
  w.add(c(Cmd::ProcurarProximo), "P&rocurar próximo", "", "F3", "", NeedsPages);
  w.add(c(Cmd::ProcurarAnterior), "Procurar &anterior", "", "Shift+F3", "", NeedsPages);
  w.add(c(Cmd::Substituir), "&Substituir", "", "Ctrl+R", "substituir", NeedsPages);
  w.add(c(Cmd::ProcurarNasPaginas), "Procurar nas páginas", "", "Ctrl+Alt+F", "", NeedsPages);

  w.in(Where::Projeto);
  w.add(c(Cmd::Compilar), "Compilar", "Compilar página atual", "Ctrl+F9", "compilar", NeedsPages);
  w.add(c(Cmd::CompilarTodos), "Compilar todos", "Compilar todas as páginas", "Shift+F9", "",
        NeedsPages);
  w.add(c(Cmd::CompilarSelecionadas), "Compilar selecionadas", "Compilar páginas selecionadas",
        "Ctrl+Shift+F9", "", NeedsPages);
  w.add(c(Cmd::VerificarSintaxe), "Verificar sintaxe", "", "", "", NeedsPages);
  w.separator();
  w.add(c(Cmd::Executar), "Executar", "Executar página atual", "F9", "executar",
        NeedsPages | RunCommand);
  w.add(c(Cmd::ExecutarParametros), "Executar com parametros",
        "Executar págin atual com parametros", "", "executar-parametros", NeedsPages | RunCommand);

  w.in("ferramentas");
  w.add(c(Cmd::Calculadora), "Calculadora", "Exibe a calculadora do Windows");
  w.add(c(Cmd::Terminal), "Prompt do DOS", "Exibe o promtp do MS-DOS");
  w.add(c(Cmd::Explorador), "Windows Explorer");
  w.add(c(Cmd::ProcurarArquivos), "Procurar arquivos no Windows");

  w.in("opcoes");
  w.submenu("opcoes.editor", "Opções do editor");
  w.submenu("opcoes.compilador", "Opções do compilador");
  w.add(c(Cmd::OpcoesImpressao), "Impresão");
  w.add(c(Cmd::Preferencias), "Preferências", "", "F10");
  w.add(c(Cmd::Extensoes), "Extensões etc.");
  w.separator();
  w.submenu("opcoes.estilo", "Estilo visual...", "Estilo da tela");
  w.in("opcoes.editor");
  w.add(c(Cmd::OpcoesEditor), "Configurações", "", "", "opcoes");
  w.add(c(Cmd::OpcoesCores), "Cores");
  w.in("opcoes.compilador");
  w.submenu("opcoes.compilador.tipos", "Tipos e opções");
  w.add(c(Cmd::OpcoesDiretorios), "Diretórios");
  w.in("opcoes.compilador.tipos");
  w.add(c(Cmd::OpcoesGeral), "Geral");
  w.add(c(Cmd::OpcoesOtimizacao), "Otimização");
  w.add(c(Cmd::OpcoesProcessadores), "Processadores");
  w.add(c(Cmd::OpcoesSistemas), "Sistemas operacionais");
  w.in("opcoes.estilo");
  w.add(c(Cmd::EstiloWindowsXP), "Windows XP", "Estilo da tela", "", "", Checkable);
  w.add(c(Cmd::EstiloOfficeXP), "Office XP", "Estilo da tela", "", "", Checkable);
  w.add(c(Cmd::EstiloNormal), "Normal", "Estilo da tela", "", "", Checkable);

  w.in("janela");
  w.add(c(Cmd::Maximizar), "Maximizar", "Maximiza a janela atual", "", "", NeedsPages);
  w.add(c(Cmd::Restaurar), "Restaurar", "Restaura a janela atual", "", "", NeedsPages);
  w.add(c(Cmd::Minimizar), "Minimizar", "Minimiza a janela atual", "", "", NeedsPages);
  w.add(c(Cmd::FecharJanela), "Fechar", "Fecha a janela atual", "", "", NeedsPages);
  w.separator();
  w.add(c(Cmd::SysTray), "Colocar o Tarvelo no SysTray");

  w.in("tarvelo");
  w.add(c(Cmd::Dicas), "Dicas", "Dicas do Tarvelo", "", "dicas");
  w.add(c(Cmd::ComandosCompilador), "Comandos do compilador", "Comandos o Free Pascal", "", "",
        Hidden);
  w.add(c(Cmd::Sobre), "&Sobre...", "Sobre o Tarvelo", "", "sobre");
  w.separator();
  w.add(c(Cmd::SiteTarvelo), "Tarvelo na web", "Site do Tarvelo", "", "web");
  w.add(c(Cmd::VerificarAtualizacoes), "Verificar atualizações na internet", "", "Ctrl+Shift+F12",
        "atualizacoes");
  w.add(c(Cmd::SiteCompilador), "Site do compilador Free Pascal");

  // The four toolbars of the top dock, left to right; F5 … F8 show and hide them.
  w.in(Where::TopDock);
  w.toolbar("tb.principal", "Principal", "F5");
  w.toolbar("tb.editar", "Editar", "F6");
  w.toolbar("tb.compilacao", "Compilação", "F7");
  w.toolbar("tb.opcoes", "Opções", "F8");

  w.in("tb.principal");
  w.button(c(Cmd::NovoProjeto), "Novo", "Diciona um novo projeto ou uma nova unit", "novo", 0,
           "tb.novo.drop");
  w.button(c(Cmd::Abrir), "Abrir", "Abrir projeto ou unit", "abrir", 0, Where::RecentesButton);
  w.button(c(Cmd::Salvar), "Salvar", "Salva a página autal", "salvar", NeedsPages,
           "tb.salvar.drop");
  w.button(c(Cmd::SalvarComo), "Salvar como", "Salvar com um novo nome", "salvar-como",
           NeedsPages);
  w.button(c(Cmd::Fechar), "Fechar", "Fechar a página atual", "fechar", NeedsPages);
  w.in("tb.novo.drop");
  w.add(c(Cmd::NovoProjeto), "Projeto", "Criar um novo projeto");
  w.add(c(Cmd::NovaUnit), "Unit", "Criar uma novo unit");
  w.in("tb.salvar.drop");
  w.add(c(Cmd::Salvar), "Página atual", "Salvar a página ativa");
  w.add(c(Cmd::SalvarComo), "Salvar como...", "Salvar com um novo nome");
  w.add(c(Cmd::SalvarTodos), "Todas as páginas", "Salvar todas as páginas atuais");

  w.in("tb.editar");
  w.button(c(Cmd::Copiar), "Copiar", "Copiar o texto selecionado", "copiar", NeedsPages);
  w.button(c(Cmd::Recortar), "Recortar", "Recortar o texto selecionado", "recortar", NeedsPages);
  w.button(c(Cmd::Colar), "Colar", "Colar", "colar", NeedsPages);

  w.in("tb.compilacao");
  w.button(c(Cmd::Compilar), "Compilar", "Compilar página atual", "compilar", NeedsPages);
  w.button(c(Cmd::Executar), "Executar", "Executar página atual", "executar",
           NeedsPages | RunCommand);
  w.button(c(Cmd::ExecutarParametros), "Executar com parametros", "", "executar-parametros",
           NeedsPages | RunCommand);

  w.in("tb.opcoes");
  w.button(c(Cmd::Opcoes), "Opções", "Opções...", "opcoes");

  // The project window's own toolbar and tab menu.
  w.in(Where::ProjectToolbar);
  w.button(c(Cmd::Compilar), "Compilar", "Compilar página atual", "compilar");
  w.button(c(Cmd::Executar), "Executar", "Executar página atual", "executar", RunCommand);
  w.button(c(Cmd::ExecutarParametros), "Executar com parametros", "", "executar-parametros",
           RunCommand);
  w.separator();
  w.button(c(Cmd::UtilizarUnit), "Utilizar unit", "", "utilizar-unit");

  w.in(Where::TabMenu);
  w.add(c(Cmd::Compilar), "Compilar esta página");
  w.add(c(Cmd::SomenteLeitura), "Somente leitura", "", "", "", Checkable);
  w.add(c(Cmd::Fechar), "Fechar esta página");
  w.add(c(Cmd::FecharTodos), "Fechar todas as páginas");
  w.add(c(Cmd::Opcoes), "Propriedades");
  return rows;
}
} // namespace

const std::vector<TCommandRow> &CommandTable() {
  static const std::vector<TCommandRow> rows = BuildTable();
  return rows;
}

QList<QKeySequence> CommandShortcuts() {
  QList<QKeySequence> keys;
  for (const TCommandRow &row : CommandTable()) {
    if (!row.shortcut.isEmpty())
      keys.append(QKeySequence(row.shortcut));
  }
  return keys;
}
