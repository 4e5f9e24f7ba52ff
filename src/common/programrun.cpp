// The one set of hooks, filled by the compiler feature's install.
#include "common/programrun.h"

TProgramRunHooks &ProgramRunHooks() {
  static TProgramRunHooks hooks;
  return hooks;
}
