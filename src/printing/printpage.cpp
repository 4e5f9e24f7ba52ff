// The print page: margins and options, header and footer boxes with their toolbar.
#include "printing/printpage.h"

#include "common/prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Caption for each margin box, indexed by margin value in the same order as kMarginNames,
// marginEdits and TPrintMargins::value(); kScreenOrder only changes the order in which the rows
// appear.
const char *const kMarginLabels[TPrintMargins::ValueCount] = {"Esquerda:",
                                                              "Direita",
                                                              "Superior:",
                                                              "Inferior:",
                                                              "Calha:",
                                                              "Cabeçalho:",
                                                              "Rodapé:",
                                                              "Indentação à esq.:",
                                                              "Indentação à direita:",
                                                              "Margen interna:"};
const char *const kMarginNames[TPrintMargins::ValueCount] = {"EditLeft",
                                                             "EditRight",
                                                             "EditTop",
                                                             "EditBottom",
                                                             "EditGutter",
                                                             "EditHeader",
                                                             "EditFooter",
                                                             "EditLeftHFTextIndent",
                                                             "EditRightHFTextIndent",
                                                             "EditHFInternalMargin"};
// The order the boxes stand on the page: the four margins, gutter, header, footer, internal
// margin, then the indents.
const int kScreenOrder[TPrintMargins::ValueCount] = {0, 1, 2, 3, 4, 5, 6, 9, 7, 8};

// Reads back the colour that SetSwatchColour stored as the "colour" property; the style sheet only
// displays it. Every swatch is set to black in buildBand before anything reads it.
QColor SwatchColour(const QFrame *swatch) {
  return swatch->property("colour").value<QColor>();
}

// The property keeps the full QColor for SwatchColour and saveBand. The style sheet uses
// colour.name(), which is the #rrggbb form without alpha, so it only affects what is shown.
void SetSwatchColour(QFrame *swatch, const QColor &colour) {
  swatch->setProperty("colour", colour);
  swatch->setStyleSheet(
      QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
}

// The font a line is printed with: its first character's, or the block's for an empty line.
// What the format leaves unsaid (all of it, for a line typed where no format was set) is the
// band's default font, as the box shows it.
QFont LineFont(const QTextBlock &block, const QFont &fallback) {
  // A line number past the end gives an invalid block, which falls back to the band font.
  if (!block.isValid())
    return fallback;
  // A block's length counts its closing separator, so a length above 1 means the line has at least
  // one character.
  if (block.length() > 1) {
    QTextCursor cursor(block);
    // A cursor reports the format of the character before it, so position + 1 yields the first
    // character's format.
    cursor.setPosition(block.position() + 1);
    return cursor.charFormat().font().resolve(fallback);
  }
  // An empty line has no character to ask, so its block char format is used; formatCurrentLine and
  // loadBand set that format for exactly this case.
  return block.charFormat().font().resolve(fallback);
}

// A sheet with its header, text lines and footer between dashed margins, for the margins page.
QPixmap MarginsPicture() {
  // A fixed 96×128 sketch; the dashed lines mark the left and right margins at x 20 and 80, and
  // the header and footer limits at y 22 and 106.
  QPixmap pixmap(96, 128);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(4, 2, 86, 122);
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(QRect(20, 10, 60, 8));
  p.setPen(QColor(0, 0, 128));
  // Thirteen text lines from y 26 to 98 with varying lengths; for example, y = 26 gives 182 % 50 +
  // 10 = 42, so that line runs from x 20 to 62.
  for (int y = 26; y < 104; y += 6)
    p.drawLine(20, y, 20 + (y * 7) % 50 + 10, y);
  p.setPen(Qt::black);
  p.drawLine(20, 110, 80, 110);
  p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  p.drawLine(20, 2, 20, 124);
  p.drawLine(80, 2, 80, 124);
  p.drawLine(4, 22, 90, 22);
  p.drawLine(4, 106, 90, 106);
  return pixmap;
}

// Plain text only, so formatting reaches a box only through the toolbar or loadBand. Tab moves the
// focus on instead of typing a tab. The object name is copied from the Latin-1 string it is given.
QTextEdit *MakeBox(const char *name, Qt::Alignment alignment) {
  auto *box = new QTextEdit;
  box->setObjectName(QString::fromLatin1(name));
  box->setLineWrapMode(QTextEdit::NoWrap);
  box->setAcceptRichText(false);
  box->setTabChangesFocus(true);
  // A text option starts out wrapping at words; the box's own no-wrap setting does not reach
  // an option set after it, and a left-aligned line then broke after every word.
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::NoWrap);
  box->document()->setDefaultTextOption(option);
  return box;
}
} // namespace

