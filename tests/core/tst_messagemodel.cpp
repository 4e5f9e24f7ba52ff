// The message records' model: publishing in order, clearing one category without touching the
// others, and finding the first row that leads to a line.
#include "common/messagemodel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Builds one record; the line defaults to 0 and the file to an empty string, so rows made without
// them carry no location.
TMessageRecord Rec(const char *category, const char *text, int line = 0,
                   const char *file = "") {
  TMessageRecord r;
  r.category = QString::fromLatin1(category);
  r.text = QString::fromUtf8(text);
  r.line = line;
  r.file = QString::fromUtf8(file);
  return r;
}
} // namespace

class TstMessageModel : public QObject {
  Q_OBJECT
private slots:
  void clearingOneCategoryKeepsTheOthersInOrder() {
    TMessageModel model;
    // The "procura" rows sit at rows 1, 3 and 4, so they form two separate runs: rows 1 and 3–4.
    model.publish({Rec("compilador", "a", 3, "/x/p.tpr"), Rec("procura", "b", 1, "p"),
                   Rec("compilador", "c"), Rec("procura", "d", 2, "q"),
                   Rec("procura", "e", 4, "r"), Rec("compilacao", "f")});
    // The spy is attached after publishing, so it counts only the removals made by clearCategory.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.clearCategory(QStringLiteral("procura"));
    QCOMPARE(model.texts(), QStringList({"a", "c", "f"}));
    // Two runs of search rows: two removals, each a contiguous block.
    QCOMPARE(removed.size(), 2);
    // A category with no rows removes nothing, and the three remaining rows stay.
    model.clearCategory(QStringLiteral("nada"));
    QCOMPARE(model.rowCount(), 3);
    // The surviving first row keeps the file and line it was published with, and the default role
    // gives its text.
    const QModelIndex first = model.index(0);
    QCOMPARE(model.data(first, TMessageModel::FileRole).toString(), QStringLiteral("/x/p.tpr"));
    QCOMPARE(model.data(first, TMessageModel::LineRole).toInt(), 3);
    QCOMPARE(model.data(first).toString(), QStringLiteral("a"));
  }

  void firstNavigableSkipsNotesAndEarlierRows() {
    TMessageModel model;
    model.publish(Rec("compilacao", "Compilação encerrada pelo usuário"));
    model.publish(Rec("compilador", "old", 9, "p.tpr"));
    const int start = model.publish({Rec("compilador", "Compilando"),
                                     Rec("compilador", "[Erro] p.tpr(5,3): …", 5, "p.tpr")});
    // With no argument the search starts at row 0, skips the note and stops at "old", which has a
    // line.
    QCOMPARE(model.firstNavigable(), 1);
    // From start, the "Compilando" row is skipped because its line is 0, and the error row 3 is
    // found.
    QCOMPARE(model.firstNavigable(start), 3);
    // No row from 4 on has a line, so the result is -1.
    QCOMPARE(model.firstNavigable(4), -1);
  }
};

QTEST_GUILESS_MAIN(TstMessageModel)
#include "tst_messagemodel.moc"
