// The help windows as a user meets them: the tip window at start and from the menu, with its
// limit on further tips and its start-up box; the about box and its text; the compiler switch
// reference filled by the installed compiler itself; the guide read from the installation.
#include "mainwindowfixture.h"
#include "menuwalk.h"

#include "app/globals.h"
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "common/linklabel.h"
#include "help/tfrm_about.h"
#include "help/tfrm_comandos.h"
#include "help/tfrm_dicas.h"
#include "help/tfrm_guia.h"
#include "settings/settings.h"
#include "settings/tfrm_config.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

namespace {
const QString NoMoreTips = QStringLiteral("Sem mais dicas no momento.");

// The tips as the program's documentation gives them: title, then text.
const QStringList TipTitles = {"Adicionar marcadores...", "Ir para marcadores...", "Atualizações",
                               "Compilar páginas...", "Units padrões..."};

QString ShownTip(Tfrm_dicas *tips) {
  return tips->lb_titulo->text() + QLatin1Char('%') + tips->lb_dica->text();
}

bool Underlined(const QLabel *label) {
  return label->font().underline();
}
} // namespace

class TstHelp : public QObject {
  Q_OBJECT
private slots:
  // Each case starts a fresh installation: the settings one case writes are not the next one's.
  void init() { m_fixture = std::make_unique<MainWindowFixture>(); }
  void cleanup() { m_fixture.reset(); }

  void tipList() {
    m_fixture->start();
    QCOMPARE(TipList.size(), TipTitles.size());
    for (int i = 0; i < TipList.size(); ++i)
      QVERIFY2(TipList[i].startsWith(TipTitles[i] + QLatin1Char('%')), qPrintable(TipList[i]));
    QCOMPARE(TipList[4], QStringLiteral("Units padrões...%Deixe sempre a opção \"Adicionar units "
                                        "padrões\" ligada, com essa opção, você pode utilizar as "
                                        "units fornecidas pelo Tarvelo"));
  }

  // The first start shows a tip; clearing the box and ending the program normally means none at
  // the next start, and the box then shows the setting as it is.
  void tipWindowAtStart() {
    m_fixture->start();
    Tfrm_dicas *tips = TipWindow();
    QVERIFY(tips);
    QTRY_VERIFY(tips->isVisible());
    QCOMPARE(tips->windowTitle(), QStringLiteral("Dicas do tarvelo"));
    QVERIFY(!tips->isModal());
    // The tip at start leaves the keys with the main window and its page.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(m_fixture->window()));
    QVERIFY(TipList.contains(ShownTip(tips)));
    QVERIFY(tips->CheckBox1->isChecked());
    QCOMPARE(tips->CheckBox1->text(), QStringLiteral("Exibir dicas no início do Tarvelo"));
    tips->CheckBox1->click();
    QVERIFY(!Preferences.showTips);
    tips->Button2->click();
    QVERIFY(!tips->isVisible());
    m_fixture->window()->close();

    m_fixture->start();
    QVERIFY(StartupDone);
    QVERIFY(!TipWindow());
    MenuEntry(m_fixture->window(), QStringLiteral("Ta&rvelo ? > Dicas"))->trigger();
    QVERIFY(TipWindow() && TipWindow()->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(TipWindow())); // asked for
    QVERIFY(!TipWindow()->CheckBox1->isChecked());
    TipWindow()->CheckBox1->click();
    QVERIFY(Preferences.showTips);
  }