// Both tab pages are built first, which fills every control pointer; m_current is set afterwards,
// so cursor signals fired during building find no current box.
TPrintPage::TPrintPage(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->addTab(buildMargins(), QStringLiteral("Margens e opções"));
  PageControl->addTab(buildHeaderFooter(), QStringLiteral("Cabeçálho e rodapé"));
  layout->addWidget(PageControl);
  // Any tab switch or any focus change anywhere in the application re-evaluates whether the
  // toolbar is enabled.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { updateToolbar(); });
  // The connection is kept so the destructor can break it before the children are torn down.
  m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { updateToolbar(); });
  m_current = REHeaderLeft;
  updateToolbar();
}

TPrintPage::~TPrintPage() {
  // The children hide while the page goes, moving the focus; the page no longer looks.
  disconnect(m_focusWatch);
}

QWidget *TPrintPage::buildMargins() {
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("Margins"));
  auto *grid = new QGridLayout(page);
  auto *picture = new QLabel(page);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setPixmap(MarginsPicture());
  // The picture spans six grid rows in the first column, to the left of the margin form.
  grid->addWidget(picture, 0, 0, 6, 1, Qt::AlignTop);

  auto *form = new QFormLayout;
  CBUnits = new QComboBox(page);
  CBUnits->setObjectName(QStringLiteral("CBUnits"));
  CBUnits->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("Inches"),
                     QStringLiteral("Thousandths Of Inches")});
  form->addRow(QStringLiteral("Unidades:"), CBUnits);
  // Rows are added in screen order, but each edit is stored at its value index, so marginEdits[i]
  // always pairs with TPrintMargins::value(i).
  for (int i : kScreenOrder) {
    marginEdits[i] = new QLineEdit(page);
    marginEdits[i]->setObjectName(QString::fromLatin1(kMarginNames[i]));
    form->addRow(QString::fromUtf8(kMarginLabels[i]), marginEdits[i]);
  }
  grid->addLayout(form, 0, 1);

  auto *options = new QVBoxLayout;
  auto check = [&](QCheckBox *&box, const char *name, const char *caption) {
    box = new QCheckBox(QString::fromUtf8(caption), page);
    box->setObjectName(QString::fromLatin1(name));
    options->addWidget(box);
  };
  check(CBMirrorMargins, "CBMirrorMargins", "Espelhar margens");
  check(CBLineNumbers, "CBLineNumbers", "Número de linhas");
  check(CBLineNumbersInMargin, "CBLineNumbersInMargin", "Números das linhas nas margens");
  check(CBHighlight, "CBHighlight", "Imprimir sintaxe");
  check(CBColors, "CBColors", "Usar cores");
  check(CBWrap, "CBWrap", "Quebra de linhas");
  options->addStretch();
  grid->addLayout(options, 0, 2);
  // The list order must match the TMarginUnit values, because the index is cast straight to the
  // enum here, in showMargins and in SavePrintPage. The signal is connected only after the items
  // are added, so filling the list never reaches unitChanged.
  connect(CBUnits, &QComboBox::currentIndexChanged, this, &TPrintPage::unitChanged);
  return page;
}

