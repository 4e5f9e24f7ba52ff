// The update check's flow on the interface thread; the transfer itself runs on a worker.
#include "desktop/updatecheck.h"

#include "common/commandids.h"
#include "common/commands.h"
#include "common/feature.h"
#include "common/prompts.h"
#include "common/sequence.h"
#include "common/shell.h"
#include "desktop/updatedialog.h"
#include "platform/deployment.h"
#include "platform/installation.h"
#include "settings/settings.h"
#include "settings/settingscontext.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>

#include <thread>

TUpdateInfo UpdateInfo;
bool AutoUpdateCheckDone = false;

namespace {
std::function<int()> g_onlineProbe;
TDownloadLimits g_limits;
QPointer<Tfrm_atualizacoes> g_dialog;
// Whether the running check answers as one the user asked for; the user may ask while an
// automatic one runs.
bool g_runningManual = false;

// Holds the one running transfer. It belongs to the main window: when the window goes, the
// transfer is told to stop and waited for, so no thread outlives what it reports to.
class TUpdateRunner : public QObject {
public:
  explicit TUpdateRunner(QObject *parent) : QObject(parent) {}
  ~TUpdateRunner() override { stop(); }

  bool running() const { return m_thread.joinable(); }

  void start(const TUpdateServer &server, const QString &localPath, const TDownloadLimits &limits,
             std::function<void(TDownloadResult, QString)> finished) {
    m_cancel = false;
    m_finished = std::move(finished);
    m_thread = std::thread([this, server, localPath, limits] {
      QString reason;
      const TDownloadResult result =
          DownloadUpdateFile(server, localPath, limits, &m_cancel, &reason);
      QMetaObject::invokeMethod(
          this, [this, result, reason] { finish(result, reason); }, Qt::QueuedConnection);
    });
  }

  // Stops a running transfer without reporting it.
  void stop() {
    m_cancel = true;
    m_finished = nullptr;
    if (m_thread.joinable())
      m_thread.join();
  }

private:
  void finish(TDownloadResult result, const QString &reason) {
    if (m_thread.joinable())
      m_thread.join();
    auto finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
      finished(result, reason);
  }

  std::thread m_thread;
  std::atomic<bool> m_cancel{false};
  std::function<void(TDownloadResult, QString)> m_finished;
};

QPointer<TUpdateRunner> g_runner;

QString FailureMessage(const QString &makerAddress) {
  return QStringLiteral("Não foi possível verificar atualizações, reporte este erro ao "
                        "desenvolvedor ") +
         makerAddress;
}

QString MakerAddress() {
  return ReadDeployment(SettingsInstallation().programDir).makerWebAddress;
}

// Reads the downloaded file; it goes only once it was read, so a file that cannot be read stays
// for whoever looks into the failure.
std::optional<TUpdateFileContent> ReadLocalUpdateFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const std::optional<TUpdateFileContent> content = ParseUpdateFile(file.read(g_limits.maxBytes));
  file.close();
  if (content)
    QFile::remove(path);
  return content;
}

void ShowUpdatesWindow(const TUpdateInfo &info) {
  if (!g_dialog)
    g_dialog = new Tfrm_atualizacoes(Prompts::dialogParent());
  g_dialog->Mostrar(info, MakerAddress());
  // Modal to the main window without a nested event loop: the check's end arrives from the
  // event loop and must not hold it.
  g_dialog->open();
}

void RunAutomaticCheck() {
  if (AutoUpdateCheckDone || !Preferences.checkUpdates || UpdateCheckRunning())
    return;
  AutoUpdateCheckDone = true;
  // The user did not ask for this check, so it keeps the menus: only the status bar says it
  // runs, and the window stays as usable as before while the server is waited for.
  Shell().showStatusText(QStringLiteral("Procurando por novas atualizações..."));
  CheckForUpdates(true, false, [](bool ok) {
    if (!ok)
      Prompts::instance().message(FailureMessage(MakerAddress()));
    Shell().showStatusText(QString());
  });
}

