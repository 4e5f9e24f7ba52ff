// Recovery of unsaved text: the texts kept while pages are modified, removed when a page is saved
// or closed, the start-up dialog, and a real kill -9 of a running window with three modified
// pages whose texts the next start restores byte for byte.
#include "app/tfrm_tarveloprincipal.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pagefilerules.h"
#include "pages/pagemanager.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/pagesave.h"
#include "pages/recoverydialog.h"
#include "pages/recoverywatcher.h"
#include "platform/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QList<bool>>)

namespace {
const char ChildVariable[] = "TST_RECOVERY_CHILD"; // the folder of the three files
const char ChildDataVariable[] = "TST_RECOVERY_DATA";
const QByteArray Typed = "{recuperado}";

// Every record below the recovery folder, any instance's, decoded.
QList<TRecoveryRecord> RecordsUnder(const QString &root) {
  QList<TRecoveryRecord> records;
  QDirIterator it(root, {QStringLiteral("*.rec")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (!file.open(QIODevice::ReadOnly))
      continue;
    if (const std::optional<TRecoveryRecord> record = DecodeRecoveryRecord(file.readAll()))
      records << *record;
  }
  return records;
}

QStringList RecordFilesOf(const TRecoveryWatcher *watcher) {
  return QDir(watcher->store().folder()).entryList({QStringLiteral("*.rec")}, QDir::Files);
}

QByteArray EditorBytes(int page) {
  return PageTable[page].editor->text().toUtf8();
}

void WriteFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The three pages of the crash: 100,000 lines, UTF-16 LE with its mark, and a page never saved.
QString BigText() {
  QString text;
  text.reserve(100000 * 24);
  text += QStringLiteral("program grande;\r\n");
  for (int i = 1; i < 99999; ++i)
    text += QStringLiteral("  x := x + %1;\r\n").arg(i);
  text += QStringLiteral("end.\r\n");
  return text;
}
QString Utf16Text() {
  return QStringLiteral(
      "unit acentos;\r\n{ ação, çedilha, ∑ }\r\ninterface\r\nimplementation\r\nend.\r\n");
}

int PageWithPath(const QString &path) {
  return PageTable.findByPath(path);
}
int PageNamed(const QString &name) {
  for (int page = 1; page <= PageTable.count(); ++page) {
    if (PageTable[page].name == name)
      return page;
  }
  return 0;
}

// The crashing session: opens the two files, types into them and into the never-saved page of
// the start-up, writes what a save would have written to expected-*, says so, and runs until it
// is killed.
int RunChild(int argc, char **argv) {
  QApplication app(argc, argv);
  const QString dir = qEnvironmentVariable(ChildVariable) + QLatin1Char('/');
  MainWindowFixture fixture;
  // The parent's data folder, so the next start finds this session's texts.
  qputenv("XDG_DATA_HOME", qgetenv(ChildDataVariable));
  // Nothing is left there to offer; should something be, a dialog must not stop this session.
  TRecoveryWatcher::setChooser([](const QList<TRecoveredText> &) { return std::nullopt; });
  fixture.start();
  TRecoveryWatcher *watcher = TRecoveryWatcher::instance();
  if (!watcher || !watcher->store().isOpen() || PageTable.count() != 1)
    return 3;
  watcher->setDelay(200);
  CriarProjeto(dir + QStringLiteral("grande.pas"), 0);
  CriarProjeto(dir + QStringLiteral("acentos.pas"), 0);
  if (PageTable.count() != 3)
    return 4;
  const QStringList names = {QStringLiteral("Project1"), QStringLiteral("grande"),
                             QStringLiteral("acentos")};
  for (int page = 1; page <= 3; ++page) {
    Pages().activate(page - 1);
    TPageEditor *editor = PageTable[page].editor;
    QTest::keyClicks(editor, QString::fromLatin1(Typed));
    WriteFile(dir + QStringLiteral("expected-") + PageTable[page].name,
              PageFileBytes(editor->pageText(), editor->sourceEncoding(), editor->byteOrderMark(),
                            editor->trimTrailingBlanks()));
  }
  std::cout << "pronto" << std::endl;
  return QApplication::exec();
}
} // namespace

class TstRecovery : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    TRecoveryWatcher::setChooser({});
    // Texts a test left (answered "later") would be offered to the next one.
    QDir(TRecoveryWatcher::defaultRoot()).removeRecursively();
  }

  void dialogRowsAndKeys_data();
  void dialogRowsAndKeys();
  void keptWhileModified_data();
  void keptWhileModified();
  void offeredAtStart_data();
  void offeredAtStart();
  void killedSessionRestoredExactly();
  void noRecoveryIsSaidOnce();
};

