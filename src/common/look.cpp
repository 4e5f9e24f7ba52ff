// Colours, pictures, visual styles and the version text of the program.
#include "common/look.h"

#include <QApplication>
#include <QPalette>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWidget>

namespace {
int g_appliedStyle = -1;

// The Windows XP look: Fusion in the beige and blue of that desktop.
QPalette WindowsXPPalette(const QPalette &base) {
  QPalette p = base;
  p.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
  p.setColor(QPalette::Button, QColor(0xEC, 0xE9, 0xD8));
  p.setColor(QPalette::Highlight, QColor(0x31, 0x6A, 0xC5));
  p.setColor(QPalette::HighlightedText, Qt::white);
  return p;
}
} // namespace

namespace Look {

QString PicturePath(const QString &name) {
  return QStringLiteral(":/tii/%1.png").arg(name);
}

QIcon Picture(const QString &name) {
  return name.isEmpty() ? QIcon() : QIcon(PicturePixmap(name));
}

QPixmap PicturePixmap(const QString &name) {
  // Every new page's file-list entry and gutter asks again: each picture is decoded once.
  const QString path = PicturePath(name);
  QPixmap picture;
  if (!QPixmapCache::find(path, &picture)) {
    picture = QPixmap(path);
    QPixmapCache::insert(path, picture);
  }
  return picture;
}

QString VersionText() {
  return QStringLiteral("Versão ") + QStringLiteral(TARVELO_VERSION);
}

QWidget *SkyBluePanel(QWidget *child) {
  auto *panel = new QWidget;
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, SkyBlue);
  panel->setPalette(p);
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(child);
  return panel;
}

void ApplyVisualStyle(int style) {
  if (style < 0 || style > 2 || style == g_appliedStyle)
    return;
  g_appliedStyle = style;
  // setStyle(QString) lets the application create and own the style; the palette is read from
  // the style the application now holds, so no style object is ever left behind.
  QApplication::setStyle(style == 2 ? QStringLiteral("Windows") : QStringLiteral("Fusion"));
  const QPalette standard = QApplication::style()->standardPalette();
  QApplication::setPalette(style == 0 ? WindowsXPPalette(standard) : standard);
}

int AppliedVisualStyle() {
  return g_appliedStyle;
}

void ResetAppliedVisualStyle() {
  g_appliedStyle = -1;
}

} // namespace Look
