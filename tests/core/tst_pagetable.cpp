// The page table's slot bookkeeping and the naming rules of pages.
#include "pages/pagetable.h"

#include <QtTest>

namespace {
// Fills slots 1..n with pages named P1..Pn.
void Fill(TPageTable &table, int n) {
  // Clearing first matters when a table is refilled, as releaseFromFullTable does, and Names
  // relies on the slots after the last page being free.
  table.clearAll();
  for (int i = 1; i <= n; ++i) {
    table[i].state = QLatin1Char('F');
    // Each page gets its own name, paths and kind, so a test can tell from any one field which
    // page ended up in a slot.
    table[i].name = QStringLiteral("P%1").arg(i);
    table[i].filePath = QStringLiteral("/src/P%1.tpr").arg(i);
    table[i].exePath = QStringLiteral("/src/P%1").arg(i);
    // Kinds cycle with the page number: P1 gets 1, P2 gets 2, P3 gets 0, P4 gets 1 again.
    table[i].kind = qint16(i % 3);
  }
}
QStringList Names(const TPageTable &table) {
  QStringList names;
  // Stops at the first free slot, so a hole left in the middle would cut the list short; that is
  // how the release test sees that the pages after the removed one moved down.
  for (int i = 1; i <= MaxPages && !table[i].isFree(); ++i)
    names << table[i].name;
  return names;
}
} // namespace

class TstPageTable : public QObject {
  Q_OBJECT
private slots:
  void release_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("pos"); // removed page, 0 for "the last tab"
    QTest::addColumn<QStringList>("left");
    QTest::newRow("middle of four") << 4 << 2 << QStringList{"P1", "P3", "P4"};
    QTest::newRow("first of three") << 3 << 1 << QStringList{"P2", "P3"};
    QTest::newRow("last by number") << 3 << 3 << QStringList{"P1", "P2"};
    QTest::newRow("last tab form") << 3 << 0 << QStringList{"P1", "P2"};
    QTest::newRow("only page") << 1 << 1 << QStringList{};
    QTest::newRow("only page, last tab form") << 1 << 0 << QStringList{};
  }
  void release() {
    QFETCH(int, pages);
    QFETCH(int, pos);
    QFETCH(QStringList, left);
    TPageTable table;
    Fill(table, pages);
    int moves = 0;
    // The lambda counts the callbacks, and the test only asks for at least one, not one per moved
    // page.
    table.release(pos, pages - 1, [&] { ++moves; });
    QCOMPARE(Names(table), left);
    QCOMPARE(table.count(), pages - 1);
    // Every field moved with its page; the slot behind the last page is wholly free.
    for (int i = 1; i <= left.size(); ++i) {
      // Gets the page number back from the name, e.g. "P3".mid(1) gives 3, so slot i must then
      // hold P3's paths and kind 0.
      const int original = left[i - 1].mid(1).toInt();
      QCOMPARE(table[i].filePath, QStringLiteral("/src/P%1.tpr").arg(original));
      QCOMPARE(table[i].exePath, QStringLiteral("/src/P%1").arg(original));
      QCOMPARE(table[i].kind, qint16(original % 3));
    }
    // Index pages is the slot that held the last page before the release; once the others shift
    // down it must be free, with "%" in each text field and kind -1.
    const PageSlot &freed = table[pages];
    QVERIFY(freed.isFree());
    QCOMPARE(freed.filePath, QStringLiteral("%"));
    QCOMPARE(freed.name, QStringLiteral("%"));
    QCOMPARE(freed.exePath, QStringLiteral("%"));
    QCOMPARE(freed.kind, qint16(-1));
    QVERIFY(moves >= 1);
  }

  void releaseFromFullTable() {
    TPageTable table;
    Fill(table, MaxPages);
    QVERIFY(table.isFull());
    // Releasing the last slot of a full table moves nothing. The expected names here and below
    // assume MaxPages is 1000.
    table.release(MaxPages, MaxPages - 1);
    QCOMPARE(table.count(), MaxPages - 1);
    QVERIFY(table[MaxPages].isFree());
    QCOMPARE(table[MaxPages - 1].name, QStringLiteral("P999"));

    Fill(table, MaxPages);
    // Releasing slot 1 shifts every page down one slot: slot 1 gets P2, slot 999 gets P1000, and
    // slot 1000 is left free.
    table.release(1, MaxPages - 1);
    QCOMPARE(table[1].name, QStringLiteral("P2"));
    QCOMPARE(table[MaxPages - 1].name, QStringLiteral("P1000"));
    QVERIFY(table[MaxPages].isFree());
  }

  void findByPathIsExact() {
    TPageTable table;
    Fill(table, 3);
    QCOMPARE(table.findByPath(QStringLiteral("/src/P2.tpr")), 2);
    // The match is exact and case-sensitive in both the name and the extension, and 0 means not
    // found.
    QCOMPARE(table.findByPath(QStringLiteral("/src/p2.tpr")), 0);
    QCOMPARE(table.findByPath(QStringLiteral("/src/P2.TPR")), 0);
    // Free slots hold "%" as their path, yet looking up "%" still gives 0, so free slots never
    // count as a match.
    QCOMPARE(table.findByPath(QStringLiteral("%")), 0);
  }

  void pageName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("program") << "/home/a/teste.tpr"
                             << "teste";
    // The name is the file name up to its first dot, so "prog.old.pas" gives "prog"; dots in
    // folder names do not count, and a leading dot leaves an empty name.
    QTest::newRow("first dot cuts") << "/home/a/prog.old.pas"
                                    << "prog";
    QTest::newRow("no extension") << "/home/a/notas"
                                  << "notas";
    QTest::newRow("dotted folder") << "/home/a.b/notas"
                                   << "notas";
    QTest::newRow("hidden file") << "/home/a/.profile"
                                 << "";
  }
  void pageName() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(PageNameFromPath(path), name);
  }

  void kind_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::newRow("program") << "/x/a.tpr" << 0;
    // Extensions are compared without regard to case: .tpr gives 0, .tun 1, .pas 2, and anything
    // else -1.
    QTest::newRow("unit, upper case") << "/x/A.TUN" << 1;
    QTest::newRow("pascal") << "/x/a.pas" << 2;
    QTest::newRow("include") << "/x/a.inc" << -1;
    QTest::newRow("none") << "/x/notas" << -1;
    // The whole path is searched, not only the file name, so a folder ending in .pas makes a .txt
    // file kind 2.
    QTest::newRow("folder named .pas") << "/x/trab.pas/notas.txt" << 2;
    QTest::newRow("later match wins") << "/x/a.tpr.tun" << 1;
    // .pas wins wherever it appears, while between .tpr and .tun the later one decides.
    QTest::newRow("pas beats tpr anywhere") << "/x.pas/a.tpr" << 2;
  }
  void kind() {
    QFETCH(QString, path);
    QFETCH(int, kind);
    QCOMPARE(int(KindFromPath(path)), kind);
  }

  void templates() {
    // Splitting on '\n' gives no trailing empty element, so the template text has no final line
    // break.
    QCOMPARE(ProgramTemplate(QStringLiteral("Project1")).split(QLatin1Char('\n')),
             QStringList({"program Project1;", "begin", "", "end."}));
    QCOMPARE(UnitTemplate(QStringLiteral("Unit1")).split(QLatin1Char('\n')),
             QStringList({"Unit Unit1;", "", "interface", "", "implementation", "", "end."}));
  }
};

QTEST_GUILESS_MAIN(TstPageTable)
#include "tst_pagetable.moc"
