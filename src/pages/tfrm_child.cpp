// The project window: tabs of page editors, the compile toolbar, the tab menu and the status
// panel that follows the current page.
#include "pages/tfrm_child.h"

#include "app/tfrm_tarveloprincipal.h"
#include "editor/tpageeditor.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "settings/settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

QPointer<Tfrm_Child> frm_Child;

namespace {
QLabel *Field(QWidget *parent, const QString &name, int width) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  if (width > 0)
    label->setFixedWidth(width);
  return label;
}
QIcon Picture(const QString &name) {
  return QIcon(QStringLiteral(":/tii/%1.png").arg(name));
}
} // namespace

Tfrm_Child::Tfrm_Child(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frm_Child"));
  setAttribute(Qt::WA_DeleteOnClose);

  ToolBarCompilacao = new QToolBar(this);
  ToolBarCompilacao->setObjectName(QStringLiteral("ToolBarCompilacao"));
  ToolBarCompilacao->setIconSize(QSize(16, 16));
  ToolBarCompilacao->setMovable(false);
  auto addTool = [this](const QString &id, const QString &caption, const QString &hint,
                        const QString &picture) {
    QAction *a = ToolBarCompilacao->addAction(Picture(picture), caption);
    a->setObjectName(id);
    a->setToolTip(hint.isEmpty() ? caption : hint);
    a->setStatusTip(hint);
    return a;
  };
  addTool(QStringLiteral("child.compilar"), QStringLiteral("Compilar"),
          QStringLiteral("Compilar página atual"), QStringLiteral("compilar"));
  addTool(QStringLiteral("child.executar"), QStringLiteral("Executar"),
          QStringLiteral("Executar página atual"), QStringLiteral("executar"));
  addTool(QStringLiteral("child.executarParametros"), QStringLiteral("Executar com parametros"), {},
          QStringLiteral("executar-parametros"));
  ToolBarCompilacao->addSeparator();
  addTool(QStringLiteral("child.utilizarUnit"), QStringLiteral("Utilizar unit"), {},
          QStringLiteral("utilizar-unit"));

  PC = new QTabWidget(this);
  PC->setObjectName(QStringLiteral("PC"));
  PC->setDocumentMode(true);
  Editor = new TPageEditor;
  Editor->setObjectName(QStringLiteral("Editor"));
  Editor->applyDesignOptions();
  connectEditor(Editor);
  {
    ProgrammaticChange guard(this);
    PC->addTab(Editor, QStringLiteral("TabSheet1"));
  }
  connect(PC, &QTabWidget::currentChanged, this, &Tfrm_Child::onTabChanged);

  PM_Tab = new QMenu(this);
  PM_Tab->setObjectName(QStringLiteral("PM_Tab"));
  auto addEntry = [this](const QString &id, const QString &caption) {
    QAction *a = PM_Tab->addAction(caption);
    a->setObjectName(id);
    return a;
  };
  addEntry(QStringLiteral("tab.compilar"), QStringLiteral("Compilar esta página"));
  addEntry(QStringLiteral("tab.somenteLeitura"), QStringLiteral("Somente leitura"))
      ->setCheckable(true);
  connect(addEntry(QStringLiteral("tab.fechar"), QStringLiteral("Fechar esta página")),
          &QAction::triggered, this, [] { FecharTab(false, false); });
  connect(addEntry(QStringLiteral("tab.fecharTodas"), QStringLiteral("Fechar todas as páginas")),
          &QAction::triggered, this, [] {
            FecharTab(true, false);
            if (frm_Child)
              frm_Child->AtualizaStatus();
          });
  addEntry(QStringLiteral("tab.propriedades"), QStringLiteral("Propriedades"));
  PC->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PC->tabBar(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { showTabMenu(PC->tabBar()->mapToGlobal(pos)); });

  // Status panel: read-only picture, modified, key mode, position, path.
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("statusPanel"));
  panel->setFixedHeight(19);
  img_readonly = new QLabel(panel);
  img_readonly->setObjectName(QStringLiteral("img_readonly"));
  img_readonly->setFixedWidth(17);
  img_readonly->setPixmap(QPixmap(QStringLiteral(":/tii/somente-leitura.png")));
  img_readonly->setToolTip(QStringLiteral("Esta página está definida somete para leitura"));
  img_readonly->hide();
  pn_modificado = Field(panel, QStringLiteral("pn_modificado"), 65);
  pn_tecla = Field(panel, QStringLiteral("pn_tecla"), 70);
  pn_tecla->setText(QStringLiteral("Inserir"));
  pn_linha = Field(panel, QStringLiteral("pn_linha"), 65);
  pn_endereco = Field(panel, QStringLiteral("pn_endereco"), 0);
  pn_endereco->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(img_readonly);
  row->addWidget(pn_modificado);
  row->addWidget(pn_tecla);
  row->addWidget(pn_linha);
  row->addWidget(pn_endereco, 1);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBarCompilacao);
  layout->addWidget(PC, 1);
  layout->addWidget(panel);
}

QAction *Tfrm_Child::action(const QString &id) const {
  return findChild<QAction *>(id, Qt::FindChildrenRecursively);
}

