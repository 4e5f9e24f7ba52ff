// Every menu entry and toolbar button as the user sees it: captions, hints, shortcuts, check
// marks, hidden entries and enabling without pages, with a program page and with a unit page.
// The expected values are written here, from the program's documentation of its menus, never
// taken from the program's own table.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/shell.h"
#include "common/turnend.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

namespace {
// How an entry is enabled: A always; P while pages exist; R while pages exist and the current
// page is not a unit; U only the unit rule (enabled for a program page, disabled for a unit);
// M the line-marks submenu (while pages exist).
struct Entry {
  const char *path;
  const char *hint;
  const char *shortcut;
  char enabling;
  const char *marks; // "c" checkable, "C" checkable and checked at start, "h" hidden
};

const Entry kMenuEntries[] = {
    {"&Arquivo > &Novo", "Criar um novo projeto/unit", "Ctrl+N", 'A', ""},
    {"&Arquivo > &Novo > Projeto", "Criar um novo projeto", "", 'A', ""},
    {"&Arquivo > &Novo > Unit", "Criar uma novo unit", "", 'A', ""},
    {"&Arquivo > &Abrir", "Abrir um arquivo", "Ctrl+A", 'A', ""},
    {"&Arquivo > Recentes", "Abrir um arquivo recente", "", 'A', ""},
    {"&Arquivo > &Salvar", "Salvar a página atual", "Ctrl+S", 'P', ""},
    {"&Arquivo > Salvar &como...", "Salvar a página atual com um novo nome", "", 'P', ""},
    {"&Arquivo > Salvar &todos", "Salvar todas as páginas", "", 'P', ""},
    {"&Arquivo > Salvar se&lecionadas", "Salva somente as páginas selecionadas", "", 'P', ""},
    {"&Arquivo > &Fechar", "Fechar a página atual", "Ctrl+F4", 'P', ""},
    {"&Arquivo > Fechar &todos", "Fechar todas as páginas", "Ctrl+Shift+F4", 'P', ""},
    // Nothing to rename before a first page (the documented refresh left it as it was).
    {"&Arquivo > Renomear projeto", "", "", 'R', ""},
    {"&Arquivo > Utilizar unit", "Utilizar uma unit externa", "Ctrl+U", 'P', ""},
    {"&Arquivo > Exportar", "Expertar página atual para...", "", 'P', ""},
    {"&Arquivo > Exportar > HTML", "", "", 'A', ""},
    {"&Arquivo > Exportar > RTF", "", "", 'A', ""},
    {"&Arquivo > Exportar > Arquivo de texto", "", "", 'A', ""},
    {"&Arquivo > Imprimir", "Print", "Ctrl+P", 'P', ""},
    {"&Arquivo > Configurar página", "", "", 'A', ""},
    {"&Arquivo > Configurar impressão", "", "", 'A', ""},
    {"&Arquivo > Visualizar impressão", "", "", 'A', ""},
    {"&Arquivo > Sai&r", "Sair do Tarvelo", "", 'A', ""},
    {"&Editar > &Desfazer", "Volta uma ação", "Ctrl+Z", 'P', ""},
    {"&Editar > Re&fazer", "Avança uma ação", "", 'P', ""},
    {"&Editar > &Recortar", "", "Ctrl+X", 'P', ""},
    {"&Editar > &Copiar", "", "Ctrl+C", 'P', ""},
    {"&Editar > C&olar", "", "Ctrl+V", 'P', ""},
    {"&Editar > &Selecionar tudo", "", "Ctrl+T", 'P', ""},
    {"&Editar > Inserir", "", "", 'P', ""},
    {"&Editar > Inserir > Data corrente", "", "", 'A', ""},
    {"&Editar > Inserir > Hora corrente", "", "", 'A', ""},
    {"&Editar > Converter para maiúsculas", "", "", 'P', ""},
    {"&Editar > Converter para minúsculas", "", "", 'P', ""},
    {"&Editar > Ir para linha...", "Ir para qualquer linha", "Ctrl+L", 'P', ""},
    {"&Editar > Somente leitura", "Trava a página atual somente para leitura", "", 'P', "c"},
    {"&Editar > Ativar/desativar marcador", "", "", 'P', ""},
    {"&Editar > Ativar/desativar marcador > Marcador 1          Ctrl+Shift+1", "", "", 'A', ""},
    {"&Editar > Ativar/desativar marcador > Marcador 0          Ctrl+Shift+0", "", "", 'A', ""},
    {"&Editar > Ir para marcador", "", "", 'P', ""},
    {"&Editar > Ir para marcador > Marcador 1          Ctrl+1", "", "", 'A', ""},
    {"&Editar > Ir para marcador > Marcador 0          Ctrl+0", "", "", 'A', ""},
    {"&Editar > Marcas", "", "", 'M', ""},
    {"&Editar > Marcas > Marca 1", "", "", 'A', "c"},
    {"&Editar > Marcas > Marca 5", "", "", 'A', "c"},
    {"&Editar > Marcas > Retirar todas as marcas", "", "", 'A', ""},
    {"E&xibir > Browse Inspector", "Exibe/Esconde o Browse Inspector", "F11", 'A', "C"},
    {"E&xibir > Lista de mensagens", "Exibe/Esconde a lista de mensagens", "Ctrl+M", 'A', "C"},
    {"E&xibir > Barra de status", "", "", 'A', "C"},
    {"E&xibir > Páginas", "", "Ctrl+F12", 'P', ""},
    {"E&xibir > Barras > Principal", "", "F5", 'A', "C"},
    {"E&xibir > Barras > Editar", "", "F6", 'A', "C"},
    {"E&xibir > Barras > Compilação", "", "F7", 'A', "C"},
    {"E&xibir > Barras > Opções", "", "F8", 'A', "C"},
    {"&Localizar > &Procurar", "", "Ctrl+F", 'P', ""},
    {"&Localizar > P&rocurar próximo", "", "F3", 'P', ""},
    {"&Localizar > Procurar &anterior", "", "Shift+F3", 'P', ""},
    {"&Localizar > &Substituir", "", "Ctrl+R", 'P', ""},
    {"&Localizar > Procurar nas páginas", "", "Ctrl+Alt+F", 'P', ""},
    {"&Projeto > Compilar todos", "Compilar todas as páginas", "Shift+F9", 'P', ""},
    {"&Projeto > Compilar selecionadas", "Compilar páginas selecionadas", "Ctrl+Shift+F9", 'P', ""},
    {"&Projeto > Verificar sintaxe", "", "", 'P', ""},
    {"&Projeto > Executar com parametros", "Executar págin atual com parametros", "", 'R', ""},
    {"&Ferramentas > Calculadora", "Exibe a calculadora", "", 'A', ""},
    {"&Ferramentas > Terminal", "Abre um terminal", "", 'A', ""},
    {"&Ferramentas > Gerenciador de arquivos", "", "", 'A', ""},
    {"&Ferramentas > Procurar arquivos", "", "", 'A', ""},
    {"&Opções > Opções do editor > Configurações", "", "", 'A', ""},
    {"&Opções > Opções do editor > Cores", "", "", 'A', ""},
    {"&Opções > Opções do compilador > Tipos e opções > Geral", "", "", 'A', ""},
    {"&Opções > Opções do compilador > Tipos e opções > Otimização", "", "", 'A', ""},
    {"&Opções > Opções do compilador > Tipos e opções > Processadores", "", "", 'A', ""},
    {"&Opções > Opções do compilador > Tipos e opções > Sistemas operacionais", "", "", 'A', ""},
    {"&Opções > Opções do compilador > Diretórios", "", "", 'A', ""},
    {"&Opções > Impresão", "", "", 'A', ""},
    {"&Opções > Preferências", "", "F10", 'A', ""},
    {"&Opções > Extensões etc.", "", "", 'A', ""},
    {"&Opções > Estilo visual...", "Estilo da tela", "", 'A', ""},
    {"&Opções > Estilo visual... > Windows XP", "Estilo da tela", "", 'A', "c"},
    {"&Opções > Estilo visual... > Office XP", "Estilo da tela", "", 'A', "C"},
    {"&Opções > Estilo visual... > Normal", "Estilo da tela", "", 'A', "c"},
    {"&Janela > Maximizar", "Maximiza a janela atual", "", 'P', ""},
    {"&Janela > Restaurar", "Restaura a janela atual", "", 'P', ""},
    {"&Janela > Minimizar", "Minimiza a janela atual", "", 'P', ""},
    {"&Janela > Fechar", "Fecha a janela atual", "", 'P', ""},
    {"&Janela > Colocar o Tarvelo no SysTray", "", "", 'A', ""},
    {"Ta&rvelo ? > Dicas", "Dicas do Tarvelo", "", 'A', ""},
    {"Ta&rvelo ? > Comandos do compilador", "Comandos o Free Pascal", "", 'A', "h"},
    {"Ta&rvelo ? > &Sobre...", "Sobre o Tarvelo", "", 'A', ""},
    {"Ta&rvelo ? > Tarvelo na web", "Site do Tarvelo", "", 'A', ""},
    {"Ta&rvelo ? > Verificar atualizações na internet", "", "Ctrl+Shift+F12", 'A', ""},
    {"Ta&rvelo ? > Site do compilador Free Pascal", "", "", 'A', ""},
};

struct Button {
  const char *toolbar;
  const char *caption;
  const char *hint;
  char enabling;
  const char *dropDown; // captions of its drop-down, "|" between them
};

const Button kButtons[] = {
    {"Principal", "Novo", "Diciona um novo projeto ou uma nova unit", 'A', "Projeto|Unit"},
    {"Principal", "Abrir", "Abrir projeto ou unit", 'A', "Recentes vazio"},
    {"Principal", "Salvar", "Salva a página autal", 'P',
     "Página atual|Salvar como...|Todas as páginas"},
    {"Principal", "Salvar como", "Salvar com um novo nome", 'P', ""},
    {"Principal", "Fechar", "Fechar a página atual", 'P', ""},
    {"Editar", "Copiar", "Copiar o texto selecionado", 'P', ""},
    {"Editar", "Recortar", "Recortar o texto selecionado", 'P', ""},
    {"Editar", "Colar", "Colar", 'P', ""},
    {"Compilação", "Compilar", "Compilar página atual", 'P', ""},
    {"Compilação", "Executar", "Executar página atual", 'R', ""},
    {"Compilação", "Executar com parametros", "", 'R', ""},
    {"Opções", "Opções", "Opções...", 'A', ""},
};

// The hints of the drop-down items, by caption.
const std::pair<const char *, const char *> kDropDownHints[] = {
    {"Projeto", "Criar um novo projeto"},
    {"Unit", "Criar uma novo unit"},
    {"Página atual", "Salvar a página ativa"},
    {"Salvar como...", "Salvar com um novo nome"},
    {"Todas as páginas", "Salvar todas as páginas atuais"},
};

// The main window without pages (-2), with its program page (0), or with a unit page current (1).
Tfrm_TarveloPrincipal *StartWith(MainWindowFixture &f, int pageKind) {
  f.start();
  if (pageKind == -2)
    FecharTab(true, false);
  else if (pageKind == 1)
    CriarProjeto(QString(), 1);
  f.window()->AtualizaTela();
  // As the user finds the screen once the event loop has run after the command.
  SettleTurn();
  return f.window();
}

bool EnabledFor(char enabling, int pageKind) { // pageKind -2: no pages
  switch (enabling) {
  case 'A':
    return true;
  case 'P':
  case 'M':
    return pageKind != -2;
  case 'R':
    return pageKind != -2 && pageKind != 1;
  default:
    return pageKind != 1;
  }
}

// Every entry the user can reach, one line each: where it sits, its caption, shortcut, hint, and
// c/C/h for checkable, checked, hidden; separators as "-". Menus are walked depth first, the
// toolbars with their drop-downs, then the project window's toolbar and tab menu.
void DumpMenu(QStringList &out, const QString &where, QMenu *menu);

void DumpAction(QStringList &out, const QString &where, QAction *a) {
  if (a->isSeparator()) {
    out << where + QStringLiteral(" | -");
    return;
  }
  QString marks;
  if (a->isCheckable())
    marks += a->isChecked() ? QLatin1Char('C') : QLatin1Char('c');
  if (!a->isVisible())
    marks += QLatin1Char('h');
  out << QStringLiteral("%1 | %2 | %3 | %4 | %5")
             .arg(where, a->text(), a->shortcut().toString(), a->statusTip(), marks);
  if (a->menu())
    DumpMenu(out, where + QStringLiteral(" > ") + a->text(), a->menu());
}

void DumpMenu(QStringList &out, const QString &where, QMenu *menu) {
  // The recent files change with the machine's history; only the entry itself is fixed.
  if (menu->objectName() == QLatin1String(Where::Recentes) ||
      menu->objectName() == QLatin1String(Where::RecentesButton))
    return;
  for (QAction *a : menu->actions())
    DumpAction(out, where, a);
}

QStringList VisibleLayout(Tfrm_TarveloPrincipal *w) {
  QStringList out;
  for (QAction *a : w->menuBar()->actions())
    DumpAction(out, QStringLiteral("menu"), a);
  for (QToolBar *bar : w->findChildren<QToolBar *>()) {
    if (bar->parent() != w)
      continue;
    for (QAction *a : bar->actions())
      DumpAction(out, QStringLiteral("toolbar ") + bar->windowTitle(), a);
  }
  for (QAction *a : frm_Child->compileToolbar()->actions())
    DumpAction(out, QStringLiteral("project toolbar"), a);
  DumpMenu(out, QStringLiteral("tab menu"), frm_Child->tabMenu());
  return out;
}
} // namespace