QWidget *TPrintPage::buildHeaderFooter() {
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("HeaderFooter"));
  auto *layout = new QVBoxLayout(page);
  toolbar = new QToolBar(page);
  // Each action goes into the toolbar and also into m_actions in the order it is added; the
  // separator is not an action in that list.
  auto add = [&](const char *hint, const char *text, std::function<void()> run) {
    QAction *action = toolbar->addAction(QString::fromUtf8(text));
    action->setToolTip(QString::fromUtf8(hint));
    action->setStatusTip(QString::fromUtf8(hint));
    connect(action, &QAction::triggered, this, run);
    m_actions << action;
  };
  add("Número da página", "#", [this] { insertMacro(QStringLiteral("$PAGENUM$")); });
  add("Número de páginas", "##", [this] { insertMacro(QStringLiteral("$PAGECOUNT$")); });
  add("Hora atual", "H", [this] { insertMacro(QStringLiteral("$TIME$")); });
  add("Data atual", "D", [this] { insertMacro(QStringLiteral("$DATE$")); });
  add("Título", "T", [this] { insertMacro(QStringLiteral("$TITLE$")); });
  toolbar->addSeparator();
  // With askFont true, formatCurrentLine never calls the change function, so an empty one is
  // passed.
  add("Fonte", "F", [this] { formatCurrentLine({}, true); });
  // Each toggle flips the state of the current line's resolved font, so pressing it on a bold line
  // makes the whole line non-bold.
  add("Negrito", "N", [this] { formatCurrentLine([](QFont &f) { f.setBold(!f.bold()); }, false); });
  add("Itálico", "I",
      [this] { formatCurrentLine([](QFont &f) { f.setItalic(!f.italic()); }, false); });
  add("Sublinhado", "S",
      [this] { formatCurrentLine([](QFont &f) { f.setUnderline(!f.underline()); }, false); });
  layout->addWidget(toolbar);

  headerFooterTabs = new QTabWidget(page);
  headerFooterTabs->setDocumentMode(true); // flat tab buttons
  headerFooterTabs->addTab(
      buildBand("Header", &REHeaderLeft, &REHeaderCenter, &REHeaderRight, header),
      QStringLiteral("Cabeçalho"));
  headerFooterTabs->addTab(
      buildBand("Footer", &REFooterLeft, &REFooterCenter, &REFooterRight, footer),
      QStringLiteral("Rodapé"));
  // The footer tab is the one shown first, even though the header's left box is the first current
  // box.
  headerFooterTabs->setCurrentIndex(1);
  layout->addWidget(headerFooterTabs);
  // Entering the footer's "Linha" is one of the moments the toolbar looks again.
  footer.line->installEventFilter(this);
  return page;
}

// Fills the caller's box pointers through the out-parameters and names each box "RE" + prefix +
// side, such as REHeaderLeft. It also creates the band's appearance controls in `appearance`.
QWidget *TPrintPage::buildBand(const char *prefix, QTextEdit **left, QTextEdit **centre,
                               QTextEdit **right, Appearance &appearance) {
  auto *page = new QWidget;
  auto *grid = new QGridLayout(page);
  const QString p = QString::fromLatin1(prefix);
  const struct {
    QTextEdit **box;
    const char *suffix;
    const char *caption;
    Qt::Alignment alignment;
  } boxes[] = {{left, "Left", "Esquerda", Qt::AlignLeft},
               {centre, "Center", "Centro", Qt::AlignHCenter},
               {right, "Right", "Direita", Qt::AlignRight}};
  int column = 0;
  for (const auto &b : boxes) {
    *b.box = MakeBox(("RE" + p + QLatin1String(b.suffix)).toLatin1().constData(), b.alignment);
    (*b.box)->installEventFilter(this);
    QTextEdit *box = *b.box;
    // Caret moves are tracked only for the current box, so m_currentLine always refers to a line
    // of m_current's document.
    connect(box, &QTextEdit::cursorPositionChanged, this, [this, box] {
      if (box == m_current)
        updateCurrentLine();
    });
    grid->addWidget(new QLabel(QString::fromUtf8(b.caption), page), 0, column);
    grid->addWidget(box, 1, column);
    ++column;
  }

  auto *group = new QGroupBox(QStringLiteral(" Aparência "), page);
  auto *g = new QGridLayout(group);
  appearance.line = new QCheckBox(QStringLiteral("Linha"), group);
  appearance.box = new QCheckBox(QStringLiteral("Caixa"), group);
  appearance.shadow = new QCheckBox(QStringLiteral("Sombra"), group);
  appearance.mirror = new QCheckBox(QStringLiteral("Espelhar posição"), group);
  appearance.lineButton = new QPushButton(QStringLiteral("Cor da linha"), group);
  appearance.shadowButton = new QPushButton(QStringLiteral("Cor da sombra"), group);
  appearance.lineSwatch = new QFrame(group);
  appearance.lineSwatch->setObjectName(QStringLiteral("PB") + p + QStringLiteral("Line"));
  appearance.shadowSwatch = new QFrame(group);
  appearance.shadowSwatch->setObjectName(QStringLiteral("PB") + p + QStringLiteral("Shadow"));
  // Both swatches start black; LoadPrintPage later overwrites them with the band's colours.
  for (QFrame *swatch : {appearance.lineSwatch, appearance.shadowSwatch}) {
    swatch->setFixedSize(24, 16);
    SetSwatchColour(swatch, Qt::black);
  }
  g->addWidget(appearance.line, 0, 0);
  g->addWidget(appearance.box, 1, 0);
  g->addWidget(appearance.shadow, 2, 0);
  g->addWidget(appearance.mirror, 3, 0);
  g->addWidget(appearance.lineButton, 0, 1);
  g->addWidget(appearance.lineSwatch, 0, 2);
  g->addWidget(appearance.shadowButton, 1, 1);
  g->addWidget(appearance.shadowSwatch, 1, 2);
  g->setColumnStretch(3, 1);
  for (auto [button, swatch] : {std::pair{appearance.lineButton, appearance.lineSwatch},
                                std::pair{appearance.shadowButton, appearance.shadowSwatch}}) {
    // The frame pointer is copied so the lambda captures the frame itself rather than the loop's
    // binding.
    QFrame *target = swatch;
    connect(button, &QAbstractButton::clicked, this, [target] {
      // An empty result, meaning the dialog was cancelled, leaves the swatch colour unchanged.
      if (const auto chosen = Prompts::instance().colour(SwatchColour(target)))
        SetSwatchColour(target, *chosen);
    });
  }
  grid->addWidget(group, 2, 0, 1, 3);
  return page;
}

