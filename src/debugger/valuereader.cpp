// Free Pascal 3.2's layouts on x86-64, as the reader decodes them:
// - an ansistring variable holds a pointer to its characters (nil for ''), with the length as
//   a SizeInt just before them;
// - a dynamic array variable holds a pointer to its first element (nil when empty), with its
//   high bound as a SizeInt just before it (length = high + 1);
// - a short string is a length byte followed by its characters;
// - a set keeps bit n for the member whose ordinal is n;
// - records, static arrays, enumerations and numbers are laid out as the type records say.
#include "debugger/valuereader.h"

#include "scanner/pascaltokenizer.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace {

// Reads a little-endian signed integer of 1, 2 or 4 bytes; any other size is read as 8 bytes.
qint64 ReadSigned(const QByteArray &bytes, qint64 offset, qint64 size) {
  const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
  switch (size) {
  case 1:
    return qint8(p[0]);
  case 2:
    return qFromLittleEndian<qint16>(p);
  case 4:
    return qFromLittleEndian<qint32>(p);
  default:
    return qFromLittleEndian<qint64>(p);
  }
}

// The unsigned counterpart of ReadSigned, also used for pointers, which take 8 bytes on x86-64.
quint64 ReadUnsigned(const QByteArray &bytes, qint64 offset, qint64 size) {
  const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
  switch (size) {
  case 1:
    return p[0];
  case 2:
    return qFromLittleEndian<quint16>(p);
  case 4:
    return qFromLittleEndian<quint32>(p);
  default:
    return qFromLittleEndian<quint64>(p);
  }
}

// Guards reads from a byte buffer: a negative offset or size fails, and offset + size may equal
// the buffer's size exactly.
bool Fits(const QByteArray &bytes, qint64 offset, qint64 size) {
  return offset >= 0 && size >= 0 && offset + size <= bytes.size();
}

// Precision 7 for 4-byte reals and 15 for 8-byte reals shows the digits each format holds
// reliably: a Single holding 0.1 shows 0.1 rather than 0.100000001.
QString RealText(const QByteArray &bytes, qint64 offset, qint64 size) {
  const char *p = bytes.constData() + offset;
  if (size == 4) {
    float f;
    std::memcpy(&f, p, 4);
    return QString::number(double(f), 'g', 7);
  }
  if (size == 8) {
    double d;
    std::memcpy(&d, p, 8);
    return QString::number(d, 'g', 15);
  }
  // Any size of 10 or more is taken as x87 extended. Its first 10 bytes go into a long double,
  // which is then shown at double precision.
  if (size >= 10 && sizeof(long double) >= 10) {
    // x87 extended: 10 bytes, what long double holds on x86-64
    long double e = 0;
    std::memcpy(&e, p, 10);
    return QString::number(double(e), 'g', 15);
  }
  // Other sizes show "?".
  return QStringLiteral("?");
}

// The same fallback order as text read from gdb: UTF-8, then Windows-1252, then Latin-1.
QString Utf8OrLatin(const QByteArray &bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  QStringDecoder cp1252("windows-1252");
  return cp1252.isValid() ? cp1252.decode(bytes) : QString::fromLatin1(bytes);
}

// Printable ASCII becomes a quoted character, with the quote itself written as ''''; anything else
// becomes a #code. 65 gives 'A' and 10 gives #10.
QString CharText(uchar c) {
  if (c >= 32 && c < 127)
    return c == '\'' ? QStringLiteral("''''") : QStringLiteral("'%1'").arg(QChar(c));
  return QStringLiteral("#%1").arg(c);
}

