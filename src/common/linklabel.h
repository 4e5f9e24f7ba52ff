// A label that behaves as a web link: blue and underlined while the mouse is over it, black
// without underline when it leaves, and a click opens its address in the desktop's browser.
#pragma once

#include <QLabel>

#include <functional>

class TLinkLabel : public QLabel {
  Q_OBJECT
public:
  explicit TLinkLabel(const QString &text, QWidget *parent = nullptr);
  // What a click opens; empty opens nothing.
  void setAddress(const QString &address) { m_address = address; }
  QString address() const { return m_address; }
  bool hovered() const { return m_hovered; }

signals:
  void clicked();

protected:
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void paintAs(bool hovered);
  QString m_address;
  bool m_hovered = false;
};

// Opens `address` in the desktop's browser when it is an http, https or ftp address
// (OpenableWebAddress); anything else opens nothing. True when it was handed on.
bool OpenWebAddress(const QString &address);
// Tests catch the addresses instead of starting a browser; an empty function puts the desktop
// back.
void SetWebAddressOpener(std::function<void(const QUrl &)> opener);
