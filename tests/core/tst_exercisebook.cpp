// The starter book installed with the program: every exercise reads, has visible and hidden
// cases, its reference solution (kept here, never installed) passes every case in the grader's
// boxes, and the typical wrong solution beside it fails with the message written for that
// mistake. Every program is built by the real compiler, two at a time, with the IDE's command.
#include "grading/batchrun.h"
#include "grading/exercise.h"
#include "grading/exercisecheck.h"
#include "platform/installation.h"
#include "settings/settings.h"
#include "toolchain/commandline.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Book = QStringLiteral(TARVELO_SOURCE_DIR "/resources/exercicios");
const QString Solutions = QStringLiteral(TEST_DATA_DIR "/exercicios");

// The message a wrong solution is meant to earn: its first line, "{ falha: ... }".
QString IntendedMessage(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  static const QRegularExpression first(QStringLiteral(R"(^\{ falha: (.*) \}$)"));
  const QRegularExpressionMatch m = first.match(QString::fromUtf8(file.readLine()).trimmed());
  return m.hasMatch() ? m.captured(1) : QString();
}
} // namespace

class TstExerciseBook : public QObject {
  Q_OBJECT

  QTemporaryDir m_out;
  QHash<QString, QString> m_built;   // source file name -> program
  QHash<QString, QString> m_listing; // source file name -> compiler output, when it failed

private slots:
  // Every solution compiled once, in parallel, as the IDE compiles a page.
  void initTestCase() {
    QVERIFY(m_out.isValid());
    const TInstallation installation =
        TInstallation::forProgramDir(QStringLiteral(TEST_INSTALL_DIR));
    TSettings settings;
    GravaDefault(DefaultScopeAll, settings);
    const TCompilerProfile profile = TCompilerProfile::native();
    const QString compilerDir = CompilerDir(installation.programDir, profile);
    const QFileInfoList sources =
        QDir(Solutions).entryInfoList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
    QVERIFY(sources.size() >= 60);
    QList<TCompilerCommand> commands;
    QStringList names;
    for (const QFileInfo &source : sources) {
      const QString out = m_out.filePath(source.completeBaseName());
      QVERIFY(QDir().mkpath(out));
      commands << WithOutputFolder(WithLineInfo(BuildCompilerCommandLine(
                                       settings.compiler, source.absoluteFilePath(),
                                       PageKindProgram, false, installation.programDir, profile)),
                                   out);
      names << source.fileName();
    }
    CompileAll(commands, compilerDir, 2, 60000, [&](int i, const TBatchCompile &compile) {
      const QString program = m_out.filePath(QFileInfo(names.at(i)).completeBaseName()) +
                              QLatin1Char('/') + QFileInfo(names.at(i)).completeBaseName();
      if (QFileInfo(program).isExecutable())
        m_built.insert(names.at(i), program);
      else
        m_listing.insert(names.at(i), compile.run.output);
    });
  }

  void everyExercise_data() {
    QTest::addColumn<QString>("folder");
    const QStringList folders = ExerciseFolders(Book);
    QVERIFY(folders.size() >= 30);
    for (const QString &folder : folders)
      QTest::newRow(qPrintable(QFileInfo(folder).fileName())) << folder;
  }
  void everyExercise() {
    QFETCH(QString, folder);
    TExercise exercise;
    QString error;
    QVERIFY2(ReadExercise(folder, &exercise, &error), qPrintable(error));
    QVERIFY(!exercise.statement.isEmpty());
    int hidden = 0;
    for (const TExerciseCase &c : exercise.cases)
      hidden += c.hidden ? 1 : 0;
    QVERIFY2(hidden > 0 && hidden < exercise.cases.size(), "needs visible and hidden cases");

    const QString right = exercise.id + QStringLiteral(".pas");
    const QString wrong = exercise.id + QStringLiteral("-errado.pas");
    QVERIFY2(m_built.contains(right), qPrintable(m_listing.value(right)));
    QVERIFY2(m_built.contains(wrong), qPrintable(m_listing.value(wrong)));

    const TExerciseCheck passes = CheckProgram(m_built.value(right), exercise);
    QVERIFY2(passes.refusal.isEmpty(), qPrintable(passes.refusal));
    for (qsizetype i = 0; i < exercise.cases.size(); ++i)
      QVERIFY2(passes.outcomes.at(i).kind == TCaseOutcome::Kind::Passed,
               qPrintable(exercise.cases.at(i).name + QStringLiteral(": ") +
                          CaseOutcomeText(passes.outcomes.at(i))));
    QVERIFY(passes.solved);
    QCOMPARE(passes.score, 1.0);

    const QString intended = IntendedMessage(Solutions + QLatin1Char('/') + wrong);
    QVERIFY2(!intended.isEmpty(), "the wrong solution names the message it should earn");
    const TExerciseCheck fails = CheckProgram(m_built.value(wrong), exercise);
    QVERIFY(fails.refusal.isEmpty());
    QVERIFY(!fails.solved);
    QVERIFY(fails.score < 1.0);
    QStringList earned;
    for (qsizetype i = 0; i < exercise.cases.size(); ++i)
      if (fails.outcomes.at(i).kind != TCaseOutcome::Kind::Passed)
        earned << exercise.cases.at(i).message;
    QVERIFY2(earned.contains(intended), qPrintable(earned.join(QStringLiteral(" | "))));
  }
};

QTEST_GUILESS_MAIN(TstExerciseBook)
#include "tst_exercisebook.moc"
