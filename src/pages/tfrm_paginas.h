// The page list dialog "Páginas": moves pages up and down and applies the new order to the tabs,
// the file list and the page table together, through the page owner.
#pragma once

#include <QDialog>
#include <QList>

class QListWidget;
class QPushButton;
class QToolButton;
class TPageEditor;

class Tfrm_paginas : public QDialog {
  Q_OBJECT
public:
  explicit Tfrm_paginas(QWidget *parent = nullptr);

  // Fills the list from the page table, in slot order, and selects the first entry.
  void fill();
  void moveUp();
  void moveDown();
  // Puts the pages in the order the list shows and makes the selected one current.
  void apply();

  QListWidget *list() const { return LB_paginas; }
  QToolButton *upButton() const { return sb_up; }
  QToolButton *downButton() const { return sb_down; }
  QPushButton *okButton() const { return bt_ok; }
  QPushButton *cancelButton() const { return bt_cancelar; }
  QPushButton *applyButton() const { return bt_aplicar; }

protected:
  void showEvent(QShowEvent *event) override;

private:
  void swap(int a, int b);

  QListWidget *LB_paginas = nullptr;
  QToolButton *sb_up = nullptr;
  QToolButton *sb_down = nullptr;
  QPushButton *bt_ok = nullptr;
  QPushButton *bt_cancelar = nullptr;
  QPushButton *bt_aplicar = nullptr;
  // The working copy of the order: each page known by its editor, so two pages of the same name
  // never trade files.
  QList<TPageEditor *> m_order;
};

// Shows the dialog modally over the main window.
void ShowPageList();
void RegisterPageListCommands();
