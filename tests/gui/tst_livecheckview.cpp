// Errors marked while typing, in the running main window with the real compiler: the mark comes
// and goes with the text, a stale check shows nothing, the setting takes every mark away, and
// neither the page's file nor a private folder is left touched or behind.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "livecheck/livecheckview.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"
#include "pagetestsupport.h"
#include "settings/settings.h"
#include "settings/tfrm_config.h"

#include <QAction>
#include <QCheckBox>
#include <QHelpEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

namespace {
using Sci = QsciScintillaBase;
constexpr int Patience = 20000; // the compiler on a busy machine; no time is judged here

bool HasMarker(TPageEditor *editor, int line0, int marker) {
  return (unsigned(editor->markersAtLine(line0)) & (1u << marker)) != 0;
}

int Underlined(TPageEditor *editor, int indicator) {
  int count = 0;
  const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
  for (long at = 0; at < length; ++at)
    count += editor->SendScintilla(Sci::SCI_INDICATORVALUEAT, indicator, at) > 0 ? 1 : 0;
  return count;
}

// Types at the end of a 0-based line, key by key, as the user does.
void TypeAtLineEnd(TPageEditor *editor, int line0, const QString &text) {
  editor->setCursorPosition(
      line0, editor->text(line0).trimmed().isEmpty()
                 ? 0
                 : int(editor->text(line0).remove(QRegularExpression("[\r\n]+$")).size()));
  QTest::keyClicks(editor, text);
}

QAction *LiveCheckEntry() {
  const QList<QAction *> copies = Commands().copies(QStringLiteral("verificarDigitando"));
  return copies.isEmpty() ? nullptr : copies.first();
}
} // namespace

class TstLiveCheckView : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

  TPageEditor *open(MainWindowFixture &f, const QString &name, const QByteArray &text) {
    f.start();
    WriteBytes(path(name), text);
    CriarProjeto(path(name), 0);
    return CurrentPage >= 1 ? PageTable[CurrentPage].editor : nullptr;
  }

