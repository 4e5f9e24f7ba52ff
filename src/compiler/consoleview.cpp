// Output only changes the model; the window is painted from a timer at most PaintIntervalMs
// apart, so a program printing without end costs the interface a few paints a second and not
// one per read. The colours are a DOS console's (light grey on black): crt programs are written
// for that background.
#include "compiler/consoleview.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

QColor Colour(int index, bool background) {
  static const QRgb basic[16] = {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd,
                                 0x00cdcd, 0xe5e5e5, 0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00,
                                 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
  if (index < 0)
    return background ? QColor(QRgb(0x000000)) : QColor(QRgb(0xe5e5e5));
  if (index < 16)
    return QColor(basic[index]);
  if (index < 232) {
    static const int levels[6] = {0, 95, 135, 175, 215, 255};
    const int i = index - 16;
    return QColor(levels[i / 36], levels[(i / 6) % 6], levels[i % 6]);
  }
  const int grey = 8 + 10 * (index - 232);
  return QColor(grey, grey, grey);
}

// Text, or a colour of its own (a crt screen cleared in blue shows no letter yet).
bool HasSomethingToSee(const TScreenModel &model) {
  for (int row = 0; row < model.rows(); ++row)
    for (const TCell &cell : model.line(row))
      if (cell.ch != U' ' || cell.bg >= 0 || (cell.flags & CellFlag::Reverse))
        return true;
  return false;
}

bool IsCopyKey(const QKeyEvent *key) {
  return key->key() == Qt::Key_C &&
         (key->modifiers() & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

TConsoleView::TConsoleView(QWidget *parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::IBeamCursor);
  m_paintTimer.setSingleShot(true);
  connect(&m_paintTimer, &QTimer::timeout, this, &TConsoleView::paintNow);
  fitToWindow();
}

void TConsoleView::feed(const QByteArray &bytes) {
  m_model.feed(bytes);
  const QByteArray replies = m_model.takeReplies();
  // Answers go at once: crt waits for the cursor position before it draws anything.
  if (!replies.isEmpty())
    emit input(replies);
  schedulePaint();
}

void TConsoleView::appendNote(const QStringList &lines) {
  int last = m_model.rows() - 1;
  while (last >= 0 && m_model.rowText(last).isEmpty())
    --last;
  QByteArray bytes = "\x1b[0m";
  // Below the last row the program wrote on, so its last screen stays as it was.
  if (last + 1 < m_model.rows())
    bytes += "\x1b[" + QByteArray::number(last + 2) + ";1H";
  else
    bytes += "\x1b[" + QByteArray::number(m_model.rows()) + ";1H\r\n";
  bytes += "\x1b[36m";
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0)
      bytes += "\r\n";
    bytes += lines.at(i).toUtf8();
  }
  bytes += "\x1b[0m";
  m_model.feed(bytes);
  m_model.takeReplies();
  schedulePaint();
}

void TConsoleView::clearForRun() {
  m_model.reset();
  m_anchor = m_end = TCellPoint();
  m_followBottom = true;
  m_waitingFirstOutput = true;
  fitToWindow();
  updateScrollBar();
  viewport()->update();
}

void TConsoleView::schedulePaint() {
  // The first frame of a run that has something to see goes at once. Before it, crt asks where
  // the cursor is and draws a few milliseconds after our answer: a frame for that (at most the
  // cursor moved) would only take the processor from the program, so it waits. A console the
  // user closed has no first frame to show: the limit alone applies.
  if (m_waitingFirstOutput && isVisible()) {
    if (HasSomethingToSee(m_model))
      m_paintTimer.start(0);
    else if (!m_paintTimer.isActive())
      m_paintTimer.start(PaintIntervalMs);
    return;
  }
  if (m_paintTimer.isActive())
    return;
  // Only frames of output count against the limit: the blank screen a run starts on, or the
  // window's own repaints, must not hold back a frame of the program's.
  const qint64 since =
      m_sinceOutputFrame.isValid() ? m_sinceOutputFrame.elapsed() : qint64(PaintIntervalMs);
  m_paintTimer.start(int(std::max<qint64>(0, PaintIntervalMs - since)));
}

