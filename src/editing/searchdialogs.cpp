// The search, replace and confirmation dialogs. They are fixed-size windows laid out by hand,
// so each keeps the size and arrangement users of the program know.
#include "editing/searchdialogs.h"

#include "editing/searchrules.h"
#include "editing/searchstate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {
QStringList Items(const QComboBox *box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i)
    items << box->itemText(i);
  return items;
}

void MoveTextToTop(QComboBox *box) {
  const QString text = box->currentText();
  if (text.isEmpty())
    return;
  const QStringList items = MoveToTopOfHistory(Items(box), text);
  box->clear();
  box->addItems(items);
  box->setEditText(text);
}

QMargins FrameMargins(const QWidget *window) {
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

// A title and a close box only: the dialogs have one size.
constexpr Qt::WindowFlags FixedDialog =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

QComboBox *HistoryBox(QWidget *parent, const QRect &at) {
  auto *box = new QComboBox(parent);
  box->setEditable(true);
  // The list is kept by the dialog's own rule on OK, not by Enter.
  box->setInsertPolicy(QComboBox::NoInsert);
  // What the user typed stays as typed: a box that completes without regard to case swaps
  // "Texto" for an older "texto" when the focus leaves it, and a case-sensitive search then
  // looks for the wrong word.
  if (QCompleter *completer = box->completer())
    completer->setCaseSensitivity(Qt::CaseSensitive);
  box->setGeometry(at);
  return box;
}

void Fill(QComboBox *box, const QString &text, const QString &history) {
  box->clear();
  box->addItems(HistoryEntries(history));
  box->setEditText(text);
}
} // namespace

TTextSearchDialog::TTextSearchDialog(QWidget *parent) : TTextSearchDialog(parent, false) {}

TTextSearchDialog::TTextSearchDialog(QWidget *parent, bool replace) : QDialog(parent, FixedDialog) {
  build(replace);
}

void TTextSearchDialog::build(bool replace) {
  setWindowTitle(replace ? QStringLiteral("Substituir texto") : QStringLiteral("Procurar texto"));
  const int width = replace ? 381 : 446;
  const int height = replace ? 182 : 150;
  setFixedSize(width, height);

  const int boxLeft = replace ? 112 : 96;
  Label1 = new QLabel(QStringLiteral("&Procurar por:"), this);
  Label1->setGeometry(8, 12, boxLeft - 12, 20);
  cbSearchText = HistoryBox(this, QRect(boxLeft, 8, width - boxLeft - 8, 24));
  Label1->setBuddy(cbSearchText);
  int optionsTop = 40;
  if (replace) {
    auto *label2 = new QLabel(QStringLiteral("&Substituir com:"), this);
    label2->setGeometry(8, 44, boxLeft - 12, 20);
    m_replaceBox = HistoryBox(this, QRect(boxLeft, 40, width - boxLeft - 8, 24));
    label2->setBuddy(m_replaceBox);
    optionsTop = 72;
  }

  const int optionsWidth = replace ? 184 : 220;
  auto *gbSearchOptions = new QGroupBox(QStringLiteral("Opções"), this);
  gbSearchOptions->setGeometry(8, optionsTop, optionsWidth, height - optionsTop - 8);
  cbSearchCaseSensitive = new QCheckBox(replace ? QStringLiteral("&Diferenciar maiúsculas")
                                                : QStringLiteral("Diferenciar maiúsculas"),
                                        gbSearchOptions);
  cbSearchWholeWords = new QCheckBox(QStringLiteral("&Palavras inteiras"), gbSearchOptions);
  cbSearchFromCursor = new QCheckBox(replace ? QStringLiteral("Procura por Caret")
                                             : QStringLiteral("Procura po Caret"),
                                     gbSearchOptions);
  cbSearchSelectedOnly = new QCheckBox(QStringLiteral("&Texto selecionado"), gbSearchOptions);
  int y = 18;
  for (QCheckBox *box :
       {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly}) {
    box->setGeometry(8, y, optionsWidth - 16, 20);
    y += 19;
  }

  const int directionLeft = optionsWidth + 16;
  auto *rgSearchDirection = new QGroupBox(QStringLiteral("Direção"), this);
  rgSearchDirection->setGeometry(directionLeft, optionsTop, width - directionLeft - 8, 62);
  rbForward = new QRadioButton(QStringLiteral("Para &frente"), rgSearchDirection);
  rbBackward = new QRadioButton(QStringLiteral("Para &atrás"), rgSearchDirection);
  rbForward->setGeometry(8, 18, width - directionLeft - 24, 20);
  rbBackward->setGeometry(8, 38, width - directionLeft - 24, 20);
  rbForward->setChecked(true);

  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnOK->setGeometry(width - 8 - 75 - 8 - 75, height - 8 - 28, 75, 28);
  btnCancel->setGeometry(width - 8 - 75, height - 8 - 28, 75, 28);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  cbSearchText->setFocus();
}

