// The message list empties when the project window closes: its messages name pages that are
// gone.
#include "build/messagelistwidget.h"

#include "pages/pagemanager.h"

TMessageList::TMessageList(QWidget *parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("LB_Mensagens"));
  connect(&Pages(), &TPageManager::projectWindowClosed, this, &QListWidget::clear);
}