void TConsoleView::paintNow() {
  m_sinceOutputFrame.start();
  updateScrollBar();
  viewport()->update();
}

void TConsoleView::paintPendingNow() {
  if (!m_paintTimer.isActive())
    return;
  m_paintTimer.stop();
  m_sinceOutputFrame.start();
  updateScrollBar();
  viewport()->repaint();
}

void TConsoleView::updateScrollBar() {
  QScrollBar *bar = verticalScrollBar();
  const int maximum = m_model.scrollbackSize();
  const bool follow = m_followBottom;
  bar->setRange(0, maximum);
  bar->setPageStep(m_model.rows());
  if (follow)
    bar->setValue(maximum);
  m_followBottom = follow;
}

void TConsoleView::scrollContentsBy(int, int) {
  m_followBottom = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
  viewport()->update();
}

void TConsoleView::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Colour(-1, true));
  painter.setFont(font());
  const int scrollback = m_model.scrollbackSize();
  const int first = std::clamp(verticalScrollBar()->value(), 0, scrollback);
  const TScreenLine empty;
  for (int row = 0; row < m_model.rows(); ++row) {
    const int index = first + row;
    const TScreenLine *line = nullptr;
    if (index < scrollback)
      line = &m_model.scrollbackLine(index);
    else if (index - scrollback < m_model.rows())
      line = &m_model.line(index - scrollback);
    else
      line = &empty;
    const int y = row * m_cellHeight;
    // Runs of cells that look the same are drawn in one call.
    size_t start = 0;
    while (start < line->size()) {
      const TCell &head = (*line)[start];
      size_t end = start + 1;
      QString text;
      const auto put = [&text](const TCell &cell) { TScreenModel::appendCell(text, cell); };
      put(head);
      while (end < line->size()) {
        const TCell &c = (*line)[end];
        if (c.fg != head.fg || c.bg != head.bg ||
            (c.flags & ~CellFlag::WideTail) != (head.flags & ~CellFlag::WideTail))
          break;
        put(c);
        ++end;
      }
      int fg = head.fg;
      // Bold brightens the eight basic colours, as crt's light colours expect.
      if ((head.flags & CellFlag::Bold) && fg >= 0 && fg < 8)
        fg += 8;
      QColor fore = Colour(fg, false);
      QColor back = Colour(head.bg, true);
      if (head.flags & CellFlag::Reverse)
        std::swap(fore, back);
      const QRect cells(int(start) * m_cellWidth, y, int(end - start) * m_cellWidth, m_cellHeight);
      if (back != Colour(-1, true))
        painter.fillRect(cells, back);
      if (!text.trimmed().isEmpty()) {
        QFont f = font();
        f.setBold(head.flags & CellFlag::Bold);
        f.setItalic(head.flags & CellFlag::Italic);
        f.setUnderline(head.flags & CellFlag::Underline);
        painter.setFont(f);
        painter.setPen(fore);
        // Character by character on the grid: a font's own advance never drifts the columns.
        int x = int(start) * m_cellWidth;
        size_t cell = start;
        for (const QChar ch : std::as_const(text)) {
          if (ch.isLowSurrogate())
            continue;
          while (cell < end && ((*line)[cell].flags & CellFlag::WideTail))
            ++cell;
          x = int(cell) * m_cellWidth;
          if (ch != QLatin1Char(' ')) {
            const TCell &c = (*line)[cell];
            const QString glyph = c.ch > 0xFFFF ? QString::fromUcs4(&c.ch, 1) : QString(ch);
            painter.drawText(x, y + m_ascent, glyph);
          }
          ++cell;
        }
      }
      start = end;
    }
  }
  // The selection over the text, which stays readable through it.
  if (hasSelection()) {
    const bool forward = m_anchor.line < m_end.line ||
                         (m_anchor.line == m_end.line && m_anchor.column < m_end.column);
    const TCellPoint from = forward ? m_anchor : m_end;
    const TCellPoint to = forward ? m_end : m_anchor;
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(140);
    for (int row = 0; row < m_model.rows(); ++row) {
      const qint64 n = m_model.firstLine() + first + row;
      if (n < from.line || n > to.line)
        continue;
      const int left = n == from.line ? from.column : 0;
      const int right = n == to.line ? to.column : m_model.columns();
      if (right > left)
        painter.fillRect(left * m_cellWidth, row * m_cellHeight, (right - left) * m_cellWidth,
                         m_cellHeight, shade);
    }
  }
  // The cursor, on the screen's part only.
  if (m_acceptsInput && m_model.cursorVisible()) {
    const int row = scrollback + m_model.cursorRow() - first;
    if (row >= 0 && row < m_model.rows()) {
      const QRect cell(m_model.cursorColumn() * m_cellWidth, row * m_cellHeight, m_cellWidth,
                       m_cellHeight);
      if (hasFocus()) {
        painter.fillRect(cell, QColor(QRgb(0xe5e5e5)));
      } else {
        painter.setPen(QColor(QRgb(0xe5e5e5)));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
      }
    }
  }
  ++m_paints;
  m_paintedGeneration = m_model.generation();
  if (m_waitingFirstOutput && HasSomethingToSee(m_model)) {
    m_waitingFirstOutput = false;
    emit outputShown();
  }
}

