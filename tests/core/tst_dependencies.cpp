// The folders of src/ depend on each other only as the table below allows: lower folders never
// reach the main window, and every layer may use common/. The table is the one ARCHITECTURE.md
// describes.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
// folder -> the folders its files may include (its own always allowed)
const QHash<QString, QSet<QString>> &Allowed() {
  static const QHash<QString, QSet<QString>> table = [] {
    const QSet<QString> base{QStringLiteral("common"), QStringLiteral("platform")};
    const QSet<QString> lower = base + QSet<QString>{QStringLiteral("settings"),
                                                     QStringLiteral("scanner"),
                                                     QStringLiteral("editor")};
    const QSet<QString> settings = base + QSet<QString>{QStringLiteral("settings")};
    // The tool chain knows nothing of pages or windows; the message window sits on it and on the
    // pages; the features may use both, never each other.
    const QSet<QString> pages = lower + QSet<QString>{QStringLiteral("pages")};
    const QSet<QString> messages = pages + QSet<QString>{QStringLiteral("toolchain")};
    const QSet<QString> features = messages + QSet<QString>{QStringLiteral("messages")};
    const QStringList featureFolders{QStringLiteral("compiler"), QStringLiteral("debugger"),
                                     QStringLiteral("livecheck"),
                                     QStringLiteral("editing"),  QStringLiteral("printing"),
                                     QStringLiteral("desktop"),  QStringLiteral("help")};
    QHash<QString, QSet<QString>> t;
    t.insert(QStringLiteral("common"), {});
    t.insert(QStringLiteral("platform"), {QStringLiteral("common")});
    t.insert(QStringLiteral("settings"), base);
    t.insert(QStringLiteral("scanner"), settings);
    t.insert(QStringLiteral("editor"), lower - QSet<QString>{QStringLiteral("editor")});
    t.insert(QStringLiteral("pages"), lower);
    t.insert(QStringLiteral("toolchain"), settings);
    t.insert(QStringLiteral("messages"), messages);
    t.insert(QStringLiteral("grading"), settings + QSet<QString>{QStringLiteral("toolchain")});
    for (const QString &feature : featureFolders)
      t.insert(feature, features);
    QSet<QString> everything = features + QSet<QString>{QStringLiteral("grading")};
    for (const QString &feature : featureFolders)
      everything.insert(feature);
    // The exercises check a learner's program with the grader's boxes and run a case in the
    // compiler's console: above both, below the shell.
    t.insert(QStringLiteral("exercises"),
             features + QSet<QString>{QStringLiteral("grading"), QStringLiteral("compiler")});
    everything.insert(QStringLiteral("exercises"));
    t.insert(QStringLiteral("app"), everything);
    return t;
  }();
  return table;
}

struct Violation {
  QString file;
  QString include;
};

// Calls `visit` with every line of every header and source file under `root`: the file's path
// relative to root, the line's 1-based number and its text.
void ForEachSourceLine(const QString &root,
                       const std::function<void(const QString &, int, const QString &)> &visit) {
  QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(root).relativeFilePath(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      continue;
    for (int number = 1; !file.atEnd(); ++number)
      visit(relative, number, QString::fromUtf8(file.readLine()));
  }
}

// Every `#include "folder/…"` of every file under `root` that the table does not allow.
QList<Violation> Violations(const QString &root) {
  static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^/"]+)/[^"]+")"));
  QList<Violation> found;
  ForEachSourceLine(root, [&](const QString &relative, int, const QString &line) {
    const QRegularExpressionMatch m = include.match(line);
    const QString folder = relative.section(QLatin1Char('/'), 0, 0);
    if (!m.hasMatch() || m.captured(1) == folder)
      return;
    const auto rule = Allowed().constFind(folder);
    if (rule == Allowed().constEnd() || !rule->contains(m.captured(1)))
      found.append({relative, line.trimmed()});
  });
  return found;
}

// The modules of `root` (a header and its source file, named by folder/stem) and the modules each
// one includes.
QMap<QString, QSet<QString>> ModuleGraph(const QString &root) {
  static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\\.h\""));
  QMap<QString, QSet<QString>> graph;
  ForEachSourceLine(root, [&](const QString &relative, int, const QString &line) {
    const QString module = relative.left(relative.lastIndexOf(QLatin1Char('.')));
    const QRegularExpressionMatch m = include.match(line);
    if (m.hasMatch() && m.captured(1) != module)
      graph[module].insert(m.captured(1));
  });
  return graph;
}

// The knots of modules that include each other, directly or around a longer loop: the strongly
// connected components of more than one module (Tarjan's walk), each as its sorted modules
// joined by ", ", the knots sorted.
QStringList ModuleLoops(const QMap<QString, QSet<QString>> &graph) {
  QHash<QString, int> index, low;
  QStringList stack;
  QSet<QString> onStack;
  QStringList knots;
  int counter = 0;
  std::function<void(const QString &)> visit = [&](const QString &v) {
    index[v] = low[v] = counter++;
    stack << v;
    onStack.insert(v);
    for (const QString &w : graph.value(v)) {
      if (!graph.contains(w))
        continue;
      if (!index.contains(w)) {
        visit(w);
        low[v] = qMin(low[v], low[w]);
      } else if (onStack.contains(w)) {
        low[v] = qMin(low[v], index[w]);
      }
    }
    if (low[v] != index[v])
      return;
    QStringList knot;
    QString w;
    do {
      w = stack.takeLast();
      onStack.remove(w);
      knot << w;
    } while (w != v);
    if (knot.size() > 1) {
      knot.sort();
      knots << knot.join(QStringLiteral(", "));
    }
  };
  for (auto it = graph.constBegin(); it != graph.constEnd(); ++it) {
    if (!index.contains(it.key()))
      visit(it.key());
  }
  knots.sort();
  return knots;
}

