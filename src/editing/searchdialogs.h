// The dialogs of search and replace: the search dialog, the replace dialog made from it, and the
// confirmation asked for each occurrence of a replace run.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct TSearchState;
struct TWindowRect;

// "Procurar texto". Filled from the search state and read back into it; on OK the typed text
// moves to the top of its box's list before the dialog closes.
class TTextSearchDialog : public QDialog {
  Q_OBJECT
public:
  explicit TTextSearchDialog(QWidget *parent = nullptr);

  void fill(const TSearchState &state);
  void readInto(TSearchState &state) const;

  QComboBox *cbSearchText = nullptr;
  QCheckBox *cbSearchCaseSensitive = nullptr;
  QCheckBox *cbSearchWholeWords = nullptr;
  QCheckBox *cbSearchFromCursor = nullptr;
  QCheckBox *cbSearchSelectedOnly = nullptr;
  QRadioButton *rbForward = nullptr;  // "Para &frente", index 0 of the direction
  QRadioButton *rbBackward = nullptr; // "Para &atrás", index 1
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;

  void accept() override;

protected:
  // The replace dialog adds its row between the search box and the options.
  TTextSearchDialog(QWidget *parent, bool replace);
  virtual void moveTextsToTop();

  QLabel *Label1 = nullptr;
  QComboBox *m_replaceBox = nullptr;

private:
  void build(bool replace);
};

// "Substituir texto": the search dialog plus the replacement box.
class TTextReplaceDialog : public TTextSearchDialog {
  Q_OBJECT
public:
  explicit TTextReplaceDialog(QWidget *parent = nullptr);

  void fillReplace(const TSearchState &state);
  void readReplaceInto(TSearchState &state) const;

  QComboBox *cbReplaceText = nullptr;

protected:
  void moveTextsToTop() override;
};

// "Confirma substituição": one question per occurrence; the dialog's result is the answer.
class TConfirmReplaceDialog : public QDialog {
  Q_OBJECT
public:
  // Results of exec(); closing the dialog any other way stops the run.
  enum Answer { Stop = QDialog::Rejected, Replace = 10, Skip, ReplaceAll };

  explicit TConfirmReplaceDialog(QWidget *parent = nullptr);

  // Sets the question for `text` and moves the dialog beside the occurrence's line, inside the
  // project window `window` (screen pixels).
  void PlaceNearOccurrence(const TWindowRect &window, int x, int yTop, int yBelow,
                           const QString &text);

  QLabel *lblConfirmation = nullptr;
  QPushButton *btnReplace = nullptr;
  QPushButton *btnSkip = nullptr;
  QPushButton *btnCancel = nullptr;
  QPushButton *btnReplaceAll = nullptr;
};
