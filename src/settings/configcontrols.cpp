// The small controls of the settings dialog.
#include "settings/configcontrols.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Cells per row and also the number of rows, since the 16 colours make a square; cellRect,
// sizeHint and the arrow keys all use it.
constexpr int kColumns = 4;
// Side of one cell in pixels; sizeHint adds one pixel, so the grid is 4 * 22 + 1 = 89 pixels
// square.
constexpr int kCell = 22;
} // namespace

// The low byte is red, the next green, the third blue, and the top byte is dropped; for example
// 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255).
QColor ColourOfWindows(int value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Inverse of ColourOfWindows: alpha is dropped, so a value whose top byte is zero comes back
// unchanged after a round trip.
int WindowsOfColour(const QColor &colour) {
  return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// Built once and shared by reference; a colour's position in the list is its cell index, laid out
// row by row.
const QList<int> &GridColours() {
  static const QList<int> colours{0,        128,      32768,    32896,   8388608, 8388736,
                                  8421376,  12632256, 8421504,  255,     65280,   65535,
                                  16711680, 16711935, 16776960, 16777215};
  return colours;
}

// The fixed size keeps the grid at sizeHint. Blocking the context menu lets a right click reach
// mousePressEvent as the background choice. StrongFocus lets Tab or a click give the grid the
// keyboard.
TColourGrid::TColourGrid(bool withBackground, QWidget *parent)
    : QWidget(parent), m_withBackground(withBackground) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(withBackground
                 ? QStringLiteral("Clique ou Espaço: cor do texto (T). Clique com o botão direito "
                                  "ou Shift+Espaço: cor de fundo (F). Setas: mudam de cor.")
                 : QStringLiteral("Clique ou Espaço: escolhe a cor. Setas: mudam de cor."));
}

// The foreground mark comes first and "F" is appended, so one cell chosen for both reads "TF"; an
// index of -1 matches no cell.
QString TColourGrid::cellMark(int index) const {
  QString mark;
  if (index == m_foreground)
    mark = m_foregroundMark;
  if (m_withBackground && index == m_background)
    mark += QStringLiteral("F");
  return mark;
}

// Only the letter changes, so the grid repaints without emitting changed.
void TColourGrid::setForegroundMark(const QString &mark) {
  m_foregroundMark = mark;
  update();
}

QSize TColourGrid::sizeHint() const {
  return {kColumns * kCell + 1, kColumns * kCell + 1};
}

// Equal to the hint, so a layout never squeezes the grid below its full 4 x 4 cells.
QSize TColourGrid::minimumSizeHint() const {
  return sizeHint();
}

int TColourGrid::foregroundValue() const {
  return m_foreground < 0 ? -1 : GridColours().at(m_foreground);
}

int TColourGrid::backgroundValue() const {
  return m_background < 0 ? -1 : GridColours().at(m_background);
}

// indexOf gives -1 for a value outside the 16, which clears the mark and emits changed if a cell
// was marked.
void TColourGrid::setForegroundValue(int value) {
  setForegroundIndex(int(GridColours().indexOf(value)));
}

void TColourGrid::setBackgroundValue(int value) {
  setBackgroundIndex(int(GridColours().indexOf(value)));
}

// The early return makes changed fire only when the marked cell really moves; -1 clears the mark.
void TColourGrid::setForegroundIndex(int index) {
  if (index == m_foreground)
    return;
  m_foreground = index;
  update();
  emit changed();
}

// Ignored on a grid without background, so its background stays -1 and backgroundValue reports -1.
void TColourGrid::setBackgroundIndex(int index) {
  if (!m_withBackground || index == m_background)
    return;
  m_background = index;
  update();
  emit changed();
}

// Row-major layout: index 6 is column 2, row 1, giving the rectangle (44, 22, 22, 22).
QRect TColourGrid::cellRect(int index) const {
  return {(index % kColumns) * kCell, (index / kColumns) * kCell, kCell, kCell};
}

QPoint TColourGrid::cellCentre(int index) const {
  return cellRect(index).center();
}

// Cells cover x and y from 0 to 87, so the one-pixel edge at 88 and anything outside the grid give
// -1.
int TColourGrid::cellAt(const QPoint &pos) const {
  for (int i = 0; i < GridColours().size(); ++i)
    if (cellRect(i).contains(pos))
      return i;
  return -1;
}

void TColourGrid::paintEvent(QPaintEvent *) {
  QPainter p(this);
  QFont small = font();
  // The marks use a bold font two points smaller than the widget's, but never below 6 points.
  small.setPointSize(std::max(6, small.pointSize() - 2));
  small.setBold(true);
  p.setFont(small);
  for (int i = 0; i < GridColours().size(); ++i) {
    const QRect r = cellRect(i);
    const QColor colour = ColourOfWindows(GridColours().at(i));
    p.fillRect(r, colour);
    p.setPen(palette().color(QPalette::Mid));
    // Shrinking by one pixel keeps each cell's border inside its own rectangle.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The marks are drawn in the cell's opposite tone so they read on black and on white.
    p.setPen(colour.lightness() < 128 ? Qt::white : Qt::black);
    const QString mark = cellMark(i);
    if (!mark.isEmpty()) {
      // A marked cell gets an inner frame as well as its letters, drawn in the same contrasting
      // pen.
      p.drawRect(r.adjusted(2, 2, -3, -3));
      p.drawText(r, Qt::AlignCenter, mark);
    }
  }
  // The ring appears only while the grid has focus and a focus cell has been set.
  if (hasFocus() && m_focus >= 0) {
    // The keyboard's cell: a dotted ring in the cell's opposite tone, inside its border.
    const QRect r = cellRect(m_focus);
    const QColor colour = ColourOfWindows(GridColours().at(m_focus));
    p.setPen(QPen(colour.lightness() < 128 ? Qt::white : Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -2, -2));
  }
}

// The first focus lands on the foreground cell, or on cell 0 when none is marked; later focus
// changes keep the cell the keyboard left.
void TColourGrid::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  if (m_focus < 0)
    m_focus = m_foreground >= 0 ? m_foreground : 0;
  update();
}

