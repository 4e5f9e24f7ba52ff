// The messages the features publish for the "Mensagens" window: one record per row (category,
// severity, file, line, column, the text shown and the text it came from) in one model that any
// feature adds to and clears by category. Views show the records; navigation reads them and
// never parses the shown text.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>

enum class TMessageSeverity { Error, Fatal, Warning, Note, Hint, Info };

// The categories the program's features publish under.
namespace MessageCategory {
inline constexpr char Compiler[] = "compilador"; // the compiler's messages
inline constexpr char Build[] = "compilacao";    // the compile driver's own notes
inline constexpr char Search[] = "procura";      // results of the search across pages
inline constexpr char Run[] = "execucao";        // where a program run from the IDE failed
} // namespace MessageCategory

struct TMessageRecord {
  QString category;
  TMessageSeverity severity = TMessageSeverity::Info;
  QString file; // the full path when the publisher knows it, else the name the message gave
  int line = 0; // 1-based; 0 when the message points nowhere
  int column = 0;
  QString text;     // exactly what the list shows
  QString original; // the line it was made from (the compiler's own output line)
  int page = 0;     // the 1-based page it belongs to when the publisher knows it (a search result)
  QString origin;   // the file whose compile listed it: a relative `file` is looked for beside it
  // The compiler catalogue's number of the message (0: unknown); for a run's record, the
  // runtime error's code. Explanations are found by it, never by the shown text.
  int number = 0;
  // Listed by an earlier compile of the same file: what it says may be mended already, so it
  // leads nowhere and paints nothing.
  bool stale = false;

  bool navigates() const { return !stale && line > 0 && (!file.isEmpty() || page > 0); }
  bool operator==(const TMessageRecord &) const = default;
};

class TMessageModel : public QAbstractListModel {
  Q_OBJECT
public:
  enum Role {
    CategoryRole = Qt::UserRole + 1,
    SeverityRole,
    FileRole,
    LineRole,
    ColumnRole,
    OriginalRole,
    PageRole,
    StaleRole,
  };

  explicit TMessageModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Appends at the end, in order; returns the row of the first.
  int publish(const TMessageRecord &record);
  int publish(const QList<TMessageRecord> &records);
  void clear();
  void clearCategory(const QString &category);
  // Removes the rows for which keep answers false.
  void keepOnly(const std::function<bool(const TMessageRecord &)> &keep);
  void removeRow(int row);
  // Marks the rows for which which() answers true as left by an earlier compile: stale, with
  // StaleSuffix after their text. Rows already marked stay as they are.
  void markStale(const std::function<bool(const TMessageRecord &)> &which);
  // What stays the same for a row while it is listed, whatever changes in its record.
  quint64 serial(int row) const { return m_serials.at(row); }

  const TMessageRecord &record(int row) const { return m_records.at(row); }
  const QList<TMessageRecord> &records() const { return m_records; }
  QStringList texts() const;
  // The first row at or after `from` that leads to a line, or -1.
  int firstNavigable(int from = 0) const;

  // The jump to row's place, as a double click on it: the message window selects the row and
  // brings up its page and line. Nothing happens for a row that does not exist.
  void activate(int row);

signals:
  void activated(int row);

private:
  QList<TMessageRecord> m_records;
  QList<quint64> m_serials;
  quint64 m_nextSerial = 1;
};

inline const QString StaleSuffix = QStringLiteral(" (compilação anterior)");

// The model of this process.
TMessageModel &Messages();
