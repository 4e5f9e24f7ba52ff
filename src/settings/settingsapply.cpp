// Apply steps registered by the features, run by the settings owner after a change.
#include "settings/settingsapply.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

namespace {
// A registered step; a non-empty name lets ApplyChangedSettings run it only once when it is
// registered under several kinds.
struct Step {
  QString name;
  std::function<void()> run;
};

// A function-local static map that holds the steps of each kind, in the order they were
// registered.
std::map<SettingApply, std::vector<Step>> &Steps() {
  static std::map<SettingApply, std::vector<Step>> steps;
  return steps;
}
} // namespace

void RegisterSettingsApply(SettingApply which, std::function<void()> step, const QString &name) {
  Steps()[which].push_back({name, std::move(step)});
}

void ResetSettingsApply() {
  Steps().clear();
}

// Entries are compared by position, so both tables must list the same entries in the same order.
// Entries with no apply kind are skipped, and each kind is added at most once. Sorting puts the
// kinds in SettingApply order.
QList<SettingApply> ChangedApplyKinds(TSettings &before, TSettings &after) {
  const QList<TSettingEntry> a = SettingsTable(before);
  const QList<TSettingEntry> b = SettingsTable(after);
  QList<SettingApply> kinds;
  for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].apply == SettingApply::None || kinds.contains(a[i].apply))
      continue;
    if (SettingValue(a[i]) != SettingValue(b[i]))
      kinds.append(a[i].apply);
  }
  // The completion list lives in its own file, outside the table; the page editors take it.
  if (!kinds.contains(SettingApply::PageEditors) &&
      before.editor.completionList != after.editor.completionList)
    kinds.append(SettingApply::PageEditors);
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

// A kind with no registered steps is skipped but still returned. Unnamed steps always run; a named
// step runs only for the first kind that reaches it.
QList<SettingApply> ApplyChangedSettings(TSettings &before, TSettings &after) {
  const QList<SettingApply> kinds = ChangedApplyKinds(before, after);
  QStringList done;
  for (SettingApply kind : kinds) {
    const auto it = Steps().find(kind);
    if (it == Steps().end())
      continue;
    for (const Step &step : it->second) {
      if (!step.name.isEmpty()) {
        if (done.contains(step.name))
          continue;
        done.append(step.name);
      }
      step.run();
    }
  }
  return kinds;
}
