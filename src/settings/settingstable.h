// The table of the settings file's keys, bound to one settings record.
#pragma once

#include "settings/settings.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <variant>

// The settings file has a single section.
inline QString SettingsSection() {
  return QStringLiteral("CONFIG");
}

// Which reset touches the entry: the window group is left alone by GravaDefault's scope 2.
enum class SettingGroup { Settings, Window };

// How the value is kept in memory. A Colour is an int holding a Windows colour 0x00BBGGRR, which
// window code must convert before use; it is stored in the file like any other int.
enum class SettingKind { Bool, Int, Int16, Colour, String };

using SettingTarget = std::variant<bool *, int *, qint16 *, QString *>;

struct TSettingEntry {
  QString key;
  SettingGroup group = SettingGroup::Settings;
  SettingKind kind = SettingKind::Int;
  SettingTarget target;
  QVariant freshDefault;            // what GravaDefault sets
  std::optional<QVariant> fallback; // what a missing key reads as; nullopt keeps the value
  // A key written a second time at this place in the file. It points at the same variable as
  // its first entry and is not read or reset on its own.
  bool repeat = false;
};

// Every key of the settings file, in the order the file is written, bound to s. The entries
// point into s and are valid as long as s is.
QList<TSettingEntry> SettingsTable(TSettings &s);

// The entry's variable as a QVariant of its kind (bool, int, qint16 or QString).
QVariant SettingValue(const TSettingEntry &entry);

// Stores value into the entry's variable, converted to the variable's type.
void SetSettingValue(const TSettingEntry &entry, const QVariant &value);
