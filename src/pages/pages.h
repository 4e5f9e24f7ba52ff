// Process-wide state of the open pages: the page table, the active page and the name counters.
#pragma once

#include "pages/pagetable.h"

extern TPageTable PageTable;
extern int CurrentPage;    // 1-based; 0 until the project window first shows
extern int ProjectCounter; // only grows during a run
extern int UnitCounter;
