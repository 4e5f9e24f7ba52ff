// The pseudo-terminal runner. The child is made with fork and exec directly (QProcess cannot
// give a program a controlling terminal): everything it needs is prepared before the fork, since
// between fork and exec only async-signal-safe calls are allowed in a threaded program.
#include "compiler/ptyprocess.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

namespace {

constexpr int ReadChunk = 64 * 1024;
// Reads per wake-up before the event loop gets its turn (painting, keys, the Stop button).
constexpr int ReadsPerWake = 4;
constexpr int ReapIntervalMs = 20;

void SetNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

} // namespace

TPtyProcess::TPtyProcess(QObject *parent) : QObject(parent) {
  m_reaper = new QTimer(this);
  m_reaper->setInterval(ReapIntervalMs);
  connect(m_reaper, &QTimer::timeout, this, &TPtyProcess::checkEnded);
}

TPtyProcess::~TPtyProcess() {
  kill();
  closeTerminal();
  closeMaster();
}

qint64 TPtyProcess::elapsedMs() const {
  if (m_endedMs >= 0)
    return m_endedMs;
  return m_clock.isValid() ? m_clock.elapsed() : 0;
}

bool TPtyProcess::start(const QString &program, const QStringList &arguments,
                        const QString &workingDir, int columns, int rows,
                        const QStringList &environment) {
  if (isRunning()) {
    m_error = QStringLiteral("um programa já está em execução");
    return false;
  }
  closeMaster();
  m_error.clear();
  m_exitCode = 0;
  m_exitSignal = 0;
  m_endedMs = -1;
  m_pendingInput.clear();

  // Everything the child uses, made before the fork.
  const QByteArray path = QFile::encodeName(program);
  const QByteArray folder = QFile::encodeName(workingDir);
  std::vector<QByteArray> argStore;
  argStore.push_back(path);
  for (const QString &a : arguments)
    argStore.push_back(a.toLocal8Bit());
  std::vector<QByteArray> envStore;
  for (const QString &e : environment) {
    if (e.startsWith(QLatin1String("TERM=")) || e.startsWith(QLatin1String("COLUMNS=")) ||
        e.startsWith(QLatin1String("LINES=")))
      continue; // the terminal's own size and kind win over the IDE's
    envStore.push_back(e.toLocal8Bit());
  }
  envStore.push_back(QByteArrayLiteral("TERM=xterm"));
  std::vector<char *> argv;
  for (QByteArray &a : argStore)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char *> envp;
  for (QByteArray &e : envStore)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  static const char execFailed[] = "Não foi possível iniciar o programa.\r\n";
  static const char chdirFailed[] = "Não foi possível entrar na pasta do programa.\r\n";

  winsize size{};
  size.ws_col = static_cast<unsigned short>(std::clamp(columns, 1, 1000));
  size.ws_row = static_cast<unsigned short>(std::clamp(rows, 1, 1000));
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  termios mode{};
  if (::tcgetattr(slave, &mode) == 0) {
    // Backspace removes a whole accented letter, not one byte of it.
    mode.c_iflag |= IUTF8;
    // Nothing here could bring a stopped program back (there is no shell with jobs).
    mode.c_cc[VSUSP] = _POSIX_VDISABLE;
    ::tcsetattr(slave, TCSANOW, &mode);
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(master);
    ::close(slave);
    return false;
  }
  if (pid == 0) {
    ::close(master);
    // A session of its own with this terminal as its controlling one: Ctrl+C and Stop reach
    // the program and everything it starts, and nothing of the IDE.
    if (::login_tty(slave) != 0)
      ::_exit(127);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGCHLD, SIGHUP, SIGTERM, SIGWINCH})
      ::signal(sig, SIG_DFL);
    if (!folder.isEmpty() && ::chdir(folder.constData()) != 0) {
      (void)!::write(STDOUT_FILENO, chdirFailed, sizeof chdirFailed - 1);
      ::_exit(126);
    }
    ::execve(path.constData(), argv.data(), envp.data());
    (void)!::write(STDOUT_FILENO, execFailed, sizeof execFailed - 1);
    ::_exit(errno == ENOENT ? 127 : 126);
  }
  ::close(slave);
  SetNonBlocking(master);
  m_master = master;
  m_pid = pid;
  m_clock.start();
  m_readNotifier = new QSocketNotifier(qintptr(master), QSocketNotifier::Read, this);
  connect(m_readNotifier, &QSocketNotifier::activated, this, &TPtyProcess::readOutput);
  m_writeNotifier = new QSocketNotifier(qintptr(master), QSocketNotifier::Write, this);
  m_writeNotifier->setEnabled(false);
  connect(m_writeNotifier, &QSocketNotifier::activated, this, &TPtyProcess::flushInput);
  m_reaper->start();
  emit started();
  return true;
}

