// Work that only the state left at the end of a command needs (re-enabling the menus, laying the
// tabs out) is done once per turn of the event loop instead of once per command.
#pragma once

#include <functional>

class QObject;

// Runs work when the event loop runs again, or just before the next input event (key, click,
// wheel, shortcut) reaches any object if that comes first, so input never meets a screen that is
// not yet as the commands left it. Nothing runs when context is gone by then. Works added in the
// same turn run in the order they were added.
void AtTurnEnd(QObject *context, std::function<void()> work);

// Runs the pending works now (for code that must see the settled screen at once).
void SettleTurn();