class TstCommandMap : public QObject {
  Q_OBJECT
private slots:
  void menuEntries_data() {
    QTest::addColumn<int>("pageKind"); // -2 no pages, 0 program, 1 unit
    QTest::newRow("no pages") << -2;
    QTest::newRow("program page") << 0;
    QTest::newRow("unit page") << 1;
  }

  void menuEntries() {
    QFETCH(int, pageKind);
    MainWindowFixture f;
    Tfrm_TarveloPrincipal *w = StartWith(f, pageKind);

    for (const Entry &e : kMenuEntries) {
      const QString path = QString::fromUtf8(e.path);
      QAction *a = MenuEntry(w, path);
      QVERIFY2(a, qPrintable(QStringLiteral("missing: ") + path));
      QCOMPARE(a->statusTip(), QString::fromUtf8(e.hint));
      QCOMPARE(a->shortcut(), QKeySequence(QString::fromUtf8(e.shortcut)));
      const QByteArray marks(e.marks);
      QVERIFY2(a->isCheckable() == (marks.contains('c') || marks.contains('C')), e.path);
      if (marks.contains('C') && pageKind == -2)
        QVERIFY2(a->isChecked(), e.path);
      QVERIFY2(a->isVisible() == !marks.contains('h'), e.path);
      // A hidden entry is out of reach altogether, which Qt reports as disabled.
      if (marks.contains('h'))
        QVERIFY2(!a->isEnabled(), e.path);
      else if (e.enabling != 'U' || pageKind != -2)
        QVERIFY2(a->isEnabled() == EnabledFor(e.enabling, pageKind),
                 qPrintable(path + QStringLiteral(" enabled=") + QString::number(a->isEnabled())));
    }

    // The project menu's first and run entries carry the page's name.
    const QString name = pageKind == -2 ? QString() : PageTable[CurrentPage].name;
    QAction *compilar = w->menuBar()->actions().at(4)->menu()->actions().at(0);
    QCOMPARE(compilar->text(),
             name.isEmpty() ? QStringLiteral("Compilar") : QStringLiteral("Compilar ") + name);
    QCOMPARE(compilar->statusTip(), QStringLiteral("Compilar página atual"));
    QCOMPARE(compilar->shortcut(), QKeySequence(QStringLiteral("Ctrl+F9")));
    QVERIFY(compilar->isEnabled() == (pageKind != -2));
    QAction *executar = MenuEntry(
        w, QStringLiteral("&Projeto > ") +
               (name.isEmpty() ? QStringLiteral("Executar") : QStringLiteral("Executar ") + name));
    QVERIFY(executar);
    QCOMPARE(executar->statusTip(), QStringLiteral("Executar página atual"));
    QCOMPARE(executar->shortcut(), QKeySequence(QStringLiteral("F9")));
    QVERIFY(executar->isEnabled() == EnabledFor('R', pageKind));
  }