// Pretty names for the types gdb names in capitals.
QString StandardTypeName(const QString &upper) {
  // Looked up in upper case, so any capitalisation gdb uses maps to the same name. Unknown names
  // give an empty string, which typeText takes to mean "not standard".
  static const QHash<QString, QString> names{
      {QStringLiteral("SMALLINT"), QStringLiteral("SmallInt")},
      {QStringLiteral("LONGINT"), QStringLiteral("LongInt")},
      {QStringLiteral("INTEGER"), QStringLiteral("Integer")},
      {QStringLiteral("SHORTINT"), QStringLiteral("ShortInt")},
      {QStringLiteral("BYTE"), QStringLiteral("Byte")},
      {QStringLiteral("WORD"), QStringLiteral("Word")},
      {QStringLiteral("LONGWORD"), QStringLiteral("LongWord")},
      {QStringLiteral("CARDINAL"), QStringLiteral("Cardinal")},
      {QStringLiteral("INT64"), QStringLiteral("Int64")},
      {QStringLiteral("QWORD"), QStringLiteral("QWord")},
      {QStringLiteral("REAL"), QStringLiteral("Real")},
      {QStringLiteral("DOUBLE"), QStringLiteral("Double")},
      {QStringLiteral("SINGLE"), QStringLiteral("Single")},
      {QStringLiteral("EXTENDED"), QStringLiteral("Extended")},
      {QStringLiteral("BOOLEAN"), QStringLiteral("Boolean")},
      {QStringLiteral("CHAR"), QStringLiteral("Char")},
      {QStringLiteral("ANSISTRING"), QStringLiteral("string")},
      {QStringLiteral("SHORTSTRING"), QStringLiteral("string")},
      {QStringLiteral("POINTER"), QStringLiteral("Pointer")},
  };
  return names.value(upper.toUpper());
}

} // namespace

// Builds a Pascal literal. Printable runs go inside quotes, with quotes doubled; control
// characters and DEL become #codes outside them. "a\nb" gives 'a'#10'b', and "" gives ''.
QString PascalQuoted(const QString &text) {
  QString out;
  bool open = false;
  for (const QChar c : text) {
    if (c.unicode() < 32 || c.unicode() == 127) {
      if (open) {
        out += QLatin1Char('\'');
        open = false;
      }
      out += QStringLiteral("#%1").arg(c.unicode());
      continue;
    }
    if (!open) {
      out += QLatin1Char('\'');
      open = true;
    }
    out += c;
    if (c == QLatin1Char('\''))
      out += c;
  }
  if (open)
    out += QLatin1Char('\'');
  return out.isEmpty() ? QStringLiteral("''") : out;
}

// Each row describes one type by its id; absent fields read as empty text. Numbers then default to
// 0, signed to true (anything but "0"), and high to -1, so an array with low 0 and no high has no
// elements.
TDebugTypes TDebugTypes::fromMi(const TMiValue &rows) {
  TDebugTypes out;
  for (const TMiValue &row : rows.values()) {
    TDebugType t;
    t.id = row[QStringLiteral("id")].text();
    t.name = row[QStringLiteral("name")].text();
    t.kind = row[QStringLiteral("kind")].text();
    t.size = row[QStringLiteral("size")].text().toLongLong();
    t.isSigned = row[QStringLiteral("signed")].text() != QLatin1String("0");
    t.low = row[QStringLiteral("low")].text().toLongLong();
    t.high = row.has(QStringLiteral("high")) ? row[QStringLiteral("high")].text().toLongLong() : -1;
    t.element = row[QStringLiteral("element")].text();
    t.target = row[QStringLiteral("target")].text();
    t.charBase = row[QStringLiteral("base")].text() == QLatin1String("char");
    for (const TMiValue &n : row[QStringLiteral("names")].values())
      t.names << n.text();
    for (const TMiValue &v : row[QStringLiteral("values")].values())
      t.values << v.text().toLongLong();
    // An index list of exactly "char" or exactly "boolean" marks an array indexed by that type.
    // For other arrays the index entries are appended to names, which indexText uses to label
    // positions.
    const QList<TMiValue> index = row[QStringLiteral("index")].values();
    if (index.size() == 1 && index.first().text() == QLatin1String("char"))
      t.charBase = true;
    else if (index.size() == 1 && index.first().text() == QLatin1String("boolean"))
      t.boolIndex = true;
    else if (t.kind == QLatin1String("array"))
      for (const TMiValue &n : index)
        t.names << n.text();
    // Each field keeps its name, its byte offset inside the record and its type id; decode adds
    // that offset to the record's own.
    for (const TMiValue &f : row[QStringLiteral("fields")].values())
      t.fields.append({f[QStringLiteral("name")].text(),
                       f[QStringLiteral("offset")].text().toLongLong(),
                       f[QStringLiteral("type")].text()});
    // A later row with the same id replaces the earlier one.
    out.m_types.insert(t.id, t);
  }
  return out;
}

