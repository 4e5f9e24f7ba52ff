// The file list of the Browse Inspector (LB_Arquivos): one checkable entry per page, with the
// page's name and an icon by kind, kept in step by the page owner's signals.
#pragma once

#include <QListWidget>

class TFileList : public QListWidget {
  Q_OBJECT
public:
  explicit TFileList(QWidget *parent = nullptr);

  // Icon of an entry by page kind: program, unit, anything else.
  static QString IconName(int kind);

private:
  void onPageAdded(int index);
  void onPageMoved(int from, int to);
  void followName(int index);
};
