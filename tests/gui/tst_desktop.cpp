// The program on the user's desktop, checked with the desktop's own tools in the test's private
// HOME and XDG folders: file types (xdg-mime, gio), the first-run welcome, launchers started
// through a real desktop-entry launcher, the tools of "Ferramentas" and the web links.
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "desktop/desktopentry.h"
#include "desktop/filetypes.h"
#include "desktop/shortcuts.h"
#include "desktop/tfrm_bemvindo.h"
#include "mainwindowfixture.h"
#include "menuwalk.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "platform/installation.h"
#include "settings/tfrm_config.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString DataHome() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// One line of a desktop tool's answer, run as the user would, without a shell.
QString Ask(const QString &program, const QStringList &arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000))
    return QStringLiteral("(no answer)");
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString Filetype(const QString &file) {
  return Ask(QStringLiteral("xdg-mime"),
             {QStringLiteral("query"), QStringLiteral("filetype"), file});
}
QString GioContentType(const QString &file) {
  const QString info = Ask(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                                   QStringLiteral("standard::content-type"), file});
  const int at = info.indexOf(QStringLiteral("standard::content-type: "));
  return at < 0 ? info : info.mid(at + 24).section(QLatin1Char('\n'), 0, 0).trimmed();
}
QString DefaultFor(const QString &mimeType) {
  return Ask(QStringLiteral("xdg-mime"),
             {QStringLiteral("query"), QStringLiteral("default"), mimeType});
}

// Every file under the user's data folder and the mimeapps.list text, except the database that
// update-mime-database regenerates from the packages.
QStringList UserFiles() {
  QStringList files;
  QDirIterator it(DataHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  const QString mimeDir = DataHome() + QStringLiteral("/mime/");
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.startsWith(mimeDir) || path.startsWith(mimeDir + QStringLiteral("packages/")))
      files << path.mid(DataHome().size());
  }
  QFile list(MimeAppsListPath());
  if (list.open(QIODevice::ReadOnly))
    files << QStringLiteral("mimeapps.list: ") + QString::fromUtf8(list.readAll());
  files.sort();
  return files;
}

// The desktop entry and MIME package the Debian package installs, from the repository.
QByteArray Resource(const char *relative) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/../../resources/") + QLatin1String(relative));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("no resource %s", relative);
  return file.readAll();
}
QByteArray PackagedEntry() {
  return Resource("tarvelo.desktop");
}

// A system data folder ($XDG_DATA_DIRS) as a package leaves it, before the system's own, for
// the life of the object; the desktop's MIME database is built for it as the package's trigger
// would.
class SystemData {
public:
  SystemData(const QByteArray &entry, bool package) : m_old(qgetenv("XDG_DATA_DIRS")) {
    const QString root = m_dir.path();
    QDir().mkpath(root + QStringLiteral("/applications"));
    QDir().mkpath(root + QStringLiteral("/mime/packages"));
    const auto write = [](const QString &path, const QByteArray &bytes) {
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    };
    if (!entry.isEmpty())
      write(root + QStringLiteral("/applications/tarvelo.desktop"), entry);
    if (package) {
      write(root + QStringLiteral("/mime/packages/tarvelo.xml"),
            Resource("package/tarvelo-mime.xml"));
      QProcess update;
      update.start(QStringLiteral("update-mime-database"), {root + QStringLiteral("/mime")});
      if (!update.waitForFinished(30000) || update.exitCode() != 0)
        qFatal("update-mime-database failed");
    }
    qputenv("XDG_DATA_DIRS", (root + QStringLiteral(":/usr/local/share:/usr/share")).toLocal8Bit());
  }
  ~SystemData() {
    if (m_old.isNull())
      qunsetenv("XDG_DATA_DIRS");
    else
      qputenv("XDG_DATA_DIRS", m_old);
  }

private:
  QTemporaryDir m_dir;
  QByteArray m_old;
};

void UnregisterAll() {
  for (int kind = 1; kind <= 3; ++kind)
    QCOMPARE(RegisterFileType(false, kind), QString());
}

