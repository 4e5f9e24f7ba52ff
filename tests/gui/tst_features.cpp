// How features declare what they bring: rows placed by the groups of a container, enable
// conditions re-read by every refresh, steps placed by name, and the settings owner running
// each changed kind's apply step once.
#include "common/commands.h"
#include "common/sequence.h"
#include "settings/settings.h"
#include "settings/settingsapply.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

namespace {
QStringList Captions(const QString &container) {
  QStringList out;
  for (const TCommandRow &row : Commands().table()) {
    if (row.container == container)
      out << (row.has(CommandFlag::Separator) ? QStringLiteral("-") : row.caption);
  }
  return out;
}
} // namespace

class TstFeatures : public QObject {
  Q_OBJECT
private slots:
  void init() { Commands().clearAll(); }

  // Rows land in their container's group order whatever order the features install in; a
  // group the layout does not name comes last; a container nobody laid out keeps add order.
  void rowsFollowTheContainerGroups() {
    TCommands &commands = Commands();
    commands.defineContainer(QStringLiteral("m"),
                             {QStringLiteral("a"), QStringLiteral("|"), QStringLiteral("b")});
    commands.rows(QStringLiteral("m"), QStringLiteral("b")).add(QStringLiteral("b1"), "B1");
    commands.rows(QStringLiteral("m"), QStringLiteral("extra")).add(QStringLiteral("x1"), "X1");
    commands.rows(QStringLiteral("m"), QStringLiteral("a"))
        .add(QStringLiteral("a1"), "A1")
        .add(QStringLiteral("a2"), "A2");
    commands.rows(QStringLiteral("m"), QStringLiteral("b")).add(QStringLiteral("b2"), "B2");
    commands.rows(QStringLiteral("n")).add(QStringLiteral("n2"), "N2").add(QStringLiteral("n1"), "N1");
    QCOMPARE(Captions(QStringLiteral("m")),
             QStringList({"A1", "A2", "-", "B1", "B2", "X1"}));
    QCOMPARE(Captions(QStringLiteral("n")), QStringList({"N2", "N1"}));

    // A new main window starts from nothing.
    commands.clearAll();
    QVERIFY(commands.table().empty());
  }

  // Each copy is enabled by its own row's condition at every refresh; rows without one are
  // left alone.
  void conditionsAreReadAtEveryRefresh() {
    bool pages = false;
    TCommands &commands = Commands();
    commands.rows(QStringLiteral("menu"))
        .enabledWhen([&pages] { return pages; })
        .add(QStringLiteral("salvar"), "Salvar")
        .enabledWhen({})
        .add(QStringLiteral("abrir"), "Abrir");
    int refreshes = 0;
    commands.onRefresh([&refreshes] { ++refreshes; });
    QMenu menu;
    commands.populate(&menu, QStringLiteral("menu"));
    QAction *salvar = commands.copy(QStringLiteral("salvar"), QStringLiteral("menu"));
    QAction *abrir = commands.copy(QStringLiteral("abrir"), QStringLiteral("menu"));
    QVERIFY(salvar && abrir);

    commands.refresh();
    QVERIFY(!salvar->isEnabled());
    QVERIFY(abrir->isEnabled());
    pages = true;
    commands.refresh();
    QVERIFY(salvar->isEnabled());
    QCOMPARE(refreshes, 2);
  }

  void stepsArePlacedByName() {
    TSequence steps;
    QStringList ran;
    auto step = [&ran](const char *name) {
      return [&ran, name] {
        ran << QString::fromUtf8(name);
        return true;
      };
    };
    steps.append(QStringLiteral("estado"), step("estado"));
    steps.append(QStringLiteral("configurações"), step("configurações"));
    steps.append(QStringLiteral("tela"), step("tela"));
    steps.insertAfter(QStringLiteral("configurações"), QStringLiteral("recentes"), step("recentes"));
    steps.insertBefore(QStringLiteral("tela"), QStringLiteral("recuperar"), step("recuperar"));
    steps.insertAfter(QStringLiteral("não existe"), QStringLiteral("fim"), step("fim"));
    QVERIFY(steps.run());
    QCOMPARE(ran, QStringList({"estado", "configurações", "recentes", "recuperar", "tela", "fim"}));
  }

  // Two changed entries of one kind run its step once; an unchanged kind runs nothing.
  void changedSettingsRunTheirApplyStepsOnce() {
    ResetSettingsApply();
    QStringList ran;
    RegisterSettingsApply(SettingApply::PageEditors, [&ran] { ran << QStringLiteral("editores"); });
    RegisterSettingsApply(SettingApply::MainWindow, [&ran] { ran << QStringLiteral("janela"); });
    RegisterSettingsApply(SettingApply::Highlighter, [&ran] { ran << QStringLiteral("cores"); });
    // One step serving two kinds runs once when both change.
    for (SettingApply kind : {SettingApply::PageEditors, SettingApply::MainWindow})
      RegisterSettingsApply(kind, [&ran] { ran << QStringLiteral("comum"); },
                            QStringLiteral("comum"));

    TSettings before;
    GravaDefault(0, before);
    TSettings after = before;
    QVERIFY(ApplyChangedSettings(before, after).isEmpty());
    QVERIFY(ran.isEmpty());

    after.editor.fontSize = before.editor.fontSize + 4;
    after.editor.fontName = QStringLiteral("Monospace");
    after.preferences.showScanner = !before.preferences.showScanner;
    const QList<SettingApply> kinds = ApplyChangedSettings(before, after);
    QCOMPARE(kinds, QList<SettingApply>({SettingApply::PageEditors, SettingApply::MainWindow}));
    QCOMPARE(ran, QStringList({"editores", "comum", "janela"}));
    ResetSettingsApply();
  }
};

QTEST_MAIN(TstFeatures)
#include "tst_features.moc"
