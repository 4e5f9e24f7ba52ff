// The tips of the day as texts: the built-in list and how an entry splits into its title and
// its text.
#pragma once

#include <QString>
#include <QStringList>

// The built-in tips in their order, each "title%text".
QStringList BuiltInTips();

struct TTip {
  QString title;
  QString text;
};
// Splits an entry at its first '%'; an entry without one is all title.
TTip SplitTip(const QString &entry);

// How many further tips "Próxima dica" gives in one run.
inline constexpr int MaxNextTips = 3;
