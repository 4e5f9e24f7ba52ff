// Which routine of a Pascal source is nested in which: gdb cannot see an enclosing routine's
// variables from a nested one, so they are read in the enclosing routine's own frame.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// Each nested routine's name (upper case) mapped to the routine it is declared in (upper
// case). Routines at the program's level are not in the map.
QHash<QString, QString> RoutineParents(QStringView source);