void TstRecovery::dialogRowsAndKeys_data() {
  QTest::addColumn<int>("discardRow"); // -1: none
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QList<bool>>("choices");
  QTest::newRow("enter recovers all")
      << -1 << int(Qt::Key_Return) << true << QList<bool>{true, true, true};
  QTest::newRow("one discarded") << 1 << int(Qt::Key_Enter) << true
                                 << QList<bool>{true, false, true};
  QTest::newRow("escape decides later")
      << 0 << int(Qt::Key_Escape) << false << QList<bool>{false, true, true};
}

void TstRecovery::dialogRowsAndKeys() {
  QFETCH(int, discardRow);
  QFETCH(int, key);
  QFETCH(bool, accepted);
  QFETCH(QList<bool>, choices);
  QList<TRecoveredText> texts;
  for (const char *path : {"", "/tmp/a.pas", "/tmp/b.tun"}) {
    TRecoveredText text;
    text.record.filePath = QString::fromLatin1(path);
    text.record.name = text.record.filePath.isEmpty() ? QStringLiteral("Project2")
                                                      : PageNameFromPath(text.record.filePath);
    texts << text;
  }
  TRecoveryDialog dialog(texts);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Recuperar textos não salvos"));
  QStringList labels;
  for (QLabel *label : dialog.findChildren<QLabel *>())
    labels << label->text();
  QVERIFY(labels.join('|').contains(QStringLiteral("Project2 (nunca salvo)")));
  QVERIFY(labels.join('|').contains(QStringLiteral("b (/tmp/b.tun)")));
  for (int row = 0; row < 3; ++row) {
    QCOMPARE(dialog.recoverButton(row)->text(), QStringLiteral("Recuperar"));
    QCOMPARE(dialog.discardButton(row)->text(), QStringLiteral("Descartar"));
  }
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  if (discardRow >= 0) {
    dialog.discardButton(discardRow)->click();
    dialog.discardButton(discardRow)->setFocus();
  }
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog,
                  Qt::Key(key));
  QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.choices(), choices);
}

void TstRecovery::keptWhileModified_data() {
  QTest::addColumn<QString>("end");
  QTest::newRow("saved") << "salvar";
  QTest::newRow("closed") << "fechar";
  QTest::newRow("window closed") << "fechar janela";
}

