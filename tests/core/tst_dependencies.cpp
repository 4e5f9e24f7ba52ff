// The folders of src/ depend on each other only as the table below allows: lower folders never
// reach the main window, and every layer may use common/. The table is the one ARCHITECTURE.md
// describes.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// folder -> the folders its files may include (its own always allowed)
const QHash<QString, QSet<QString>> &Allowed() {
  static const QHash<QString, QSet<QString>> table = [] {
    const QSet<QString> base{QStringLiteral("common"), QStringLiteral("platform")};
    const QSet<QString> lower = base + QSet<QString>{QStringLiteral("settings"),
                                                     QStringLiteral("scanner"),
                                                     QStringLiteral("editor")};
    const QSet<QString> features = lower + QSet<QString>{QStringLiteral("pages")};
    QHash<QString, QSet<QString>> t;
    t.insert(QStringLiteral("common"), {});
    t.insert(QStringLiteral("platform"), {QStringLiteral("common")});
    t.insert(QStringLiteral("settings"), base);
    t.insert(QStringLiteral("scanner"), base + QSet<QString>{QStringLiteral("settings")});
    t.insert(QStringLiteral("editor"), lower - QSet<QString>{QStringLiteral("editor")});
    t.insert(QStringLiteral("pages"), lower);
    for (const char *feature : {"compiler", "editing", "printing", "desktop", "help"})
      t.insert(QString::fromLatin1(feature), features);
    t.insert(QStringLiteral("app"), features + QSet<QString>{"compiler", "editing", "printing",
                                                             "desktop", "help"});
    return t;
  }();
  return table;
}

struct Violation {
  QString file;
  QString include;
};

// Every `#include "folder/…"` of every file under `root` that the table does not allow.
QList<Violation> Violations(const QString &root) {
  static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^/"]+)/[^"]+")"));
  QList<Violation> found;
  QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString folder = QDir(root).relativeFilePath(path).section(QLatin1Char('/'), 0, 0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      continue;
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine());
      const QRegularExpressionMatch m = include.match(line);
      if (!m.hasMatch())
        continue;
      const QString target = m.captured(1);
      if (target == folder)
        continue;
      const auto rule = Allowed().constFind(folder);
      if (rule == Allowed().constEnd() || !rule->contains(target))
        found.append({QDir(root).relativeFilePath(path), line.trimmed()});
    }
  }
  return found;
}
} // namespace

class TstDependencies : public QObject {
  Q_OBJECT
private slots:
  void sourceTreeFollowsTheTable() {
    const QString src = QStringLiteral(TARVELO_SOURCE_DIR "/src");
    QVERIFY(QDir(src).exists(QStringLiteral("app")));
    QStringList report;
    for (const Violation &v : Violations(src))
      report << v.file + QStringLiteral(": ") + v.include;
    QVERIFY2(report.isEmpty(), qPrintable(report.join(QLatin1Char('\n'))));
    // Every folder of src/ has a row, so a new folder cannot slip past the table.
    for (const QString &folder : QDir(src).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      QVERIFY2(Allowed().contains(folder), qPrintable(folder));
  }

  // The check itself: a tree with forbidden includes is caught, an allowed one is not.
  void forbiddenIncludesAreCaught() {
    QTemporaryDir dir;
    auto write = [&](const QString &relative, const QByteArray &text) {
      QDir(dir.path()).mkpath(QFileInfo(relative).path());
      QFile f(dir.filePath(relative));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text);
    };
    write(QStringLiteral("pages/a.cpp"), "#include \"app/tfrm_tarveloprincipal.h\"\n"
                                         "#include \"common/shell.h\"\n#include <QString>\n");
    write(QStringLiteral("common/b.h"), "  #  include \"pages/pages.h\"\n");
    write(QStringLiteral("compiler/c.cpp"), "#include \"pages/pages.h\"\n#include \"editing/x.h\"\n");
    QStringList caught;
    for (const Violation &v : Violations(dir.path()))
      caught << v.file + QLatin1Char('|') + v.include;
    caught.sort();
    QCOMPARE(caught, QStringList({"common/b.h|#  include \"pages/pages.h\"",
                                  "compiler/c.cpp|#include \"editing/x.h\"",
                                  "pages/a.cpp|#include \"app/tfrm_tarveloprincipal.h\""}));
  }
};

QTEST_GUILESS_MAIN(TstDependencies)
#include "tst_dependencies.moc"
