// The update check against a real FTP server on the loopback (pyftpdlib, started here on a free
// port over a folder of its own): every outcome of a manual and an automatic check, a server
// that accepts and never speaks, an off-line machine, the download link, and the window staying
// usable while the check waits.
#include "mainwindowfixture.h"
#include "menuwalk.h"

#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/linklabel.h"
#include "desktop/updatecheck.h"
#include "desktop/updatedialog.h"
#include "editor/tpageeditor.h"
#include "pages/pages.h"
#include "settings/settings.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
const QString CheckEntry = QStringLiteral("Ta&rvelo ? > Verificar atualizações na internet");
const QString Maker = QStringLiteral("https://fabricante.exemplo");
const QString Failure = QStringLiteral(
    "Não foi possível verificar atualizações, reporte este erro ao desenvolvedor https://"
    "fabricante.exemplo");
const QString Offline = QStringLiteral(
    "Não foi possível verificar atualizações porque você não está conectado na internet");

// pyftpdlib serving one folder to the user "aluno" with a password holding a blank.
class FtpServer {
public:
  explicit FtpServer(const QString &folder) {
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", "0", "-d", folder, "-u",
                            "aluno", "-P", "se nha"});
    m_process.start();
  }
  ~FtpServer() {
    m_process.kill();
    m_process.waitForFinished(5000);
  }
  // Waits for the server to say where it listens; 0 when it never does.
  int port() {
    static const QRegularExpression line(
        QStringLiteral("starting FTP server on 127\\.0\\.0\\.1:(\\d+)"));
    (void)QTest::qWaitFor(
        [&] {
          m_log += m_process.readAllStandardError();
          return line.match(QString::fromUtf8(m_log)).hasMatch() ||
                 m_process.state() == QProcess::NotRunning;
        },
        10000);
    return line.match(QString::fromUtf8(m_log)).captured(1).toInt();
  }
  // How many FTP sessions the server has opened so far.
  int sessions() {
    m_log += m_process.readAllStandardError();
    return int(m_log.count("FTP session opened"));
  }

private:
  QProcess m_process;
  QByteArray m_log;
};

QByteArray DeploymentFor(const QString &host, const QString &password) {
  return QStringLiteral("[web]\nfabricante=%1\n[atualizacao]\nservidor=%2\nusuario=aluno\n"
                        "senha=%3\n")
      .arg(Maker, host, password)
      .toUtf8();
}

void MoveMouseOver(QWidget *window) {
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &move);
}
} // namespace

class TstUpdateCheck : public QObject {
  Q_OBJECT
private slots:
  void init() {
    SetOnlineProbe([] { return 2; });
    SetUpdateDownloadLimits({});
    m_opened.clear();
    SetWebAddressOpener([this](const QUrl &url) { m_opened << url.toString(); });
  }
  void cleanup() {
    m_fixture.stop();
    // The data folder outlives the window; a file an earlier case kept must not pass for this
    // one's.
    QFile::remove(m_fixture.installation().dataDir() + QStringLiteral("atualizacao.txt"));
    SetOnlineProbe({});
    SetWebAddressOpener({});
  }

