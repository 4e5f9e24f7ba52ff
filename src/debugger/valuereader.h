// Reads a stopped program's variables from its memory, knowing how Free Pascal lays its types
// out, and turns them into the rows the "Variáveis" pane shows.
#pragma once

#include "debugger/miparser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shape of one type as the debugger's type records describe it (see scope.py).
struct TDebugType {
  struct Field {
    QString name;
    qint64 offset = 0;
    QString type;
  };
  QString id;
  QString name; // as gdb spells it (upper case for the program's own types)
  QString kind; // integer, boolean, char, real, enum, set, shortstring, ansistring, widestring,
                // pointer, reference, dynarray, array, record, unknown
  qint64 size = 0;
  bool isSigned = true;
  qint64 low = 0;
  qint64 high = -1;
  QString element;   // array, dynarray
  QString target;    // pointer, reference
  QStringList names; // enum and set members, array index names
  QList<qint64> values;
  bool charBase = false; // set of char, array indexed by char
  bool boolIndex = false;
  QList<Field> fields;
};

class TDebugTypes {
public:
  // From the `types` list of a scope answer.
  static TDebugTypes fromMi(const TMiValue &rows);
  const TDebugType *find(const QString &id) const;
  bool isEmpty() const { return m_types.isEmpty(); }
  // An open array parameter's type with the bounds of this call: 0..high, named as the learner
  // writes it ("array of Integer"). Its id, or "" when `arrayId` is no array.
  QString addOpenArray(const QString &arrayId, qint64 high, const QString &shownName);

private:
  QHash<QString, TDebugType> m_types;
};

// One row of the pane: a variable, a field, an element or a pointer's target.
struct TDebugValue {
  QString name;  // what the row shows: "idade", "[3]", "^"
  QString path;  // the Pascal expression that names it: "p.idade", "a[3]", "lista^.prox^"
  QString type;  // the type as the learner writes it
  QString value; // the value as the learner writes it: 12, 'olá', [Verde, Azul], nil
  QList<TDebugValue> children;
  bool cut = false; // more elements than were read; the last child stands for the rest
  bool failed = false;

  // The row at `path` below this one (this one included), or null.
  const TDebugValue *find(QStringView path) const;
};

// What the reader reads memory with; the debug session answers with gdb's memory reads.
class IDebugMemory {
public:
  virtual ~IDebugMemory() = default;
  virtual std::optional<QByteArray> read(quint64 address, qint64 size) = 0;
};

// The spelling a name has in the program's source ("VALOR" is written "valor" there).
class TSourceSpelling {
public:
  TSourceSpelling() = default;
  explicit TSourceSpelling(QStringView source);
  QString spell(const QString &name) const;

private:
  QHash<QString, QString> m_byUpper;
};

struct TValueLimits {
  int elements = 200;           // array elements read before the rest is shown as "…"
  int pointerDepth = 6;         // pointer targets followed in a row
  qint64 stringBytes = 1 << 20; // the longest string read whole
};

class TValueReader {
public:
  TValueReader(IDebugMemory &memory, const TDebugTypes &types, const TSourceSpelling &spelling,
               TValueLimits limits = {});

  // Reads the variable `name` of type `typeId` stored at `address`.
  TDebugValue read(const QString &name, quint64 address, const QString &typeId);

  // The type as the learner writes it.
  QString typeText(const TDebugType &type) const;

private:
  TDebugValue decode(const QString &name, const QString &path, const QByteArray &bytes,
                     qint64 offset, const TDebugType &type, int depth);
  void readArray(TDebugValue &row, const QString &path, const QByteArray &bytes, qint64 offset,
                 const TDebugType &element, qint64 count, qint64 low, const TDebugType *index,
                 int depth);
  QString indexText(const TDebugType *indexType, const TDebugType &array, qint64 i) const;
  QString ordinalName(const QStringList &names, const QList<qint64> &values, qint64 v) const;

  IDebugMemory &m_memory;
  const TDebugTypes &m_types;
  const TSourceSpelling &m_spelling;
  TValueLimits m_limits;
};

// A Pascal literal for a text: 'it''s', with control characters as #n outside the quotes.
QString PascalQuoted(const QString &text);
