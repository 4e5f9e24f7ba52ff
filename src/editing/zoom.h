// Classroom zoom: one size step for every page editor and the message list together, kept in the
// settings between runs, changed by the Exibir menu's entries, their keys and Ctrl+wheel.
#pragma once

#include <QString>

class QObject;
class QWidget;
struct TFeatureHost;

// Points added to the fonts, within the setting's range.
inline constexpr int ZoomMin = -5;
inline constexpr int ZoomMax = 20;

// The Exibir menu's entries.
namespace ZoomCmd {
inline constexpr char Ampliar[] = "zoomAmpliar";
inline constexpr char Reduzir[] = "zoomReduzir";
inline constexpr char Normal[] = "zoomNormal";
} // namespace ZoomCmd

// Below this many points a classroom projector (or a learner) cannot read the code.
inline constexpr int ZoomReadablePoints = 8;
// The smallest step for an editor font of fontSize points: none smaller than readable, and never
// above 0 (a font set small in the settings stays as chosen).
int ZoomFloor(int fontSize);

// The step now in force (the setting, within the floor for the editors' font).
int ZoomLevel();
// Sets the step (kept within the range and the floor) and shows every editor and the message list in it.
void SetZoom(int level);
// Shows every editor and the message list in the setting's step (after the settings were read).
void ApplyZoom();
// The message list's font point size for a step, from the size it had before any zoom.
int ZoomedPointSize(int basePointSize, int level);

// Declares the entries and their keys, follows new pages and the message list.
void InstallZoom(TFeatureHost &host);
