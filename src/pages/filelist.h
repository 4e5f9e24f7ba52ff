// The file list of the Browse Inspector (LB_Arquivos): one checkable entry per page, with the
// page's name and an icon by kind, kept in step by the page owner's signals.
#pragma once

#include <QListWidget>

class QMouseEvent;

class TFileList : public QListWidget {
  Q_OBJECT
public:
  explicit TFileList(QWidget *parent = nullptr);

  // Icon of an entry by page kind: program, unit, anything else.
  static QString IconName(int kind);

  // The file list of the main window while it exists; null otherwise.
  static TFileList *instance();
  // Whether the entry of page `index` (0-based) carries its check mark.
  bool isChecked(int index) const;

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void onPageAdded(int index);
  void onPageMoved(int from, int to);
  void followName(int index);

  bool m_toggledOnPress = false; // the release of that click must not toggle again
};
