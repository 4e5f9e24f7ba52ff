// Builds bubblewrap's command line for a learner's compile or run and prepares the child that
// starts it.
#include "grading/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

void SetProcessLimit(int resource, rlim_t value) {
  // Soft and hard limits are set equal, so the child cannot raise them again later.
  const rlimit limit{value, value};
  ::setrlimit(resource, &limit);
}

TSandboxUser SandboxUserFor(uid_t effectiveUid, QString *refusal) {
  TSandboxUser user;
  // Cleared first, so an empty refusal always means the returned user is usable.
  refusal->clear();
  if (effectiveUid != 0) {
    // Not the superuser: the box runs as the real user and group, with switchUser left false.
    user.uid = ::getuid();
    user.gid = ::getgid();
    return user;
  }
  // The superuser's programs are not held by process limits, and a box made by the superuser
  // keeps powers outside its namespace: learners' code never runs as the superuser.
  const passwd *nobody = ::getpwnam("nobody");
  // A "nobody" that maps to uid 0 would be the superuser again, so it is refused too.
  if (nobody == nullptr || nobody->pw_uid == 0) {
    *refusal = QStringLiteral("o Tarvelo foi iniciado como root e não há o usuário \"nobody\" "
                              "para executar os programas dos alunos; execute-o como um usuário "
                              "comum");
    // Returned with switchUser false; callers must check the refusal before using this user.
    return user;
  }
  user.switchUser = true;
  user.uid = nobody->pw_uid;
  user.gid = nobody->pw_gid;
  user.name = QString::fromLocal8Bit(nobody->pw_name);
  return user;
}

QString SandboxProgram() {
  for (const char *path : {"/usr/bin/bwrap", "/bin/bwrap"})
    if (QFileInfo(QString::fromLatin1(path)).isExecutable())
      return QString::fromLatin1(path);
  // The fixed paths are tried before a PATH search; empty when bwrap is nowhere.
  return QStandardPaths::findExecutable(QStringLiteral("bwrap"));
}

QStringList SandboxArguments(const TSandboxPlan &plan) {
  // One size, used for each of the three tmpfs mounts below.
  const QString size = QString::number(plan.limits.scratchBytes);
  QStringList a = {
      QStringLiteral("--unshare-all"), // user, IPC, PID, network, UTS and cgroup namespaces
      QStringLiteral("--die-with-parent"), QStringLiteral("--new-session"),
      QStringLiteral("--clearenv"), QStringLiteral("--setenv"), QStringLiteral("PATH"),
      QStringLiteral("/usr/bin:/bin"), QStringLiteral("--setenv"), QStringLiteral("LANG"),
      QStringLiteral("C.UTF-8"), QStringLiteral("--setenv"), QStringLiteral("HOME"), SandboxHome,
      QStringLiteral("--ro-bind"), QStringLiteral("/usr"), QStringLiteral("/usr")};
  // Added after --clearenv. Split at the first '=': "A=b=c" sets A to "b=c".
  for (const QString &pair : plan.environment)
    a << QStringLiteral("--setenv") << pair.section(QLatin1Char('='), 0, 0)
      << pair.section(QLatin1Char('='), 1);
  // Merged-/usr systems have these as links into /usr; older ones as folders of their own.
  for (const char *top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    const QString path = QString::fromLatin1(top);
    const QFileInfo info(path);
    if (info.isSymLink())
      a << QStringLiteral("--symlink") << info.symLinkTarget().mid(1) << path;
    else if (info.isDir())
      a << QStringLiteral("--ro-bind") << path << path;
  }
  if (QFileInfo(QStringLiteral("/etc/alternatives")).isDir())
    a << QStringLiteral("--ro-bind") << QStringLiteral("/etc/alternatives")
      << QStringLiteral("/etc/alternatives");
  a << QStringLiteral("--proc") << QStringLiteral("/proc") << QStringLiteral("--dev")
    << QStringLiteral("/dev");
  for (const QString &scratch : {QStringLiteral("/tmp"), QStringLiteral("/dev/shm"), SandboxHome})
    a << QStringLiteral("--size") << size << QStringLiteral("--tmpfs") << scratch;
  for (const TSandboxBind &bind : plan.binds)
    a << (bind.writable ? QStringLiteral("--bind") : QStringLiteral("--ro-bind")) << bind.source
      << bind.target;
  // Nothing but the scratch folders and the writable binds takes a file.
  a << QStringLiteral("--remount-ro") << QStringLiteral("/");
  // With no work folder given, the program starts in the box's home.
  a << QStringLiteral("--chdir") << (plan.workDir.isEmpty() ? SandboxHome : plan.workDir);
  a << QStringLiteral("--");
  // The process count is limited by prlimit inside the box, wrapped around the command, not by the
  // child setup.
  if (plan.limits.processes > 0)
    a << QStringLiteral("/usr/bin/prlimit")
      << QStringLiteral("--nproc=%1").arg(plan.limits.processes) << QStringLiteral("--");
  a << plan.command;
  return a;
}