  void outcomes_data() {
    QTest::addColumn<QByteArray>("file"); // empty: no update file on the server
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("title");       // empty: no dialog
    QTest::addColumn<QString>("versionLine"); // empty: hidden
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("localFileKept");
    const QString none;
    const QString newer = QStringLiteral("Existe uma nova versão do Tarvelo na internet");
    const QString same = QStringLiteral("Não existem atualizações para o Tarvelo");
    const QByteArray v105("105\r\nhttp://www.exemplo.com/t105.zip\r\n");
    const QByteArray v106("106\r\nhttp://www.exemplo.com/t106.zip\r\n");
    const QByteArray dotted("1.06\r\nhttp://www.exemplo.com/t106.zip\r\n");
    const QByteArray single("106\r\n");
    QByteArray binary(4000, '\0');
    for (int i = 0; i < binary.size(); ++i)
      binary[i] = char((i * 37) & 0xff);
    const QByteArray huge = "106\r\nhttp://www.exemplo.com/x\r\n" + QByteArray(3 << 20, 'x');
    QTest::newRow("105, manual") << v105 << "se nha" << true << same << none << none << false;
    QTest::newRow("105, automatic") << v105 << "se nha" << false << none << none << none << false;
    QTest::newRow("106, manual") << v106 << "se nha" << true << newer << "Nova versão: 106" << none
                                 << false;
    QTest::newRow("106, automatic")
        << v106 << "se nha" << false << newer << "Nova versão: 106" << none << false;
    QTest::newRow("1.06, manual") << dotted << "se nha" << true << none << none << Failure << true;
    QTest::newRow("1.06, automatic")
        << dotted << "se nha" << false << none << none << Failure << true;
    QTest::newRow("single line, manual")
        << single << "se nha" << true << none << none << Failure << true;
    QTest::newRow("single line, automatic")
        << single << "se nha" << false << none << none << Failure << true;
    QTest::newRow("binary, manual")
        << binary << "se nha" << true << none << none << Failure << true;
    QTest::newRow("huge, manual") << huge << "se nha" << true << none << none << Failure << false;
    // The user who asked is told why there is no answer; the automatic check stays quiet.
    QTest::newRow("wrong password, manual")
        << v106 << "errada" << true << none << none
        << "Não foi possível verificar agora: o servidor de atualizações recusou o acesso" << false;
    QTest::newRow("wrong password, automatic")
        << v106 << "errada" << false << none << none << none << false;
    QTest::newRow("missing file, manual")
        << QByteArray() << "se nha" << true << none << none
        << "Não foi possível verificar agora: o arquivo de atualizações não está no servidor"
        << false;
    QTest::newRow("missing file, automatic")
        << QByteArray() << "se nha" << false << none << none << none << false;
  }
  void outcomes() {
    QFETCH(QByteArray, file);
    QFETCH(QString, password);
    QFETCH(bool, manual);
    QFETCH(QString, title);
    QFETCH(QString, versionLine);
    QFETCH(QString, message);
    QFETCH(bool, localFileKept);

    QTemporaryDir served;
    if (!file.isEmpty()) {
      QFile out(served.filePath(QStringLiteral("atualizacao.txt")));
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(file);
    }
    FtpServer server(served.path());
    const int port = server.port();
    QVERIFY(port > 0);
    startWith(QStringLiteral("127.0.0.1:%1").arg(port), password);

    runCheck(manual);
    QCOMPARE(server.sessions(), 1);

    Tfrm_atualizacoes *dialog = UpdatesWindow();
    const bool shown = dialog && dialog->isVisible();
    QCOMPARE(shown, !title.isEmpty());
    if (shown) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Atualizações do Tarvelo"));
      QCOMPARE(dialog->lb_titulo->text(), title);
      QCOMPARE(dialog->lb_versao->isVisible(), !versionLine.isEmpty());
      if (!versionLine.isEmpty())
        QCOMPARE(dialog->lb_versao->text(), versionLine);
      QCOMPARE(dialog->lb_baixar->isVisible(), !versionLine.isEmpty());
      QCOMPARE(dialog->lb_baixar->text(), QStringLiteral("Baixar atualização"));
      QCOMPARE(dialog->lb_fabricante->text(), Maker);
      QVERIFY(dialog->isModal());
      dialog->Button1->click();
      QVERIFY(!dialog->isVisible());
    }
    QCOMPARE(m_fixture.prompts().messages(),
             message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(QFile::exists(m_fixture.installation().dataDir() + "atualizacao.txt"), localFileKept);
    // Whatever the outcome, the menus are back.
    QVERIFY(m_fixture.window()->menuBar()->isEnabled());
  }