QList<QAction *> TPrintPage::toolbarActions() const {
  return m_actions;
}

// Only FocusIn is acted on. A box gaining focus becomes current; any other watched object only
// refreshes the toolbar. The event is always passed on and never consumed.
bool TPrintPage::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto *box = qobject_cast<QTextEdit *>(watched))
      setCurrentBox(box);
    else
      updateToolbar();
  }
  return QWidget::eventFilter(watched, event);
}

// The box is stored first, because both updates read m_current.
void TPrintPage::setCurrentBox(QTextEdit *box) {
  m_current = box;
  updateToolbar();
  updateCurrentLine();
}

void TPrintPage::updateToolbar() {
  // No current box, or a current box without focus, disables all nine actions.
  const bool on = m_current && m_current->hasFocus();
  for (QAction *action : m_actions)
    action->setEnabled(on);
}

void TPrintPage::updateCurrentLine() {
  // Block numbers count from 0, so the first line is 0; with no current box the line is 0 as well.
  m_currentLine = m_current ? m_current->textCursor().blockNumber() : 0;
}

void TPrintPage::insertMacro(const QString &macro) {
  // Inserts at the caret and replaces any selection there.
  if (m_current)
    m_current->textCursor().insertText(macro);
}

// The line is the one last recorded in m_currentLine, not necessarily the caret's. If that number
// no longer exists, the caret's own line is used. The whole line is selected so the merged format
// reaches every character.
void TPrintPage::formatCurrentLine(const std::function<void(QFont &)> &change, bool askFont) {
  if (!m_current)
    return;
  QTextCursor caret = m_current->textCursor();
  const int saved = caret.position();
  QTextBlock block = m_current->document()->findBlockByNumber(m_currentLine);
  if (!block.isValid())
    block = caret.block();
  QTextCursor line(block);
  line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  m_current->setTextCursor(line);

  // The starting font is the one the line is printed with, so toggles and the font dialog start
  // from what the user sees.
  QFont font = LineFont(block, m_current->document()->defaultFont());
  bool apply = true;
  if (askFont) {
    const auto chosen = Prompts::instance().font(font);
    // A cancelled font dialog leaves the line untouched but still restores the caret below.
    apply = chosen.has_value();
    if (apply)
      font = *chosen;
  } else {
    change(font);
  }
  if (apply) {
    QTextCharFormat format;
    // FontPropertiesAll writes every font property, so the chosen font fully replaces the line's
    // font rather than only the changed attribute.
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    line.mergeCharFormat(format);
    line.mergeBlockCharFormat(format); // an empty line keeps its font too
    // The document can leave the line without a layout after this change (the centre box,
    // which does not wrap, then showed nothing until the next key): it is laid out again now.
    m_current->document()->markContentsDirty(block.position(), block.length());
  }
  // The caret returns to its old position with no selection left behind.
  caret.setPosition(saved);
  m_current->setTextCursor(caret);
}

