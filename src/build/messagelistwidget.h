// The message list of the "Mensagens" tool window (LB_Mensagens): one item per compiler message.
#pragma once

#include <QListWidget>

class TMessageList : public QListWidget {
  Q_OBJECT
public:
  explicit TMessageList(QWidget *parent = nullptr);
};
