// The box a learner's code is compiled and run in: bubblewrap's namespaces, only the system's
// programs and libraries read-only, a fresh /tmp, /dev/shm and HOME, an empty environment and
// resource limits; as the superuser, the box runs as an ordinary user.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/resource.h>
#include <sys/types.h>

// Who runs the box. Started by an ordinary user, that user; started as the superuser, the
// user "nobody", switched to in the child before bubblewrap starts.
struct TSandboxUser {
  bool switchUser = false;
  uid_t uid = 0;
  gid_t gid = 0;
  QString name;
};

// Sets the soft and the hard limit of a resource for this process and what it starts; safe
// between fork and exec.
void SetProcessLimit(int resource, rlim_t value);

// The user for this process; empty refusal when there is one, else why there is none.
TSandboxUser SandboxUserFor(uid_t effectiveUid, QString *refusal);

// Where the private folders of a grading go: the temporary folder, unless the box's user
// (switched to from the superuser) cannot pass through it, as with a TMPDIR in the superuser's
// home; then /tmp.
QString SandboxPrivateRoot(const TSandboxUser &user);

struct TSandboxBind {
  QString source; // on the host
  QString target; // inside the box
  bool writable = false;
};

struct TSandboxLimits {
  qint64 cpuSeconds = 0;  // 0: none
  qint64 memoryBytes = 0; // address space; 0: none
  qint64 fileBytes = 0;   // largest file written; 0: none
  int processes = 0;      // processes of the box's user inside the box; 0: none
  qint64 scratchBytes = 32LL * 1024 * 1024; // each of /tmp, /dev/shm and HOME
};

struct TSandboxPlan {
  QList<TSandboxBind> binds;
  QString workDir; // inside the box; HOME when empty
  QStringList environment; // NAME=value, besides PATH, LANG and HOME
  QStringList command; // program (a path inside the box) and its arguments
  TSandboxLimits limits;
};

// HOME inside the box.
inline const QString SandboxHome = QStringLiteral("/home/aluno");

// bubblewrap's arguments for the plan (everything after the bwrap program itself). The
// process limit is set inside the box by prlimit: there it counts the box's own processes
// only, where a limit set outside would count every process of the user.
QStringList SandboxArguments(const TSandboxPlan &plan);

// The bwrap program, or empty when it is not installed.
QString SandboxProgram();

// Whether a box can be made here by this user: empty when it can, else the cause in
// Portuguese (bubblewrap missing, user namespaces refused, ...). Runs a box once.
QString SandboxUnavailableReason(const TSandboxUser &user);

// What the child does between fork and exec of bubblewrap: its own process group, the user
// switch, the resource limits (bubblewrap passes them on through its exec), core files off
// and no descriptor of ours left open. Prepared before the fork; async-signal-safe inside.
struct TSandboxChild {
  TSandboxUser user;
  TSandboxLimits limits;
  void operator()() const;
};