// ---- margins ----

void TPrintPage::showMargins(const TPrintMargins &margins) {
  // m_scratch keeps the exact values and m_shown keeps the text written into each box; readMargins
  // compares against m_shown to tell untouched boxes from edited ones.
  m_scratch = margins;
  for (int i = 0; i < TPrintMargins::ValueCount; ++i) {
    m_shown[i] = FormatMarginNumber(margins.value(i), margins.unit);
    marginEdits[i]->setText(m_shown[i]);
  }
  // Blocked so that moving the list to the record's unit does not re-enter unitChanged.
  const QSignalBlocker block(CBUnits);
  CBUnits->setCurrentIndex(static_cast<int>(margins.unit));
}

// Values up to a refused box are read into `into`; it and the ones after it are left alone.
bool TPrintPage::readMargins(TPrintMargins &into) {
  for (int i = 0; i < TPrintMargins::ValueCount; ++i) {
    const QString text = marginEdits[i]->text();
    // A box still showing what was written keeps its exact value, so switching units back and
    // forth never drifts.
    double value = m_scratch.value(i);
    // For example, 10 mm shown in inches reads "0.3937"; if that box is untouched, the exact
    // 0.3937007… is kept and switching back gives 10 rather than 0.3937 × 25.4 = 9.99998. Only
    // edited text is parsed.
    if (text != m_shown[i] && !ParseMarginNumber(text, &value)) {
      Prompts::instance().message(QStringLiteral("Número inválido!"));
      marginEdits[i]->setFocus();
      return false;
    }
    into.value(i) = value;
  }
  return true;
}

// m_scratch is still in the old unit, so the boxes are read in that unit before being converted to
// the newly chosen one.
void TPrintPage::unitChanged(int index) {
  TPrintMargins read = m_scratch;
  if (!readMargins(read)) {
    // On a refused number, the list silently returns to the old unit and the boxes keep their
    // text.
    const QSignalBlocker block(CBUnits);
    CBUnits->setCurrentIndex(static_cast<int>(m_scratch.unit));
    return;
  }
  showMargins(read.in(static_cast<TMarginUnit>(index)));
}

// ---- header and footer ----

QList<THeaderFooterItem> TPrintPage::itemsOf(const QTextEdit *box, THFAlignment alignment) {
  QList<THeaderFooterItem> items;
  const QTextDocument *document = box->document();
  if (document->isEmpty())
    return items;
  int count = document->blockCount();
  // A final line break leaves an empty last block that is no line of its own.
  if (count > 1 && document->lastBlock().length() <= 1)
    --count;
  QTextBlock block = document->begin();
  for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
    items.append({block.text(), LineFont(block, document->defaultFont()), alignment, i + 1});
  return items;
}

// Sets the appearance controls, then appends each item as a new line of the box for its alignment.
// Within one box, lines follow the items' order in the list.
void TPrintPage::loadBand(const THeaderFooter &band, Appearance &appearance, QTextEdit *left,
                          QTextEdit *centre, QTextEdit *right) {
  appearance.line->setChecked(band.frameLine);
  appearance.box->setChecked(band.frameBox);
  appearance.shadow->setChecked(band.frameShading);
  SetSwatchColour(appearance.lineSwatch, band.lineColour);
  SetSwatchColour(appearance.shadowSwatch, band.shadingColour);
  appearance.mirror->setChecked(band.mirrorPosition);

  // Renumbering happens on a copy, so the caller's band is not altered.
  THeaderFooter renumbered = band;
  renumbered.renumberLines();
  for (const THeaderFooterItem &item : renumbered.items) {
    QTextEdit *box = item.alignment == THFAlignment::Left     ? left
                     : item.alignment == THFAlignment::Centre ? centre
                                                              : right;
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setFont(item.font, QTextCharFormat::FontPropertiesAll);
    // The "filled" flag lets the first item reuse the box's initial empty block. Without it, an
    // item with empty text would leave the document empty, and the next item would overwrite that
    // line instead of starting a new one.
    if (!box->document()->isEmpty() || box->property("filled").toBool())
      cursor.insertBlock(QTextBlockFormat(), format);
    else
      cursor.setBlockCharFormat(format);
    box->setProperty("filled", true);
    cursor.insertText(item.text, format);
  }
}

