// The update check's rules without a network: the update file as it may arrive, what the answer
// shows, when the machine counts as on line, which addresses go to the browser, and the
// deployment file that names the server.
#include "common/weblink.h"
#include "desktop/updaterules.h"
#include "platform/deployment.h"

#include <QtTest>

// Each test feeds rows straight to a pure function, so nothing goes over a network or opens a
// dialog; the only file reached is the deployment file of a folder that does not exist.
class TstUpdateRules : public QObject {
  Q_OBJECT
private slots:
  void updateFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("address");
    // One line of 200000 bytes with no break at all; the row that uses it expects the file to be
    // refused.
    const QByteArray big(200000, 'x');
    // A file is readable when its first line is a decimal number and a second line follows; lines
    // may end in CR LF, LF or a lone CR, and the last line needs no break.
    QTest::newRow("CR LF") << QByteArray("106\r\nhttp://a.b/t.zip\r\n") << true << 106
                           << "http://a.b/t.zip";
    QTest::newRow("LF, no final break")
        << QByteArray("105\nftp://a.b/t") << true << 105 << "ftp://a.b/t";
    QTest::newRow("CR only") << QByteArray("107\rhttps://x.y\r") << true << 107 << "https://x.y";
    // Lines after the second are ignored, so only the first address counts.
    QTest::newRow("further lines ignored")
        << QByteArray("106\nhttp://a.b\nmais\ncoisas\n") << true << 106 << "http://a.b";
    // Blanks and tabs around the number are trimmed, and a UTF-8 byte-order mark before it is
    // skipped.
    QTest::newRow("blanks around the number")
        << QByteArray("  106 \t\nhttp://a.b\n") << true << 106 << "http://a.b";
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "106\nhttp://a.b\n")
                                     << true << 106 << "http://a.b";
    // The second line may be empty but must exist: 106 followed by two breaks reads with an empty
    // address, while 106 followed by one break, or by none, is refused.
    QTest::newRow("empty second line") << QByteArray("106\n\n") << true << 106 << "";
    // The version and address of refused rows are never compared, because updateFile reads them
    // only when a value came back.
    QTest::newRow("dotted version") << QByteArray("1.06\nhttp://a.b\n") << false << 0 << "";
    QTest::newRow("single line") << QByteArray("106\n") << false << 0 << "";
    QTest::newRow("single line, no break") << QByteArray("106") << false << 0 << "";
    QTest::newRow("empty file") << QByteArray() << false << 0 << "";
    // Only decimal digits count: a $ or 0x form, letters after the digits, a value past the int
    // range and a NUL between the digits are each refused rather than read in part.
    QTest::newRow("hexadecimal") << QByteArray("$6A\nhttp://a.b\n") << false << 0 << "";
    QTest::newRow("0x prefix") << QByteArray("0x6A\nhttp://a.b\n") << false << 0 << "";
    QTest::newRow("letters after") << QByteArray("106a\nhttp://a.b\n") << false << 0 << "";
    QTest::newRow("too big a number")
        << QByteArray("99999999999999999999\nhttp://a.b\n") << false << 0 << "";
    // The explicit size keeps the embedded NUL bytes, which a plain C string literal would cut at
    // the first zero; the same holds for the 13 bytes of the NUL row.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe\n\x00\x00", 8) << false << 0 << "";
    QTest::newRow("one endless line") << big << false << 0 << "";
    QTest::newRow("NUL inside the number") << QByteArray("10\x00"
                                                         "6\nhttp://a.b\n",
                                                         13)
                                           << false << 0 << "";
  }
  void updateFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(int, version);
    QFETCH(QString, address);
    // ParseUpdateFile gives no value for a refused file, so has_value alone carries the readable
    // column.
    const std::optional<TUpdateFileContent> content = ParseUpdateFile(bytes);
    QCOMPARE(content.has_value(), readable);
    if (content) {
      QCOMPARE(content->version, version);
      QCOMPARE(content->address, address);
    }
  }

  // The point is dropped, so 1.05 gives 105 and 2.10 gives 210, while 1.5, with one digit after
  // the point, gives -1.
  void versionNumber() {
    QCOMPARE(VersionNumberFrom(QStringLiteral("1.05")), 105);
    QCOMPARE(VersionNumberFrom(QStringLiteral("2.10")), 210);
    QCOMPARE(VersionNumberFrom(QStringLiteral("1.5")), -1);
    // The build's own version macro must convert to the same number CurrentVersionNumber returns.
    QCOMPARE(CurrentVersionNumber(), VersionNumberFrom(QStringLiteral(TARVELO_VERSION)));
  }

  // Every row is judged against an installed version of 105: 106 is newer, 105 the same, 104
  // older.
  void answer_data() {
    QTest::addColumn<int>("newest");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("versionText");
    QTest::newRow("newer, manual")
        << 106 << true << true << "Existe uma nova versão do Tarvelo na internet"
        << "106";
    QTest::newRow("newer, automatic")
        << 106 << false << true << "Existe uma nova versão do Tarvelo na internet"
        << "106";
    QTest::newRow("same, manual") << 105 << true << true
                                  << "Não existem atualizações para o Tarvelo"
                                  << "";
    // With nothing newer, only a manual check still wants a dialog, and the automatic one stays
    // silent.
    QTest::newRow("same, automatic")
        << 105 << false << false << "Não existem atualizações para o Tarvelo"
        << "";
    QTest::newRow("older, manual")
        << 104 << true << true << "Não existem atualizações para o Tarvelo"
        << "";
  }
  void answer() {
    QFETCH(int, newest);
    QFETCH(bool, manual);
    QFETCH(bool, dialog);
    QFETCH(QString, title);
    QFETCH(QString, versionText);
    const TUpdateInfo info = UpdateInfoFor({newest, QStringLiteral("http://a.b/x")}, 105);
    QCOMPARE(info.title, title);
    QCOMPARE(info.versionText, versionText);
    // The download fields are filled only when the file's version is above 105; otherwise the
    // address is dropped even though the file carried one.
    QCOMPARE(info.downloadAvailable, newest > 105);
    QCOMPARE(info.downloadAddress, newest > 105 ? QStringLiteral("http://a.b/x") : QString());
    QCOMPARE(UpdateDialogWanted(info, true, manual), dialog);
    // With false as the second argument no row wants a dialog, whatever the version or the manual
    // flag.
    QVERIFY(!UpdateDialogWanted(info, false, manual));
  }

  // The expected state is 1 when a proxy is set, 2 when a route table shows a network, and 0
  // otherwise.
  void onlineState_data() {
    QTest::addColumn<QStringList>("proxies");
    QTest::addColumn<QByteArray>("ipv4");
    QTest::addColumn<QByteArray>("ipv6");
    QTest::addColumn<int>("state");
    // The IPv4 tables start with a header laid out like Linux's /proc/net/route, with one
    // tab-separated row per route; the IPv6 tables have no header and space-separated columns.
    const QByteArray head("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n");
    const QByteArray gateway = head + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n"
                                      "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n";
    const QByteArray lanOnly = head + "wlan0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n";
    // downRoute has lanOnly's destination and mask but 0000 in its Flags column, which the route
    // not up row expects to count for nothing.
    const QByteArray downRoute = head + "eth0\t0001A8C0\t00000000\t0000\t0\t0\t0\t00FFFFFF\n";
    const QByteArray loopback = head + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\n";
    const QByteArray v6Loopback =
        "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000000 00000004 00000000 80200001       lo\n"
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    const QByteArray v6LinkLocal =
        "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n"
        "ff000000000000000000000000000000 08 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000100 00000003 00000000 00000001     eth0\n";
    const QByteArray v6Global =
        "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n";
    // One non-blank proxy entry is enough even beside an empty one and with only loopback routes,
    // and it outranks a real route; an entry of blanks only counts as no proxy.
    QTest::newRow("proxy set") << QStringList{"", "http://proxy:3128"} << loopback << v6Loopback
                               << 1;
    QTest::newRow("proxy wins over a route")
        << QStringList{"proxy:8080"} << gateway << v6Global << 1;
    QTest::newRow("blank proxy is none") << QStringList{"  "} << loopback << v6Loopback << 0;
    QTest::newRow("default gateway") << QStringList{} << gateway << QByteArray() << 2;
    QTest::newRow("local network without gateway") << QStringList{} << lanOnly << QByteArray() << 2;
    QTest::newRow("route not up") << QStringList{} << downRoute << QByteArray() << 0;
    // Loopback routes and IPv6 rows on the link-local prefix don't count as a network; an IPv6
    // route outside those does, even with loopback-only IPv4.
    QTest::newRow("loopback only") << QStringList{} << loopback << v6Loopback << 0;
    QTest::newRow("IPv6 link-local only") << QStringList{} << loopback << v6LinkLocal << 0;
    QTest::newRow("IPv6 network") << QStringList{} << loopback << v6Global << 2;
    // Empty tables read as offline, not as an error.
    QTest::newRow("nothing readable") << QStringList{} << QByteArray() << QByteArray() << 0;
  }
  void onlineState() {
    QFETCH(QStringList, proxies);
    QFETCH(QByteArray, ipv4);
    QFETCH(QByteArray, ipv6);
    QFETCH(int, state);
    QCOMPARE(OnlineStateFrom(proxies, ipv4, ipv6), state);
  }

  void openableAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    // Only http, https and ftp addresses with a host open; the scheme matches without regard to
    // case, and blanks around the address are trimmed.
    QTest::newRow("http") << "http://www.exemplo.com.br/tarvelo106.zip" << true;
    QTest::newRow("https, upper case") << "HTTPS://exemplo.com/x" << true;
    QTest::newRow("ftp") << "ftp://ftp.exemplo.com/t.zip" << true;
    QTest::newRow("blanks around") << "  https://exemplo.com  " << true;
    // Local files, scripts, bare paths and other schemes are refused, as is an http address whose
    // host is empty.
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("program path") << "/usr/bin/xterm" << false;
    QTest::newRow("smb") << "smb://servidor/pasta" << false;
    QTest::newRow("no host") << "http:///x" << false;
    QTest::newRow("empty") << "" << false;
  }
  void openableAddress() {
    QFETCH(QString, address);
    QFETCH(bool, opens);
    // OpenableWebAddress returns an empty string for a refused address, so emptiness alone is the
    // verdict.
    QCOMPARE(!OpenableWebAddress(address).isEmpty(), opens);
  }

  void deploymentFile() {
    // Keys match without regard to case (produtO), values are trimmed, a value keeps its commas,
    // semicolons and backslashes, and a line starting with ; is a comment.
    const TDeployment d = ParseDeployment(
        "; comentário\n[web]\nprodutO = https://p.example \nfabricante=https://m.example\n"
        "[atualizacao]\nservidor=127.0.0.1:2121\nusuario=aluno\nsenha= se,nha;\\x \n"
        "[outra]\nsenha=nao\n");
    QCOMPARE(d.productWebAddress, QStringLiteral("https://p.example"));
    QCOMPARE(d.makerWebAddress, QStringLiteral("https://m.example"));
    // A key absent from the text leaves its field empty.
    QCOMPARE(d.compilerWebAddress, QString());
    QCOMPARE(d.updateFtpHost, QStringLiteral("127.0.0.1:2121"));
    QCOMPARE(d.updateFtpUser, QStringLiteral("aluno"));
    // The senha under [outra] does not replace the one in [atualizacao], so keys are read per
    // section.
    QCOMPARE(d.updateFtpPassword, QStringLiteral("se,nha;\\x"));
    // A folder that does not exist gives a deployment with empty fields instead of a failure.
    QVERIFY(ReadDeployment(QStringLiteral("/nonexistent/dir")).makerWebAddress.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TstUpdateRules)
#include "tst_updaterules.moc"
