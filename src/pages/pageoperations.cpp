// Creating and closing pages through the page owner, and the commands that do it.
#include "pages/pageoperations.h"

#include "common/commands.h"
#include "common/prompts.h"
#include "common/shell.h"
#include "common/turnend.h"
#include "pages/pagefilerules.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/pagesave.h"
#include "pages/tfrm_child.h"
#include "platform/installation.h"
#include "platform/pagefilecheck.h"
#include "platform/textfile.h"
#include "settings/settings.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

namespace {
// Asks about a modified page and saves it on Yes. False when the page must stay open: the answer
// was Cancel (Escape, the close box), or Yes and the save did not happen.
bool AgreeToClose(int page) {
  if (PageTable[page].state != QLatin1Char('T'))
    return true;
  switch (Prompts::instance().questionWithCancel(
      QStringLiteral("Salvar arquivo"), QStringLiteral("O arquivo ") + PageTable[page].name +
                                            QStringLiteral(" foi modificado, deseja salva-lo?"))) {
  case Prompts::Answer::No:
    return true;
  case Prompts::Answer::Cancel:
    return false;
  case Prompts::Answer::Yes:
    break;
  }
  return Salvar(PageTable[page].editor, false);
}
// Pages created one after another in one turn of the event loop would each cost time in
// proportion to the pages already open: the tab widget's stack walks every page's widgets to
// stop and resume their repaints when it shows the new page, and a visible tab bar lays out all
// its tabs again for each tab added. Repaints stay off and the tab bar hidden until the event
// loop runs again (or input arrives), which then draws and lays out once what the last page left.
void HoldPageLayoutForThisTurn() {
  if (!frm_Child)
    return;
  QTabWidget *tabs = frm_Child->tabs();
  if (!tabs->updatesEnabled())
    return;
  tabs->setUpdatesEnabled(false);
  QTabBar *bar = tabs->tabBar();
  const bool barShown = !bar->isHidden();
  bar->hide();
  AtTurnEnd(tabs, [tabs, barShown] {
    tabs->tabBar()->setVisible(barShown);
    tabs->setUpdatesEnabled(true);
  });
}
} // namespace

void CriarProjeto(const QString &fileName, int kind) {
  const BusyScreen busy;

  QString name;
  QString path;
  TTextFile source;
  QString saveChanges; // what a save would change in the file's own bytes
  const QFileInfo info(fileName);
  const bool fromFile = !fileName.isEmpty() && info.exists() && !info.isDir();
  if (fromFile) {
    // The same file under another spelling would make two pages that overwrite each other.
    if (PageTable.findByFile(fileName) != 0)
      return;
    QString error;
    std::optional<TTextFile> read = ReadPageFileNoting(fileName, &error, &saveChanges);
    if (!read) {
      Prompts::instance().message(error);
      return;
    }
    source = std::move(*read);
    name = PageNameFromPath(fileName);
    path = fileName;
  }

  // No slot may be written past the end of the table.
  if (PageTable.isFull()) {
    Prompts::instance().message(
        QStringLiteral("Não é possível abrir mais de %1 páginas ao mesmo tempo. Feche alguma "
                       "página e tente novamente.")
            .arg(MaxPages));
    return;
  }

  if (!fromFile) {
    if (kind == 0) {
      name = QStringLiteral("Project%1").arg(++ProjectCounter);
      source.text = ProgramTemplate(name);
    } else {
      name = QStringLiteral("Unit%1").arg(++UnitCounter);
      source.text = UnitTemplate(name);
    }
    path = QStringLiteral("-");
  }
  const qint16 pageKind =
      fromFile ? KindFromPath(path) : (kind == 0 ? PageKind::Program : PageKind::Unit);
  HoldPageLayoutForThisTurn();
  const int index = Pages().addPage(name, path, pageKind, source);
  if (fromFile) {
    RememberDiskState(PageTable[index + 1].editor, path);
    SetSaveChangesNote(PageTable[index + 1].editor, saveChanges);
  }
}

void CriarProgramaDeModelo(const QString &name, const QString &text) {
  const BusyScreen busy;
  if (PageTable.isFull()) {
    Prompts::instance().message(
        QStringLiteral("Não é possível abrir mais de %1 páginas ao mesmo tempo. Feche alguma "
                       "página e tente novamente.")
            .arg(MaxPages));
    return;
  }
  TTextFile source;
  source.text = text;
  HoldPageLayoutForThisTurn();
  Pages().addPage(name, QStringLiteral("-"), PageKind::Program, source);
}

bool FecharTab(bool all, bool keepWindow) {
  if (!frm_Child || Pages().count() == 0)
    return true;
  const BusyScreen busy;
  bool closed = true;
  if (!all) {
    if (AgreeToClose(CurrentPage))
      Pages().removePage(CurrentPage - 1, keepWindow);
    else
      closed = false;
  } else {
    // The questions come first, last page first; then everything agreed goes in one pass, so
    // closing many unmodified pages stays linear.
    const int n = Pages().count();
    int kept = 0; // pages 1..kept stay open
    Pages().activate(n - 1);
    for (int page = n; page >= 1; --page) {
      if (PageTable[page].state != QLatin1Char('T'))
        continue;
      Pages().activate(page - 1);
      if (!AgreeToClose(page)) {
        kept = page;
        break;
      }
    }
    if (kept < n)
      Pages().removeFrom(kept, keepWindow);
    if (kept > 0) {
      Pages().activate(kept - 1);
      closed = false;
    }
  }
  return closed;
}

void RegisterPageCommands() {
  TCommands &commands = Commands();
  commands.onTriggered(QLatin1String(Cmd::NovoProjeto), [] { CriarProjeto(QString(), 0); });
  commands.onTriggered(QLatin1String(Cmd::Abrir), [] {
    const QString path = Prompts::instance().openFileName(
        QStringLiteral("Abrir"), NextDialogFolder(), QtFilter(OpenDialogFilter()));
    if (path.isEmpty())
      return;
    NoteDialogFile(path);
    const BusyScreen busy;
    CriarProjeto(path, 0);
  });
  // The project window closing itself asks about its modified pages first.
  Tfrm_Child::setCloseGuard([] { return FecharTab(true, true); });
  commands.onTriggered(QLatin1String(Cmd::NovaUnit), [] { CriarProjeto(QString(), 1); });
  commands.onTriggered(QLatin1String(Cmd::Fechar), [] { FecharTab(false, false); });
  commands.onTriggered(QLatin1String(Cmd::FecharTodos), [] {
    FecharTab(true, false);
    if (frm_Child)
      frm_Child->AtualizaStatus();
  });
  // The window menu acts on the project window inside the workspace.
  auto onProjectWindow = [&commands](const char *command, void (QMdiSubWindow::*act)()) {
    commands.onTriggered(QLatin1String(command), [act] {
      if (frm_Child && frm_Child->subWindow())
        (frm_Child->subWindow()->*act)();
    });
  };
  onProjectWindow(Cmd::Maximizar, &QMdiSubWindow::showMaximized);
  onProjectWindow(Cmd::Restaurar, &QMdiSubWindow::showNormal);
  onProjectWindow(Cmd::Minimizar, &QMdiSubWindow::showMinimized);
  commands.onTriggered(QLatin1String(Cmd::FecharJanela), [] {
    if (frm_Child && frm_Child->subWindow())
      frm_Child->subWindow()->close();
  });
}