// Items are stored left box first, then centre, then right, each numbered from 1 within its own
// box.
void TPrintPage::saveBand(THeaderFooter &band, const Appearance &appearance, QTextEdit *left,
                          QTextEdit *centre, QTextEdit *right) const {
  band.frameLine = appearance.line->isChecked();
  band.frameBox = appearance.box->isChecked();
  band.frameShading = appearance.shadow->isChecked();
  band.lineColour = SwatchColour(appearance.lineSwatch);
  band.shadingColour = SwatchColour(appearance.shadowSwatch);
  band.mirrorPosition = appearance.mirror->isChecked();
  // The band's items are rebuilt entirely from the boxes, so nothing from the earlier list
  // survives.
  band.items.clear();
  band.items += itemsOf(left, THFAlignment::Left);
  band.items += itemsOf(centre, THFAlignment::Centre);
  band.items += itemsOf(right, THFAlignment::Right);
}

void TPrintPage::LoadPrintPage(const TPrintSettings &settings) {
  // The boxes are emptied and "filled" is reset, so loadBand starts each box from its first block.
  for (QTextEdit *box :
       {REHeaderLeft, REHeaderCenter, REHeaderRight, REFooterLeft, REFooterCenter, REFooterRight}) {
    box->clear();
    box->setProperty("filled", false);
  }
  showMargins(settings.margins);
  CBMirrorMargins->setChecked(settings.margins.mirror);
  CBLineNumbers->setChecked(settings.lineNumbers);
  CBLineNumbersInMargin->setChecked(settings.lineNumbersInMargin);
  CBHighlight->setChecked(settings.highlight);
  CBColors->setChecked(settings.colours);
  CBWrap->setChecked(settings.wrap);
  // The band's default font is the boxes' own: a line typed where no format reaches shows and
  // prints in it, not in the dialog's font.
  for (QTextEdit *box : {REHeaderLeft, REHeaderCenter, REHeaderRight}) {
    box->document()->setDefaultFont(settings.header.defaultFont);
    box->setCurrentFont(settings.header.defaultFont);
  }
  for (QTextEdit *box : {REFooterLeft, REFooterCenter, REFooterRight}) {
    box->document()->setDefaultFont(settings.footer.defaultFont);
    box->setCurrentFont(settings.footer.defaultFont);
  }
  // Loading runs after the default fonts are set, so line formats and LineFont resolve against the
  // band's font.
  loadBand(settings.header, header, REHeaderLeft, REHeaderCenter, REHeaderRight);
  loadBand(settings.footer, footer, REFooterLeft, REFooterCenter, REFooterRight);
  // The header's left box becomes current again, and the toolbar and line number are refreshed for
  // it.
  setCurrentBox(REHeaderLeft);
}

// Everything is stored even when a margin is refused; the return value only reports whether every
// number was accepted.
bool TPrintPage::SavePrintPage(TPrintSettings &settings) {
  TPrintMargins &margins = settings.margins;
  // The boxes show the unit of the list; a margin that keeps its old value keeps its length.
  TPrintMargins read = margins.in(static_cast<TMarginUnit>(CBUnits->currentIndex()));
  const bool ok = readMargins(read);
  read.mirror = CBMirrorMargins->isChecked();
  margins = read;

  settings.lineNumbers = CBLineNumbers->isChecked();
  settings.lineNumbersInMargin = CBLineNumbersInMargin->isChecked();
  settings.highlight = CBHighlight->isChecked();
  settings.colours = CBColors->isChecked();
  settings.wrap = CBWrap->isChecked();
  saveBand(settings.header, header, REHeaderLeft, REHeaderCenter, REHeaderRight);
  saveBand(settings.footer, footer, REFooterLeft, REFooterCenter, REFooterRight);
  return ok;
}
