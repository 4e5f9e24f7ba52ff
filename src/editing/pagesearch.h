// The search across pages: a find dialog that stays open beside the pages, and the search that
// lists every line holding its text in the "Mensagens" window as a "[Procura]" result.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The find dialog: only its text and its match-case choice are used.
class TFindPagesDialog : public QDialog {
  Q_OBJECT
public:
  explicit TFindPagesDialog(QWidget *parent = nullptr);

  QLineEdit *findText = nullptr;
  QCheckBox *matchCase = nullptr;
  QPushButton *findButton = nullptr;
  QPushButton *cancelButton = nullptr;

signals:
  void find();
};

// "Procurar nas páginas": shows the find dialog (it returns at once) and allows one search.
void TBProcurarPaginasClick();
// The dialog's find button: runs one search if the dialog was opened for it.
void FindDialog1Find();
// Lists the lines of every open page that hold `text` (see searchrules.h for the match), one
// result per line not yet in the list, in page and line order. Pending events are processed
// every few milliseconds, so the window keeps painting while it runs.
void SearchAllPages(const QString &text, bool matchCase);

// The find dialog while it exists (tests look at it), and the reset of this search's state.
TFindPagesDialog *FindPagesDialog();
void ResetPageSearch();
