// The run window's font size reaches xterm-like terminals, also behind a chain of links, and no
// other terminal gets switches it would not understand.
#include "compiler/terminalfont.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstTerminalFont : public QObject {
  Q_OBJECT
private slots:
  void fontArguments_data() {
    QTest::addColumn<QString>("program"); // relative: made in a temporary folder
    QTest::addColumn<QString>("linkTo");  // when set, program is a link to this file there
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("expected");
    const QStringList at14 = {"-fa", "Monospace", "-fs", "14"};
    QTest::newRow("xterm") << "xterm"
                           << "" << 14 << at14;
    QTest::newRow("uxterm") << "uxterm"
                            << "" << 14 << at14;
    QTest::newRow("x-terminal-emulator linked to lxterm") << "x-terminal-emulator"
                                                          << "lxterm" << 14 << at14;
    QTest::newRow("x-terminal-emulator linked to konsole") << "x-terminal-emulator"
                                                           << "konsole" << 14 << QStringList{};
    QTest::newRow("gnome-terminal") << "gnome-terminal"
                                    << "" << 14 << QStringList{};
    QTest::newRow("a name that only holds xterm") << "myxterm"
                                                  << "" << 14 << QStringList{};
    QTest::newRow("no size") << "xterm"
                             << "" << 0 << QStringList{};
  }

  void fontArguments() {
    QFETCH(QString, program);
    QFETCH(QString, linkTo);
    QFETCH(int, size);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(program);
    if (linkTo.isEmpty()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
      QFile target(dir.filePath(linkTo));
      QVERIFY(target.open(QIODevice::WriteOnly));
      QVERIFY(QFile::link(dir.filePath(linkTo), path));
    }
    QCOMPARE(TerminalFontArguments(path, size), expected);
  }
};

QTEST_GUILESS_MAIN(TstTerminalFont)
#include "tst_terminalfont.moc"