// Watches the mouse moving anywhere over the main window: its frame, its editors, its lists.
// Each widget gets the movements over itself, and most see none unless they track the mouse,
// so the watch sits on the application, which sees them all; it goes once the check ran.
class TMouseMoveWatch : public QObject {
public:
  explicit TMouseMoveWatch(QWidget *window) : QObject(window), m_window(window) {
    qApp->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseMove || type == QEvent::HoverMove) && watched->isWidgetType()) {
      if (AutoUpdateCheckDone) {
        qApp->removeEventFilter(this);
      } else if (Preferences.checkUpdates && !m_pending &&
                 static_cast<QWidget *>(watched)->window() == m_window) {
        m_pending = true;
        // After the window's own handling of the movement (its screen refresh).
        QTimer::singleShot(0, this, [this] {
          m_pending = false;
          RunAutomaticCheck();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QWidget *m_window;
  bool m_pending = false;
};
} // namespace

int IsOnline() {
  if (g_onlineProbe)
    return g_onlineProbe();
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QStringList proxies;
  for (const QString &name : ProxyVariableNames())
    proxies << env.value(name);
  auto read = [](const char *path) {
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.read(1 << 20) : QByteArray();
  };
  return OnlineStateFrom(proxies, read("/proc/net/route"), read("/proc/net/ipv6_route"));
}

void SetOnlineProbe(std::function<int()> probe) {
  g_onlineProbe = std::move(probe);
}

void SetUpdateDownloadLimits(const TDownloadLimits &limits) {
  g_limits = limits;
}

bool UpdateCheckRunning() {
  return g_runner && g_runner->running();
}

Tfrm_atualizacoes *UpdatesWindow() {
  return g_dialog;
}

void CheckForUpdates(bool showDialog, bool manual, std::function<void(bool ok)> done) {
  if (UpdateCheckRunning())
    return;
  if (IsOnline() == 0) {
    if (manual)
      Prompts::instance().message(QStringLiteral(
          "Não foi possível verificar atualizações porque você não está conectado na internet"));
    done(true);
    return;
  }
  if (!g_runner) {
    done(true);
    return;
  }
  const TDeployment deployment = ReadDeployment(SettingsInstallation().programDir);
  const TUpdateServer server{deployment.updateFtpHost, deployment.updateFtpUser,
                             deployment.updateFtpPassword};
  const QString localPath = SettingsInstallation().dataDir + QStringLiteral("atualizacao.txt");
  PrepareUpdateDownloads();
  g_runningManual = manual;
  g_runner->start(server, localPath, g_limits,
                  [showDialog, localPath, done](TDownloadResult result, const QString &reason) {
                    if (result == TDownloadResult::TooBig) {
                      done(false);
                      return;
                    }
                    if (result != TDownloadResult::Ok) {
                      // The user who asked gets an answer; an automatic check stays quiet, as it
                      // began.
                      if (result == TDownloadResult::Failed && g_runningManual)
                        Prompts::instance().message(
                            QStringLiteral("Não foi possível verificar agora: ") + reason);
                      done(true);
                      return;
                    }
                    const std::optional<TUpdateFileContent> content =
                        ReadLocalUpdateFile(localPath);
                    if (!content) {
                      done(false);
                      return;
                    }
                    UpdateInfo = UpdateInfoFor(*content, CurrentVersionNumber());
                    if (UpdateDialogWanted(UpdateInfo, showDialog, g_runningManual))
                      ShowUpdatesWindow(UpdateInfo);
                    done(true);
                  });
}

void InstallUpdateCheck(TFeatureHost &host) {
  // A new main window is a new run.
  UpdateInfo = {};
  AutoUpdateCheckDone = false;
  g_runner = new TUpdateRunner(&host.context);

  host.commands.onTriggered(QLatin1String(Cmd::VerificarAtualizacoes), [] {
    if (UpdateCheckRunning()) {
      // The automatic check is under way: it answers this request too, "no updates" included,
      // instead of a second connection.
      g_runningManual = true;
      return;
    }
    Shell().HabilitaTela(false);
    CheckForUpdates(true, true, [](bool ok) {
      if (!ok)
        Prompts::instance().message(FailureMessage(MakerAddress()));
      Shell().HabilitaTela(true);
    });
  });

  // The automatic check waits for the first movement after the start-up, when the settings
  // that allow it have been read.
  QObject *window = &host.context;
  host.startup.insertAfter(QStringLiteral("parâmetros"), QStringLiteral("verificação automática"),
                           [window] {
                             if (auto *widget = qobject_cast<QWidget *>(window))
                               new TMouseMoveWatch(widget);
                             return true;
                           });
  host.close.insertAfter(QStringLiteral("atualização encerrada"),
                         QStringLiteral("interromper atualização"), [] {
                           AutoUpdateCheckDone = true;
                           if (TUpdateRunner *runner = g_runner.get())
                             runner->stop();
                           return true;
                         });
}
