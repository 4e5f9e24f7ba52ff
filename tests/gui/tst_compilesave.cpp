// Compiling an unchanged page writes nothing to it. In a process of its own: run after the
// other page-file cases in one process, the compiler was seen to end at once without a word.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "pagetestsupport.h"
#include "settings/settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
TPageEditor *Page(int page) {
  return PageTable[page].editor;
}
} // namespace

class TstCompileSave : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

  RecordingPrompts *start(MainWindowFixture &f) {
    f.start();
    [&] { QVERIFY(frm_Child); }();
    return RecordingPrompts::installNew();
  }

private slots:
  // Saving before a compile writes a modified page only: an unchanged file keeps its bytes and
  // time, and no message comes before the compile.
  void compilingAnUnchangedPageWritesNothing() {
    if (!QFileInfo(QStringLiteral(TEST_INSTALL_DIR "/bin/" TARVELO_NATIVE_COMPILER)).isExecutable())
      QSKIP("no Free Pascal compiler in the build tree");
    MainWindowFixture f;
    RecordingPrompts *prompts = start(f);
    Preferences.saveBeforeCompile = true;
    const QByteArray source = "program lf;\nbegin\n  writeln('ok');\nend.\n";
    QVERIFY(QDir().mkpath(path("compilar")));
    WriteBytes(path("compilar/lf.pas"), source);
    QFile file(path("compilar/lf.pas"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
    file.close();
    CriarProjeto(path("compilar/lf.pas"), 0);
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path("compilar/lf")), 30000);
    QCOMPARE(FileBytes(path("compilar/lf.pas")), source);
    QCOMPARE(QFileInfo(path("compilar/lf.pas")).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch());
    QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join('\n')));

    // Modified, it is saved first, in its own line ends.
    TypeInto(Page(2), QStringLiteral("{x}\n"));
    Commands().trigger(QLatin1String(Cmd::Compilar));
    QCOMPARE(FileBytes(path("compilar/lf.pas")), QByteArray("{x}\n") + source);
  }};

QTEST_MAIN(TstCompileSave)
#include "tst_compilesave.moc"