void TstRecovery::keptWhileModified() {
  QFETCH(QString, end);
  QTemporaryDir dir;
  MainWindowFixture f;
  f.start();
  TRecoveryWatcher *watcher = TRecoveryWatcher::instance();
  QVERIFY(watcher && watcher->store().isOpen());
  // In the user's data folder, never beside the program or the page's file.
  QVERIFY(watcher->store().folder().startsWith(qEnvironmentVariable("XDG_DATA_HOME") +
                                               QStringLiteral("/tarvelo/recuperacao/")));
  watcher->setDelay(20);
  QCOMPARE(PageTable.count(), 1);
  QVERIFY(RecordFilesOf(watcher).isEmpty());

  TPageEditor *editor = PageTable[1].editor;
  QTest::keyClicks(editor, "ab");
  QTRY_COMPARE(RecordFilesOf(watcher).size(), 1);
  watcher->waitForWrites();
  QList<TRecoveryRecord> records = RecordsUnder(watcher->store().folder());
  QCOMPARE(records.size(), 1);
  QCOMPARE(records[0].text, EditorBytes(1));
  QCOMPARE(records[0].filePath, QString());
  QCOMPARE(records[0].name, QStringLiteral("Project1"));
  // Later keys replace the text; the page keeps one record.
  QTest::keyClicks(editor, "cd");
  QTRY_VERIFY(!RecordsUnder(watcher->store().folder()).isEmpty() &&
              RecordsUnder(watcher->store().folder())[0].text == EditorBytes(1));
  QCOMPARE(RecordFilesOf(watcher).size(), 1);
  QVERIFY(RecordsUnder(watcher->store().folder())[0].text.startsWith("abcd"));

  if (end == QLatin1String("salvar")) {
    f.prompts().answers << dir.filePath(QStringLiteral("salvo.tpr"));
    QVERIFY(Salvar(editor, false));
  } else if (end == QLatin1String("fechar")) {
    Pages().removePage(0);
  } else {
    Pages().removeFrom(0);
  }
  watcher->waitForWrites();
  QVERIFY(RecordFilesOf(watcher).isEmpty());
  // A saved page that is changed again is kept again.
  if (end == QLatin1String("salvar")) {
    QTest::keyClicks(editor, "e");
    QTRY_COMPARE(RecordFilesOf(watcher).size(), 1);
    watcher->waitForWrites();
    QCOMPARE(RecordsUnder(watcher->store().folder())[0].filePath,
             dir.filePath(QStringLiteral("salvo.tpr")));
  }
  // An orderly end takes this session's folder with it.
  const QString folder = watcher->store().folder();
  f.stop();
  QVERIFY(!QFileInfo::exists(folder));
}

void TstRecovery::offeredAtStart_data() {
  QTest::addColumn<std::optional<QList<bool>>>("answer");
  QTest::addColumn<QStringList>("pages");
  QTest::newRow("all recovered") << std::optional<QList<bool>>(QList<bool>{true, true, true})
                                 << QStringList{"Project4", "existe", "sumiu"};
  QTest::newRow("one discarded") << std::optional<QList<bool>>(QList<bool>{true, false, true})
                                 << QStringList{"Project4", "sumiu"};
  QTest::newRow("decided later") << std::optional<QList<bool>>() << QStringList{"Project1"};
}