  // The tip window's box cleared, the settings dialog opened and closed with OK: the dialog shows
  // the box cleared, and the file says so too, in place of the value read at start-up.
  void tipBoxSurvivesTheSettingsDialog() {
    m_fixture->start();
    Tfrm_dicas *tips = TipWindow();
    QVERIFY(tips);
    QTRY_VERIFY(tips->isVisible());
    QVERIFY(tips->CheckBox1->isChecked());
    tips->CheckBox1->click();
    tips->Button2->click();
    MenuEntry(m_fixture->window(), QStringLiteral("&Opções > Preferências"))->trigger();
    Tfrm_config *dialog = SettingsDialog();
    QVERIFY(dialog && dialog->isVisible());
    auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("ch_dicas"));
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    dialog->findChild<QPushButton *>(QStringLiteral("bt_ok"))->click();
    QVERIFY(!Preferences.showTips);
    QFile ini(m_fixture->installation().dataDir() + QStringLiteral("tarcfg.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    QVERIFY2(text.contains("DICAS=0"), text.constData());
  }

  // Three further tips per run; the fourth press says there are no more, also after the window
  // was closed and opened again, and leaves the tip shown as it was.
  void nextTipLimit() {
    m_fixture->start();
    QTRY_VERIFY(TipWindow() && TipWindow()->isVisible());
    Tfrm_dicas *tips = TipWindow();
    QCOMPARE(tips->Button1->text(), QStringLiteral("Próxima dica"));
    m_fixture->prompts().asked.clear();
    for (int press = 1; press <= 3; ++press) {
      tips->Button1->click();
      QVERIFY(TipList.contains(ShownTip(tips)));
      QCOMPARE(NextTipCount, press);
    }
    QCOMPARE(m_fixture->prompts().messages(), QStringList());
    tips->Button2->click();
    QVERIFY(!tips->isVisible());

    MenuEntry(m_fixture->window(), QStringLiteral("Ta&rvelo ? > Dicas"))->trigger();
    QVERIFY(tips->isVisible());
    QVERIFY(TipList.contains(ShownTip(tips))); // the reopened window shows a tip of its own
    const QString shown = ShownTip(tips);
    tips->Button1->click();
    QCOMPARE(m_fixture->prompts().messages(), QStringList{NoMoreTips});
    QCOMPARE(ShownTip(tips), shown);
    QCOMPARE(NextTipCount, 3);
  }

  void aboutBox() {
    m_fixture->start([](TestInstallation &i) {
      i.writeFile(
          QStringLiteral("Source/implantacao.ini"),
          "[web]\nproduto=https://produto.exemplo\nfabricante=https://fabricante.exemplo\n");
    });
    QStringList opened;
    SetWebAddressOpener([&opened](const QUrl &url) { opened << url.toString(); });
    MenuEntry(m_fixture->window(), QStringLiteral("Ta&rvelo ? > &Sobre..."))->trigger();
    Tfrm_about *about = AboutBox();
    QVERIFY(about && about->isVisible());
    QVERIFY(about->isModal());
    QCOMPARE(about->windowTitle(), QStringLiteral("Tarvelo 1.05"));
    const QStringList lines = about->Memo1->toPlainText().split(QLatin1Char('\n'));
    const QStringList opening = {"Tarvelo 1.05",
                                 "",
                                 "Editor e compilador da linguagem de programação ",
                                 "Object Pascal.",
                                 "",
                                 " ",
                                 "financeira.",
                                 "",
                                 "O Tarvelo foi desenvolvido com o intuito de auxiliar ",
                                 "seus usuários na elaboração de programas utilizando a ",
                                 "linguagem Pascal.",
                                 "",
                                 " ",
                                 " ",
                                 "software.",
                                 ""};
    QCOMPARE(lines.mid(0, opening.size()), opening);
    const QString credits = lines.mid(opening.size()).join(QLatin1Char('\n'));
    QVERIFY(credits.contains(QStringLiteral("https://produto.exemplo")));
    QVERIFY(credits.contains(QStringLiteral("https://fabricante.exemplo")));
    QVERIFY(about->Memo1->isReadOnly());
    QCOMPARE(about->OKButton->text(), QStringLiteral("OK"));
    QVERIFY(about->OKButton->isDefault());

    // The link labels: blue and underlined under the mouse, black again when it leaves; a click
    // opens their address.
    TLinkLabel *product = about->lb_tarvelo;
    QCOMPARE(product->text(), QStringLiteral("https://produto.exemplo"));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(product, &enter);
    QVERIFY(Underlined(product));
    QCOMPARE(product->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(product, &leave);
    QVERIFY(!Underlined(product));
    QCOMPARE(product->palette().color(QPalette::WindowText), QColor(Qt::black));
    QTest::mouseClick(product, Qt::LeftButton);
    QTest::mouseClick(about->lb_fabricante, Qt::LeftButton);
    QCOMPARE(opened, QStringList({"https://produto.exemplo", "https://fabricante.exemplo"}));
    SetWebAddressOpener({});

    about->OKButton->click();
    QVERIFY(!about->isVisible());
    // The notification area's entry opens the same box.
    m_fixture->window()->trayMenu()->findChild<QAction *>(QStringLiteral("tray.sobre"))->trigger();
    QCOMPARE(AboutBox(), about);
    QVERIFY(about->isVisible());
    about->OKButton->click();
  }

  // The reference is what the installed compiler says about its own switches.
  void compilerSwitches() {
    m_fixture->start();
    QAction *entry =
        MenuEntry(m_fixture->window(), QStringLiteral("Ta&rvelo ? > Comandos do compilador"));
    QVERIFY(entry);
    QVERIFY(!entry->isVisible());
    entry->trigger();
    Tfrm_comandos *window = CompilerSwitchesWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Comandos do compilador"));
    QTRY_VERIFY_WITH_TIMEOUT(window->filled(), 10000);

    QProcess compiler;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    compiler.setProcessEnvironment(env);
    compiler.start(m_fixture->installation().path(QStringLiteral("bin/" TARVELO_NATIVE_COMPILER)),
                   {QStringLiteral("-h")});
    QVERIFY(compiler.waitForFinished(10000));
    const QString expected = QString::fromLocal8Bit(compiler.readAllStandardOutput());
    QCOMPARE(window->Memo1->toPlainText(), expected);
    QVERIFY(expected.contains(QStringLiteral("\n  -B ")));
    QVERIFY(window->Memo1->isReadOnly());
    QCOMPARE(window->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    window->close();
  }

  void compilerSwitchesWithoutCompiler() {
    m_fixture->start();
    QVERIFY(QFile::remove(
        m_fixture->installation().path(QStringLiteral("bin/" TARVELO_NATIVE_COMPILER))));
    Commands().trigger(QStringLiteral("comandosCompilador"));
    Tfrm_comandos *window = CompilerSwitchesWindow();
    QVERIFY(window);
    QSignalSpy filled(window, &Tfrm_comandos::filledIn);
    QTRY_VERIFY(!filled.isEmpty() || window->Memo1->toPlainText().startsWith("Não foi"));
    QVERIFY(!window->filled());
    QVERIFY(window->Memo1->toPlainText().startsWith(
        QStringLiteral("Não foi possível obter a lista de comandos do compilador")));
    window->close();
  }

  // The guide opens from its menu entry and from F1 wherever the key means nothing else, from
  // the installation's own files: every picture it shows is there.
  void guide_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("menu") << false;
    QTest::newRow("F1 in a page") << true;
  }
  void guide() {
    QFETCH(bool, byKey);
    m_fixture->start();
    QAction *entry = MenuEntry(m_fixture->window(), QStringLiteral("Ta&rvelo ? > Guia do Tarvelo"));
    QVERIFY(entry);
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F1));
    if (byKey) {
      QWidget *focus = QApplication::focusWidget();
      QVERIFY(focus);
      QTest::keyClick(focus, Qt::Key_F1);
    } else {
      entry->trigger();
    }
    Tfrm_guia *guide = GuideWindow();
    QVERIFY(guide);
    QTRY_VERIFY(guide->isVisible());
    QCOMPARE(guide->windowTitle(), QStringLiteral("Guia do Tarvelo"));
    QCOMPARE(guide->Texto->documentTitle(), QStringLiteral("Guia do Tarvelo"));
    QCOMPARE(guide->Texto->source(), QUrl::fromLocalFile(m_fixture->installation().path(
                                         QStringLiteral("guia/index.html"))));
    const QString text = guide->Texto->toPlainText();
    for (const char *topic :
         {"Compilar e ler uma mensagem", "Por que este erro?", "Executar", "Erros de execução",
          "Erros marcados enquanto você digita", "Zoom", "Textos não salvos",
          "Relatório de uma pasta", "Tarefas com casos de teste"})
      QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
    int pictures = 0;
    for (QTextBlock block = guide->Texto->document()->begin(); block.isValid();
         block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isImageFormat())
          continue;
        const QString name = format.toImageFormat().name();
        ++pictures;
        QVERIFY2(!guide->Texto->loadResource(QTextDocument::ImageResource, QUrl(name)).isNull(),
                 qPrintable(name));
      }
    }
    QVERIFY(pictures >= 3);
    guide->close();
  }

  // A place in the guide stays in the window; a web address goes to the browser and the guide
  // stays where it was; "Voltar" and "Início" walk back.
  void guideLinks() {
    m_fixture->start();
    Commands().trigger(QStringLiteral("guiaTarvelo"));
    Tfrm_guia *guide = GuideWindow();
    QVERIFY(guide);
    const QUrl home = guide->Texto->source();
    QVERIFY(!guide->bt_voltar->isEnabled());
    emit guide->Texto->anchorClicked(QUrl(QStringLiteral("#casos")));
    QCOMPARE(guide->Texto->source().fragment(), QStringLiteral("casos"));
    QVERIFY(guide->bt_voltar->isEnabled());
    QStringList opened;
    SetWebAddressOpener([&opened](const QUrl &url) { opened << url.toString(); });
    emit guide->Texto->anchorClicked(QUrl(QStringLiteral("https://www.freepascal.org/docs.html")));
    QCOMPARE(opened, QStringList{"https://www.freepascal.org/docs.html"});
    QCOMPARE(guide->Texto->source().fragment(), QStringLiteral("casos"));
    // A local file outside the guide is not shown in it.
    emit guide->Texto->anchorClicked(QUrl::fromLocalFile(QStringLiteral("/etc/passwd")));
    QCOMPARE(guide->Texto->source().fragment(), QStringLiteral("casos"));
    SetWebAddressOpener({});
    guide->bt_voltar->click();
    QCOMPARE(guide->Texto->source(), home);
    guide->close();
  }

  // An installation without its guide says where it looked, and opens no empty window.
  void guideMissing() {
    m_fixture->start(
        [](TestInstallation &i) { QVERIFY(QFile::remove(i.path(QStringLiteral("guia")))); });
    Commands().trigger(QStringLiteral("guiaTarvelo"));
    QCOMPARE(
        m_fixture->prompts().messages(),
        QStringList{QStringLiteral("O Guia do Tarvelo não foi encontrado em %1.\nReinstale o "
                                   "Tarvelo.")
                        .arg(m_fixture->installation().path(QStringLiteral("guia/index.html")))});
    QVERIFY(!GuideWindow() || !GuideWindow()->isVisible());
  }

private:
  std::unique_ptr<MainWindowFixture> m_fixture;
};

QTEST_MAIN(TstHelp)
#include "tst_help.moc"