// Copies an array type with bounds 0..high for an array whose length is only known at run time.
// With high 4 the id becomes arrayId + "/open4", with five elements and a size of five element
// sizes. It returns an empty id when arrayId is not an array.
QString TDebugTypes::addOpenArray(const QString &arrayId, qint64 high, const QString &shownName) {
  const TDebugType *array = find(arrayId);
  if (!array || array->kind != QLatin1String("array"))
    return QString();
  TDebugType open = *array;
  open.id = arrayId + QStringLiteral("/open%1").arg(high);
  open.low = 0;
  open.high = high;
  open.name = shownName;
  open.names.clear();
  const TDebugType *element = find(array->element);
  open.size = element ? element->size * (high + 1) : 0;
  m_types.insert(open.id, open);
  return open.id;
}

// The pointer is valid only until m_types changes, because a QHash insert, as addOpenArray does,
// may move its items.
const TDebugType *TDebugTypes::find(const QString &id) const {
  const auto it = m_types.constFind(id);
  return it == m_types.constEnd() ? nullptr : &*it;
}

// A depth-first, case-insensitive search by path. It descends only into children whose path starts
// the wanted one, or that have no path, like the "…" row. "A[2].X" is reached through "A", then
// "A[2]".
const TDebugValue *TDebugValue::find(QStringView wanted) const {
  if (path.compare(wanted, Qt::CaseInsensitive) == 0)
    return this;
  for (const TDebugValue &child : children)
    if (wanted.startsWith(child.path, Qt::CaseInsensitive) || child.path.isEmpty())
      if (const TDebugValue *hit = child.find(wanted))
        return hit;
  return nullptr;
}

// Maps each identifier's upper-case form to its spelling in the source, so names that gdb gives in
// capitals show as the learner wrote them.
TSourceSpelling::TSourceSpelling(QStringView source) {
  for (const TPascalToken &token : TPascalTokenizer::tokenizeText(source)) {
    if (token.kind != TPascalTokenKind::Identifier)
      continue;
    const QString word = source.sliced(token.start, token.length).toString();
    m_byUpper.insert(word.toUpper(), word); // the last spelling wins: usually the uses
  }
}

QString TSourceSpelling::spell(const QString &name) const {
  // A name missing from the source comes back unchanged.
  return m_byUpper.value(name.toUpper(), name);
}

TValueReader::TValueReader(IDebugMemory &memory, const TDebugTypes &types,
                           const TSourceSpelling &spelling, TValueLimits limits)
    : m_memory(memory), m_types(types), m_spelling(spelling), m_limits(limits) {}

// Reads the whole variable in one go, at least one byte even for a zero-sized type, and decodes it
// from offset 0. A missing type, a nil address or a failed read gives a failed row that still
// carries the name, and the type text when it is known.
TDebugValue TValueReader::read(const QString &name, quint64 address, const QString &typeId) {
  const QString shown = m_spelling.spell(name);
  const TDebugType *type = m_types.find(typeId);
  TDebugValue failed;
  failed.name = failed.path = shown;
  failed.failed = true;
  failed.value = QStringLiteral("(não foi possível ler)");
  if (!type || address == 0)
    return failed;
  failed.type = typeText(*type);
  const std::optional<QByteArray> bytes = m_memory.read(address, qMax<qint64>(type->size, 1));
  if (!bytes)
    return failed;
  return decode(shown, shown, *bytes, 0, *type, 0);
}

// Without explicit values, the ordinal is itself the index into names; with values, its position
// in values is used. For names (Red, Green) and values (1, 5), ordinal 5 gives Green, and an
// unlisted ordinal shows as its number.
QString TValueReader::ordinalName(const QStringList &names, const QList<qint64> &values,
                                  qint64 v) const {
  const qsizetype at = values.isEmpty() ? qsizetype(v) : values.indexOf(v);
  if (at >= 0 && at < names.size())
    return m_spelling.spell(names.at(at));
  return QString::number(v);
}

