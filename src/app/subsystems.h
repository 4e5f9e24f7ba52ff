// The one place that knows every feature: the list their installs and resets are called from.
#pragma once

#include <vector>

struct TFeature;
struct TFeatureHost;

// Every feature, in install order: a feature places its steps and rows relative to those of
// the features before it.
const std::vector<const TFeature *> &AllFeatures();

// Forgets what the features declared for an earlier main window and installs every feature
// into `host`.
void InstallFeatures(TFeatureHost &host);

// Puts every process-wide variable of every subsystem back to its state at launch. The start-up
// sequence runs it, and so does every test before it starts a main window.
void ResetProcessState();
