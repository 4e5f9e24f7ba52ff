// Everything the editing feature brings to the main window, declared in one place.
#include "editing/editingfeature.h"

#include "common/commands.h"
#include "common/feature.h"
#include "editing/marks.h"
#include "editing/pagesearch.h"
#include "editing/searchstate.h"
#include "editing/textcommands.h"
#include "editing/zoom.h"
#include "pages/pagesfeature.h"

#include <QAction>
#include <QMenu>

namespace {
using namespace CommandFlag;

// Turns a Cmd identifier, given as Latin-1 text, into the QString the command table takes.
QString c(const char *id) {
  return QString::fromLatin1(id);
}

// Each rows(name) call writes rows into the menu, submenu or toolbar of that name; the submenu
// names given here are filled by name further down.
void DeclareRows(TCommands &commands) {
  commands.rows(QStringLiteral("editar"))
      .enabledWhen(PagesOpen)
      .add(c(Cmd::Desfazer), "&Desfazer", "Volta uma ação", "Ctrl+Z", "desfazer")
      .add(c(Cmd::Refazer), "Re&fazer", "Avança uma ação", "", "refazer")
      .separator()
      .add(c(Cmd::Recortar), "&Recortar", "", "Ctrl+X", "recortar")
      .add(c(Cmd::Copiar), "&Copiar", "", "Ctrl+C", "copiar")
      .add(c(Cmd::Colar), "C&olar", "", "Ctrl+V", "colar")
      .add(c(Cmd::SelecionarTudo), "&Selecionar tudo", "", "Ctrl+T")
      .separator()
      .submenu("editar.inserir", "Inserir")
      .add(c(Cmd::Maiusculas), "Converter para maiúsculas")
      .add(c(Cmd::Minusculas), "Converter para minúsculas")
      .add(c(Cmd::IrParaLinha), "Ir para linha...", "Ir para qualquer linha", "Ctrl+L")
      .separator()
      .add(c(Cmd::SomenteLeitura), "Somente leitura", "Trava a página atual somente para leitura",
           "", "somente-leitura", Checkable)
      .submenu("editar.marcador", "Ativar/desativar marcador")
      .submenu("editar.irParaMarcador", "Ir para marcador")
      .enabledWhen({})
      .submenu(Where::Marcas, "Marcas");

  // The names "editar.inserir", "editar.marcador" and "editar.irParaMarcador" must match the
  // submenu names declared above for these rows to land in them.
  commands.rows(QStringLiteral("editar.inserir"))
      .add(c(Cmd::InserirData), "Data corrente")
      .add(c(Cmd::InserirHora), "Hora corrente");
  // Bookmarks 1 … 9, then 0; their keys are only written in the caption, the editor handles them.
  for (int i = 1; i <= 10; ++i) {
    // i runs 1 to 10 and d = i % 10, so i = 10 gives bookmark 0, which ends up last in both
    // submenus.
    const int d = i % 10;
    const QByteArray toggle = QStringLiteral("Marcador %1          Ctrl+Shift+%1").arg(d).toUtf8();
    // Bookmark d takes the picture "bookmark-d", for example "bookmark-0" for the tenth row.
    const QByteArray picture = QStringLiteral("bookmark-%1").arg(d).toUtf8();
    commands.rows(QStringLiteral("editar.marcador"))
        .add(Cmd::Marcador(d), toggle.constData(), "", "", picture.constData());
    const QByteArray go = QStringLiteral("Marcador %1          Ctrl+%1").arg(d).toUtf8();
    commands.rows(QStringLiteral("editar.irParaMarcador")).add(Cmd::IrMarcador(d), go.constData());
  }
  // One writer adds the five mark rows, the separator and the last row in this order to the Marcas
  // submenu.
  TRowWriter marcas = commands.rows(QLatin1String(Where::Marcas));
  for (int i = 1; i <= 5; ++i) {
    const QByteArray caption = QStringLiteral("Marca %1").arg(i).toUtf8();
    marcas.add(Cmd::Marca(i), caption.constData(), "", "", "", Checkable);
  }
  marcas.separator().add(c(Cmd::RetirarMarcas), "Retirar todas as marcas");

  commands.rows(QStringLiteral("localizar"))
      .enabledWhen(PagesOpen)
      .add(c(Cmd::Procurar), "&Procurar", "", "Ctrl+F", "procurar")
      .add(c(Cmd::ProcurarProximo), "P&rocurar próximo", "", "F3")
      .add(c(Cmd::ProcurarAnterior), "Procurar &anterior", "", "Shift+F3")
      .add(c(Cmd::Substituir), "&Substituir", "", "Ctrl+R", "substituir")
      .add(c(Cmd::ProcurarNasPaginas), "Procurar nas páginas", "", "Ctrl+Alt+F");

  // The toolbar buttons name the same commands as the Editar rows, with their own captions and
  // tooltips.
  commands.rows(QStringLiteral("tb.editar"))
      .enabledWhen(PagesOpen)
      .button(c(Cmd::Copiar), "Copiar", "Copiar o texto selecionado", "copiar")
      .button(c(Cmd::Recortar), "Recortar", "Recortar o texto selecionado", "recortar")
      .button(c(Cmd::Colar), "Colar", "Colar", "colar");

  // The tab menu gets the same Somente leitura command as the Editar menu, also checkable.
  commands.rows(QLatin1String(Where::TabMenu), QStringLiteral("leitura"))
      .add(c(Cmd::SomenteLeitura), "Somente leitura", "", "", "", Checkable);
}

// Declares the rows first, then registers the text, mark and zoom commands and attaches the search
// handlers to commands declared in DeclareRows.
void Install(TFeatureHost &host) {
  DeclareRows(host.commands);
  RegisterTextCommands();
  RegisterMarkCommands(host.context);
  InstallZoom(host);
  TCommands &commands = host.commands;
  // The argument of ShowSearchDialog chooses the replace form (Substituir passes true);
  // ExecuteSearch's second argument is true only for Procurar anterior.
  commands.onTriggered(c(Cmd::Procurar), [] { ShowSearchDialog(false); });
  commands.onTriggered(c(Cmd::ProcurarProximo), [] { ExecuteSearch(false, false); });
  commands.onTriggered(c(Cmd::ProcurarAnterior), [] { ExecuteSearch(false, true); });
  commands.onTriggered(c(Cmd::Substituir), [] { ShowSearchDialog(true); });
  commands.onTriggered(c(Cmd::ProcurarNasPaginas), [] { TBProcurarPaginasClick(); });
  // The marks follow the page: none without pages, and the menu is closed then.
  host.commands.onRefresh([] {
    // The lambda captures nothing and reaches the command table through Commands() on each
    // refresh.
    TCommands &commands = Commands();
    QMenu *marcas = commands.menu(QLatin1String(Where::Marcas));
    const bool pages = PagesOpen();
    // With no pages open all five marks are unchecked.
    if (!pages) {
      for (int i = 1; i <= 5; ++i)
        commands.setChecked(Cmd::Marca(i), false);
    }
    // The submenu may not exist, so it is only enabled or disabled when found.
    if (marcas)
      marcas->menuAction()->setEnabled(pages);
    // The line marks' pictures are drawn, not taken from the picture library, so the copies get
    // them once they exist.
    for (int i = 1; i <= 5; ++i) {
      // Mark i gets MarkPicture(FirstLineMark + i - 1), so mark 1 uses FirstLineMark and mark 5
      // FirstLineMark + 4; the isNull test sets each copy's picture only once, though this runs on
      // every refresh.
      for (QAction *copy : commands.copies(Cmd::Marca(i))) {
        if (copy->icon().isNull())
          copy->setIcon(QIcon(MarkPicture(FirstLineMark + i - 1)));
      }
    }
  });
}

// Clears the search state and the page search when the feature is reset.
void Reset() {
  ResetSearchState();
  ResetPageSearch();
}
} // namespace

// The feature is built on the first call and the same object is returned afterwards, naming
// "editing" with Install and Reset.
const TFeature &EditingFeature() {
  static const TFeature feature{"editing", &Install, &Reset};
  return feature;
}