QString SandboxUnavailableReason(const TSandboxUser &user) {
  // Checked in order: bwrap, then prlimit, then a real run of /usr/bin/true with the same
  // arguments and child setup. A box that cannot be made is reported here rather than at a
  // learner's first case.
  const QString bwrap = SandboxProgram();
  if (bwrap.isEmpty())
    return QStringLiteral("o bubblewrap (bwrap) não está instalado; instale o pacote "
                          "\"bubblewrap\"");
  if (!QFileInfo(QStringLiteral("/usr/bin/prlimit")).isExecutable())
    return QStringLiteral("o programa prlimit (pacote \"util-linux\") não foi encontrado");
  TSandboxPlan plan;
  plan.command = {QStringLiteral("/usr/bin/true")};
  plan.limits.processes = 4;
  QProcess probe;
  // Merged channels put bwrap's error text into readAll below.
  probe.setProcessChannelMode(QProcess::MergedChannels);
  probe.setChildProcessModifier(TSandboxChild{user, {}});
  probe.start(bwrap, SandboxArguments(plan), QIODevice::ReadOnly);
  // Waits up to 30 s; on timeout it kills the process and waits up to 5 s more so it is reaped.
  if (!probe.waitForFinished(30000)) {
    probe.kill();
    probe.waitForFinished(5000);
    return QStringLiteral("o bubblewrap não respondeu");
  }
  if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
    return QString();
  const QString said = QString::fromLocal8Bit(probe.readAll()).trimmed();
  QString cause = QStringLiteral("o bubblewrap não conseguiu criar o isolamento");
  // These words in bwrap's output point to namespaces being refused to ordinary users, so a hint
  // is added.
  if (said.contains(QStringLiteral("namespace"), Qt::CaseInsensitive) ||
      said.contains(QStringLiteral("Operation not permitted")))
    cause += QStringLiteral(" (o sistema não permite namespaces de usuário a usuários comuns; "
                            "veja kernel.unprivileged_userns_clone e "
                            "user.max_user_namespaces)");
  if (!said.isEmpty())
    cause += QStringLiteral(": ") + said;
  return cause;
}

void TSandboxChild::operator()() const {
  ::setpgid(0, 0);
  if (user.switchUser) {
    // Groups first, the user last: after setuid nothing could be changed back. A child that
    // cannot give up the superuser's rights must not go on.
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0 ||
        ::getuid() == 0 || ::geteuid() == 0)
      ::_exit(127);
  }
  // Each limit is set only when positive, while core dumps are always off.
  if (limits.cpuSeconds > 0)
    SetProcessLimit(RLIMIT_CPU, rlim_t(limits.cpuSeconds));
  if (limits.memoryBytes > 0)
    SetProcessLimit(RLIMIT_AS, rlim_t(limits.memoryBytes));
  if (limits.fileBytes > 0)
    SetProcessLimit(RLIMIT_FSIZE, rlim_t(limits.fileBytes));
  SetProcessLimit(RLIMIT_CORE, 0);
#ifdef SYS_close_range
  // Nothing we hold open reaches the box (4 = CLOSE_RANGE_CLOEXEC: closed at its exec).
  ::syscall(SYS_close_range, 3U, ~0U, 4U);
#endif
}

// A box user must be able to pass through every folder above the copy. The walk checks
// others-execute on each folder from the temp path up to just below "/", and falls back to /tmp on
// the first one that lacks it or cannot be read. For example, /home/user/tmp under a 0700
// /home/user gives /tmp.
QString SandboxPrivateRoot(const TSandboxUser &user) {
  const QString temp = QDir::tempPath();
  if (!user.switchUser)
    return temp;
  for (QString dir = temp; dir != QStringLiteral("/") && !dir.isEmpty();
       dir = QFileInfo(dir).path()) {
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
      return QStringLiteral("/tmp");
  }
  return temp;
}
