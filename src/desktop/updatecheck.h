// The update check: is the machine on line, is there a newer version on the maker's server, and
// the answer in the updates window. The transfer runs on a worker thread, so the window stays
// usable while a slow or silent server is waited for.
#pragma once

#include "desktop/updatedownload.h"
#include "desktop/updaterules.h"

#include <functional>

class Tfrm_atualizacoes;
struct TFeatureHost;

// What the last check found, for the run of the program.
extern TUpdateInfo UpdateInfo;
// The automatic check runs at most once per run; closing the program also sets this.
extern bool AutoUpdateCheckDone;

// 0 not on line, 1 a proxy is configured, 2 a network connection exists (OnlineStateFrom on
// this machine's environment and routes).
int IsOnline();
// Tests decide the answer; an empty function puts the machine's own answer back.
void SetOnlineProbe(std::function<int()> probe);
// Tests shorten the waits; the defaults otherwise.
void SetUpdateDownloadLimits(const TDownloadLimits &limits);

// The whole check. `done` gets false only when the update file arrived and cannot be read (the
// caller reports it); no connection, a refused login, a missing file or a server silent past
// the time limit end with true, silently for an automatic check, while a manual one says what
// happened ("Não foi possível verificar agora: …", or that the machine is not on line). A newer
// version opens the updates window when showDialog is set; "no updates" only when manual is set
// too. One check at a time: while one runs, another does nothing and `done` is not called (the menu
// command then makes the running check answer as a manual one).
void CheckForUpdates(bool showDialog, bool manual, std::function<void(bool ok)> done);
bool UpdateCheckRunning();

// The updates window, once a check has shown it; null before.
Tfrm_atualizacoes *UpdatesWindow();

// The menu command, the automatic check on the first mouse movement anywhere over the main
// window (its editors and lists included), and stopping a running check when the program closes.
void InstallUpdateCheck(TFeatureHost &host);
