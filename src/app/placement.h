// The main window's placement between runs, and the rule that keeps a stored placement on the
// screen.
#pragma once

#include <QRect>

// Fits a stored window rectangle into the available screen area: at most the area's size, and
// moved inside it, so a damaged placement file can neither make a giant window nor put the window
// out of sight. An empty `available` leaves the rectangle as it is.
QRect ClampPlacement(const QRect &stored, const QRect &available);
