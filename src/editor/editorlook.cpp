#include "editor/editorlook.h"

QColor ColourFromWindows(int value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QFont EditorFont(const TEditorSettings &settings) {
  // Settings that were never loaded (all zero) still give the font a new installation has.
  QFont font(settings.fontName.isEmpty() ? QStringLiteral("Courier New") : settings.fontName,
             settings.fontSize > 0 ? settings.fontSize : 10);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}
