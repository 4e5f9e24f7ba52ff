// The settings owner's side of a change: every feature registers the step that makes one kind of
// setting take effect (the page editors, the colours, the main window), and after a change the
// owner runs, once each, the steps of the entries whose values differ.
#pragma once

#include "settings/settingstable.h"

#include <QList>

#include <functional>

// Registers the step for one kind of entry; a second registration for the same kind runs after
// the first. Steps registered under one name for several kinds run once per change however
// many of those kinds changed.
void RegisterSettingsApply(SettingApply which, std::function<void()> step,
                           const QString &name = QString());
// Forgets every step (a new main window installs its features again).
void ResetSettingsApply();

// The kinds whose entries differ between `before` and `after`, in the order of SettingApply.
QList<SettingApply> ChangedApplyKinds(TSettings &before, TSettings &after);
// Runs the registered steps of those kinds, once each, in that order; returns the kinds run.
QList<SettingApply> ApplyChangedSettings(TSettings &before, TSettings &after);
