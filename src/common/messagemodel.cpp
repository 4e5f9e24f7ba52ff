// The message records and their model.
#include "common/messagemodel.h"

#include <QStringList>

TMessageModel::TMessageModel(QObject *parent) : QAbstractListModel(parent) {}

int TMessageModel::rowCount(const QModelIndex &parent) const {
  // The model is a flat list: a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

QVariant TMessageModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= m_records.size())
    return {};
  const TMessageRecord &r = m_records.at(index.row());
  switch (role) {
  case Qt::DisplayRole:
    return r.text;
  case CategoryRole:
    return r.category;
  case SeverityRole:
    // Severity is exposed as its enum position, so Error is 0 and Info is 5.
    return static_cast<int>(r.severity);
  case FileRole:
    return r.file;
  case LineRole:
    return r.line;
  case ColumnRole:
    return r.column;
  case OriginalRole:
    return r.original;
  case PageRole:
    return r.page;
  case StaleRole:
    return r.stale;
  default:
    return {};
  }
}

QHash<int, QByteArray> TMessageModel::roleNames() const {
  // Starting from the base names keeps Qt's own roles, such as "display", alongside the custom
  // ones.
  QHash<int, QByteArray> names = QAbstractListModel::roleNames();
  names.insert(CategoryRole, "category");
  names.insert(SeverityRole, "severity");
  names.insert(FileRole, "file");
  names.insert(LineRole, "line");
  names.insert(ColumnRole, "column");
  names.insert(OriginalRole, "original");
  names.insert(PageRole, "page");
  names.insert(StaleRole, "stale");
  return names;
}

int TMessageModel::publish(const TMessageRecord &record) {
  return publish(QList<TMessageRecord>{record});
}

int TMessageModel::publish(const QList<TMessageRecord> &records) {
  // For an empty list, first is one past the last row, and no insert signal is sent.
  const int first = static_cast<int>(m_records.size());
  if (records.isEmpty())
    return first;
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(records.size()) - 1);
  m_records.append(records);
  // Serials are handed out in step with the records, and m_nextSerial is never reset, not even by
  // clear: three records published to an empty model get 1, 2 and 3, and the first record after a
  // clear gets 4.
  for (qsizetype i = 0; i < records.size(); ++i)
    m_serials.append(m_nextSerial++);
  endInsertRows();
  return first;
}

void TMessageModel::clear() {
  // Clearing an empty model sends no reset signal.
  if (m_records.isEmpty())
    return;
  beginResetModel();
  m_records.clear();
  m_serials.clear();
  endResetModel();
}

void TMessageModel::clearCategory(const QString &category) {
  keepOnly([&category](const TMessageRecord &r) { return r.category != category; });
}

void TMessageModel::keepOnly(const std::function<bool(const TMessageRecord &)> &keep) {
  // Runs of removed rows go in one step each, from the end, so views keep their place cheaply.
  for (int row = static_cast<int>(m_records.size()) - 1; row >= 0;) {
    if (keep(m_records.at(row))) {
      --row;
      continue;
    }
    int first = row;
    while (first > 0 && !keep(m_records.at(first - 1)))
      --first;
    beginRemoveRows(QModelIndex(), first, row);
    m_records.remove(first, row - first + 1);
    // Serials are removed in the same range as records so serial(row) stays aligned with
    // record(row).
    m_serials.remove(first, row - first + 1);
    endRemoveRows();
    row = first - 1;
  }
}

void TMessageModel::removeRow(int row) {
  if (row < 0 || row >= m_records.size())
    return;
  beginRemoveRows(QModelIndex(), row, row);
  m_records.removeAt(row);
  m_serials.removeAt(row);
  endRemoveRows();
}

void TMessageModel::markStale(const std::function<bool(const TMessageRecord &)> &which) {
  for (int row = 0; row < m_records.size(); ++row) {
    TMessageRecord &r = m_records[row];
    // Rows already stale are skipped before which is asked, so the suffix is never added twice.
    if (r.stale || !which(r))
      continue;
    r.stale = true;
    r.text += StaleSuffix;
    emit dataChanged(index(row), index(row));
  }
}

QStringList TMessageModel::texts() const {
  QStringList out;
  out.reserve(m_records.size());
  for (const TMessageRecord &r : m_records)
    out << r.text;
  return out;
}

int TMessageModel::firstNavigable(int from) const {
  // A negative from starts at row 0.
  for (int row = qMax(0, from); row < m_records.size(); ++row) {
    if (m_records.at(row).navigates())
      return row;
  }
  return -1;
}

TMessageModel &Messages() {
  static TMessageModel model;
  return model;
}

void TMessageModel::activate(int row) {
  // Only the signal is emitted; selecting the row and opening the page are left to whoever is
  // connected.
  if (row >= 0 && row < m_records.size())
    emit activated(row);
}