void TstRecovery::offeredAtStart() {
  QFETCH(std::optional<QList<bool>>, answer);
  QFETCH(QStringList, pages);
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("existe.pas"));
  const QString gone = dir.filePath(QStringLiteral("sumiu.pas"));
  WriteFile(existing, "program velho;\r\n");
  MainWindowFixture f;
  // A session killed earlier: its folder has no lock any more.
  const QString dead = TRecoveryWatcher::defaultRoot() + QStringLiteral("/999999-1");
  QVERIFY(QDir().mkpath(dead));
  TRecoveryRecord never;
  never.name = QStringLiteral("Project4");
  never.kind = 0;
  never.text = "program Project4;\nbegin\n  writeln('não salvo');\nend.\n";
  TRecoveryRecord onFile;
  onFile.filePath = existing;
  onFile.name = QStringLiteral("existe");
  onFile.kind = 2;
  onFile.encoding = TextEncoding::Windows1252;
  onFile.text = "program novo; { \xC3\xA7 }\n";
  TRecoveryRecord onGoneFile;
  onGoneFile.filePath = gone;
  onGoneFile.name = QStringLiteral("sumiu");
  onGoneFile.kind = 2;
  onGoneFile.encoding = TextEncoding::Utf16BE;
  onGoneFile.byteOrderMark = true;
  onGoneFile.text = "unit sumiu;\n";
  const QList<TRecoveryRecord> planted = {never, onFile, onGoneFile};
  for (int i = 0; i < planted.size(); ++i) {
    WriteFile(dead + QStringLiteral("/%1.rec").arg(i + 1), EncodeRecoveryRecord(planted[i]));
    // Oldest first in the dialog.
    QFile(dead + QStringLiteral("/%1.rec").arg(i + 1))
        .setFileTime(QDateTime::currentDateTime().addSecs(i - 10),
                     QFileDevice::FileModificationTime);
  }

  QList<TRecoveredText> offered;
  TRecoveryWatcher::setChooser([&](const QList<TRecoveredText> &texts) {
    offered = texts;
    return answer;
  });
  f.start();
  QCOMPARE(offered.size(), 3);
  for (int i = 0; i < 3; ++i)
    QVERIFY(offered[i].record == planted[i]);
  // No blank page takes the place (and the keys) of what came back.
  QCOMPARE(PageNames(), pages);
  QCOMPARE(PageTable[CurrentPage].name, pages.last());

  TRecoveryWatcher *watcher = TRecoveryWatcher::instance();
  watcher->waitForWrites();
  if (!answer) {
    // Nothing opened and nothing lost: the texts wait for the next start.
    QCOMPARE(QDir(dead).entryList({QStringLiteral("*.rec")}).size(), 3);
    QVERIFY(RecordFilesOf(watcher).isEmpty());
    return;
  }
  // The dead session's folder is gone; the recovered texts live in this session's.
  QVERIFY(!QFileInfo::exists(dead));
  QList<TRecoveryRecord> kept = RecordsUnder(watcher->store().folder());
  QCOMPARE(kept.size(), static_cast<qsizetype>(answer->count(true)));
  for (int i = 0; i < 3; ++i) {
    const int page = PageNamed(planted[i].name);
    QCOMPARE(page != 0, answer->at(i));
    if (!page)
      continue;
    const PageSlot &slot = PageTable[page];
    QCOMPARE(slot.state, QLatin1Char('T'));
    QCOMPARE(slot.filePath,
             planted[i].filePath.isEmpty() ? QStringLiteral("-") : planted[i].filePath);
    QCOMPARE(slot.kind, planted[i].kind);
    QCOMPARE(EditorBytes(page), planted[i].text);
    QCOMPARE(slot.editor->sourceEncoding(), planted[i].encoding);
    QCOMPARE(slot.editor->byteOrderMark(), planted[i].byteOrderMark);
    QVERIFY(kept.contains(planted[i]));
  }
  // The file on disk is untouched until the user saves.
  QCOMPARE(ReadFile(existing), QByteArray("program velho;\r\n"));
  QVERIFY(!QFileInfo::exists(gone));
}

