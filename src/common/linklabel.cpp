// Link labels and opening web addresses.
#include "common/linklabel.h"

#include "common/weblink.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace {
// Kept as a function-local static; it stays empty until SetWebAddressOpener fills it, and
// OpenWebAddress checks it before falling back to the desktop.
std::function<void(const QUrl &)> &Opener() {
  static std::function<void(const QUrl &)> opener;
  return opener;
}
} // namespace

TLinkLabel::TLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  // Starting in the unhovered state makes the label black with no underline before the mouse ever
  // enters it.
  paintAs(false);
}

void TLinkLabel::paintAs(bool hovered) {
  m_hovered = hovered;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, hovered ? QColor(Qt::blue) : QColor(Qt::black));
  setPalette(p);
  QFont f = font();
  f.setUnderline(hovered);
  setFont(f);
}

void TLinkLabel::enterEvent(QEnterEvent *event) {
  QLabel::enterEvent(event);
  paintAs(true);
}

void TLinkLabel::leaveEvent(QEvent *event) {
  QLabel::leaveEvent(event);
  paintAs(false);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event) {
  QLabel::mouseReleaseEvent(event);
  // Only a left-button release inside the label counts, so pressing and then dragging off cancels;
  // clicked is emitted even when no address is set.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
    return;
  emit clicked();
  if (!m_address.isEmpty())
    OpenWebAddress(m_address);
}

bool OpenWebAddress(const QString &address) {
  const QUrl url = OpenableWebAddress(address);
  // An address OpenableWebAddress rejects comes back as an empty URL, so neither the test opener
  // nor the desktop is called.
  if (url.isEmpty())
    return false;
  if (Opener())
    Opener()(url);
  else
    QDesktopServices::openUrl(url);
  return true;
}

void SetWebAddressOpener(std::function<void(const QUrl &)> opener) {
  Opener() = std::move(opener);
}
