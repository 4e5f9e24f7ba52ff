// The settings file tarcfg.ini and the four list files: reading, writing in place, recreating.
#include "settings/settingsfile.h"

#include "platform/safewrite.h"
#include "platform/textfile.h"
#include "settings/settingstable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

constexpr std::array<SettingsList, SettingsListCount> kLists = {
    SettingsList::Completion, SettingsList::IncludeDirs, SettingsList::ObjectDirs,
    SettingsList::UnitDirs};

// The table binds non-const pointers; writing only reads through them.
QList<TSettingEntry> tableOf(const TSettings &s) {
  return SettingsTable(const_cast<TSettings &>(s));
}

void takeFallback(const TSettingEntry &entry) {
  if (entry.fallback)
    SetSettingValue(entry, *entry.fallback);
}

QString valueText(const TSettingEntry &entry) {
  const QVariant value = SettingValue(entry);
  switch (entry.kind) {
  case SettingKind::Bool:
    return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  case SettingKind::String:
    return value.toString();
  default:
    return QString::number(value.toInt());
  }
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error) {
  QString reason;
  if (WriteFileAtomically(path, bytes, &reason))
    return true;
  *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
               .arg(QDir::toNativeSeparators(path), reason);
  return false;
}

std::optional<QByteArray> readBytes(const QString &path, QString *error) {
  QFile file(path);
  // A directory opens on Linux and reads as nothing; it is no settings file.
  if (!QFileInfo(path).isDir() && file.open(QIODevice::ReadOnly)) {
    QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError)
      return bytes;
  }
  *error = QStringLiteral("Não foi possível ler o arquivo %1: %2")
               .arg(QDir::toNativeSeparators(path),
                    QFileInfo(path).isDir() ? QStringLiteral("é uma pasta") : file.errorString());
  return std::nullopt;
}

void addError(TSettingsFileResult &result, const QString &error) {
  result.ok = false;
  if (!result.error.isEmpty())
    result.error += QLatin1Char('\n');
  result.error += error;
}

} // namespace

QString SettingsListFileName(SettingsList list) {
  switch (list) {
  case SettingsList::Completion:
    return QStringLiteral("comp.txt");
  case SettingsList::IncludeDirs:
    return QStringLiteral("dicl.txt");
  case SettingsList::ObjectDirs:
    return QStringLiteral("dobj.txt");
  case SettingsList::UnitDirs:
    break;
  }
  return QStringLiteral("dunt.txt");
}

QStringList &SettingsListOf(TSettings &s, SettingsList list) {
  switch (list) {
  case SettingsList::Completion:
    return s.editor.completionList;
  case SettingsList::IncludeDirs:
    return s.compiler.includeDirs;
  case SettingsList::ObjectDirs:
    return s.compiler.objectDirs;
  case SettingsList::UnitDirs:
    break;
  }
  return s.compiler.unitDirs;
}

const QStringList &SettingsListOf(const TSettings &s, SettingsList list) {
  return SettingsListOf(const_cast<TSettings &>(s), list);
}

void ReadSettingsIni(const TIniFile &ini, TSettings &s) {
  const QString section = SettingsSection();
  for (const TSettingEntry &entry : SettingsTable(s)) {
    if (entry.repeat)
      continue;
    const std::optional<QString> text = ini.value(section, entry.key);
    if (!text) {
      takeFallback(entry);
      continue;
    }
    if (entry.kind == SettingKind::String) {
      SetSettingValue(entry, *text);
      continue;
    }
    const std::optional<int> number = ParseIniInteger(*text);
    const bool inRange = number && (!entry.minimum || *number >= *entry.minimum) &&
                         (!entry.maximum || *number <= *entry.maximum);
    if (!inRange) {
      takeFallback(entry);
      continue;
    }
    // A flag is true for any non-zero number; a 16-bit value keeps its low 16 bits.
    if (entry.kind == SettingKind::Bool)
      SetSettingValue(entry, *number != 0);
    else
      SetSettingValue(entry, *number);
  }
}

void WriteSettingsIni(TIniFile &ini, const TSettings &s) {
  const QString section = SettingsSection();
  // The repeated key goes through here too; it finds its own line and rewrites the same value.
  for (const TSettingEntry &entry : tableOf(s))
    ini.setValue(section, entry.key, valueText(entry));
}

QByteArray ListFileBytes(const QStringList &entries) {
  QByteArray bytes;
  for (const QString &entry : entries) {
    bytes += entry.toUtf8();
    bytes += "\r\n";
  }
  return bytes;
}

QStringList ListFromBytes(const QByteArray &bytes) {
  return SplitLines(DecodeText(bytes).text);
}

TSettingsFileResult LeINI(TSettings &s, const QString &dataDir) {
  const QDir dir(dataDir);
  TSettingsFileResult result;
  const QString iniPath = dir.filePath(SettingsFileName());

  if (!QFileInfo::exists(iniPath)) {
    GravaDefault(DefaultScopeAll, s);
    const TSettingsFileResult written = GravaINI(s, dataDir);
    if (!written.ok)
      addError(result, written.error);
  }

  QString error;
  if (const std::optional<QByteArray> bytes = readBytes(iniPath, &error))
    ReadSettingsIni(TIniFile::fromBytes(*bytes), s);
  else if (QFileInfo::exists(iniPath)) // not written just now: that failure is reported already
    addError(result, error);

  for (const SettingsList list : kLists) {
    const QString path = dir.filePath(SettingsListFileName(list));
    if (QFileInfo::exists(path))
      continue;
    // Only the missing file comes back; the settings just read and the other lists stay.
    const QStringList initial =
        list == SettingsList::Completion ? BuiltInCompletionList() : QStringList();
    if (!writeAtomically(path, ListFileBytes(initial), &error))
      addError(result, error);
  }

  for (const SettingsList list : kLists) {
    const QString path = dir.filePath(SettingsListFileName(list));
    if (!QFileInfo::exists(path))
      continue; // could not be recreated; reported above
    if (const std::optional<QByteArray> bytes = readBytes(path, &error))
      SettingsListOf(s, list) = ListFromBytes(*bytes); // contents replaced, the list stays
    else
      addError(result, error);
  }
  return result;
}

TSettingsFileResult GravaINI(const TSettings &s, const QString &dataDir) {
  const QDir dir(dataDir);
  TSettingsFileResult result;
  const QString iniPath = dir.filePath(SettingsFileName());

  QString error;
  TIniFile ini;
  bool canWrite = true;
  if (QFileInfo::exists(iniPath)) {
    // Keys this program does not know, other sections and comments stay; a file that cannot be
    // read is left alone rather than replaced by one without them.
    if (const std::optional<QByteArray> bytes = readBytes(iniPath, &error)) {
      ini = TIniFile::fromBytes(*bytes);
    } else {
      addError(result, error);
      canWrite = false;
    }
  }
  if (canWrite) {
    WriteSettingsIni(ini, s);
    if (!writeAtomically(iniPath, ini.toBytes(), &error))
      addError(result, error);
  }

  for (const SettingsList list : kLists) {
    const QString path = dir.filePath(SettingsListFileName(list));
    if (!writeAtomically(path, ListFileBytes(SettingsListOf(s, list)), &error))
      addError(result, error);
  }
  return result;
}
