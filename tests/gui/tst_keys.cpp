// Every key of the command map, pressed the way a user presses it (through the X server, with a
// window manager, while the page editor has the focus): it reaches its command, whether the
// command is built yet or not, and never edits the text. Run by run-under-x.sh.
#include "app/tfrm_tarveloprincipal.h"
#include "common/commands.h"
#include "editor/tpageeditor.h"
#include "mainwindowfixture.h"
#include "realkeys.h"
#include "menuwalk.h"
#include "messages/messagelistwidget.h"
#include "pages/pageoperations.h"
#include "pages/pages.h"
#include "pages/tfrm_child.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

namespace {
// The keys and the command each must reach, as the menus document them.
const std::pair<const char *, const char *> kKeys[] = {
    {"ctrl+n", Cmd::Novo},
    {"ctrl+a", Cmd::Abrir},
    {"ctrl+s", Cmd::Salvar},
    {"ctrl+F4", Cmd::Fechar},
    {"ctrl+shift+F4", Cmd::FecharTodos},
    {"ctrl+u", Cmd::UtilizarUnit},
    {"ctrl+p", Cmd::Imprimir},
    {"ctrl+z", Cmd::Desfazer},
    {"ctrl+x", Cmd::Recortar},
    {"ctrl+c", Cmd::Copiar},
    {"ctrl+v", Cmd::Colar},
    {"ctrl+t", Cmd::SelecionarTudo},
    {"ctrl+l", Cmd::IrParaLinha},
    {"F11", Cmd::BrowseInspector},
    {"ctrl+m", Cmd::ListaMensagens},
    {"ctrl+F12", Cmd::Paginas},
    {"ctrl+f", Cmd::Procurar},
    {"F3", Cmd::ProcurarProximo},
    {"shift+F3", Cmd::ProcurarAnterior},
    {"ctrl+r", Cmd::Substituir},
    {"ctrl+alt+f", Cmd::ProcurarNasPaginas},
    {"ctrl+F9", Cmd::Compilar},
    {"shift+F9", Cmd::CompilarTodos},
    {"ctrl+shift+F9", Cmd::CompilarSelecionadas},
    {"F9", Cmd::Executar},
    {"F10", Cmd::Preferencias},
    {"ctrl+shift+F12", Cmd::VerificarAtualizacoes},
    {"F1", "guiaTarvelo"},
    // The debugger's keys that act without a run (the stepping ones wait for a stop: they are
    // pressed in tst_debuggerkeys).
    {"ctrl+F5", "depurar"},
    {"ctrl+F8", "pontoDeParada"},
    {"F12", "verificarExercicio"},
};

} // namespace

class TstKeys : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X display with a window manager (run-under-x.sh)");
  }

  void everyKeyReachesItsCommand() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // No command acts: every key must arrive at the command and leave the text alone.
    Commands().clearHandlers();
    QSignalSpy reached(&Commands(), &TCommands::triggered);
    TPageEditor *editor = PageTable[1].editor;
    editor->setText(QStringLiteral("program teste;\nbegin\n  writeln('abc');\nend.\n"));
    editor->setCursorPosition(2, 4);
    const QString text = editor->text();
    QStringList missed;
    for (const auto &[keys, command] : kKeys) {
      editor->setFocus();
      QTRY_VERIFY(editor->hasFocus());
      reached.clear();
      QVERIFY(Press(QString::fromLatin1(keys)));
      const bool arrived = QTest::qWaitFor(
          [&] {
            for (const QList<QVariant> &call : reached) {
              if (call.at(0).toString() == QLatin1String(command))
                return true;
            }
            return false;
          },
          3000);
      if (!arrived)
        missed << QString::fromLatin1(keys);
      if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
      QVERIFY2(editor->text() == text, keys);
    }
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("no command for ") + missed.join(", ")));
  }

  // F5 … F8 show and hide the four toolbars.
  void functionKeysToggleToolbars() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const std::pair<const char *, const char *> bars[] = {
        {"F5", "Principal"}, {"F6", "Editar"}, {"F7", "Compilação"}, {"F8", "Opções"}};
    for (const auto &[key, title] : bars) {
      QToolBar *bar = Toolbar(w, QString::fromUtf8(title));
      QVERIFY(bar->isVisible());
      PageTable[1].editor->setFocus();
      QVERIFY(Press(QString::fromLatin1(key)));
      QTRY_VERIFY2(!bar->isVisible(), title);
      QVERIFY(Press(QString::fromLatin1(key)));
      QTRY_VERIFY2(bar->isVisible(), title);
    }
  }

  // Ctrl+W belongs to no command: it must not close the project window or any page.
  void ctrlWClosesNothing() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    CriarProjeto(QString(), 0);
    QPointer<TPageEditor> editor = PageTable[2].editor;
    editor->setFocus();
    QVERIFY(Press(QStringLiteral("ctrl+w")));
    // Keys arrive in order: once the next one is typed, Ctrl+W has been handled.
    QVERIFY(Press(QStringLiteral("z")));
    QTRY_VERIFY(editor && editor->text().contains(QLatin1Char('z')));
    QVERIFY(frm_Child);
    QCOMPARE(PageTable.count(), 2);
  }

  // In the message list F1 is the list's own key ("Por que este erro?"): the guide's command,
  // F1 everywhere else, must not take it.
  void f1InTheMessageListIsNotTheGuide() {
    MainWindowFixture f;
    f.start();
    Tfrm_TarveloPrincipal *w = f.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    Commands().clearHandlers();
    QSignalSpy reached(&Commands(), &TCommands::triggered);
    TMessageList *list = TMessageList::instance();
    QVERIFY(list && list->isVisible());
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QVERIFY(Press(QStringLiteral("F1")));
    // Keys arrive in order: once the next one reached its command, F1 has been handled.
    QVERIFY(Press(QStringLiteral("ctrl+shift+F12")));
    QTRY_VERIFY(!reached.isEmpty());
    QStringList commands;
    for (const QList<QVariant> &call : reached)
      commands << call.at(0).toString();
    QCOMPARE(commands, QStringList{QString::fromLatin1(Cmd::VerificarAtualizacoes)});
  }
};

QTEST_MAIN(TstKeys)
#include "tst_keys.moc"