// A sample file of each kind, in a folder of the test's own.
QString Sample(const QTemporaryDir &dir, const QString &extension) {
  const QString path = dir.filePath(QStringLiteral("exemplo") + extension);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write("program exemplo;\nbegin\nend.\n");
  return path;
}

// The welcome dialog as a user answers it: clears the boxes named `cleared`, then presses
// `button`. What it showed is kept for the test.
struct WelcomeScript {
  QStringList cleared;
  QString button; // "bt_iniciar" or "Button1"
  int shown = 0;
  QString status;
  void install() {
    SetWelcomeRunner([this](Tfrm_bemvindo &dialog) {
      ++shown;
      dialog.open();
      for (const QString &name : std::as_const(cleared))
        dialog.findChild<QCheckBox *>(name)->setChecked(false);
      QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
      status = dialog.lb_status->text();
      return dialog.result();
    });
  }
};

Tfrm_config *OpenExtensions(MainWindowFixture &f) {
  QAction *entry = MenuEntry(f.window(), QStringLiteral("&Opções > Extensões etc."));
  if (!entry)
    return nullptr;
  entry->trigger();
  Tfrm_config *dialog = SettingsDialog();
  return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Web addresses the desktop was asked to open.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  QStringList opened;
public slots:
  void open(const QUrl &url) { opened << url.toString(); }
};

const QByteArray kDeployment = "[web]\nproduto=https://produto.test/tarvelo\n"
                               "fabricante=https://fabricante.test/\n"
                               "compilador=https://compilador.test/fpc\n";

// A script that writes its working folder and its arguments, one a line, to `record`.
void WriteRecorder(const QString &path, const QString &record) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QString text =
      QStringLiteral("#!/bin/sh\n{ printf '%s\\n' \"$PWD\"; for a in \"$@\"; do "
                     "printf '%s\\n' \"$a\"; done; } > '%1.tmp'\n/bin/mv '%1.tmp' '%1'\n")
          .arg(record);
  file.write(text.toUtf8());
  file.close();
  QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner));
}

QStringList Lines(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

} // namespace

