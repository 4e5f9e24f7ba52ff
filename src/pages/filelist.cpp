// The file list follows the page owner: an entry per page, the tab menu as its context menu
// while pages exist.
#include "pages/filelist.h"

#include "common/look.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {
QPointer<TFileList> TheFileList;
// The check box takes the first pixels of an entry; a click there toggles it.
constexpr int CheckBoxWidth = 15;
} // namespace

TFileList::TFileList(QWidget *parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("LB_Arquivos"));
  setToolTip(QStringLiteral("Duplo clique para ativar a página selecionada."));
  setIconSize(QSize(16, 16));
  setUniformItemSizes(true);
  setContextMenuPolicy(Qt::CustomContextMenu);
  TheFileList = this;
  // A double click makes the page of the entry current.
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *entry) {
    const int index = row(entry);
    if (frm_Child && index >= 0)
      frm_Child->AtivarPage(index);
  });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    // Every entry of the tab menu acts on the current page, whichever entry is under the mouse.
    if (frm_Child)
      frm_Child->tabMenu()->popup(viewport()->mapToGlobal(pos));
  });
  TPageManager &pages = Pages();
  connect(&pages, &TPageManager::pageAdded, this, &TFileList::onPageAdded);
  connect(&pages, &TPageManager::pageRemoved, this, [this](int index) { delete takeItem(index); });
  connect(&pages, &TPageManager::pagesRemovedFrom, this, [this](int first) {
    if (first == 0) {
      clear();
      return;
    }
    for (int i = count() - 1; i >= first; --i)
      delete takeItem(i);
  });
  connect(&pages, &TPageManager::pageMoved, this, &TFileList::onPageMoved);
  connect(&pages, &TPageManager::pageRenamed, this, &TFileList::followName);
  connect(&pages, &TPageManager::currentPageChanged, this, &TFileList::followName);
  connect(&pages, &TPageManager::projectWindowClosed, this, &QListWidget::clear);
}

QString TFileList::IconName(int kind) {
  switch (kind) {
  case PageKind::Program:
    return QStringLiteral("doc-program");
  case PageKind::Unit:
    return QStringLiteral("doc-unit");
  default:
    return QStringLiteral("doc-other");
  }
}

void TFileList::onPageAdded(int index) {
  const PageSlot &page = PageTable[index + 1];
  auto *entry = new QListWidgetItem(Look::Picture(IconName(page.kind)), page.name);
  entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
  entry->setCheckState(Qt::Unchecked);
  entry->setSizeHint(QSize(0, 20));
  insertItem(index, entry);
}

void TFileList::onPageMoved(int from, int to) {
  QListWidgetItem *entry = takeItem(from);
  insertItem(to, entry);
}

void TFileList::followName(int index) {
  // An entry shows its page's name and follows it when the name changes.
  QListWidgetItem *entry = item(index);
  if (entry && !PageTable[index + 1].isFree() && entry->text() != PageTable[index + 1].name)
    entry->setText(PageTable[index + 1].name);
}

TFileList *TFileList::instance() {
  return TheFileList;
}

bool TFileList::isChecked(int index) const {
  const QListWidgetItem *entry = item(index);
  return entry && entry->checkState() == Qt::Checked;
}

void TFileList::mousePressEvent(QMouseEvent *event) {
  // The whole check-box area toggles, not only the drawn box.
  QListWidgetItem *entry = itemAt(event->pos());
  if (entry && event->button() == Qt::LeftButton &&
      event->pos().x() - visualItemRect(entry).left() < CheckBoxWidth) {
    entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    setCurrentItem(entry);
    m_toggledOnPress = true;
    event->accept();
    return;
  }
  QListWidget::mousePressEvent(event);
}

void TFileList::mouseReleaseEvent(QMouseEvent *event) {
  if (m_toggledOnPress) {
    m_toggledOnPress = false;
    event->accept();
    return;
  }
  QListWidget::mouseReleaseEvent(event);
}