void Tfrm_Child::showInWorkspace() {
  QMdiArea *area = frm_TarveloPrincipal->workspace();
  m_subWindow = area->addSubWindow(this);
  m_subWindow->setWindowIcon(QIcon(QStringLiteral(":/tii/doc-program.png")));
  const QSize space = area->viewport()->size();
  m_subWindow->resize(qMax(480, space.width() * 9 / 10), qMax(320, space.height() * 9 / 10));
  if (EditorSettings.showMaximized)
    m_subWindow->showMaximized();
  else
    m_subWindow->show();
}

TPageEditor *Tfrm_Child::newPageEditor() {
  auto *editor = new TPageEditor;
  connectEditor(editor);
  return editor;
}

void Tfrm_Child::connectEditor(TPageEditor *editor) {
  connect(editor, &TPageEditor::changed, this, &Tfrm_Child::onEditorChanged);
  connect(editor, &TPageEditor::keyReleased, this, &Tfrm_Child::AtualizaStatus);
  connect(editor, &TPageEditor::mouseReleased, this, &Tfrm_Child::AtualizaStatus);
  connect(editor, &TPageEditor::insertModeChanged, this, &Tfrm_Child::AtualizaStatus);
}

void Tfrm_Child::AtivarPage(int index) {
  {
    ProgrammaticChange guard(this);
    PC->setCurrentIndex(index);
  }
  CurrentPage = index + 1;
  AtualizaStatus();
}

void Tfrm_Child::AtualizaStatus() {
  if (CurrentPage < 1 || CurrentPage > MaxPages)
    return;
  PageSlot &page = PageTable[CurrentPage];
  if (page.name == QLatin1String("%"))
    return;

  PC->setTabText(PC->currentIndex(), page.name);
  setWindowTitle(PC->tabText(PC->currentIndex()));
  if (m_subWindow)
    m_subWindow->setWindowTitle(windowTitle());

  TPageEditor *editor = page.editor;
  const bool readOnly = editor && editor->isReadOnly();
  img_readonly->setVisible(readOnly);
  if (QAction *a = action(QStringLiteral("tab.somenteLeitura")))
    a->setChecked(readOnly);
  if (frm_TarveloPrincipal) {
    if (QAction *a = frm_TarveloPrincipal->action(QStringLiteral("editar.somenteLeitura")))
      a->setChecked(readOnly);
  }

  if (page.filePath == QLatin1String("-"))
    pn_endereco->setText(QStringLiteral("Este arquivo ainda não está salvo..."));
  else if (page.filePath == QLatin1String("%"))
    pn_endereco->clear();
  else
    pn_endereco->setText(page.filePath);

  if (editor)
    pn_linha->setText(QStringLiteral("%1: %2").arg(editor->caretLine()).arg(editor->caretColumn()));

  if (page.state == QLatin1Char('F')) {
    pn_modificado->clear();
  } else {
    page.state = QLatin1Char('T');
    pn_modificado->setText(QStringLiteral("Modificado"));
  }

  if (editor)
    pn_tecla->setText(editor->isInsertMode() ? QStringLiteral("Inserir")
                                             : QStringLiteral("Substituir"));
}

void Tfrm_Child::setRunCommandsEnabled(bool enabled) {
  action(QStringLiteral("child.executar"))->setEnabled(enabled);
  action(QStringLiteral("child.executarParametros"))->setEnabled(enabled);
}

void Tfrm_Child::onEditorChanged() {
  if (CurrentPage >= 1 && CurrentPage <= MaxPages && !PageTable[CurrentPage].isFree())
    PageTable[CurrentPage].state = QLatin1Char('T');
  AtualizaStatus();
}

void Tfrm_Child::onTabChanged(int index) {
  if (m_programmatic || index < 0)
    return;
  QCoreApplication::processEvents();
  CurrentPage = PC->currentIndex() + 1;
  const PageSlot &page = PageTable[CurrentPage];
  if (!page.isFree() && QFileInfo(page.filePath).isFile() && frm_TarveloPrincipal)
    frm_TarveloPrincipal->PrintTitle = page.filePath;
  AtualizaStatus();
  if (frm_TarveloPrincipal)
    frm_TarveloPrincipal->AtualizaTela();
  QCoreApplication::processEvents();
}

void Tfrm_Child::showTabMenu(const QPoint &globalPos) {
  // Every entry acts on the current page, whichever tab or entry was under the mouse.
  PM_Tab->popup(globalPos);
}

void Tfrm_Child::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (m_shownOnce)
    return;
  m_shownOnce = true;
  CurrentPage = 1;
  if (frm_TarveloPrincipal)
    frm_TarveloPrincipal->AtualizaTela();
  AtualizaStatus();
}

void Tfrm_Child::closeEvent(QCloseEvent *event) {
  if (PC->count() > 0 && !PageTable[1].isFree())
    FecharTab(true, true);
  if (frm_TarveloPrincipal)
    frm_TarveloPrincipal->messageList()->clear();
  // Gone for everyone at once, even though Qt deletes the widget a moment later.
  if (frm_Child == this)
    frm_Child = nullptr;
  event->accept();
  if (frm_TarveloPrincipal && !frm_TarveloPrincipal->programEnded())
    frm_TarveloPrincipal->AtualizaTela();
}