class TstDesktop : public QObject {
  Q_OBJECT
private slots:
  void init() {
    // Each test starts from a user without associations, launchers or first-run record.
    TestInstallation here; // points HOME and the XDG folders at the test program's own
    UnregisterAll();
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvek Technology"),
              QStringLiteral("Tarvelo"))
        .clear();
  }
  void cleanup() {
    // A script's runner must not outlive the script.
    SetWelcomeRunner([](Tfrm_bemvindo &) { return int(QDialog::Accepted); });
  }

  // The desktop itself says which type a file is and which entry opens it.
  void registeredTypesAreTheDesktops_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("mimeType");
    QTest::newRow("projects") << 1 << ".tpr"
                              << "application/x-tarvelo-project";
    QTest::newRow("units") << 2 << ".tun"
                           << "application/x-tarvelo-unit";
    QTest::newRow("pascal") << 3 << ".pas"
                            << "text/x-pascal";
  }
  void registeredTypesAreTheDesktops() {
    QFETCH(int, kind);
    QFETCH(QString, extension);
    QFETCH(QString, mimeType);
    TestInstallation installation;
    QTemporaryDir files;
    const QString sample = Sample(files, extension);
    QVERIFY(!IsFileTypeRegistered(kind));
    QCOMPARE(RegisterFileType(true, kind), QString());
    QVERIFY(IsFileTypeRegistered(kind));
    QCOMPARE(GioContentType(sample), mimeType);
    if (!QStandardPaths::findExecutable(QStringLiteral("mimetype")).isEmpty())
      QCOMPARE(Filetype(sample), mimeType); // xdg-mime reads the MIME database through it
    QCOMPARE(DefaultFor(mimeType), FileTypesDesktopEntryName());
    // The entry that opens it names the type and starts this program with the file.
    QFile entry(FileTypesDesktopEntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    QVERIFY2(text.contains(QStringLiteral("MimeType=") + mimeType + QLatin1Char(';')),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Exec=") +
                           DesktopExecArgument(QCoreApplication::applicationFilePath()) +
                           QStringLiteral(" %f")),
             qPrintable(text));
    QVERIFY(QFile::exists(MimeIconPath(kind)));
  }

  // Unregistering units takes .tun away from us and leaves the others; registering again
  // brings it back; unregistering everything leaves the user's files as they were.
  void unregisterRemovesWhatRegisterMade() {
    TestInstallation installation;
    QTemporaryDir files;
    const QString unit = Sample(files, QStringLiteral(".tun"));
    const QString project = Sample(files, QStringLiteral(".tpr"));
    QFile list(MimeAppsListPath());
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\ntext/html=navegador.desktop;\n");
    list.close();
    const QStringList before = UserFiles();
    for (int kind = 1; kind <= 3; ++kind)
      QCOMPARE(RegisterFileType(true, kind), QString());

    QCOMPARE(RegisterFileType(false, 2), QString());
    QVERIFY(!IsFileTypeRegistered(2));
    QVERIFY(GioContentType(unit) != QStringLiteral("application/x-tarvelo-unit"));
    QVERIFY(DefaultFor(QStringLiteral("application/x-tarvelo-unit")) !=
            FileTypesDesktopEntryName());
    QCOMPARE(GioContentType(project), QStringLiteral("application/x-tarvelo-project"));
    QCOMPARE(DefaultFor(QStringLiteral("application/x-tarvelo-project")),
             FileTypesDesktopEntryName());

    QCOMPARE(RegisterFileType(true, 2), QString());
    QCOMPARE(GioContentType(unit), QStringLiteral("application/x-tarvelo-unit"));
    QCOMPARE(DefaultFor(QStringLiteral("application/x-tarvelo-unit")), FileTypesDesktopEntryName());

    UnregisterAll();
    QCOMPARE(UserFiles(), before);
  }

  void mimeAppsListEdits_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("after");
    const QString t = QStringLiteral("text/x-pascal=");
    QTest::newRow("new file") << "" << true << "[Default Applications]\n" + t + "nosso.desktop;\n";
    QTest::newRow("section added after others")
        << "[Added Associations]\na/b=x.desktop;\n"
        << true
        << "[Added Associations]\na/b=x.desktop;\n\n[Default Applications]\n" + t +
               "nosso.desktop;\n";
    QTest::newRow("line added before next section")
        << "[Default Applications]\na/b=x.desktop;\n\n[Outra]\nk=v\n"
        << true
        << "[Default Applications]\na/b=x.desktop;\n" + t + "nosso.desktop;\n\n[Outra]\nk=v\n";
    QTest::newRow("ours goes first, others kept")
        << "[Default Applications]\n" + t + "geany.desktop;nosso.desktop;\n"
        << true << "[Default Applications]\n" + t + "nosso.desktop;geany.desktop;\n";
    QTest::newRow("removed from its line")
        << "[Default Applications]\n" + t + "nosso.desktop;geany.desktop;\n"
        << false << "[Default Applications]\n" + t + "geany.desktop;\n";
    QTest::newRow("line of ours alone goes")
        << "[Default Applications]\na/b=x.desktop;\n" + t + "nosso.desktop;\n"
        << false << "[Default Applications]\na/b=x.desktop;\n";
    QTest::newRow("same type in another section untouched")
        << "[Added Associations]\n" + t + "nosso.desktop;\n"
        << false << "[Added Associations]\n" + t + "nosso.desktop;\n";
  }
  void mimeAppsListEdits() {
    QFETCH(QString, before);
    QFETCH(bool, set);
    QFETCH(QString, after);
    QCOMPARE(EditMimeAppsList(before, QStringLiteral("text/x-pascal"),
                              QStringLiteral("nosso.desktop"), set),
             after);
  }

  // A first run with every box cleared still takes the old associations away, thanks the user
  // and goes on; the next start does not welcome again.
  void welcomeWithBoxesClearedRemovesOldAssociations() {
    MainWindowFixture f;
    for (int kind = 1; kind <= 3; ++kind)
      QCOMPARE(RegisterFileType(true, kind), QString());
    WelcomeScript script{{"ch_projetos", "ch_units", "ch_pascal"}, "bt_iniciar"};
    script.install();
    f.start();
    QCOMPARE(script.shown, 1);
    QVERIFY(StartupDone);
    for (int kind = 1; kind <= 3; ++kind)
      QVERIFY2(!IsFileTypeRegistered(kind), qPrintable(QString::number(kind)));
    QVERIFY(!QFile::exists(FileTypesDesktopEntryPath()));
    QCOMPARE(script.status, QStringLiteral("Registro verificado com sucesso."));
    QCOMPARE(f.prompts().messages(),
             QStringList{"Muito obrigado por utilizar produtos da Morvek Technology"});
    QVERIFY(DataFolderMark::exists(f.installation().dataDir()));
    f.start();
    QCOMPARE(script.shown, 1);
  }

  void welcomeRegistersTheCheckedKinds() {
    MainWindowFixture f;
    WelcomeScript script{{"ch_units"}, "bt_iniciar"};
    script.install();
    f.start();
    QVERIFY(IsFileTypeRegistered(1));
    QVERIFY(!IsFileTypeRegistered(2));
    QVERIFY(IsFileTypeRegistered(3));
    QCOMPARE(script.status, QStringLiteral("Extensões .pas registradas com sucesso."));
    QCOMPARE(DefaultFor(QStringLiteral("application/x-tarvelo-project")),
             FileTypesDesktopEntryName());
  }

  // "Sair" ends the program before anything is recorded: the data folder keeps its files, and
  // the next start is a first run again.
  void welcomeSairEndsAndRecordsNothing() {
    MainWindowFixture f;
    WelcomeScript script{{}, "Button1"};
    script.install();
    f.start([](TestInstallation &i) {
      i.writeFile(QStringLiteral("Source/tarcfg.ini"), "[Geral]\nvelho=1\r\n");
    });
    QCOMPARE(script.shown, 1);
    QVERIFY(f.window()->programEnded());
    QVERIFY(!StartupDone);
    QVERIFY(!frm_Child);
    QVERIFY(!DataFolderMark::exists(f.installation().dataDir()));
    QVERIFY(!FirstRunStore::exists());
    QVERIFY(QFile::exists(f.installation().dataDir() + QStringLiteral("tarcfg.ini")));
    for (int kind = 1; kind <= 3; ++kind)
      QVERIFY(!IsFileTypeRegistered(kind));
    QVERIFY(f.prompts().messages().isEmpty());
    f.start();
    QCOMPARE(script.shown, 2);
  }

  // What the package installs for every user counts only when it names our types: the desktop
  // entry must list a kind's type and our MIME package must define it. Plain .pas files never
  // count: the package leaves their default application to each user.
  void systemWideKinds_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("package");
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("as packaged") << PackagedEntry() << true << QList<bool>{true, true, false};
    QTest::newRow("entry without the package")
        << PackagedEntry() << false << QList<bool>{false, false, false};
    QTest::newRow("package without the entry")
        << QByteArray() << true << QList<bool>{false, false, false};
    QTest::newRow("an entry naming only .pas")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Tarvelo\nExec=tarvelo %F\n"
                      "MimeType=text/x-pascal;\n")
        << true << QList<bool>{false, false, false};
  }
  void systemWideKinds() {
    QFETCH(QByteArray, entry);
    QFETCH(bool, package);
    QFETCH(QList<bool>, expected);
    SystemData system(entry, package);
    for (int kind = 1; kind <= 3; ++kind)
      QVERIFY2(IsFileTypeRegisteredSystemWide(kind) == expected.at(kind - 1),
               qPrintable(QString::number(kind)));
    QVERIFY(!IsFileTypeRegisteredSystemWide(4));
  }

  // Installed from the package, the desktop already knows projects and units and opens them
  // with the program: the welcome's "Iniciar" registers neither for the user and takes away what
  // an earlier build registered for them; making the program the default for .pas stays the
  // user's choice. The settings page offers nothing for the kinds the system holds.
  void packagedInstallNeedsNoRegistration() {
    SystemData system(PackagedEntry(), true);
    QTemporaryDir samples;
    const QString project = Sample(samples, QStringLiteral(".tpr"));
    const QString unit = Sample(samples, QStringLiteral(".tun"));
    QCOMPARE(RegisterFileType(true, 2), QString()); // left by a build run before the package
    MainWindowFixture f;
    QList<bool> enabled;
    QString statusAtFirst;
    SetWelcomeRunner([&](Tfrm_bemvindo &dialog) {
      dialog.open();
      for (QCheckBox *box : {dialog.ch_projetos, dialog.ch_units, dialog.ch_pascal})
        enabled << box->isEnabled();
      statusAtFirst = dialog.lb_status->text();
      QTest::mouseClick(dialog.bt_iniciar, Qt::LeftButton);
      return dialog.result();
    });
    f.start();
    QVERIFY(StartupDone);
    QCOMPARE(enabled, (QList<bool>{false, false, true}));
    QCOMPARE(statusAtFirst,
             QStringLiteral("As extensões em cinza já estão registradas neste computador."));
    QCOMPARE(f.prompts().messages(),
             QStringList{"Muito obrigado por utilizar produtos da Morvek Technology"});
    QVERIFY(!IsFileTypeRegistered(1));
    QVERIFY(!IsFileTypeRegistered(2));
    QVERIFY(IsFileTypeRegistered(3));
    QCOMPARE(DefaultFor(QStringLiteral("text/x-pascal")), FileTypesDesktopEntryName());
    // The desktop's own tools answer from the package's files alone.
    QCOMPARE(GioContentType(project), QStringLiteral("application/x-tarvelo-project"));
    QCOMPARE(GioContentType(unit), QStringLiteral("application/x-tarvelo-unit"));
    QCOMPARE(DefaultFor(QStringLiteral("application/x-tarvelo-project")),
             QStringLiteral("tarvelo.desktop"));

    Tfrm_config *dialog = OpenExtensions(f);
    QVERIFY(dialog);
    for (const char *name : {"bt_registrarprojeto", "bt_registrarunit"}) {
      auto *button = dialog->findChild<QPushButton *>(QLatin1String(name));
      QVERIFY2(button && !button->isEnabled(), name);
      QVERIFY2(button->text().startsWith(QStringLiteral("Desregistrar")), name);
      QVERIFY2(!button->toolTip().isEmpty(), name);
    }
    auto *pascal = dialog->findChild<QPushButton *>(QStringLiteral("bt_pascal"));
    QVERIFY(pascal && pascal->isEnabled());
    QVERIFY(pascal->text().startsWith(QStringLiteral("Desregistrar")));
    dialog->reject();
  }

  // Another user of a data folder someone already uses is offered the file types once, and
  // nothing of the folder is reset for them.
  void secondUserIsWelcomedOnce() {
    MainWindowFixture f;
    WelcomeScript script{{"ch_units"}, "bt_iniciar"};
    script.install();
    f.start();
    QCOMPARE(script.shown, 1);
    QVERIFY(DataFolderMark::exists(f.installation().dataDir()));
    f.stop();
    // The first user's settings in the shared folder, and a second user with nothing of their
    // own: no store, no associations.
    const QString ini = f.installation().dataDir() + QStringLiteral("tarcfg.ini");
    QVERIFY(QFile::exists(ini));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::Append));
    file.write("[Turma]\nnome=B\r\n");
    file.close();
    UnregisterAll();
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvek Technology"),
              QStringLiteral("Tarvelo"))
        .clear();

    script.cleared.clear();
    f.start();
    QCOMPARE(script.shown, 2);
    QVERIFY(StartupDone);
    for (int kind = 1; kind <= 3; ++kind)
      QVERIFY2(IsFileTypeRegistered(kind), qPrintable(QString::number(kind)));
    QFile read(ini);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QVERIFY(read.readAll().contains("[Turma]\nnome=B"));
    f.stop();
    f.start();
    QCOMPARE(script.shown, 2); // once per user
  }

  // The page's buttons say what a click does, do it, and say it again afterwards.
  void extensionButtonsToggle_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("extension");
    QTest::newRow("projects") << "bt_registrarprojeto" << 1 << "de Projetos do Tarvelo (*.tpr)"
                              << ".tpr";
    QTest::newRow("units") << "bt_registrarunit" << 2 << "de Units do Tarvelo (*.tun)"
                           << ".tun";
    QTest::newRow("pascal") << "bt_pascal" << 3 << "do Pascal tradicional (*.pas)"
                            << ".pas";
  }
  void extensionButtonsToggle() {
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(QString, what);
    QFETCH(QString, extension);
    MainWindowFixture f;
    f.start();
    Tfrm_config *dialog = OpenExtensions(f);
    QVERIFY(dialog);
    auto *b = dialog->findChild<QPushButton *>(button);
    QVERIFY(b && b->isEnabled());
    QCOMPARE(b->text(), "Registrar extensões " + what);
    b->click();
    QVERIFY(IsFileTypeRegistered(kind));
    QCOMPARE(b->text(), "Desregistrar extensões " + what);
    b->click();
    QVERIFY(!IsFileTypeRegistered(kind));
    QCOMPARE(b->text(), "Registrar extensões " + what);
    QCOMPARE(f.prompts().messages(),
             QStringList({"Extensões " + extension + " registradas com sucesso.",
                          "Extensões " + extension + " desregistradas com sucesso."}));
    QVERIFY(dialog->findChild<QTabWidget *>()->isEnabled());
    // Registered behind the dialog's back: the next showing says so.
    QCOMPARE(RegisterFileType(true, kind), QString());
    dialog->reject();
    QVERIFY(OpenExtensions(f));
    QCOMPARE(b->text(), "Desregistrar extensões " + what);
    dialog->reject();
  }

  // A registration the desktop refuses (here a file stands where the MIME folder goes) says why
  // instead of its success, and the caption still offers to register.
  void aFailedRegistrationSaysWhy() {
    MainWindowFixture f;
    f.start();
    const QString blocker = DataHome() + QStringLiteral("/mime");
    QDir(blocker).removeRecursively();
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Tfrm_config *dialog = OpenExtensions(f);
    QVERIFY(dialog);
    auto *b = dialog->findChild<QPushButton *>(QStringLiteral("bt_registrarprojeto"));
    b->click();
    QFile::remove(blocker);
    QVERIFY(!IsFileTypeRegistered(1));
    QCOMPARE(f.prompts().messages().size(), 1);
    QVERIFY2(f.prompts().messages().first().contains(QStringLiteral("Não foi possível")),
             qPrintable(f.prompts().messages().first()));
    QVERIFY(b->text().startsWith(QStringLiteral("Registrar ")));
    QVERIFY(dialog->findChild<QTabWidget *>()->isEnabled());
    dialog->reject();
  }

  // The desktop folder comes from the user's XDG user dirs; two clicks leave one launcher; the
  // applications folder gets the menu's; quick launch makes nothing anywhere.
  void launcherButtons() {
    MainWindowFixture f;
    f.start();
    const QString desktop = QDir::homePath() + QStringLiteral("/Área de Trabalho");
    QDir(desktop).removeRecursively();
    QFile dirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Área de Trabalho\"\n");
    dirs.close();
    Tfrm_config *dialog = OpenExtensions(f);
    QVERIFY(dialog);
    auto click = [&](const char *name) { dialog->findChild<QPushButton *>(name)->click(); };

    click("Button2"); // no such folder yet: nothing is made
    QVERIFY(!QFileInfo::exists(desktop));
    QVERIFY(QDir().mkpath(desktop));
    click("Button2");
    click("Button2");
    QCOMPARE(QDir(desktop).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("tarvelo.desktop")});
    QVERIFY(QFileInfo(desktop + QStringLiteral("/tarvelo.desktop")).isExecutable());

    QFile::remove(DataHome() + QStringLiteral("/applications/tarvelo.desktop"));
    click("Button3");
    QVERIFY(QFile::exists(DataHome() + QStringLiteral("/applications/tarvelo.desktop")));

    const QStringList before = UserFiles();
    const QStringList home = QDir::home().entryList(QDir::AllEntries | QDir::Hidden);
    click("Button4");
    QCOMPARE(UserFiles(), before);
    QCOMPARE(QDir::home().entryList(QDir::AllEntries | QDir::Hidden), home);
    QVERIFY(f.prompts().messages().isEmpty());
    dialog->reject();
    QFile::remove(dirs.fileName());
  }

  // The launcher starts its program through the desktop's own launcher, whatever the path
  // holds, and hands it the files it is given.
  void launcherStartsProgramsWithOddPaths_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("blanks") << "pasta com espaços";
    QTest::newRow("quotes") << "aspas \"duplas\" e 'simples'";
    QTest::newRow("shell characters") << "custo $HOME `id` ; & | * ? # ( ) < > ~";
    QTest::newRow("backslashes") << "barra \\ invertida \\n \\\" \\$x \\`";
  }
  void launcherStartsProgramsWithOddPaths() {
    QFETCH(QString, folder);
    if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
      QSKIP("gio (libglib2.0-bin) is not installed");
    TestInstallation installation;
    QTemporaryDir root;
    const QString programDir = root.filePath(folder);
    QVERIFY(QDir().mkpath(programDir));
    const QString program = programDir + QStringLiteral("/tarvelo");
    const QString record = root.filePath(QStringLiteral("args"));
    WriteRecorder(program, record);
    QFile::remove(ShortcutPath(TShortcutPlace::StartMenu));
    QVERIFY(CreateShortcut(program, TShortcutPlace::StartMenu));
    const QString file = root.filePath(QStringLiteral("meu programa.tpr"));
    QProcess gio;
    gio.start(QStringLiteral("gio"),
              {QStringLiteral("launch"), ShortcutPath(TShortcutPlace::StartMenu), file});
    QVERIFY(gio.waitForFinished(30000));
    QCOMPARE(gio.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    const QStringList lines = Lines(record);
    QCOMPARE(lines.mid(1), QStringList{file});
  }

  // Each tool is the first of its kind found on PATH, started in its folder; without one, a
  // message says so.
  void ferramentas_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("started");
    QTest::addColumn<QString>("argument"); // "HOME", "PROGRAM", "--path=PROGRAM" or ""
    QTest::addColumn<QString>("missing");
    const QString calc = QStringLiteral("&Ferramentas > Calculadora");
    const QString term = QStringLiteral("&Ferramentas > Terminal");
    const QString files = QStringLiteral("&Ferramentas > Gerenciador de arquivos");
    const QString search = QStringLiteral("&Ferramentas > Procurar arquivos");
    QTest::newRow("calculator") << calc << QStringList{"xcalc", "galculator"} << "galculator"
                                << ""
                                << "";
    QTest::newRow("no calculator") << calc << QStringList{} << ""
                                   << ""
                                   << "calculadora";
    QTest::newRow("terminal") << term << QStringList{"xterm", "x-terminal-emulator"}
                              << "x-terminal-emulator"
                              << ""
                              << "";
    QTest::newRow("no terminal") << term << QStringList{} << ""
                                 << ""
                                 << "terminal";
    QTest::newRow("file manager") << files << QStringList{"pcmanfm", "thunar"} << "thunar"
                                  << "HOME"
                                  << "";
    QTest::newRow("no file manager") << files << QStringList{} << ""
                                     << ""
                                     << "gerenciador de arquivos";
    QTest::newRow("catfish") << search << QStringList{"kfind", "catfish"} << "catfish"
                             << "--path=PROGRAM"
                             << "";
    QTest::newRow("kfind") << search << QStringList{"kfind"} << "kfind"
                           << "PROGRAM"
                           << "";
    QTest::newRow("no search") << search << QStringList{} << ""
                               << ""
                               << "procura de arquivos";
  }
  void ferramentas() {
    QFETCH(QString, entry);
    QFETCH(QStringList, installed);
    QFETCH(QString, started);
    QFETCH(QString, argument);
    QFETCH(QString, missing);
    MainWindowFixture f;
    f.start();
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("ran"));
    for (const QString &name : installed)
      WriteRecorder(bin.filePath(name), record + QLatin1Char('.') + name);
    const QByteArray path = qgetenv("PATH");
    const QByteArray terminal = qgetenv("TERMINAL");
    qputenv("PATH", bin.path().toLocal8Bit());
    qunsetenv("TERMINAL");
    QAction *action = MenuEntry(f.window(), entry);
    QVERIFY(action);
    action->trigger();
    qputenv("PATH", path);
    if (!terminal.isEmpty())
      qputenv("TERMINAL", terminal);
    if (!missing.isEmpty()) {
      QCOMPARE(f.prompts().messages().size(), 1);
      QVERIFY2(f.prompts().messages().first().contains(missing),
               qPrintable(f.prompts().messages().first()));
      return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record + QLatin1Char('.') + started), 10000);
    QVERIFY(f.prompts().messages().isEmpty());
    const QStringList lines = Lines(record + QLatin1Char('.') + started);
    QVERIFY(!lines.isEmpty());
    QString expected = argument;
    const QString programDir = f.installation().programDir();
    expected.replace(QStringLiteral("HOME"), QDir::homePath());
    expected.replace(QStringLiteral("PROGRAM"), programDir);
    QCOMPARE(lines.mid(1), expected.isEmpty() ? QStringList() : QStringList{expected});
    if (entry.endsWith(QStringLiteral("Terminal")))
      QCOMPARE(QDir(lines.first()).canonicalPath(), QDir::home().canonicalPath());
  }

  // The menu's links and the page's link labels open the deployment's addresses; without a
  // deployment file a message says the address is not set.
  void webLinks() {
    UrlCatcher urls;
    MainWindowFixture f;
    f.start();
    MenuEntry(f.window(), QStringLiteral("Ta&rvelo ? > Tarvelo na web"))->trigger();
    QVERIFY(urls.opened.isEmpty());
    QCOMPARE(f.prompts().messages().size(), 1);
    QVERIFY(f.prompts().messages().first().contains(QStringLiteral("implantacao.ini")));

    f.installation().writeFile(QStringLiteral("Source/implantacao.ini"), kDeployment);
    MenuEntry(f.window(), QStringLiteral("Ta&rvelo ? > Tarvelo na web"))->trigger();
    MenuEntry(f.window(), QStringLiteral("Ta&rvelo ? > Site do compilador Free Pascal"))->trigger();
    QCOMPARE(urls.opened,
             QStringList({"https://produto.test/tarvelo", "https://compilador.test/fpc"}));

    Tfrm_config *dialog = OpenExtensions(f);
    QVERIFY(dialog);
    const struct {
      const char *label;
      const char *address;
    } labels[] = {{"lb_tarvelo", "https://produto.test/tarvelo"},
                  {"lb_morvek", "https://fabricante.test/"}};
    for (const auto &l : labels) {
      auto *label = dialog->findChild<QLabel *>(QLatin1String(l.label));
      QVERIFY(label);
      QCOMPARE(label->text(), QLatin1String(l.address));
      QEvent enter(QEvent::Enter);
      QCoreApplication::sendEvent(label, &enter);
      QVERIFY(label->font().underline());
      QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(label, &leave);
      QVERIFY(!label->font().underline());
      QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
      urls.opened.clear();
      QTest::mouseClick(label, Qt::LeftButton);
      QCOMPARE(urls.opened, QStringList{QLatin1String(l.address)});
    }
    dialog->reject();
  }
};

QTEST_MAIN(TstDesktop)
#include "tst_desktop.moc"