void TColourGrid::keyPressEvent(QKeyEvent *event) {
  const int count = int(GridColours().size());
  // A key can arrive before any focus cell was set, so it starts the same way focusInEvent does.
  if (m_focus < 0)
    m_focus = m_foreground >= 0 ? m_foreground : 0;
  int next = m_focus;
  switch (event->key()) {
  case Qt::Key_Left:
    // Movement stops at the edges instead of wrapping: Left in column 0 keeps the cell.
    next = m_focus % kColumns > 0 ? m_focus - 1 : m_focus;
    break;
  case Qt::Key_Right:
    next = m_focus % kColumns < kColumns - 1 ? m_focus + 1 : m_focus;
    break;
  case Qt::Key_Up:
    next = m_focus >= kColumns ? m_focus - kColumns : m_focus;
    break;
  case Qt::Key_Down:
    // Down from cell 13 would reach 17, which is past the 16 cells, so the focus stays put.
    next = m_focus + kColumns < count ? m_focus + kColumns : m_focus;
    break;
  case Qt::Key_Space:
    if ((event->modifiers() & Qt::ShiftModifier) && m_withBackground)
      setBackgroundIndex(m_focus);
    else
      setForegroundIndex(m_focus);
    // Space always emits clicked, even when the cell was already chosen and changed did not fire.
    emit clicked();
    return;
  default:
    // Other keys go to the base class, so keys such as Tab and Escape still reach the dialog.
    QWidget::keyPressEvent(event);
    return;
  }
  m_focus = next;
  update();
}

// A hit moves the keyboard's cell too. A middle click, or a right click on a grid without
// background, moves it but chooses nothing and emits no clicked.
void TColourGrid::mousePressEvent(QMouseEvent *event) {
  const int cell = cellAt(event->position().toPoint());
  if (cell < 0)
    return;
  m_focus = cell;
  if (event->button() == Qt::LeftButton)
    setForegroundIndex(cell);
  else if (event->button() == Qt::RightButton && m_withBackground)
    setBackgroundIndex(cell);
  else
    return;
  emit clicked();
}

TColourPanel::TColourPanel(QWidget *parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  // Auto-fill makes the frame paint its palette's Window colour, which setValue sets.
  setAutoFillBackground(true);
  setMinimumSize(40, 20);
}

// A negative value shows the default Window colour, meaning no colour, and value() keeps reporting
// it.
void TColourPanel::setValue(int value) {
  m_value = value;
  QPalette pal = palette();
  pal.setColor(QPalette::Window,
               value < 0 ? QPalette().color(QPalette::Window) : ColourOfWindows(value));
  setPalette(pal);
}

void TColourPanel::mouseDoubleClickEvent(QMouseEvent *event) {
  QFrame::mouseDoubleClickEvent(event);
  // A disabled panel ignores double clicks, so it cannot ask for a new colour.
  if (isEnabled())
    emit doubleClicked();
}

TUpDown::TUpDown(QLineEdit *buddy, QWidget *parent) : QWidget(parent), m_buddy(buddy) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Each arrow is half the buddy's height but at least 10 pixels. NoFocus keeps the typing focus
  // in the line edit, and auto-repeat steps again while an arrow is held.
  const int height = std::max(10, buddy->sizeHint().height() / 2);
  for (const bool up : {true, false}) {
    auto *arrow = new QToolButton(this);
    arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    arrow->setAutoRepeat(true);
    arrow->setFixedSize(16, height);
    arrow->setFocusPolicy(Qt::NoFocus);
    connect(arrow, &QToolButton::clicked, this, [this, up] { step(up ? 1 : -1); });
    layout->addWidget(arrow);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TUpDown::step(int delta) {
  bool ok = false;
  const int current = m_buddy->text().toInt(&ok);
  // Text that is not a number counts as 0, so "abc" stepped up gives 1; the result is clamped, so
  // "1000" stepped up stays 1000 and "-5" stepped down becomes 0.
  const int next = std::clamp((ok ? current : 0) + delta, Minimum, Maximum);
  m_buddy->setText(QString::number(next));
}