void TstRecovery::killedSessionRestoredExactly() {
  QTemporaryDir dir;
  const QString folder = dir.path() + QLatin1Char('/');
  const QString big = folder + QStringLiteral("grande.pas");
  const QString utf16 = folder + QStringLiteral("acentos.pas");
  const QByteArray bigBytes = BigText().toUtf8();
  const QByteArray utf16Bytes = EncodeText(Utf16Text(), TextEncoding::Utf16LE, true);
  WriteFile(big, bigBytes);
  WriteFile(utf16, utf16Bytes);

  MainWindowFixture f; // this program's HOME and data folder, shared with the child
  const QString root = TRecoveryWatcher::defaultRoot();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QLatin1String(ChildVariable), dir.path());
  env.insert(QLatin1String(ChildDataVariable), qEnvironmentVariable("XDG_DATA_HOME"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {});
  QVERIFY(child.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.state() != QProcess::Running, 120000);
  QVERIFY2(child.state() == QProcess::Running,
           qPrintable(QStringLiteral("child ended with %1").arg(child.exitCode())));
  // Three texts on disk, each holding what was typed, before the kill.
  const auto typedRecords = [&root] {
    int n = 0;
    for (const TRecoveryRecord &r : RecordsUnder(root))
      n += r.text.startsWith(Typed) ? 1 : 0;
    return n;
  };
  QTRY_COMPARE_WITH_TIMEOUT(typedRecords(), 3, 60000);
  child.kill();
  QVERIFY(child.waitForFinished());
  QCOMPARE(child.exitStatus(), QProcess::CrashExit);
  // Another program changes one of the files before the next start.
  const QByteArray other = "program grande; { mudado por outro programa }\r\n";
  WriteFile(big, other);
  {
    QFile file(big);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
  }

  QList<TRecoveredText> offered;
  TRecoveryWatcher::setChooser([&](const QList<TRecoveredText> &texts) {
    offered = texts;
    return QList<bool>(texts.size(), true); // Enter: recover all
  });
  f.start();
  QCOMPARE(offered.size(), 3);
  const int never = PageNamed(QStringLiteral("Project1"));
  const int bigPage = PageWithPath(big);
  const int utf16Page = PageWithPath(utf16);
  QVERIFY(never && bigPage && utf16Page);
  QCOMPARE(PageTable[never].filePath, QStringLiteral("-"));
  for (int page : {never, bigPage, utf16Page})
    QCOMPARE(PageTable[page].state, QLatin1Char('T'));
  QCOMPARE(PageTable[utf16Page].editor->sourceEncoding(), TextEncoding::Utf16LE);
  QCOMPARE(PageTable.count(), 3);

  // The recovered page knows the file as it was when its text was kept: neither the auto-save
  // nor Ctrl+S writes over the other program's change without asking.
  Pages().activate(bigPage - 1);
  emit f.window()->autoSaveDue();
  QCOMPARE(ReadFile(big), other);
  f.prompts().answers << false;
  QVERIFY(!Salvar(PageTable[bigPage].editor, false));
  QCOMPARE(f.prompts().asked.last().caption, QStringLiteral("Arquivo alterado"));
  QCOMPARE(ReadFile(big), other);

  const QString neverPath = folder + QStringLiteral("Project1.tpr");
  f.prompts().answers << neverPath << true;
  for (int page : {never, bigPage, utf16Page})
    QVERIFY(Salvar(PageTable[page].editor, false));
  // What a save right before the crash would have written, byte for byte.
  QCOMPARE(ReadFile(neverPath), ReadFile(folder + QStringLiteral("expected-Project1")));
  QCOMPARE(ReadFile(big), ReadFile(folder + QStringLiteral("expected-grande")));
  QCOMPARE(ReadFile(utf16), ReadFile(folder + QStringLiteral("expected-acentos")));
  // And, said without the save rule: the typed text in front of the original bytes.
  QCOMPARE(ReadFile(big), Typed + bigBytes);
  QCOMPARE(ReadFile(utf16),
           EncodeText(QString::fromLatin1(Typed) + Utf16Text(), TextEncoding::Utf16LE, true));
  QVERIFY(ReadFile(neverPath).startsWith(Typed + "program Project1;\r\n"));
  // Saved pages leave nothing to recover.
  TRecoveryWatcher::instance()->waitForWrites();
  QCOMPARE(RecordsUnder(root).size(), 0);
}

// A recovery folder that cannot be made: the user is told at the start and in the status bar,
// once, that this session's unsaved texts cannot come back after a crash.
void TstRecovery::noRecoveryIsSaidOnce() {
  MainWindowFixture f;
  const QString root = TRecoveryWatcher::defaultRoot();
  QVERIFY(QDir().mkpath(QFileInfo(root).path()));
  WriteFile(root, "um arquivo onde a pasta deveria estar");
  f.start();
  QVERIFY(!TRecoveryWatcher::instance()->store().isOpen());
  QCOMPARE(f.prompts().messages().size(), 1);
  const QString message = f.prompts().messages().first();
  QVERIFY2(message.contains(QStringLiteral("não poderão ser recuperados")), qPrintable(message));
  QVERIFY2(message.contains(root), qPrintable(message));
  QVERIFY2(f.window()->statusBar()->currentMessage().contains(QStringLiteral("recuperação")),
           qPrintable(f.window()->statusBar()->currentMessage()));
  TRecoveryWatcher::instance()->offerRecoveredTexts();
  QCOMPARE(f.prompts().messages().size(), 1);
  f.stop();
  QVERIFY(QFile::remove(root));
}

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsSet(ChildVariable))
    return RunChild(argc, argv);
  QApplication app(argc, argv);
  TstRecovery test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
