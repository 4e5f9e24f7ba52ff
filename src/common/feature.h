// What a feature folder brings to the program, declared in one place: its install entry point
// (command rows and handlers, tool windows, start-up and close steps, refresh steps) and the
// reset of its process-wide state. The program calls the installs from one list.
#pragma once

class QObject;
class TCommands;
class TSequence;
class TToolWindows;
struct TInstallation;

// The places a feature's install adds to. Each lives for one main window.
struct TFeatureHost {
  QObject &context; // lives as long as the main window: the anchor of the feature's connections
  TCommands &commands;
  TToolWindows &toolWindows;
  TSequence &startup; // named steps run once the main window is first shown
  TSequence &close;   // named steps run when the main window closes
  TSequence &autoSave; // run each time the auto-save interval runs out
  // The program folder, the data folders and the tool chain this window works with; a feature
  // hands it to the parts of its folder that need it.
  const TInstallation &installation;
};

struct TFeature {
  const char *name;
  // Declares everything the feature brings; called once for each new main window, after the
  // shell laid out its own containers and steps.
  void (*install)(TFeatureHost &host);
  // Puts the feature's process-wide state back to its launch values; null for a feature that
  // keeps none.
  void (*reset)();
};
