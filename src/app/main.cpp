// Program entry: creates the main window, shows the splash while the other windows are created,
// then runs the event loop; the main window's first showing runs the start-up sequence.
#include "app/commandlinename.h"
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "app/ttlaguarde.h"
#include "grading/batchmode.h"
#include "common/filenames.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QResource>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <vector>

int main(int argc, char *argv[]) {
  // --compilar, --verificar, --help and --version answer on the terminal and open no window.
  if (const int batchResult = RunBatchMode(argc, argv); batchResult >= 0)
    return batchResult;

  QElapsedTimer sinceLaunch;
  sinceLaunch.start();

  QApplication app(argc, argv);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  QApplication::setApplicationName(QStringLiteral("Tarvelo"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tarvelo"));
  QApplication::setOrganizationName(QStringLiteral("Morvek Technology"));
  QApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("tarvelo"));

  // Qt's own dialog texts (Sim/Não, Cancelar, file dialogs) in Portuguese.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslator);

  Installation = TInstallation::forProgramDir(QApplication::applicationDirPath());
  // The pictures of menus, toolbars and file types; a missing library is reported by the
  // installation check once the window is up.
  QResource::registerResource(Installation.iconLibrary);

  auto *mainWindow = new Tfrm_TarveloPrincipal;
  frm_TarveloPrincipal = mainWindow;
  // Only the first argument counts. A relative name is made absolute here, since later work
  // (compiling, for one) runs in other folders.
  if (argc > 1) {
    const QString name = QFile::decodeName(argv[1]);
    const QFileInfo argument(name);
    mainWindow->setCommandLineFile(argument.exists() ? argument.absoluteFilePath()
                                                     : argument.filePath());
    // A byte that is not UTF-8 does not survive the way to a Qt string and back: the file could
    // be neither opened nor saved under its own name.
    SetUnusableCommandLineName(UnusableFileName(QByteArray(argv[1])));
  }

  // The splash belongs to the main window, which lives for the whole run.
  TlAguarde = new TTlAguarde(mainWindow);
  // The windows created behind the splash, in their order; each one steps the bar.
  const std::vector<std::function<QObject *()>> modules;
  ShowWaitWindow(QStringLiteral("Tarvelo"), QStringLiteral("Aguarde, inicializando o sistema"),
                 1 + int(modules.size()));
  TlAguarde->raise();
  TlAguarde->activateWindow();
  StepWaitWindow(0);
  for (const auto &create : modules) {
    if (!CheckModuleCreated(create())) {
      delete mainWindow;
      return 1;
    }
  }
  TlAguarde->close();
  QApplication::restoreOverrideCursor(); // the one ShowWaitWindow set
  QApplication::restoreOverrideCursor(); // the one set at launch

  // For start-up measurements: leave as soon as the window is ready.
  if (qEnvironmentVariableIsSet("TARVELO_QUIT_WHEN_READY")) {
    auto *probe = new QTimer(mainWindow);
    QObject::connect(probe, &QTimer::timeout, mainWindow, [&sinceLaunch] {
      if (!StartupDone)
        return;
      fprintf(stderr, "tarvelo: ready after %lld ms\n", sinceLaunch.elapsed());
      QCoreApplication::exit(0);
    });
    probe->start(1);
  }

  mainWindow->show();
  const int result = QApplication::exec();
  delete mainWindow;
  return result;
}