QString TPtyProcess::openTerminal(int columns, int rows) {
  if (isRunning() || m_slave >= 0) {
    m_error = QStringLiteral("um programa já está em execução");
    return QString();
  }
  closeMaster();
  m_error.clear();
  m_pendingInput.clear();
  winsize size{};
  size.ws_col = static_cast<unsigned short>(std::clamp(columns, 1, 1000));
  size.ws_row = static_cast<unsigned short>(std::clamp(rows, 1, 1000));
  int master = -1;
  int slave = -1;
  char name[256] = {};
  if (::openpty(&master, &slave, name, nullptr, &size) != 0) {
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    return QString();
  }
  termios mode{};
  if (::tcgetattr(slave, &mode) == 0) {
    mode.c_iflag |= IUTF8;
    mode.c_cc[VSUSP] = _POSIX_VDISABLE;
    ::tcsetattr(slave, TCSANOW, &mode);
  }
  ::fcntl(slave, F_SETFD, FD_CLOEXEC); // gdb and the compiler must not inherit our side
  SetNonBlocking(master);
  m_master = master;
  m_slave = slave;
  m_clock.start();
  m_endedMs = -1;
  m_readNotifier = new QSocketNotifier(qintptr(master), QSocketNotifier::Read, this);
  connect(m_readNotifier, &QSocketNotifier::activated, this, &TPtyProcess::readOutput);
  m_writeNotifier = new QSocketNotifier(qintptr(master), QSocketNotifier::Write, this);
  m_writeNotifier->setEnabled(false);
  connect(m_writeNotifier, &QSocketNotifier::activated, this, &TPtyProcess::flushInput);
  return QString::fromLocal8Bit(name);
}

void TPtyProcess::closeTerminal() {
  if (m_slave < 0)
    return;
  drain();
  ::close(m_slave);
  m_slave = -1;
  m_endedMs = m_clock.elapsed();
  closeMaster();
}

void TPtyProcess::readOutput() {
  if (m_master < 0)
    return;
  char buffer[ReadChunk];
  for (int i = 0; i < ReadsPerWake; ++i) {
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n > 0) {
      emit output(QByteArray(buffer, qsizetype(n)));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
      return;
    // EIO: every holder of the terminal's other side has closed it; the end comes from the
    // reaper, which reads what is left.
    if (m_readNotifier)
      m_readNotifier->setEnabled(false);
    checkEnded();
    return;
  }
}

void TPtyProcess::drain() {
  if (m_master < 0)
    return;
  char buffer[ReadChunk];
  // Bounded: a child left behind that writes without end cannot keep us here.
  for (int i = 0; i < 64; ++i) {
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR)
        continue;
      return;
    }
    emit output(QByteArray(buffer, qsizetype(n)));
  }
}

void TPtyProcess::write(const QByteArray &bytes) {
  if (m_master < 0 || (!isRunning() && m_slave < 0))
    return;
  m_pendingInput += bytes;
  flushInput();
}

void TPtyProcess::flushInput() {
  while (!m_pendingInput.isEmpty() && m_master >= 0) {
    const ssize_t n = ::write(m_master, m_pendingInput.constData(), size_t(m_pendingInput.size()));
    if (n > 0) {
      m_pendingInput.remove(0, qsizetype(n));
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == EAGAIN) {
      // The terminal's input queue is full (a program not reading): the rest goes when it
      // reads.
      if (m_writeNotifier)
        m_writeNotifier->setEnabled(true);
      return;
    }
    m_pendingInput.clear();
  }
  if (m_writeNotifier)
    m_writeNotifier->setEnabled(false);
}

void TPtyProcess::setWindowSize(int columns, int rows) {
  if (m_master < 0)
    return;
  winsize size{};
  size.ws_col = static_cast<unsigned short>(std::clamp(columns, 1, 1000));
  size.ws_row = static_cast<unsigned short>(std::clamp(rows, 1, 1000));
  ::ioctl(m_master, TIOCSWINSZ, &size);
}

void TPtyProcess::stop(int graceMs) {
  if (!isRunning())
    return;
  const pid_t group = pid_t(m_pid);
  ::kill(-group, SIGINT);
  // The group outlives its leader when the program started children; the kill goes to the
  // group either way, and does nothing once nobody is left in it.
  QTimer::singleShot(graceMs, this, [group] { ::kill(-group, SIGKILL); });
}

void TPtyProcess::kill() {
  if (!isRunning())
    return;
  const pid_t pid = pid_t(m_pid);
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  m_pid = 0;
  m_reaper->stop();
  m_endedMs = m_clock.elapsed();
  m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  m_exitSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

void TPtyProcess::checkEnded() {
  if (!isRunning())
    return;
  int status = 0;
  const pid_t done = ::waitpid(pid_t(m_pid), &status, WNOHANG);
  if (done == 0)
    return;
  m_pid = 0;
  m_reaper->stop();
  m_endedMs = m_clock.elapsed();
  if (done > 0) {
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    m_exitSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  } else {
    m_exitCode = 0;
    m_exitSignal = 0;
  }
  // Whatever it wrote just before it ended is still in the terminal.
  drain();
  closeMaster();
  emit finished(m_exitCode, m_exitSignal);
}

void TPtyProcess::closeMaster() {
  // The end may be found inside a notifier's own call: it goes once that call is over.
  for (QSocketNotifier *notifier : {m_readNotifier, m_writeNotifier}) {
    if (notifier) {
      notifier->setEnabled(false);
      notifier->deleteLater();
    }
  }
  m_readNotifier = nullptr;
  m_writeNotifier = nullptr;
  if (m_master >= 0)
    ::close(m_master);
  m_master = -1;
}
