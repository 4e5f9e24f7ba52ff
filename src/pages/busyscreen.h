// The screen disabled for the length of a page command and enabled again (with a refresh) at its
// end, however the command ends.
#pragma once

#include "common/shell.h"

class BusyScreen {
public:
  BusyScreen() { Shell().HabilitaTela(false); }
  ~BusyScreen() { Shell().HabilitaTela(true); }
  BusyScreen(const BusyScreen &) = delete;
  BusyScreen &operator=(const BusyScreen &) = delete;
};
