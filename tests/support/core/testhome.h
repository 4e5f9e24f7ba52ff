// HOME and the XDG folders of a test program pointed at a throw-away folder of its own, so no
// test reads or writes the user's files.
#pragma once

#include <QString>

// Sets HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR once per test
// program (Qt caches the user's folders the first time it needs them, so they cannot change
// between tests) and returns the folder that holds them, with a trailing '/'.
QString UseTestHome();
