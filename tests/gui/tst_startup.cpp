// From launch to a ready main window: installation checks, first run, the page opened at start,
// and the placement file kept between runs.
#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "mainwindowfixture.h"
#include "pages/filelist.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "platform/installation.h"
#include "settings/settings.h"
#include "testhome.h"

#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class TstStartup : public QObject {
  Q_OBJECT
private slots:
  // The store the tests clear is the throw-away home's: Qt keeps the settings folder it finds
  // first for the whole run.
  void initTestCase() { UseTestHome(); }

  void init() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvek Technology"),
              QStringLiteral("Tarvelo"))
        .clear();
  }

  void freshStartOpensBlankProgram() {
    MainWindowFixture f;
    f.start();
    QVERIFY(!f.window()->programEnded());
    QVERIFY(f.prompts().messages().isEmpty());
    QVERIFY(frm_Child);
    QCOMPARE(PageTable.count(), 1);
    QCOMPARE(PageTable[1].name, QStringLiteral("Project1"));
    QCOMPARE(PageTable[1].filePath, QStringLiteral("-"));
    QCOMPARE(CurrentPage, 1);
    QCOMPARE(ShellFileList()->count(), 1);
    QVERIFY(f.window()->menuBar()->isEnabled());
  }

  void missingDirectoryEndsProgram() {
    MainWindowFixture f;
    f.start([](TestInstallation &i) { QDir(i.path(QStringLiteral("bin"))).removeRecursively(); });
    QVERIFY(f.window()->programEnded());
    QCOMPARE(f.prompts().messages(),
             QStringList{QStringLiteral("Faltam 1 ou mais diretórios necessários para o "
                                        "funcionamento do sistema.\nreinstale o Tarvelo")});
    QVERIFY(!frm_Child);
    QVERIFY(!StartupDone);
  }

  void missingFileNamesTheFirstOne_data() {
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("reported");
    const QString compiler = QStringLiteral(TARVELO_NATIVE_COMPILER);
    QTest::newRow("icon library") << QStringList{"Source/tii.rcc"} << "tii.rcc";
    QTest::newRow("linker before compiler") << QStringList{"bin/ld", "bin/" + compiler} << "ld";
    QTest::newRow("assembler first") << QStringList{"bin/ld", "bin/as"} << "as";
    QTest::newRow("compiler alone") << QStringList{"bin/" + compiler} << compiler;
  }
  void missingFileNamesTheFirstOne() {
    QFETCH(QStringList, removed);
    QFETCH(QString, reported);
    MainWindowFixture f;
    f.start([&](TestInstallation &i) {
      for (const QString &file : removed)
        QVERIFY(QFile::remove(i.path(file)));
    });
    QVERIFY(f.window()->programEnded());
    QCOMPARE(f.prompts().messages(),
             QStringList{QStringLiteral("O arquivo ") + reported +
                         QStringLiteral(" não foi encontrado, \nreinstale o Tarvelo")});
    QVERIFY(!frm_Child);
  }

  void firstRunDeletesStaleDataFilesOnlyOnce() {
    MainWindowFixture f;
    const QStringList stale = FirstRunDataFiles();
    auto plant = [&](TestInstallation &i) {
      for (const QString &name : stale)
        i.writeFile(QStringLiteral("Source/") + name, "velho\r\n");
      i.writeFile(QStringLiteral("Source/outro.txt"), "fica\r\n");
    };
    QVERIFY(!FirstRunStore::exists());
    f.start(plant);
    // The stale files are gone; the settings read at start-up may have made fresh ones.
    for (const QString &name : stale) {
      QFile file(f.installation().dataDir() + name);
      QVERIFY2(!file.open(QIODevice::ReadOnly) || !file.readAll().contains("velho"),
               qPrintable(name));
    }
    QVERIFY(QFile::exists(f.installation().dataDir() + QStringLiteral("outro.txt")));
    QVERIFY(FirstRunStore::exists());

    // A second start is not a first run: nothing is deleted.
    f.start(plant);
    for (const QString &name : stale)
      QVERIFY2(QFile::exists(f.installation().dataDir() + name), qPrintable(name));
  }

  // A second user of the same data folder (a new HOME, so an empty store of their own) keeps
  // the first user's font size, recent files and completion words.
  void anotherUserOfTheDataFolderDeletesNothing() {
    MainWindowFixture f;
    f.start();
    const QStringList kept = FirstRunDataFiles();
    for (const QString &name : kept)
      f.installation().writeFile(QStringLiteral("Source/") + name, "do primeiro usuário\r\n");
    f.stop();

    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvek Technology"),
              QStringLiteral("Tarvelo"))
        .clear();
    QVERIFY(!FirstRunStore::exists());
    f.start();
    QVERIFY(!f.window()->programEnded());
    for (const QString &name : kept) {
      QFile file(f.installation().dataDir() + name);
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
      QVERIFY2(file.readAll().contains("do primeiro usu"), qPrintable(name));
    }
  }

  // A mark that cannot be written is said once, and nothing is deleted, neither then nor on any
  // later start.
  void aMarkThatCannotBeWrittenDeletesNothingAndIsSaidOnce() {
    MainWindowFixture f;
    const QStringList files = FirstRunDataFiles();
    auto plant = [&](TestInstallation &i) {
      for (const QString &name : files)
        i.writeFile(QStringLiteral("Source/") + name, "meu\r\n");
      // Something in the mark's place that no one can replace by a file, not even root.
      QVERIFY(QDir().mkpath(DataFolderMark::path(i.dataDir()) + QStringLiteral("/x")));
    };
    f.start(plant);
    QVERIFY(!f.window()->programEnded());
    QCOMPARE(f.prompts().messages().size(), 1);
    QVERIFY2(f.prompts().messages().first().contains(QStringLiteral("primeira execução")),
             qPrintable(f.prompts().messages().first()));
    auto verifyKept = [&] {
      for (const QString &name : files) {
        QFile file(f.installation().dataDir() + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QVERIFY2(file.readAll().contains("meu"), qPrintable(name));
      }
    };
    verifyKept();
    f.start(plant);
    QVERIFY(f.prompts().messages().isEmpty());
    verifyKept();
  }

  // A data folder used before folders carried a mark: this user's store names the program
  // folder, so it is no first run; it gets its mark and keeps its files.
  void aFolderUsedBeforeTheMarkKeepsItsFiles() {
    MainWindowFixture f;
    f.start([](TestInstallation &i) {
      QVERIFY(FirstRunStore::create(i.programDir()));
      i.writeFile(QStringLiteral("Source/recentes.txt"), "/home/aluno/ex1.tpr\r\n");
    });
    QVERIFY(QFile::exists(f.installation().dataDir() + QStringLiteral("recentes.txt")));
    QVERIFY(DataFolderMark::exists(f.installation().dataDir()));
    QVERIFY(f.prompts().messages().isEmpty());
  }

  void commandLineFileIsOpened() {
    MainWindowFixture f;
    QString file;
    f.start(
        [&](TestInstallation &i) {
          i.writeFile(QStringLiteral("trabalho/calc.pas"), "program calc;\nbegin\nend.\n");
          file = i.path(QStringLiteral("trabalho/calc.pas"));
        },
        QString());
    // Second start with the argument (the first made the installation).
    f.start({}, file);
    QCOMPARE(PageTable.count(), 1);
    QCOMPARE(PageTable[1].name, QStringLiteral("calc"));
    QCOMPARE(PageTable[1].filePath, file);
    QCOMPARE(PageTable[1].kind, qint16(2));
  }

  void missingCommandLineFileFallsBackToStartupMode() {
    MainWindowFixture f;
    f.start({}, QStringLiteral("/nao/existe/prog.tpr"));
    QCOMPARE(PageTable.count(), 1);
    QCOMPARE(PageTable[1].name, QStringLiteral("Project1"));
    QVERIFY(f.prompts().messages().isEmpty());
  }

  void startupModes() {
    MainWindowFixture f;
    f.start();
    FecharTab(true, false);
    QVERIFY(!frm_Child);

    // 1 with a last file that is gone: nothing opens, nothing is said.
    StartupDone = false;
    Preferences.startupMode = 1;
    Preferences.lastProject = f.installation().path(QStringLiteral("sumiu.tpr"));
    f.window()->VerificaParametros();
    QVERIFY(!frm_Child);
    QVERIFY(f.prompts().messages().isEmpty());

    // 1 with a last file that exists opens it.
    f.installation().writeFile(QStringLiteral("ultimo.tpr"),
                               "program ultimo;\r\nbegin\r\nend.\r\n");
    Preferences.lastProject = f.installation().path(QStringLiteral("ultimo.tpr"));
    f.window()->VerificaParametros();
    QVERIFY(frm_Child);
    QCOMPARE(PageTable[1].name, QStringLiteral("ultimo"));
    FecharTab(true, false);

    // 2 opens nothing; once started, the step does nothing at all.
    Preferences.startupMode = 2;
    f.window()->VerificaParametros();
    QVERIFY(!frm_Child);
    StartupDone = true;
    Preferences.startupMode = 0;
    f.window()->VerificaParametros();
    QVERIFY(!frm_Child);
  }

  void placementRoundTrip() {
    MainWindowFixture f;
    f.start();
    // The docks the first refresh hid leave their sizes in the window's layout until it runs
    // again: the layout settles first, as it does before any user can move the window.
    QCoreApplication::processEvents();
    f.window()->setGeometry(40, 50, 700, 500);
    f.stop();
    QSettings stored(f.installation().dataDir() + QStringLiteral("tarscrcfg.ini"),
                     QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("Main/Width")).toInt(), 700);
    QCOMPARE(stored.value(QStringLiteral("Main/Height")).toInt(), 500);
    QCOMPARE(stored.value(QStringLiteral("Main/Maximized")).toInt(), 0);

    f.start();
    QCOMPARE(f.window()->geometry().size(), QSize(700, 500));
    QCOMPARE(f.window()->geometry().topLeft(), QPoint(40, 50));
    // Maximised: the size before maximising is what is kept, and the flag.
    f.window()->showMaximized();
    QTRY_VERIFY(f.window()->isMaximized());
    QTRY_VERIFY(f.window()->geometry().size() != QSize(700, 500));
    f.stop();
    QSettings maximised(f.installation().dataDir() + QStringLiteral("tarscrcfg.ini"),
                        QSettings::IniFormat);
    QCOMPARE(maximised.value(QStringLiteral("Main/Maximized")).toInt(), 1);
    QCOMPARE(maximised.value(QStringLiteral("Main/Width")).toInt(), 700);
    QCOMPARE(maximised.value(QStringLiteral("Main/Height")).toInt(), 500);

    f.start();
    QTRY_VERIFY(f.window()->isMaximized());
    f.window()->showNormal();
    QTRY_COMPARE(f.window()->geometry().size(), QSize(700, 500));
  }

  // A damaged placement file can neither make a giant window nor put it out of sight.
  void placementKeptOnScreen_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("huge") << QByteArray("[Main]\nLeft=0\nTop=0\nWidth=99999\nHeight=99999\n");
    QTest::newRow("far left and up")
        << QByteArray("[Main]\nLeft=-5000\nTop=-4000\nWidth=600\nHeight=400\n");
    QTest::newRow("far right and down")
        << QByteArray("[Main]\nLeft=90000\nTop=70000\nWidth=600\nHeight=400\n");
  }

  void placementKeptOnScreen() {
    QFETCH(QByteArray, file);
    MainWindowFixture f;
    f.start(
        [&](TestInstallation &i) { i.writeFile(QStringLiteral("Source/tarscrcfg.ini"), file); });
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect window = f.window()->geometry();
    QVERIFY2(window.width() <= screen.width() && window.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
    QVERIFY(screen.intersects(window));
    QVERIFY(screen.contains(window.topLeft()));
  }

  // A FIFO on the command line would block the start for ever; it is refused with a message.
  void commandLineFifoRefused() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("canal.pas"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    MainWindowFixture f;
    f.start({}, fifo);
    QVERIFY(!f.window()->programEnded());
    QCOMPARE(f.prompts().messages().size(), 1);
    QVERIFY(f.prompts().messages().first().contains(QStringLiteral("não é um arquivo comum")));
    QVERIFY(!frm_Child);
    QVERIFY(f.window()->menuBar()->isEnabled());
  }

  void missingPlacementKeepsDesignedSize() {
    MainWindowFixture f;
    f.start([](TestInstallation &i) {
      i.writeFile(QStringLiteral("Source/tarscrcfg.ini"), "[Main]\nLeft=10\n");
    });
    QCOMPARE(f.window()->size(), QSize(869, 689));
    QVERIFY(!f.window()->isMaximized());
  }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