void TConsoleView::fitToWindow() {
  const QFontMetrics metrics(font());
  m_cellWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
  m_cellHeight = std::max(1, metrics.height());
  m_ascent = metrics.ascent();
  const int columns = std::max(20, viewport()->width() / m_cellWidth);
  const int rows = std::max(2, viewport()->height() / m_cellHeight);
  if (columns != m_model.columns() || rows != m_model.rows()) {
    m_model.resize(columns, rows);
    emit sizeChanged(columns, rows);
  }
  updateScrollBar();
}

void TConsoleView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  fitToWindow();
}

void TConsoleView::changeEvent(QEvent *event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    fitToWindow();
    viewport()->update();
  }
}

TConsoleView::TCellPoint TConsoleView::cellAt(const QPoint &point) const {
  const int first = std::clamp(verticalScrollBar()->value(), 0, m_model.scrollbackSize());
  // Above or below the window while dragging: the first or last row shown.
  const int row = std::clamp(point.y() < 0 ? 0 : point.y() / m_cellHeight, 0, m_model.rows() - 1);
  TCellPoint at;
  at.line = m_model.firstLine() + first + row;
  // A boundary between cells: a press on a letter's right half starts after it.
  at.column =
      std::clamp((std::max(0, point.x()) + m_cellWidth / 2) / m_cellWidth, 0, m_model.columns());
  return at;
}

bool TConsoleView::hasSelection() const {
  return m_anchor.line != m_end.line || m_anchor.column != m_end.column;
}

QString TConsoleView::selectedText() const {
  if (!hasSelection())
    return QString();
  return m_model.text(m_anchor.line, m_anchor.column, m_end.line, m_end.column);
}

void TConsoleView::copySelection() {
  const QString text = selectedText();
  if (!text.isEmpty())
    QGuiApplication::clipboard()->setText(text);
}

void TConsoleView::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) {
    m_anchor = m_end = cellAt(event->position().toPoint());
    viewport()->update();
  }
  setFocus(Qt::MouseFocusReason);
  event->accept();
}

void TConsoleView::mouseMoveEvent(QMouseEvent *event) {
  if (!(event->buttons() & Qt::LeftButton))
    return;
  const TCellPoint at = cellAt(event->position().toPoint());
  if (at.line != m_end.line || at.column != m_end.column) {
    m_end = at;
    viewport()->update();
  }
  event->accept();
}

void TConsoleView::mouseReleaseEvent(QMouseEvent *event) {
  // As on every X desktop, what is selected can be pasted with the middle button.
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::LeftButton && hasSelection() && clipboard->supportsSelection())
    clipboard->setText(selectedText(), QClipboard::Selection);
  event->accept();
}

