// The table of the settings file's keys, bound to one settings record.
#pragma once

#include "settings/settings.h"

#include <QList>
#include <QString>
#include <QStringList>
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

// Where a changed value takes effect. Nothing pushes settings anywhere by itself: these say which
// refresh a caller has to run after changing the entry.
enum class SettingApply {
  None,        // read where it is used (compiler options, scanner kinds, file dialogs)
  PageEditors, // ImplantarConfigs: every page editor
  Highlighter, // ImplantarConfigs: the shared syntax colours
  ErrorLine,   // the editor that paints the error line reads it when it paints
  MainWindow,  // the main window's refresh from the settings
};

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
  // Numbers outside [minimum, maximum] read as the fallback, so a damaged file cannot give a
  // negative font size or a colour that is no colour. Only sizes and colours have a range; the
  // option numbers keep any value because their users already ignore unknown ones.
  std::optional<int> minimum;
  std::optional<int> maximum;
  // The settings dialog's controls for the entry, the main one first (an edit box before its
  // arrows); empty when the dialog shows no control for it, as for the colour scheme, which
  // its own page edits item by item.
  QStringList controls;
  SettingApply apply = SettingApply::None;
};

// Every key of the settings file, in the order the file is written, bound to s. The entries
// point into s and are valid as long as s is.
QList<TSettingEntry> SettingsTable(TSettings &s);

// The entry's variable as a QVariant of its kind (bool, int, qint16 or QString).
QVariant SettingValue(const TSettingEntry &entry);

// Stores value into the entry's variable, converted to the variable's type.
void SetSettingValue(const TSettingEntry &entry, const QVariant &value);
