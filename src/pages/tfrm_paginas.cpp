// The page list dialog: a working copy of the page order that only "Ok", "Aplicar" and a double
// click hand to the page owner; "Cancelar" drops the moves made since the last apply.
#include "pages/tfrm_paginas.h"

#include "common/commands.h"
#include "common/prompts.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {
// Sets the wait cursor for its own scope and restores it on destruction, early returns included;
// copying is deleted so each restore matches one set.
class WaitCursor {
public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;
};
} // namespace

// Moves made with the arrows stay only in the list and m_order until Ok, Aplicar or a double click
// calls apply(); Cancelar rejects without applying.
Tfrm_paginas::Tfrm_paginas(QWidget *parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("frm_paginas"));
  setWindowTitle(QStringLiteral("Páginas"));
  setFixedSize(249, 290);

  LB_paginas = new QListWidget(this);
  LB_paginas->setObjectName(QStringLiteral("LB_paginas"));
  LB_paginas->setToolTip(QStringLiteral("Duplo clique para ir para a página selecionada"));
  sb_up = new QToolButton(this);
  sb_up->setObjectName(QStringLiteral("sb_up"));
  sb_up->setArrowType(Qt::UpArrow);
  sb_up->setToolTip(QStringLiteral("Mover página para cima"));
  sb_down = new QToolButton(this);
  sb_down->setObjectName(QStringLiteral("sb_down"));
  sb_down->setArrowType(Qt::DownArrow);
  sb_down->setToolTip(QStringLiteral("Mover página para baixo"));
  bt_ok = new QPushButton(QStringLiteral("Ok"), this);
  bt_ok->setDefault(true);
  bt_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  bt_aplicar = new QPushButton(QStringLiteral("Aplicar"), this);

  auto *grid = new QGridLayout(this);
  // The list spans rows 0 to 2 of column 0, beside the two arrows, and the button row runs under
  // both columns.
  grid->addWidget(LB_paginas, 0, 0, 3, 1);
  grid->addWidget(sb_up, 0, 1);
  grid->addWidget(sb_down, 1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(bt_ok);
  buttons->addWidget(bt_cancelar);
  buttons->addWidget(bt_aplicar);
  grid->addLayout(buttons, 3, 0, 1, 2);

  connect(sb_up, &QToolButton::clicked, this, &Tfrm_paginas::moveUp);
  connect(sb_down, &QToolButton::clicked, this, &Tfrm_paginas::moveDown);
  connect(bt_ok, &QPushButton::clicked, this, [this] {
    apply();
    accept();
  });
  connect(bt_aplicar, &QPushButton::clicked, this, &Tfrm_paginas::apply);
  connect(bt_cancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(LB_paginas, &QListWidget::itemDoubleClicked, this, [this] {
    apply();
    accept();
  });
}

void Tfrm_paginas::showEvent(QShowEvent *event) {
  // The base class runs first, and the dialog is then centred on the primary screen's free area,
  // skipped when there is no primary screen.
  QDialog::showEvent(event);
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void Tfrm_paginas::fill() {
  const WaitCursor wait;
  LB_paginas->clear();
  m_order.clear();
  // Stops at the first free slot, starting from slot 1, so row i of the list and m_order[i] always
  // name the same page.
  for (int page = 1; page <= MaxPages && !PageTable[page].isFree(); ++page) {
    LB_paginas->addItem(PageTable[page].name);
    m_order << PageTable[page].editor;
  }
  if (LB_paginas->count() > 0)
    LB_paginas->setCurrentRow(0);
}

// Called only with adjacent rows, where taking row a and inserting it at b equals exchanging the
// two: [A,B,C] with swap(1,0) gives [B,A,C], as swapItemsAt does for m_order.
void Tfrm_paginas::swap(int a, int b) {
  QListWidgetItem *entry = LB_paginas->takeItem(a);
  LB_paginas->insertItem(b, entry);
  m_order.swapItemsAt(a, b);
  LB_paginas->setCurrentRow(b);
}

void Tfrm_paginas::moveUp() {
  // Row 0, or -1 with no selection, leaves the order as it is.
  const int row = LB_paginas->currentRow();
  if (row > 0)
    swap(row, row - 1);
}

void Tfrm_paginas::moveDown() {
  const int row = LB_paginas->currentRow();
  if (row >= 0 && row < LB_paginas->count() - 1)
    swap(row, row + 1);
}

// Each page is looked up by its editor on every pass, since earlier moves may shift indices; an
// editor the owner no longer knows (-1) is skipped.
void Tfrm_paginas::apply() {
  if (!frm_Child)
    return;
  const WaitCursor wait;
  TPageManager &pages = Pages();
  for (int i = 0; i < m_order.size(); ++i) {
    const int at = pages.indexOf(m_order[i]);
    if (at >= 0 && at != i)
      pages.movePage(at, i);
    QCoreApplication::processEvents();
  }
  if (LB_paginas->currentRow() >= 0)
    frm_Child->AtivarPage(LB_paginas->currentRow());
}

// The dialog lives on the stack, is filled before exec() and is not shown when frm_Child is null.
void ShowPageList() {
  if (!frm_Child)
    return;
  Tfrm_paginas dialog(Prompts::dialogParent());
  dialog.fill();
  dialog.exec();
}

void RegisterPageListCommands() {
  Commands().onTriggered(QLatin1String(Cmd::Paginas), [] { ShowPageList(); });
}