// Order of choice: short strings first, whose size includes the length byte (size 11 gives
// string[10], size 256 plain string); then the standard names; then the source spelling of a named
// type. Only anonymous types are described by their structure.
QString TValueReader::typeText(const TDebugType &type) const {
  const QString standard = StandardTypeName(type.name);
  if (type.kind == QLatin1String("shortstring"))
    return type.size == 256 ? QStringLiteral("string")
                            : QStringLiteral("string[%1]").arg(type.size - 1);
  if (!standard.isEmpty())
    return standard;
  if (!type.name.isEmpty())
    return m_spelling.spell(type.name);
  const TDebugType *element = m_types.find(type.element);
  const TDebugType *target = m_types.find(type.target);
  if (type.kind == QLatin1String("dynarray"))
    return QStringLiteral("array of ") + (element ? typeText(*element) : QStringLiteral("?"));
  if (type.kind == QLatin1String("array")) {
    QString bounds = QStringLiteral("%1..%2").arg(indexText(nullptr, type, type.low),
                                                  indexText(nullptr, type, type.high));
    QString of = element ? typeText(*element) : QStringLiteral("?");
    // array[1..2] of array[1..3] of T is how the learner wrote array[1..2, 1..3] of T
    if (element && element->kind == QLatin1String("array") && element->name.isEmpty() &&
        of.startsWith(QLatin1String("array["))) {
      // mid(6) drops the element's leading "array[", so "array[1..2] of array[1..3] of T" becomes
      // "array[1..2, 1..3] of T".
      return QStringLiteral("array[%1, %2").arg(bounds, of.mid(6));
    }
    return QStringLiteral("array[%1] of %2").arg(bounds, of);
  }
  if (type.kind == QLatin1String("pointer"))
    return QStringLiteral("^") + (target ? typeText(*target) : QStringLiteral("?"));
  if (type.kind == QLatin1String("reference"))
    return target ? typeText(*target) : QStringLiteral("?");
  if (type.kind == QLatin1String("set")) {
    if (type.charBase)
      return QStringLiteral("set of Char");
    if (!type.names.isEmpty())
      return QStringLiteral("set of %1..%2")
          .arg(m_spelling.spell(type.names.first()), m_spelling.spell(type.names.last()));
    return QStringLiteral("set");
  }
  if (type.kind == QLatin1String("record"))
    return QStringLiteral("record");
  return QStringLiteral("?");
}

// Labels an index value. Char-indexed arrays use characters and Boolean-indexed arrays True/False.
// Arrays with index names use the name at position i, taking the index value itself as the
// position; all others use the number.
QString TValueReader::indexText(const TDebugType *, const TDebugType &array, qint64 i) const {
  if (array.charBase)
    return CharText(uchar(i));
  if (array.boolIndex)
    return i ? QStringLiteral("True") : QStringLiteral("False");
  if (!array.names.isEmpty() && i >= 0 && i < array.names.size())
    return m_spelling.spell(array.names.at(i));
  return QString::number(i);
}

void TValueReader::readArray(TDebugValue &row, const QString &path, const QByteArray &bytes,
                             qint64 offset, const TDebugType &element, qint64 count, qint64 low,
                             const TDebugType *array, int depth) {
  // Decodes at most m_limits.elements elements, each element.size bytes after the previous. The
  // rest becomes one "…" row and sets row.cut. With count 50 and a limit of 30, there are 30
  // children and "mais 20 elementos".
  const qint64 shown = qMin<qint64>(count, m_limits.elements);
  QStringList summary;
  for (qint64 i = 0; i < shown; ++i) {
    // Static arrays label their elements through their own index type, while dynamic ones (array
    // null) use plain numbers counted from low.
    const QString index = array ? indexText(nullptr, *array, low + i) : QString::number(low + i);
    TDebugValue child =
        decode(QStringLiteral("[%1]").arg(index), QStringLiteral("%1[%2]").arg(path, index), bytes,
               offset + i * element.size, element, depth);
    // The summary lists at most 20 values and ends with ", …" whenever fewer than count are
    // listed.
    if (summary.size() < 20)
      summary << child.value;
    row.children.append(std::move(child));
  }
  if (shown < count) {
    row.cut = true;
    TDebugValue rest;
    rest.name = QStringLiteral("…");
    rest.value = QStringLiteral("mais %1 elementos").arg(count - shown);
    row.children.append(rest);
  }
  row.value = QStringLiteral("(") + summary.join(QStringLiteral(", ")) +
              (count > summary.size() ? QStringLiteral(", …)") : QStringLiteral(")"));
}

