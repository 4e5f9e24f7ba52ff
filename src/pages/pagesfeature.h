// The pages feature: creating, opening, saving and closing pages, the recent files, the page list,
// the external unit, the project window's menu, the Browse Inspector and its file list.
#pragma once

struct TFeature;

const TFeature &PagesFeature();

// Enable conditions other features' rows use.
bool PagesOpen();
// Pages are open and the current one can be run (it is not a unit).
bool CurrentPageRunnable();
