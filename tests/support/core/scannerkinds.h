// Scanner settings with every structure kind listed, for the scanner's tests.
#pragma once

#include "settings/settings.h"

inline TScannerKinds AllKinds() {
  TScannerKinds k;
  for (bool *f :
       {&k.programs, &k.functions, &k.procedures, &k.constructors, &k.destructors, &k.forLoops,
        &k.whileLoops, &k.repeatLoops, &k.types, &k.classes, &k.interfaces, &k.implementations,
        &k.properties, &k.finalizations, &k.initializations, &k.cases, &k.ifs})
    *f = true;
  return k;
}
