// The settings on their way through a run: read at start-up into every page, taken by a new page
// at once, written at exit (and a failure to write said in Portuguese), and the keyword scanner
// following the current page into its view.
#include "app/tfrm_tarveloprincipal.h"
#include "editor/pascallexer.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "scanner/scannerview.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
long TextSize(TPageEditor *editor) {
  return editor->SendScintilla(QsciScintilla::SCI_STYLEGETSIZE,
                               static_cast<unsigned long>(TPascalLexer::StyleIdentifier));
}
} // namespace

class TstSettingsFlow : public QObject {
  Q_OBJECT
private slots:
  void readAtStartWrittenAtExit() {
    MainWindowFixture f;
    f.start(); // a first run writes the fresh settings file
    f.stop();
    QFile ini(f.installation().dataDir() + QStringLiteral("tarcfg.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QByteArray text = ini.readAll();
    ini.close();
    QVERIFY(text.contains("TAMANHO_FONTE_EDITOR=10"));
    text.replace("TAMANHO_FONTE_EDITOR=10", "TAMANHO_FONTE_EDITOR=16");
    text.replace("CALHA_NUMEROS=0", "CALHA_NUMEROS=1");
    f.installation().writeFile(QStringLiteral("Source/tarcfg.ini"), text);

    f.start();
    QCOMPARE(EditorSettings.fontSize, 16);
    TPageEditor *editor = PageTable[1].editor;
    QCOMPARE(TextSize(editor), 16L);
    QCOMPARE(editor->marginType(0), QsciScintilla::NumberMargin);

    Preferences.maxRecentFiles = 7;
    QVERIFY(f.window()->close());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("TAMANHO_RECENTES=7"));
  }

  void newPageTakesSettingsAtOnce() {
    MainWindowFixture f;
    f.start();
    EditorSettings.fontSize = 18;
    EditorSettings.tabWidth = 7;
    CriarProjeto(QString(), 1);
    TPageEditor *editor = PageTable[2].editor;
    QCOMPARE(TextSize(editor), 18L);
    QCOMPARE(editor->tabWidth(), 7);
  }

  void unwritableSettingsFileIsReported() {
    MainWindowFixture f;
    f.start();
    const QString path = f.installation().dataDir() + QStringLiteral("tarcfg.ini");
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path)); // a folder where the file should be
    QVERIFY(f.window()->close());
    QCOMPARE(PageTable.count(), 0); // the close went on
    const QStringList messages = f.prompts().messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("tarcfg.ini")), qPrintable(messages.first()));
  }

  void scannerFollowsCurrentPage() {
    MainWindowFixture f;
    f.start();
    TScannerView *view = ShellScannerView();
    QTRY_COMPARE(view->toPlainText(), QStringLiteral("program: 1"));
    PageTable[1].editor->append(QStringLiteral("\nprocedure p; begin end;\n"));
    frm_Child->AtualizaStatus(); // as a key release does
    QTRY_COMPARE(view->toPlainText(), QStringLiteral("program: 1\nprocedure: 1"));
    CriarProjeto(QString(), 1);
    QTRY_VERIFY(view->toPlainText().contains(QStringLiteral("interface: 1")));
    QVERIFY(!view->toPlainText().contains(QStringLiteral("program")));
    FecharTab(true, false);
    QTRY_VERIFY(view->toPlainText().isEmpty());
  }
};

QTEST_MAIN(TstSettingsFlow)
#include "tst_settingsflow.moc"