  void menuOrder() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QStringList top;
    for (QAction *a : w->menuBar()->actions())
      top << a->text();
    QCOMPARE(top, QStringList({"&Arquivo", "&Editar", "E&xibir", "&Localizar", "&Projeto",
                               "&Ferramentas", "&Opções", "&Janela", "Ta&rvelo ?"}));
    auto entries = [&](const QString &path) {
      QStringList captions = MenuCaptions(MenuEntry(w, path)->menu());
      captions.removeAll(QStringLiteral("-"));
      return captions;
    };
    QCOMPARE(
        entries(QStringLiteral("&Arquivo")),
        QStringList({"&Novo", "&Abrir", "Recentes", "&Salvar", "Salvar &como...", "Salvar &todos",
                     "Salvar se&lecionadas", "&Fechar", "Fechar &todos", "Renomear projeto",
                     "Utilizar unit", "Exportar", "Imprimir", "Configurar página",
                     "Configurar impressão", "Visualizar impressão", "Sai&r"}));
    QCOMPARE(entries(QStringLiteral("E&xibir > Barras")),
             QStringList({"Principal", "Editar", "Compilação", "Opções", "Depuração"}));
    QCOMPARE(entries(QStringLiteral("&Editar > Marcas")),
             QStringList({"Marca 1", "Marca 2", "Marca 3", "Marca 4", "Marca 5",
                          "Retirar todas as marcas"}));
    const QStringList toggles = entries(QStringLiteral("&Editar > Ativar/desativar marcador"));
    QCOMPARE(toggles.size(), 10);
    QCOMPARE(toggles.first(), QStringLiteral("Marcador 1          Ctrl+Shift+1"));
    QCOMPARE(toggles.last(), QStringLiteral("Marcador 0          Ctrl+Shift+0"));
  }


  // The whole layout against the one recorded before the commands moved into their features:
  // nothing the user sees may change with where the rows are declared.
  void wholeLayoutAsRecorded() {
    MainWindowFixture f;
    f.start();
    Shell().AtualizaTela();
    const QStringList shown = VisibleLayout(f.window());
    const QString fixture = QStringLiteral(TEST_DATA_DIR "/commandlayout.txt");
    if (qEnvironmentVariableIsSet("TARVELO_RECORD_LAYOUT")) {
      QFile out(fixture);
      QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(shown.join(QLatin1Char('\n')).toUtf8() + '\n');
      return;
    }
    QFile in(fixture);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QStringList recorded =
        QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(recorded.size() > 150);
    for (qsizetype i = 0; i < qMin(recorded.size(), shown.size()); ++i)
      QCOMPARE(shown.at(i), recorded.at(i));
    QCOMPARE(shown.size(), recorded.size());
  }

  void toolbarButtons_data() { menuEntries_data(); }

  void toolbarButtons() {
    QFETCH(int, pageKind);
    MainWindowFixture f;
    Tfrm_TarveloPrincipal *w = StartWith(f, pageKind);

    QStringList order;
    for (const Button &b : kButtons) {
      QToolBar *bar = Toolbar(w, QString::fromUtf8(b.toolbar));
      QVERIFY2(bar, b.toolbar);
      QAction *a = ToolbarButton(bar, QString::fromUtf8(b.caption));
      QVERIFY2(a, b.caption);
      QVERIFY2(!a->icon().isNull(), b.caption);
      if (*b.hint)
        QCOMPARE(a->toolTip(), QString::fromUtf8(b.hint));
      QVERIFY2(a->isEnabled() == EnabledFor(b.enabling, pageKind), b.caption);
      QStringList drop;
      if (a->menu())
        drop = MenuCaptions(a->menu());
      QCOMPARE(drop.join(QLatin1Char('|')), QString::fromUtf8(b.dropDown));
      if (a->menu()) {
        for (QAction *item : a->menu()->actions()) {
          for (const auto &[caption, hint] : kDropDownHints) {
            if (item->text() == QString::fromUtf8(caption))
              QCOMPARE(item->statusTip(), QString::fromUtf8(hint));
          }
        }
      }
    }
    // The toolbar buttons keep their fixed captions whatever the page.
    QVERIFY(ToolbarButton(Toolbar(w, QStringLiteral("Compilação")), QStringLiteral("Compilar")));
  }

  void projectWindowCopies() {
    MainWindowFixture f;
    f.start();
    CriarProjeto(QString(), 1);
    Shell().AtualizaTela();
    QStringList buttons;
    for (QAction *a : frm_Child->compileToolbar()->actions())
      buttons << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(buttons, QStringList({"Compilar", "Executar", "Executar com parametros", "-",
                                   "Utilizar unit"}));
    const QList<QAction *> tools = frm_Child->compileToolbar()->actions();
    QCOMPARE(tools.at(0)->toolTip(), QStringLiteral("Compilar página atual"));
    QCOMPARE(tools.at(1)->toolTip(), QStringLiteral("Executar página atual"));
    QVERIFY(tools.at(0)->isEnabled());
    QVERIFY(!tools.at(1)->isEnabled()); // a unit page
    QVERIFY(!tools.at(2)->isEnabled());
    QCOMPARE(MenuCaptions(frm_Child->tabMenu()),
             QStringList({"Compilar esta página", "Somente leitura", "Fechar esta página",
                          "Fechar todas as páginas", "Propriedades"}));
    QVERIFY(frm_Child->tabMenu()->actions().at(1)->isCheckable());
    frm_Child->AtivarPage(0);
    Shell().AtualizaTela();
    QVERIFY(tools.at(1)->isEnabled());
  }

  // One handler runs for every copy of a command: the menu entry, the toolbar button, the
  // project window's button and the tab menu's entry of "Compilar" are one command.
  void copiesShareOneCommand() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    int runs = 0;
    Commands().onTriggered(QLatin1String(Cmd::Compilar), [&runs] { ++runs; });
    MenuEntry(w, QStringLiteral("&Projeto > Compilar Project1"))->trigger();
    ToolbarButton(Toolbar(w, QStringLiteral("Compilação")), QStringLiteral("Compilar"))->trigger();
    frm_Child->compileToolbar()->actions().at(0)->trigger();
    frm_Child->tabMenu()->actions().at(0)->trigger();
    QCOMPARE(runs, 4);
  }

  // An entry whose feature does not exist yet does nothing, and a checkable one keeps its mark.
  void unbuiltEntriesDoNothing() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    Commands().clearHandlers(); // every entry as it was before its feature bound a handler
    QAction *marca = MenuEntry(w, QStringLiteral("&Editar > Marcas > Marca 1"));
    QVERIFY(!marca->isChecked());
    marca->trigger();
    QVERIFY(!marca->isChecked());
    const QString before = PageTable[1].editor->text();
    MenuEntry(w, QStringLiteral("&Editar > Converter para maiúsculas"))->trigger();
    QCOMPARE(PageTable[1].editor->text(), before);
    QCOMPARE(PageTable.count(), 1);
  }

  // Every menu entry of a feature that exists runs something. The entries below belong to
  // features not built yet and are expected to do nothing; an entry missing from this list
  // without a handler, or one listed that got a handler, fails.
  void everyBuiltEntryHasAHandler() {
    const QStringList unbuilt = {
    };
    MainWindowFixture f;
    f.start();
    QSet<QString> commands;
    for (const TCommandRow &row : CommandTable()) {
      if (!row.command.isEmpty())
        commands.insert(row.command);
    }
    QStringList without;
    QStringList listedButHandled;
    QStringList seen;
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
      for (QAction *a : menu->actions()) {
        if (a->menu())
          walk(a->menu());
        const QString id = a->objectName();
        if (a->isSeparator() || !commands.contains(id))
          continue;
        seen << id;
        const bool handled = Commands().hasHandler(id);
        if (!handled && !unbuilt.contains(id) && !without.contains(id))
          without << id;
        if (handled && unbuilt.contains(id) && !listedButHandled.contains(id))
          listedButHandled << id;
      }
    };
    for (QAction *top : f.window()->menuBar()->actions())
      walk(top->menu());
    QVERIFY2(without.isEmpty(), qPrintable(QStringLiteral("no handler: ") + without.join(u' ')));
    QStringList stale;
    for (const QString &id : unbuilt) {
      if (!seen.contains(id))
        stale << id;
    }
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("no such entry: ") + stale.join(u' ')));
    QVERIFY2(listedButHandled.isEmpty(),
             qPrintable(QStringLiteral("handled now: ") + listedButHandled.join(u' ')));
  }

  // "Somente leitura" in the edit menu and in the tab menu is one state with the editor's.
  void readOnlyInStep() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    QAction *menuEntry = MenuEntry(w, QStringLiteral("&Editar > Somente leitura"));
    QAction *tabEntry = frm_Child->tabMenu()->actions().at(1);
    menuEntry->trigger();
    QVERIFY(PageTable[1].editor->isReadOnly());
    QVERIFY(menuEntry->isChecked() && tabEntry->isChecked());
    QVERIFY(!frm_Child->readOnlyPicture()->isHidden());
    tabEntry->trigger();
    QVERIFY(!PageTable[1].editor->isReadOnly());
    QVERIFY(!menuEntry->isChecked() && !tabEntry->isChecked());
  }
};

QTEST_MAIN(TstCommandMap)
#include "tst_commandmap.moc"
