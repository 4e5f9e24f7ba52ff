// The one place that knows every subsystem: it binds their commands to a new main window and
// puts their process-wide state back to its launch values.
#pragma once

class Tfrm_TarveloPrincipal;

// Binds every subsystem's command handlers; the shell's own come from the main window.
void RegisterAllCommands(Tfrm_TarveloPrincipal &window);

// The keyword scanner follows the project window and its current page into the scanner view.
void ConnectScanner(Tfrm_TarveloPrincipal &window);

// Puts every process-wide variable of every subsystem back to its state at launch. The start-up
// sequence runs it, and so does every test before it starts a main window.
void ResetProcessState();