void TTextSearchDialog::fill(const TSearchState &state) {
  (state.backwards ? rbBackward : rbForward)->setChecked(true);
  cbSearchCaseSensitive->setChecked(state.matchCase);
  cbSearchWholeWords->setChecked(state.wholeWords);
  cbSearchFromCursor->setChecked(state.fromCaret);
  cbSearchSelectedOnly->setChecked(state.selectedOnly);
  Fill(cbSearchText, state.searchText, state.searchHistory);
}

void TTextSearchDialog::readInto(TSearchState &state) const {
  state.backwards = rbBackward->isChecked();
  state.matchCase = cbSearchCaseSensitive->isChecked();
  state.fromCaret = cbSearchFromCursor->isChecked();
  state.selectedOnly = cbSearchSelectedOnly->isChecked();
  state.wholeWords = cbSearchWholeWords->isChecked();
  state.searchText = cbSearchText->currentText();
  state.searchHistory = HistoryText(Items(cbSearchText));
}

void TTextSearchDialog::moveTextsToTop() {
  MoveTextToTop(cbSearchText);
}

void TTextSearchDialog::accept() {
  // Before the dialog goes away, so the lists read back already hold the texts just used.
  moveTextsToTop();
  QDialog::accept();
}

TTextReplaceDialog::TTextReplaceDialog(QWidget *parent) : TTextSearchDialog(parent, true) {
  cbReplaceText = m_replaceBox;
}

void TTextReplaceDialog::fillReplace(const TSearchState &state) {
  fill(state);
  Fill(cbReplaceText, state.replaceText, state.replaceHistory);
}

void TTextReplaceDialog::readReplaceInto(TSearchState &state) const {
  readInto(state);
  state.replaceText = cbReplaceText->currentText();
  state.replaceHistory = HistoryText(Items(cbReplaceText));
}

void TTextReplaceDialog::moveTextsToTop() {
  TTextSearchDialog::moveTextsToTop();
  MoveTextToTop(cbReplaceText);
}

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget *parent) : QDialog(parent, FixedDialog) {
  setWindowTitle(QStringLiteral("Confirma substituição"));
  setFixedSize(337, 98);
  auto *Image1 = new QLabel(this);
  Image1->setGeometry(8, 8, 32, 32);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  lblConfirmation = new QLabel(this);
  lblConfirmation->setWordWrap(true);
  lblConfirmation->setGeometry(48, 8, 281, 44);
  lblConfirmation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  btnReplace = new QPushButton(QStringLiteral("&Sim"), this);
  btnSkip = new QPushButton(QStringLiteral("&Não"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  btnReplaceAll = new QPushButton(QStringLiteral("Sim para todos"), this);
  btnReplace->setGeometry(8, 62, 60, 28);
  btnSkip->setGeometry(74, 62, 60, 28);
  btnCancel->setGeometry(140, 62, 72, 28);
  btnReplaceAll->setGeometry(218, 62, 111, 28);
  btnReplace->setDefault(true);
  connect(btnReplace, &QPushButton::clicked, this, [this] { done(Replace); });
  connect(btnSkip, &QPushButton::clicked, this, [this] { done(Skip); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(Stop); });
  connect(btnReplaceAll, &QPushButton::clicked, this, [this] { done(ReplaceAll); });
}

void TConfirmReplaceDialog::PlaceNearOccurrence(const TWindowRect &window, int x, int yTop,
                                                int yBelow, const QString &text) {
  lblConfirmation->setText(QStringLiteral("Substituir esta ocorrência por \"%1\"?").arg(text));
  // move() places the window frame, so the frame's size is what must keep clear of the line: by
  // the inner size alone, the title bar of a question above the line lands on the word. Before
  // the first showing the desktop has not told us this window's frame yet; the one around the
  // window it belongs to is the same kind of frame.
  QMargins frame = FrameMargins(this);
  if (frame.isNull()) {
    if (QWidget *active = QApplication::activeWindow(); active && active != this)
      frame = FrameMargins(active);
    else if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr)
      frame = FrameMargins(owner);
  }
  const QSize outer = size().grownBy(frame);
  move(ConfirmationPlace(window, x, yTop, yBelow, outer));
}