  // The link opens line 2 of the file in the browser only when it is a web address.
  void downloadLink_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << QByteArray("https://www.exemplo.com/t106.zip") << true;
    QTest::newRow("ftp") << QByteArray("ftp://ftp.exemplo.com/t106.zip") << true;
    QTest::newRow("local file") << QByteArray("file:///etc/passwd") << false;
    QTest::newRow("a program") << QByteArray("/usr/bin/xterm") << false;
  }
  void downloadLink() {
    QFETCH(QByteArray, address);
    QFETCH(bool, opened);
    QTemporaryDir served;
    QFile out(served.filePath(QStringLiteral("atualizacao.txt")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("106\n" + address + "\n");
    out.close();
    FtpServer server(served.path());
    const int port = server.port();
    QVERIFY(port > 0);
    startWith(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("se nha"));
    runCheck(true);
    Tfrm_atualizacoes *dialog = UpdatesWindow();
    QVERIFY(dialog && dialog->isVisible());
    QTest::mouseClick(dialog->lb_baixar, Qt::LeftButton);
    QCOMPARE(m_opened, opened ? QStringList{QString::fromUtf8(address)} : QStringList());
    QTest::mouseClick(dialog->lb_fabricante, Qt::LeftButton);
    QCOMPARE(m_opened.last(), Maker);
    dialog->Button1->click();
  }

  void offline() {
    SetOnlineProbe([] { return 0; });
    // No server is needed: nothing may be contacted.
    startWith(QStringLiteral("127.0.0.1:1"), QStringLiteral("x"));
    runCheck(true);
    QCOMPARE(m_fixture.prompts().messages(), QStringList{Offline});
    m_fixture.prompts().asked.clear();
    runCheck(false);
    QCOMPARE(m_fixture.prompts().messages(), QStringList());
    QVERIFY(!UpdatesWindow());
  }

  // The automatic check waits for a mouse movement over the window, runs once per run however
  // often the mouse moves, and never while the setting is off.
  void automaticOncePerRun() {
    QTemporaryDir served;
    QFile out(served.filePath(QStringLiteral("atualizacao.txt")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("105\nhttp://a.b\n");
    out.close();
    FtpServer server(served.path());
    const int port = server.port();
    QVERIFY(port > 0);
    startWith(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("se nha"));

    Preferences.checkUpdates = false;
    MoveMouseOver(m_fixture.window());
    QTest::qWait(0);
    QVERIFY(!UpdateCheckRunning());
    QVERIFY(!AutoUpdateCheckDone);

    Preferences.checkUpdates = true;
    MoveMouseOver(m_fixture.window());
    QTRY_VERIFY(UpdateCheckRunning());
    QCOMPARE(m_fixture.window()->statusBar()->currentMessage(),
             QStringLiteral("Procurando por novas atualizações..."));
    QTRY_VERIFY_WITH_TIMEOUT(!UpdateCheckRunning(), 20000);
    QCOMPARE(m_fixture.window()->statusBar()->currentMessage(), QString());
    MoveMouseOver(m_fixture.window());
    MoveMouseOver(m_fixture.window());
    QTest::qWait(0);
    QVERIFY(!UpdateCheckRunning());
    QCOMPARE(server.sessions(), 1);
  }

  // Asking while the automatic check runs gets the answer a manual check gives, from the same
  // connection.
  void manualDuringAutomatic() {
    QTemporaryDir served;
    QFile out(served.filePath(QStringLiteral("atualizacao.txt")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("105\nhttp://a.b\n");
    out.close();
    FtpServer server(served.path());
    const int port = server.port();
    QVERIFY(port > 0);
    startWith(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("se nha"));
    Preferences.checkUpdates = true;
    MoveMouseOver(m_fixture.window());
    QTRY_VERIFY(UpdateCheckRunning());
    MenuEntry(m_fixture.window(), CheckEntry)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!UpdateCheckRunning(), 20000);
    QVERIFY(UpdatesWindow() && UpdatesWindow()->isVisible());
    QCOMPARE(UpdatesWindow()->lb_titulo->text(),
             QStringLiteral("Não existem atualizações para o Tarvelo"));
    QCOMPARE(server.sessions(), 1);
    UpdatesWindow()->Button1->click();
  }

  // A server that accepts the connection and never says a word: the window stays usable (keys
  // typed while the check waits land in the editor), and the check gives up within its time-out
  // and tells the user who asked.
  void silentServer() {
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    startWith(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), QStringLiteral("se nha"));
    SetUpdateDownloadLimits({2, 3, 16 * 1024});
    QVERIFY(PageTable.count() >= 1);
    TPageEditor *editor = PageTable[1].editor;
    const QString before = editor->text();

    QElapsedTimer waited;
    waited.start();
    MenuEntry(m_fixture.window(), CheckEntry)->trigger();
    QVERIFY(UpdateCheckRunning());
    QTRY_VERIFY(silent.hasPendingConnections()); // connected, and the server says nothing
    QTest::keyClicks(editor, "abc");
    QVERIFY(UpdateCheckRunning());
    QCOMPARE(editor->text(), QStringLiteral("abc") + before);
    // The keys landed while the check still held its connection, not after it gave up.
    QTcpSocket *connection = silent.nextPendingConnection();
    QVERIFY(connection);
    QVERIFY(!connection->waitForDisconnected(50));

    QTRY_VERIFY_WITH_TIMEOUT(!UpdateCheckRunning(), 3000 + 3000);
    // It waited for the server (the login belongs to the 2 s of the connection), not failed at
    // once.
    QVERIFY(waited.elapsed() >= 1500);
    QCOMPARE(m_fixture.prompts().messages(),
             QStringList{QStringLiteral("Não foi possível verificar agora: o servidor de "
                                        "atualizações não respondeu a tempo")});
    QVERIFY(!UpdatesWindow());
    QVERIFY(m_fixture.window()->menuBar()->isEnabled());
    QTRY_COMPARE(connection->state(), QAbstractSocket::UnconnectedState); // it hung up
  }

  // No server where the deployment file says: a manual check says so, an automatic one does not.
  void unreachableServer_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("manual") << true
                            << QStringList{QStringLiteral(
                                   "Não foi possível verificar agora: o servidor de atualizações "
                                   "recusou a conexão")};
    QTest::newRow("automatic") << false << QStringList();
  }
  void unreachableServer() {
    QFETCH(bool, manual);
    QFETCH(QStringList, messages);
    QTcpServer closed; // a port that was free a moment ago, and now refuses
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    startWith(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("se nha"));
    runCheck(manual);
    QCOMPARE(m_fixture.prompts().messages(), messages);
    QVERIFY(m_fixture.window()->menuBar()->isEnabled());
  }

  // The automatic check starts with the first movement of the mouse over any part of the
  // window: the editor, the lists, not only the frame between them.
  void automaticFromAnyPartOfTheWindow_data() {
    QTest::addColumn<QString>("part");
    QTest::newRow("editor") << "editor";
    QTest::newRow("file list") << "list";
  }
  void automaticFromAnyPartOfTheWindow() {
    QFETCH(QString, part);
    SetOnlineProbe([] { return 0; }); // the check ends at once, and quietly
    startWith(QStringLiteral("127.0.0.1:1"), QStringLiteral("x"));
    Preferences.checkUpdates = true;
    m_fixture.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window()));
    QWidget *target = nullptr;
    if (part == QLatin1String("editor")) {
      target = PageTable[1].editor->viewport();
    } else {
      for (QAbstractItemView *view : m_fixture.window()->findChildren<QAbstractItemView *>())
        if (view->isVisible() && view->width() > 20 && view->height() > 20)
          target = view->viewport();
    }
    QVERIFY(target && target->isVisible());
    QVERIFY(!AutoUpdateCheckDone);
    QTest::mouseMove(target, QPoint(10, 10));
    QTest::mouseMove(target, QPoint(14, 12));
    QTRY_VERIFY(AutoUpdateCheckDone);
    QCOMPARE(m_fixture.prompts().messages(), QStringList());
  }

  // Closing the program while a check waits stops the transfer instead of waiting for its
  // time-out.
  void closingStopsTheCheck() {
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    startWith(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), QStringLiteral("se nha"));
    SetUpdateDownloadLimits({60, 60, 16 * 1024});
    MenuEntry(m_fixture.window(), CheckEntry)->trigger();
    QVERIFY(UpdateCheckRunning());
    QElapsedTimer closing;
    closing.start();
    m_fixture.window()->close();
    m_fixture.stop();
    QVERIFY(!UpdateCheckRunning());
    QVERIFY2(closing.elapsed() < 10000, "the close waited for the transfer's time-out");
  }

private:
  void startWith(const QString &host, const QString &password) {
    m_fixture.start([&](TestInstallation &i) {
      i.writeFile(QStringLiteral("Source/implantacao.ini"), DeploymentFor(host, password));
    });
    QVERIFY(StartupDone);
    // The tip window the start-up may show plays no part here.
    m_fixture.prompts().asked.clear();
  }

  void runCheck(bool manual) {
    if (manual) {
      QAction *entry = MenuEntry(m_fixture.window(), CheckEntry);
      QVERIFY(entry);
      entry->trigger();
    } else {
      Preferences.checkUpdates = true;
      MoveMouseOver(m_fixture.window());
      QTRY_VERIFY(AutoUpdateCheckDone);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!UpdateCheckRunning(), 20000);
  }

  MainWindowFixture m_fixture;
  QStringList m_opened;
};

QTEST_MAIN(TstUpdateCheck)
#include "tst_updatecheck.moc"
