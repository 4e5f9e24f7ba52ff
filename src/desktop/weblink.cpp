// The hover look is set on the label's own font and palette, so a style sheet of the dialog
// around it never hides it.
#include "desktop/weblink.h"

#include "desktop/desktoptools.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
class TWebLinkFilter : public QObject {
public:
  TWebLinkFilter(QLabel *label, std::function<QString()> address)
      : QObject(label), m_label(label), m_address(std::move(address)) {}

  void refresh() {
    m_label->setText(m_address());
    setHovered(false);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != m_label)
      return false;
    switch (event->type()) {
    case QEvent::Enter:
      setHovered(true);
      break;
    case QEvent::Leave:
      setHovered(false);
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
          m_label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        OpenDeploymentAddress(m_address());
        return true;
      }
      break;
    default:
      break;
    }
    return false;
  }

private:
  void setHovered(bool on) {
    QFont font = m_label->font();
    font.setUnderline(on);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, on ? QColor(Qt::blue) : QColor(Qt::black));
    m_label->setPalette(palette);
  }

  QLabel *m_label;
  std::function<QString()> m_address;
};
} // namespace

void MakeWebLink(QLabel *label, std::function<QString()> address) {
  if (!label)
    return;
  auto *filter = new TWebLinkFilter(label, std::move(address));
  filter->setObjectName(QStringLiteral("webLink"));
  label->installEventFilter(filter);
  label->setCursor(Qt::PointingHandCursor);
  // The text is an address, never markup from the deployment file.
  label->setTextFormat(Qt::PlainText);
  filter->refresh();
}

void RefreshWebLink(QLabel *label) {
  if (!label)
    return;
  // Only MakeWebLink gives a label's child this name.
  if (QObject *filter =
          label->findChild<QObject *>(QStringLiteral("webLink"), Qt::FindDirectChildrenOnly))
    static_cast<TWebLinkFilter *>(filter)->refresh();
}
