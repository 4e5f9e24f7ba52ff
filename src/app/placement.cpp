// The placement file Source/tarscrcfg.ini: read at creation, written at destruction.
#include "app/placement.h"

#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/prompts.h"
#include "platform/safewrite.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

QRect ClampPlacement(const QRect &stored, const QRect &available) {
  if (available.isEmpty())
    return stored;
  const int width = qMin(stored.width(), available.width());
  const int height = qMin(stored.height(), available.height());
  const int left = qBound(available.left(), stored.left(), available.right() + 1 - width);
  const int top = qBound(available.top(), stored.top(), available.bottom() + 1 - height);
  return {left, top, width, height};
}

QString Tfrm_TarveloPrincipal::placementFile() const {
  return Installation.dataDir + QStringLiteral("tarscrcfg.ini");
}

void Tfrm_TarveloPrincipal::ReadIniSettings() {
  if (Installation.dataDir.isEmpty() || !QFileInfo::exists(placementFile()))
    return;
  QSettings ini(placementFile(), QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("Main"));
  const int left = ini.value(QStringLiteral("Left"), 0).toInt();
  const int top = ini.value(QStringLiteral("Top"), 0).toInt();
  const int width = ini.value(QStringLiteral("Width"), 0).toInt();
  const int height = ini.value(QStringLiteral("Height"), 0).toInt();
  const int maximized = ini.value(QStringLiteral("Maximized"), 0).toInt();
  if (width > 0 && height > 0) {
    const QRect stored(left, top, width, height);
    const QScreen *screen = QGuiApplication::screenAt(stored.center());
    if (!screen)
      screen = QGuiApplication::primaryScreen();
    setGeometry(ClampPlacement(stored, screen ? screen->availableGeometry() : QRect()));
  }
  if (maximized != 0)
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Tfrm_TarveloPrincipal::WriteIniSettings() {
  if (Installation.dataDir.isEmpty() || !QFileInfo(Installation.dataDir).isDir())
    return;
  // The normal rectangle, so a maximised window comes back to the size it had before.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  // Written whole through the one safe write, so a full disk keeps the old placement instead
  // of leaving an empty file; the file holds this one group only.
  const QByteArray bytes = "[Main]\nLeft=" + QByteArray::number(normal.left()) +
                           "\nTop=" + QByteArray::number(normal.top()) +
                           "\nWidth=" + QByteArray::number(normal.width()) +
                           "\nHeight=" + QByteArray::number(normal.height()) +
                           "\nMaximized=" + QByteArray::number(isMaximized() ? 1 : 0) + "\n";
  QString reason;
  if (!WriteFileAtomically(placementFile(), bytes, &reason))
    Prompts::instance().message(
        QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(placementFile(), reason));
}
