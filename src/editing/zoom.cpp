// The zoom is Scintilla's own (points added to every style of an editor, margins included), set
// on every page editor at once instead of on the one that has the focus, and the same points on
// the message list's font. Ctrl+wheel over an editor or the list goes through here too, so no
// editor ever drifts away from the others.
#include "editing/zoom.h"

#include "common/commands.h"
#include "common/feature.h"
#include "common/sequence.h"
#include "common/toolwindows.h"
#include "editor/tgutternumbers.h"
#include "editor/tpageeditor.h"
#include "pages/everyeditor.h"
#include "pages/pagemanager.h"
#include "pages/pages.h"
#include "settings/settings.h"
#include "settings/settingsapply.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>

namespace {
const char *const BaseSizeProperty = "tarveloZoomBase";

// Ctrl+wheel over a zoomed widget: one step per notch (a touchpad's small deltas add up first).
class TZoomWheel : public QObject {
public:
  using QObject::QObject;

  static TZoomWheel *instance() {
    static QPointer<TZoomWheel> wheel;
    if (!wheel)
      wheel = new TZoomWheel(qApp);
    return wheel;
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Wheel)
      return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
      return QObject::eventFilter(watched, event);
    m_delta += wheel->angleDelta().y();
    const int steps = m_delta / QWheelEvent::DefaultDeltasPerStep;
    m_delta -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
      SetZoom(ZoomLevel() + steps);
    return true;
  }

private:
  int m_delta = 0;
};

void Watch(QWidget *widget) {
  if (!widget)
    return;
  // Wheel events reach a scroll area's viewport first.
  auto *area = qobject_cast<QAbstractScrollArea *>(widget);
  QWidget *target = area ? area->viewport() : widget;
  target->removeEventFilter(TZoomWheel::instance());
  target->installEventFilter(TZoomWheel::instance());
}

void ZoomEditor(TPageEditor *editor, int level) {
  if (!editor)
    return;
  editor->zoomTo(level);
  // The line numbers' column is as wide as the zoomed digits.
  TGutterNumbers *gutter = TGutterNumbers::of(editor);
  gutter->setOptions(gutter->options());
}

// The message list and the programs' console; the compiler feature registers both.
void ZoomPane(const char *id, int level) {
  QWidget *list = ToolWindows().pane(QLatin1String(id));
  if (!list)
    return;
  QVariant base = list->property(BaseSizeProperty);
  if (!base.isValid()) {
    if (list->font().pointSize() <= 0)
      return; // a font sized in pixels: left as it is
    base = list->font().pointSize();
    list->setProperty(BaseSizeProperty, base);
    Watch(list);
  }
  QFont font = list->font();
  font.setPointSize(ZoomedPointSize(base.toInt(), level));
  list->setFont(font);
}
} // namespace

int ZoomFloor(int fontSize) {
  if (fontSize <= 0)
    fontSize = 10; // the editors' own fallback for an unset size
  return std::clamp(ZoomReadablePoints - fontSize, ZoomMin, 0);
}

namespace {
int Bounded(int level) {
  return std::clamp(level, ZoomFloor(EditorSettings.fontSize), ZoomMax);
}
} // namespace

int ZoomLevel() {
  return Bounded(Preferences.zoom);
}

int ZoomedPointSize(int basePointSize, int level) {
  return std::max(4, basePointSize + std::clamp(level, ZoomMin, ZoomMax));
}

void SetZoom(int level) {
  Preferences.zoom = Bounded(level);
  ApplyZoom();
}

void ApplyZoom() {
  const int level = ZoomLevel();
  for (TPageEditor *editor : Pages().editors())
    ZoomEditor(editor, level);
  ZoomPane(PaneId::Messages, level);
  ZoomPane(PaneId::Console, level);
}

void InstallZoom(TFeatureHost &host) {
  host.commands.rows(QStringLiteral("exibir"), QStringLiteral("zoom"))
      .separator()
      .submenu("exibir.zoom", "Zoom", "Tamanho do texto nas páginas e na lista de mensagens");
  // Ctrl+0 goes to bookmark 0, so the normal size has Ctrl+/ (Scintilla's own key for it).
  host.commands.rows(QStringLiteral("exibir.zoom"))
      .add(QLatin1String(ZoomCmd::Ampliar), "&Ampliar", "Aumenta o texto", "Ctrl++")
      .add(QLatin1String(ZoomCmd::Reduzir), "&Reduzir", "Diminui o texto", "Ctrl+-")
      .add(QLatin1String(ZoomCmd::Normal), "Tamanho &normal", "Volta ao tamanho das configurações",
           "Ctrl+/");
  host.commands.onTriggered(QLatin1String(ZoomCmd::Ampliar), [] { SetZoom(ZoomLevel() + 1); });
  host.commands.onTriggered(QLatin1String(ZoomCmd::Reduzir), [] { SetZoom(ZoomLevel() - 1); });
  host.commands.onTriggered(QLatin1String(ZoomCmd::Normal), [] { SetZoom(0); });

  AttachToEveryEditor(host.context, [](TPageEditor *editor) {
    ZoomEditor(editor, ZoomLevel());
    Watch(editor);
  });
  // The settings are read by then, and the message list exists.
  host.startup.insertAfter(QStringLiteral("configurações"), QStringLiteral("zoom"), [] {
    ApplyZoom();
    return true;
  });
  RegisterSettingsApply(SettingApply::MainWindow, &ApplyZoom, QStringLiteral("zoom"));
}