// Lines outside the page owner's folder that reach into the page table or the current-page
// number instead of asking Pages().
QStringList PageTableReaders(const QString &root) {
  static const QRegularExpression name(QStringLiteral(R"(\b(PageTable|CurrentPage)\b)"));
  QStringList found;
  ForEachSourceLine(root, [&](const QString &relative, int number, const QString &line) {
    const QString code = line.section(QStringLiteral("//"), 0, 0);
    if (!relative.startsWith(QLatin1String("pages/")) && name.match(code).hasMatch())
      found << relative + QLatin1Char(':') + QString::number(number) + QLatin1Char(' ') +
                   line.trimmed();
  });
  return found;
}

// Lines outside the pages and the shell that name the project window instead of asking Pages().
QStringList ProjectWindowNamers(const QString &root) {
  static const QRegularExpression name(QStringLiteral(R"(\bT?frm_Child\b)"));
  QStringList found;
  ForEachSourceLine(root, [&](const QString &relative, int number, const QString &line) {
    const QString code = line.section(QStringLiteral("//"), 0, 0);
    if (!relative.startsWith(QLatin1String("pages/")) && !relative.startsWith(QLatin1String("app/")) &&
        name.match(code).hasMatch())
      found << relative + QLatin1Char(':') + QString::number(number) + QLatin1Char(' ') +
                   line.trimmed();
  });
  return found;
}

// Writes a file of a small test tree, making its folders.
bool WriteTreeFile(const QString &root, const QString &relative, const QByteArray &text) {
  QDir(root).mkpath(QFileInfo(relative).path());
  QFile f(QDir(root).filePath(relative));
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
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

  // No two modules include each other, directly or around a longer loop.
  void noModuleLoops() {
    const QStringList loops = ModuleLoops(ModuleGraph(QStringLiteral(TARVELO_SOURCE_DIR "/src")));
    QVERIFY2(loops.isEmpty(), qPrintable(loops.join(QLatin1Char('\n'))));
  }

  // The page table is read through its owner only.
  void pagesAreReadThroughTheirOwner() {
    const QStringList readers = PageTableReaders(QStringLiteral(TARVELO_SOURCE_DIR "/src"));
    QVERIFY2(readers.isEmpty(), qPrintable(readers.join(QLatin1Char('\n'))));
  }

  // The project window is the pages' own; the shell creates it.
  void projectWindowIsNamedByItsOwners() {
    const QStringList namers = ProjectWindowNamers(QStringLiteral(TARVELO_SOURCE_DIR "/src"));
    QVERIFY2(namers.isEmpty(), qPrintable(namers.join(QLatin1Char('\n'))));
  }

  // The checks themselves, on a small tree: a loop of three and a direct pair are found, a chain
  // hanging off a loop is not part of it; a page-table read outside pages/ is found, a comment
  // is not.
  void loopsAndReadersAreCaught() {
    QTemporaryDir dir;
    auto write = [&](const QString &relative, const QByteArray &text) {
      QVERIFY(WriteTreeFile(dir.path(), relative, text));
    };
    write(QStringLiteral("x/a.cpp"), "#include \"x/a.h\"\n#include \"y/b.h\"\n");
    write(QStringLiteral("y/b.cpp"), "#include \"z/c.h\"\n");
    write(QStringLiteral("z/c.h"), "#include \"x/a.h\"\n");
    write(QStringLiteral("p/d.cpp"), "#include \"p/e.h\"\n");
    write(QStringLiteral("p/e.cpp"), "#include \"p/d.h\"\n");
    write(QStringLiteral("q/f.cpp"), "#include \"x/a.h\"\nint n = CurrentPage; // PageTable\n");
    write(QStringLiteral("pages/g.cpp"), "int m = PageTable[1].kind;\n");
    write(QStringLiteral("q/h.cpp"), "// PageTable[CurrentPage] is the owner's\n");
    write(QStringLiteral("q/k.cpp"), "void f() {\n  frm_Child->AtualizaStatus();\n}\n");
    write(QStringLiteral("app/m.cpp"), "Tfrm_Child *c = frm_Child; // frm_Children\n");
    QCOMPARE(ModuleLoops(ModuleGraph(dir.path())),
             QStringList({"p/d, p/e", "x/a, y/b, z/c"}));
    QCOMPARE(PageTableReaders(dir.path()),
             QStringList({"q/f.cpp:2 int n = CurrentPage; // PageTable"}));
    QCOMPARE(ProjectWindowNamers(dir.path()), QStringList({"q/k.cpp:2 frm_Child->AtualizaStatus();"}));
  }

  // The check itself: a tree with forbidden includes is caught, an allowed one is not.
  void forbiddenIncludesAreCaught() {
    QTemporaryDir dir;
    auto write = [&](const QString &relative, const QByteArray &text) {
      QVERIFY(WriteTreeFile(dir.path(), relative, text));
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
