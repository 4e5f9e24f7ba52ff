// Creating and closing pages. Slot i, tab i-1 and file-list entry i-1 are always the same page,
// so every step here touches the three together.
#include "pages/pageoperations.h"

#include "app/prompts.h"
#include "app/tfrm_tarveloprincipal.h"
#include "editor/tpageeditor.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>

TPageTable PageTable;
int CurrentPage = 0;
int ProjectCounter = 0;
int UnitCounter = 0;

QString FileListIconName(int kind) {
  switch (kind) {
  case 0:
    return QStringLiteral(":/tii/doc-program.png");
  case 1:
    return QStringLiteral(":/tii/doc-unit.png");
  default:
    return QStringLiteral(":/tii/doc-other.png");
  }
}

namespace {
void ShowFileListMenu(const QPoint &pos) {
  if (frm_Child && frm_TarveloPrincipal)
    frm_Child->tabMenu()->popup(frm_TarveloPrincipal->fileList()->viewport()->mapToGlobal(pos));
}

// The file list offers the tab menu while pages exist.
void AttachFileListMenu(bool attach) {
  static QMetaObject::Connection menuConnection;
  QListWidget *list = frm_TarveloPrincipal->fileList();
  QObject::disconnect(menuConnection);
  list->setContextMenuPolicy(attach ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
  if (attach)
    menuConnection =
        QObject::connect(list, &QWidget::customContextMenuRequested, list, &ShowFileListMenu);
}

void CloseProjectWindow() {
  AttachFileListMenu(false);
  frm_TarveloPrincipal->fileList()->clear();
  if (frm_Child && frm_Child->subWindow())
    frm_Child->subWindow()->close();
}
} // namespace

void AtualizarVetores(Tfrm_Child *window, int pos) {
  // The window keeps painting while the pages behind the removed one move down.
  PageTable.release(pos, window->tabs()->count(), [] { QCoreApplication::processEvents(); });
}

void CriarProjeto(const QString &fileName, int kind) {
  Tfrm_TarveloPrincipal *main = frm_TarveloPrincipal;
  main->HabilitaTela(false);

  QString name;
  QString path;
  TTextFile source;
  bool fromFile = false;
  const QFileInfo info(fileName);
  if (!fileName.isEmpty() && info.exists() && !info.isDir()) {
    if (PageTable.findByPath(fileName) != 0) {
      main->HabilitaTela(true);
      return;
    }
    QString error;
    const std::optional<TTextFile> read = ReadTextFile(fileName, &error);
    if (!read) {
      Prompts::instance().message(error);
      main->HabilitaTela(true);
      return;
    }
    source = *read;
    source.text = NormalizeLineBreaks(source.text);
    name = PageNameFromPath(fileName);
    path = fileName;
    fromFile = true;
  }

  // No slot may be written past the end of the table.
  if (PageTable.isFull()) {
    Prompts::instance().message(
        QStringLiteral("Não é possível abrir mais de %1 páginas ao mesmo tempo. Feche alguma "
                       "página e tente novamente.")
            .arg(MaxPages));
    main->HabilitaTela(true);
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

  TPageEditor *editor = nullptr;
  if (frm_Child) {
    QTabWidget *tabs = frm_Child->tabs();
    editor = frm_Child->newPageEditor();
    int index = 0;
    {
      Tfrm_Child::ProgrammaticChange guard(frm_Child);
      index = tabs->addTab(editor, name);
    }
    editor->setPageText(source.text);
    editor->setSourceEncoding(source.encoding);
    PageTable[index + 1].editor = editor;
    frm_Child->AtivarPage(index);
    editor->setFocus();
  } else {
    auto *child = new Tfrm_Child;
    frm_Child = child;
    child->showInWorkspace();
    QTabWidget *tabs = child->tabs();
    tabs->setTabText(0, name);
    child->setWindowTitle(name);
    if (child->subWindow())
      child->subWindow()->setWindowTitle(name);
    editor = child->firstEditor();
    editor->setPageText(source.text);
    editor->setSourceEncoding(source.encoding);
    PageTable[1].editor = editor;
    CurrentPage = 1;
    editor->setFocus();
  }

  const qint16 pageKind = fromFile ? KindFromPath(path) : qint16(kind == 0 ? 0 : 1);
  PageTable[CurrentPage].kind = pageKind;

  if (frm_Child->subWindow())
    frm_Child->subWindow()->raise();
  AttachFileListMenu(true);
  auto *item = new QListWidgetItem(QIcon(FileListIconName(pageKind)), name);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  item->setSizeHint(QSize(0, 20));
  main->fileList()->addItem(item);

  CurrentPage = frm_Child->tabs()->currentIndex() + 1;
  PageSlot &slot = PageTable[CurrentPage];
  slot.filePath = path;
  slot.name = name;
  slot.state = QLatin1Char('F');

  main->AtualizaTela();
  main->HabilitaTela(true);
}

void FecharTab(bool all, bool keepWindow) {
  Tfrm_TarveloPrincipal *main = frm_TarveloPrincipal;
  Tfrm_Child *child = frm_Child;
  if (!child)
    return;
  main->HabilitaTela(false);
  QTabWidget *tabs = child->tabs();

  // Takes tab `index` and its editor out of the window.
  auto removeTab = [&](int index) {
    QWidget *editor = tabs->widget(index);
    Tfrm_Child::ProgrammaticChange guard(child);
    tabs->removeTab(index);
    if (editor)
      editor->deleteLater();
  };

  if (!all) {
    const int index = CurrentPage - 1;
    if (index >= 0 && index < tabs->count()) {
      const bool wasLast = index == tabs->count() - 1;
      removeTab(index);
      // The tab that followed becomes active; after the last one, the first.
      if (tabs->count() > 0) {
        Tfrm_Child::ProgrammaticChange guard(child);
        tabs->setCurrentIndex(wasLast ? 0 : index);
      }
      AtualizarVetores(child, CurrentPage);
      delete main->fileList()->takeItem(index);
      if (tabs->count() == 0 && !keepWindow)
        CloseProjectWindow();
    }
  } else {
    const int n = tabs->count();
    child->AtivarPage(n - 1);
    for (int k = n; k >= 1; --k) {
      if (!frm_Child)
        break;
      removeTab(k - 1);
      AtualizarVetores(child, 0);
      if (tabs->count() == 0 && !keepWindow)
        CloseProjectWindow();
      QCoreApplication::processEvents();
    }
    AttachFileListMenu(false);
    main->fileList()->clear();
  }

  if (frm_Child && frm_Child->tabs()->currentIndex() >= 0) {
    CurrentPage = frm_Child->tabs()->currentIndex() + 1;
    frm_Child->AtualizaStatus();
  }
  main->AtualizaTela();
  main->HabilitaTela(true);
}