TDebugValue TValueReader::decode(const QString &name, const QString &path, const QByteArray &bytes,
                                 qint64 offset, const TDebugType &type, int depth) {
  TDebugValue row;
  row.name = name;
  row.path = path;
  row.type = typeText(type);
  const QString &kind = type.kind;
  // Every kind but "unknown" first checks that the type's whole size lies inside the buffer, so
  // the branches below read their fixed-size fields at offset directly.
  const bool inside = Fits(bytes, offset, qMax<qint64>(type.size, 1));
  if (!inside && kind != QLatin1String("unknown")) {
    row.failed = true;
    row.value = QStringLiteral("(não foi possível ler)");
    return row;
  }
  if (kind == QLatin1String("integer")) {
    row.value = type.isSigned ? QString::number(ReadSigned(bytes, offset, type.size))
                              : QString::number(ReadUnsigned(bytes, offset, type.size));
  } else if (kind == QLatin1String("boolean")) {
    row.value =
        ReadUnsigned(bytes, offset, type.size) ? QStringLiteral("True") : QStringLiteral("False");
  } else if (kind == QLatin1String("char")) {
    // A one-byte char shows as 'A' or #n. A wider char reads 2 bytes as one UTF-16 unit.
    row.value = type.size == 1
                    ? CharText(uchar(bytes[offset]))
                    : PascalQuoted(QString(QChar(ushort(ReadUnsigned(bytes, offset, 2)))));
  } else if (kind == QLatin1String("real")) {
    row.value = RealText(bytes, offset, type.size);
  } else if (kind == QLatin1String("enum")) {
    row.value = ordinalName(type.names, type.values, ReadSigned(bytes, offset, type.size));
  } else if (kind == QLatin1String("set")) {
    QStringList members;
    // Bit n of byte n/8 stands for ordinal n. A first byte of 0x05 gives members 0 and 2, shown as
    // the first and third names of an enumeration, or as #0 and #2 for a set of Char.
    for (qint64 bit = 0; bit < type.size * 8; ++bit) {
      if (!(uchar(bytes[offset + bit / 8]) & (1u << (bit % 8))))
        continue;
      if (type.charBase)
        members << CharText(uchar(bit));
      else if (!type.names.isEmpty())
        members << ordinalName(type.names, {}, bit);
      else
        members << QString::number(bit);
    }
    row.value = QStringLiteral("[") + members.join(QStringLiteral(", ")) + QStringLiteral("]");
  } else if (kind == QLatin1String("shortstring")) {
    // The length byte is capped at the declared capacity (size − 1), so a larger stored length
    // never reads past the string.
    const int length = qMin<int>(uchar(bytes[offset]), int(type.size) - 1);
    row.value = PascalQuoted(Utf8OrLatin(bytes.mid(offset + 1, length)));
  } else if (kind == QLatin1String("ansistring") || kind == QLatin1String("widestring")) {
    // The variable holds only a pointer, and nil means ''. A failed header read gives a length of
    // -1; that, or a length above m_limits.stringBytes, ends in a failed row.
    const quint64 data = ReadUnsigned(bytes, offset, 8);
    if (data == 0) {
      row.value = QStringLiteral("''");
      return row;
    }
    const std::optional<QByteArray> header = m_memory.read(data - 8, 8);
    const qint64 length = header ? ReadSigned(*header, 0, 8) : -1;
    // widestring characters are 2-byte UTF-16 units, so its byte count is twice its length.
    const qint64 unit = kind == QLatin1String("ansistring") ? 1 : 2;
    const std::optional<QByteArray> text =
        length >= 0 && length * unit <= m_limits.stringBytes
            ? (length == 0 ? std::optional<QByteArray>(QByteArray())
                           : m_memory.read(data, length * unit))
            : std::nullopt;
    if (!text) {
      row.failed = true;
      row.value = QStringLiteral("(não foi possível ler)");
    } else {
      row.value = PascalQuoted(
          unit == 1 ? Utf8OrLatin(*text)
                    : QString::fromUtf16(reinterpret_cast<const char16_t *>(text->data()),
                                         text->size() / 2));
    }
  } else if (kind == QLatin1String("record")) {
    // Fields with an unknown type id are skipped. Each child's path extends the record's path with
    // .field, and the summary reads like (X: 1; Y: 2).
    QStringList summary;
    for (const TDebugType::Field &field : type.fields) {
      const TDebugType *ft = m_types.find(field.type);
      const QString fname = m_spelling.spell(field.name);
      if (!ft)
        continue;
      TDebugValue child =
          decode(fname, path + QLatin1Char('.') + fname, bytes, offset + field.offset, *ft, depth);
      summary << fname + QStringLiteral(": ") + child.value;
      row.children.append(std::move(child));
    }
    row.value = QStringLiteral("(") + summary.join(QStringLiteral("; ")) + QStringLiteral(")");
  } else if (kind == QLatin1String("array")) {
    const TDebugType *element = m_types.find(type.element);
    // Low 1 and high 10 give 10 elements; high = low − 1 gives none. A negative count, a missing
    // element type, or a non-positive element size with elements to read all fail the row.
    const qint64 count = type.high - type.low + 1;
    if (!element || count < 0 || (count > 0 && element->size <= 0)) {
      row.failed = true;
      row.value = QStringLiteral("(não foi possível ler)");
      return row;
    }
    readArray(row, path, bytes, offset, *element, count, type.low, &type, depth);
  } else if (kind == QLatin1String("dynarray")) {
    const TDebugType *element = m_types.find(type.element);
    const quint64 data = ReadUnsigned(bytes, offset, 8);
    if (!element) {
      row.failed = true;
      row.value = QStringLiteral("(não foi possível ler)");
      return row;
    }
    if (data == 0) {
      row.value = QStringLiteral("()"); // SetLength(a, 0): no elements
      return row;
    }
    const std::optional<QByteArray> header = m_memory.read(data - 8, 8);
    // The count is the stored high bound plus one. Only min(count, limit) elements are fetched,
    // and they are decoded from offset 0 of that buffer.
    const qint64 count = header ? ReadSigned(*header, 0, 8) + 1 : -1;
    const qint64 wanted = qMin<qint64>(count, m_limits.elements);
    const std::optional<QByteArray> items = count >= 0 && element->size > 0
                                                ? m_memory.read(data, wanted * element->size)
                                                : std::nullopt;
    if (!items) {
      row.failed = true;
      row.value = QStringLiteral("(não foi possível ler)");
      return row;
    }
    readArray(row, path, *items, 0, *element, count, 0, nullptr, depth);
  } else if (kind == QLatin1String("pointer") || kind == QLatin1String("reference")) {
    // A nil pointer shows as nil. A readable reference is shown as its target under the same name,
    // path and depth; otherwise the address is shown.
    const quint64 target = ReadUnsigned(bytes, offset, 8);
    const TDebugType *tt = m_types.find(type.target);
    if (target == 0) {
      row.value = QStringLiteral("nil");
      return row;
    }
    if (kind == QLatin1String("reference") && tt) {
      // a var parameter: the row is the variable it stands for
      const std::optional<QByteArray> value = m_memory.read(target, qMax<qint64>(tt->size, 1));
      if (value) {
        TDebugValue shown = decode(name, path, *value, 0, *tt, depth);
        return shown;
      }
    }
    row.value = QStringLiteral("0x%1").arg(target, 0, 16);
    // Only a target type that is known and sized, at a depth below m_limits.pointerDepth, gets a
    // "^" child. Each level adds one to depth, which stops a linked list after pointerDepth steps.
    if (!tt || tt->kind == QLatin1String("unknown") || tt->size <= 0 ||
        depth >= m_limits.pointerDepth)
      return row;
    const std::optional<QByteArray> value = m_memory.read(target, tt->size);
    if (!value) {
      row.value += QStringLiteral(" (endereço inválido)");
      return row;
    }
    row.children.append(
        decode(QStringLiteral("^"), path + QLatin1Char('^'), *value, 0, *tt, depth + 1));
  } else {
    // Kinds not handled above, "unknown" among them, show "?".
    row.value = QStringLiteral("?");
  }
  return row;
}