private slots:
  void initTestCase() {
    if (!QFileInfo(QStringLiteral(TEST_INSTALL_DIR "/bin/" TARVELO_NATIVE_COMPILER)).isExecutable())
      QSKIP("no Free Pascal compiler in the build tree");
  }

  void typingMarksCorrectingClears_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line0"); // where the learner types
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("erase"); // keys of Backspace before the correction
    QTest::addColumn<QString>("correction");
    QTest::newRow("program") << "prova.tpr"
                             << QByteArray("program prova;\nvar x: integer;\nbegin\n  x := 1;\n"
                                           "  \nend.\n")
                             << 4 << "writeln(x" << 0 << ");";
    QTest::newRow("unit") << "calculo.tun"
                          << QByteArray("unit calculo;\ninterface\nfunction F: integer;\n"
                                        "implementation\nfunction F: integer;\nbegin\n  \nend;\n"
                                        "end.\n")
                          << 6 << "F := naoexiste" << 9 << "1";
  }

  void typingMarksCorrectingClears() {
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(int, line0);
    QFETCH(QString, typed);
    QFETCH(int, erase);
    QFETCH(QString, correction);
    MainWindowFixture f;
    TPageEditor *editor = open(f, name, text);
    QVERIFY(editor);
    QVERIFY(Preferences.liveCheck);
    TLiveCheckView *view = TLiveCheckView::of(editor);
    QVERIFY(view);
    QSignalSpy shown(view, &TLiveCheckView::marksShown);

    TypeAtLineEnd(editor, line0, typed);
    QVERIFY(view->isWaiting());
    QVERIFY(shown.wait(Patience));
    QVERIFY2(HasMarker(editor, line0, TLiveCheckView::ErrorMarker),
             qPrintable(QStringLiteral("marks: %1").arg(view->marks().size())));
    // The underline sits on the line, and hovering it tells what is wrong, in Portuguese.
    const long lineStart = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line0);
    const long lineEnd = editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line0);
    long underlined = -1;
    for (long at = lineStart; at < lineEnd && underlined < 0; ++at) {
      if (editor->SendScintilla(Sci::SCI_INDICATORVALUEAT, TLiveCheckView::ErrorIndicator, at) > 0)
        underlined = at;
    }
    QVERIFY(underlined >= 0);
    const QString tip = view->toolTipAt(underlined);
    QVERIFY2(tip.startsWith(QStringLiteral("Erro")), qPrintable(tip));
    QCOMPARE(view->toolTipForLine(line0), tip);
    editor->resize(800, 400);
    const QPoint point(int(editor->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, underlined)) + 2,
                       int(editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, underlined)) +
                           4);
    QHelpEvent hover(QEvent::ToolTip, point, editor->viewport()->mapToGlobal(point));
    QVERIFY(QCoreApplication::sendEvent(editor->viewport(), &hover));
    QTRY_COMPARE(QToolTip::text(), tip);
    QToolTip::hideText();

    // Corrected, the next check takes the mark away.
    for (int i = 0; i < erase; ++i)
      QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, correction);
    QVERIFY(shown.wait(Patience));
    QVERIFY(!HasMarker(editor, line0, TLiveCheckView::ErrorMarker));
    QCOMPARE(view->marks().size(), 0);
    QCOMPARE(Underlined(editor, TLiveCheckView::ErrorIndicator), 0);

    // Nothing was saved, and closing the page takes the private folder with it.
    QCOMPARE(FileBytes(path(name)), text);
    const QString folder = view->checker().folder();
    QVERIFY(QFileInfo::exists(folder));
    f.prompts().answers.enqueue(false); // do not save the changes
    QVERIFY(FecharTab(false, false));
    QTRY_VERIFY(!QFileInfo::exists(folder));
    QCOMPARE(FileBytes(path(name)), text);
  }

  // A check whose text changed meanwhile shows nothing; the check of the newer text does.
  void staleCheckShowsNothing() {
    MainWindowFixture f;
    TPageEditor *editor = open(f, QStringLiteral("velho.pas"), "program velho;\nbegin\n  \nend.\n");
    QVERIFY(editor);
    TLiveCheckView *view = TLiveCheckView::of(editor);
    QSignalSpy shown(view, &TLiveCheckView::marksShown);
    TypeAtLineEnd(editor, 2, QStringLiteral("writeln(1"));
    QTRY_VERIFY_WITH_TIMEOUT(view->checker().isRunning(), Patience);
    QTest::keyClicks(editor, QStringLiteral(");"));
    QTRY_VERIFY_WITH_TIMEOUT(!view->checker().isRunning(), Patience);
    QCOMPARE(shown.size(), 0);
    QVERIFY(view->marks().isEmpty());
    QVERIFY(shown.wait(Patience));
    QVERIFY(view->marks().isEmpty());
    QVERIFY(!HasMarker(editor, 2, TLiveCheckView::ErrorMarker));
  }

  // Turning the setting off takes every mark away and checks nothing more; on again, typing
  // checks again.
  void settingTurnsItOff() {
    MainWindowFixture f;
    TPageEditor *editor =
        open(f, QStringLiteral("desliga.pas"), "program desliga;\nbegin\n  \nend.\n");
    QVERIFY(editor);
    TLiveCheckView *view = TLiveCheckView::of(editor);
    QSignalSpy shown(view, &TLiveCheckView::marksShown);
    QAction *entry = LiveCheckEntry();
    QVERIFY(entry);
    QVERIFY(entry->isChecked());
    TypeAtLineEnd(editor, 2, QStringLiteral("writeln(1"));
    QVERIFY(shown.wait(Patience));
    QVERIFY(HasMarker(editor, 2, TLiveCheckView::ErrorMarker));
    QVERIFY(editor->marginWidth(TLiveCheckView::Margin) > 0);

    entry->trigger();
    QVERIFY(!Preferences.liveCheck);
    QVERIFY(!HasMarker(editor, 2, TLiveCheckView::ErrorMarker));
    QVERIFY(view->marks().isEmpty());
    QCOMPARE(editor->marginWidth(TLiveCheckView::Margin), 0);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QVERIFY(!view->isWaiting());

    entry->trigger();
    QVERIFY(Preferences.liveCheck);
    QTest::keyClicks(editor, QStringLiteral("y"));
    QVERIFY(view->isWaiting());
    QVERIFY(shown.wait(Patience));
    QVERIFY(HasMarker(editor, 2, TLiveCheckView::ErrorMarker));
  }

  // The settings dialog's box does what the menu entry does once "Aplicar" is pressed, and the
  // entry follows it.
  void dialogBoxTurnsItOff() {
    MainWindowFixture f;
    TPageEditor *editor = open(f, QStringLiteral("caixa.pas"), "program caixa;\nbegin\n  \nend.\n");
    QVERIFY(editor);
    TLiveCheckView *view = TLiveCheckView::of(editor);
    QSignalSpy shown(view, &TLiveCheckView::marksShown);
    TypeAtLineEnd(editor, 2, QStringLiteral("writeln(1"));
    QVERIFY(shown.wait(Patience));
    QVERIFY(HasMarker(editor, 2, TLiveCheckView::ErrorMarker));

    OpenSettingsDialog(0, 0);
    Tfrm_config *dialog = SettingsDialog();
    QVERIFY(dialog->isVisible());
    auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("ch_verificardigitando"));
    QVERIFY(box);
    QVERIFY(box->isChecked());
    box->click();
    dialog->findChild<QPushButton *>(QStringLiteral("bt_aplicar"))->click();
    QVERIFY(dialog->isVisible());
    QVERIFY(!Preferences.liveCheck);
    QVERIFY(!HasMarker(editor, 2, TLiveCheckView::ErrorMarker));
    QVERIFY(view->marks().isEmpty());
    QCOMPARE(editor->marginWidth(TLiveCheckView::Margin), 0);
    QVERIFY(!LiveCheckEntry()->isChecked());
    dialog->findChild<QPushButton *>(QStringLiteral("bt_cancelar"))->click();
    QVERIFY(!dialog->isVisible());
  }
};

QTEST_MAIN(TstLiveCheckView)
#include "tst_livecheckview.moc"
