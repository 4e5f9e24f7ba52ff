// The settings file tarcfg.ini and the four list files: reading, writing in place, recreating.
#pragma once

#include "settings/inifile.h"
#include "settings/settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a read or write of the settings files did. Failures never stop the program: the caller
// shows error (Portuguese, one line per file) and carries on with the settings in memory.
struct TSettingsFileResult {
  bool ok = true;
  QString error;
};

inline QString SettingsFileName() {
  return QStringLiteral("tarcfg.ini");
}

// The list files in the order they are checked, written and read.
enum class SettingsList { Completion, IncludeDirs, ObjectDirs, UnitDirs };
inline constexpr int SettingsListCount = 4;
QString SettingsListFileName(SettingsList list); // "comp.txt", "dicl.txt", "dobj.txt", "dunt.txt"
QStringList &SettingsListOf(TSettings &s, SettingsList list);
const QStringList &SettingsListOf(const TSettings &s, SettingsList list);

// Reads every key of the table from the CONFIG section into s. A missing key, a value that is
// not a number where a number belongs, or a number outside the entry's range gives the entry's
// fallback (or keeps the variable, for the one key without a fallback).
void ReadSettingsIni(const TIniFile &ini, TSettings &s);

// Writes every key of the table into the CONFIG section of ini, in the table's order: keys the
// document has are replaced where they stand, the others are added at the section's end.
// Booleans as 1/0, numbers in decimal, strings as they are.
void WriteSettingsIni(TIniFile &ini, const TSettings &s);

// One entry per line, each ended by CR LF; an empty list is an empty file.
QByteArray ListFileBytes(const QStringList &entries);
// CR, LF or CR LF end an entry; a last entry without a line break counts.
QStringList ListFromBytes(const QByteArray &bytes);

// Makes sure the settings file and the list files exist in dataDir, then reads them into s.
// - No tarcfg.ini: s is reset to the fresh defaults (GravaDefault(0)) and GravaINI writes them.
// - A missing list file is recreated on its own (comp.txt with the built-in entries, the others
//   empty); the settings just read stay as they are.
// - A file that cannot be read leaves its part of s unchanged and is reported.
TSettingsFileResult LeINI(TSettings &s, const QString &dataDir);

// Writes tarcfg.ini (updating an existing file in place) and then the four list files, each
// replaced atomically, so a failed write leaves the old file whole. A file that fails does not
// stop the others.
TSettingsFileResult GravaINI(const TSettings &s, const QString &dataDir);