// A double click takes the word under it (a number, a name): what a learner copies most.
void TConsoleView::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton)
    return;
  const TCellPoint at = cellAt(event->position().toPoint());
  const int cell = std::clamp(int(event->position().x()) / m_cellWidth, 0, m_model.columns() - 1);
  const TScreenLine &line = m_model.numberedLine(at.line);
  const auto inWord = [&line](int c) {
    return c >= 0 && c < int(line.size()) &&
           ((line[size_t(c)].flags & CellFlag::WideTail) || !QChar::isSpace(line[size_t(c)].ch));
  };
  if (!inWord(cell))
    return;
  int from = cell;
  int to = cell + 1;
  while (inWord(from - 1))
    --from;
  while (inWord(to))
    ++to;
  m_anchor = {at.line, from};
  m_end = {at.line, to};
  viewport()->update();
  event->accept();
}

void TConsoleView::contextMenuEvent(QContextMenuEvent *event) {
  QMenu menu(this);
  QAction *copy = menu.addAction(QStringLiteral("Copiar"), this, &TConsoleView::copySelection);
  copy->setObjectName(QStringLiteral("consoleCopiar"));
  copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
  copy->setEnabled(hasSelection());
  menu.exec(event->globalPos());
}

bool TConsoleView::focusNextPrevChild(bool) {
  return false; // Tab belongs to the program
}

QByteArray TConsoleView::KeyBytes(int key, Qt::KeyboardModifiers modifiers, const QString &text) {
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  if (alt)
    return {};
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return "\r";
  case Qt::Key_Backspace:
    return "\x7f";
  case Qt::Key_Tab:
    return "\t";
  case Qt::Key_Escape:
    return "\x1b";
  case Qt::Key_Up:
    return "\x1b[A";
  case Qt::Key_Down:
    return "\x1b[B";
  case Qt::Key_Right:
    return "\x1b[C";
  case Qt::Key_Left:
    return "\x1b[D";
  case Qt::Key_Home:
    return "\x1b[H";
  case Qt::Key_End:
    return "\x1b[F";
  case Qt::Key_Insert:
    return "\x1b[2~";
  case Qt::Key_Delete:
    return "\x1b[3~";
  case Qt::Key_PageUp:
    return "\x1b[5~";
  case Qt::Key_PageDown:
    return "\x1b[6~";
  default:
    break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
    if (ctrl)
      return {}; // Ctrl+F keys are the IDE's (Ctrl+F2 stops the program)
    static const char *const fkeys[12] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                          "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                          "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
    return fkeys[key - Qt::Key_F1];
  }
  if (ctrl) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
      return QByteArray(1, char(key - Qt::Key_A + 1));
    return {};
  }
  return text.toUtf8();
}

// The keys of a terminal's line editing reach the program even where the IDE has a shortcut
// for them; everything else with Ctrl or Alt stays the IDE's.
bool TConsoleView::event(QEvent *event) {
  if (event->type() == QEvent::ShortcutOverride && IsCopyKey(static_cast<QKeyEvent *>(event))) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::ShortcutOverride && m_acceptsInput) {
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int k = key->key();
    const bool lineEditing = mods == Qt::ControlModifier &&
                             (k == Qt::Key_C || k == Qt::Key_D || k == Qt::Key_U || k == Qt::Key_W);
    const bool plain = (mods & ~Qt::ShiftModifier) == 0 && !(k >= Qt::Key_F1 && k <= Qt::Key_F35);
    if (lineEditing || plain) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TConsoleView::keyPressEvent(QKeyEvent *event) {
  // Ctrl+Shift+C copies, as in the desktop's terminals; without Shift it stays an interrupt.
  if (IsCopyKey(event)) {
    copySelection();
    event->accept();
    return;
  }
  if (!m_acceptsInput) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const QByteArray bytes = KeyBytes(event->key(), event->modifiers(), event->text());
  if (bytes.isEmpty()) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  // Typing brings the screen back into view.
  m_followBottom = true;
  updateScrollBar();
  emit input(bytes);
  event->accept();
}
