// The "Impressão" page of the settings dialog: margins and options, and the header and footer
// written as six rich-text boxes whose lines are the items.
#pragma once

#include "printing/printsettings.h"

#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class QToolBar;

class TPrintPage : public QWidget {
  Q_OBJECT

public:
  explicit TPrintPage(QWidget *parent = nullptr);
  ~TPrintPage() override;

  // Fills the page from `settings`.
  void LoadPrintPage(const TPrintSettings &settings);
  // Stores the page into `settings`. A margin box without a number shows "Número inválido!",
  // takes the focus and keeps that margin and the ones after it; everything else is stored.
  // False when a number was refused.
  bool SavePrintPage(TPrintSettings &settings);

  // Controls, by the names the page's users and tests know them by.
  QTabWidget *PageControl = nullptr;
  QComboBox *CBUnits = nullptr;
  // Left, right, top, bottom, gutter, header, footer, left indent, right indent, internal margin.
  std::array<QLineEdit *, TPrintMargins::ValueCount> marginEdits{};
  QCheckBox *CBMirrorMargins = nullptr;
  QCheckBox *CBLineNumbers = nullptr;
  QCheckBox *CBLineNumbersInMargin = nullptr;
  QCheckBox *CBHighlight = nullptr;
  QCheckBox *CBColors = nullptr;
  QCheckBox *CBWrap = nullptr;
  QToolBar *toolbar = nullptr;
  QTabWidget *headerFooterTabs = nullptr;
  QTextEdit *REHeaderLeft = nullptr, *REHeaderCenter = nullptr, *REHeaderRight = nullptr;
  QTextEdit *REFooterLeft = nullptr, *REFooterCenter = nullptr, *REFooterRight = nullptr;

  struct Appearance {
    QCheckBox *line = nullptr;
    QCheckBox *box = nullptr;
    QCheckBox *shadow = nullptr;
    QCheckBox *mirror = nullptr;
    QAbstractButton *lineButton = nullptr;
    QAbstractButton *shadowButton = nullptr;
    QFrame *lineSwatch = nullptr; // PBHeaderLine, PBFooterLine
    QFrame *shadowSwatch = nullptr;
  };
  Appearance header, footer;

  QTextEdit *currentBox() const { return m_current; }
  // After "Restaurar default": the header's left box is current again, the toolbar looks again.
  void resetCurrentBox() { setCurrentBox(REHeaderLeft); }
  int currentLine() const { return m_currentLine; }
  // The nine toolbar buttons in their order: page number, page count, time, date, title, font,
  // bold, italic, underline.
  QList<QAction *> toolbarActions() const;
  // The buttons are enabled exactly when the current box has the keyboard focus.
  void updateToolbar();

  // A box's lines with their fonts, as items of `alignment` (tests and SavePrintPage).
  static QList<THeaderFooterItem> itemsOf(const QTextEdit *box, THFAlignment alignment);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QWidget *buildMargins();
  QWidget *buildHeaderFooter();
  QWidget *buildBand(const char *prefix, QTextEdit **left, QTextEdit **centre, QTextEdit **right,
                     Appearance &appearance);
  void setCurrentBox(QTextEdit *box);
  void updateCurrentLine();
  void insertMacro(const QString &macro);
  // Selects the current line, lets `change` alter its format, and puts the caret back.
  void formatCurrentLine(const std::function<void(QFont &)> &change, bool askFont);
  void unitChanged(int index);
  // Reads the ten boxes in `unit` into the scratch record; false (and the error box) when one
  // holds no number.
  bool readMargins(TPrintMargins &into);
  void showMargins(const TPrintMargins &margins);
  void loadBand(const THeaderFooter &band, Appearance &appearance, QTextEdit *left,
                QTextEdit *centre, QTextEdit *right);
  void saveBand(THeaderFooter &band, const Appearance &appearance, QTextEdit *left,
                QTextEdit *centre, QTextEdit *right) const;

  QMetaObject::Connection m_focusWatch;
  QTextEdit *m_current = nullptr;
  int m_currentLine = 0;
  QList<QAction *> m_actions;
  TPrintMargins m_scratch; // the values shown, in the unit shown
  std::array<QString, TPrintMargins::ValueCount> m_shown;
};
