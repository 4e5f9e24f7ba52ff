// The keyword counting of the scanner, built on the Pascal tokenizer so comments and strings
// never count.
#include "scanner/keywordscan.h"

#include "scanner/pascaltokenizer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
// Two overloads chosen by the view type: offsets are UTF-16 positions for QStringView and byte
// positions for QByteArrayView, which is decoded from UTF-8 here.
QString WordText(QStringView text, qsizetype at, int length) {
  return text.sliced(at, length).toString();
}

QString WordText(QByteArrayView text, qsizetype at, int length) {
  return QString::fromUtf8(text.sliced(at, length));
}

// Over QStringView or QByteArrayView: the tokenizer reads both the same way.
template <typename View>
std::optional<QList<TKeywordCount>> Count(View text, const std::atomic<bool> *abandon) {
  // Counted by reserved-word number; the first spelling met is kept for the listing.
  struct Seen {
    // firstAt is an offset into the whole text, not the line, so the first spelling can be cut out
    // again after the scan.
    qsizetype firstAt = -1;
    int length = 0;
    int count = 0;
  };
  // One slot per reserved-word number, indexed by the token's word; the count drives both the
  // result and the first-seen test.
  std::vector<Seen> seen(std::size_t(TPascalTokenizer::reservedWordCount()));
  std::vector<int> order; // word numbers in the order first met
  TPascalTokenizer tokenizer;
  int state = PascalLineState::Normal;
  qsizetype lineStart = 0;
  const qsizetype n = text.size();
  // The text is cut into lines by hand, each slice keeping its line break; "\r\n" is one break, a
  // lone "\r" or "\n" one each. Example: "a\r\nb" gives slices "a\r\n" and "b".
  while (lineStart < n) {
    // Cancellation is checked once per line; a set flag discards all counts so far and yields
    // nullopt.
    if (abandon && abandon->load(std::memory_order_relaxed))
      return std::nullopt;
    qsizetype end = lineStart;
    while (end < n && text[end] != '\n' && text[end] != '\r')
      ++end;
    if (end < n)
      end += (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ? 2 : 1;
    // The returned state carries into the next line, so a comment or string spanning lines keeps
    // hiding its words.
    state = tokenizer.tokenizeLine(text.sliced(lineStart, end - lineStart), state);
    for (const TPascalToken &t : tokenizer.tokens()) {
      if (t.kind != TPascalTokenKind::ReservedWord)
        continue;
      Seen &s = seen[std::size_t(t.word)];
      // The post-increment tests the old count, so only the first occurrence records its spelling
      // and position and joins order.
      if (s.count++ == 0) {
        s.firstAt = lineStart + t.start;
        s.length = t.length;
        order.push_back(t.word);
      }
    }
    lineStart = end;
  }
  // Entries are built in first-met order, then sorted case-insensitively by their first spelling.
  QList<TKeywordCount> counts;
  counts.reserve(qsizetype(order.size()));
  for (int w : order) {
    const Seen &s = seen[std::size_t(w)];
    counts.append({WordText(text, s.firstAt, s.length), s.count});
  }
  std::sort(counts.begin(), counts.end(), [](const TKeywordCount &a, const TKeywordCount &b) {
    return QString::compare(a.keyword, b.keyword, Qt::CaseInsensitive) < 0;
  });
  return counts;
}
} // namespace

std::optional<QList<TKeywordCount>> CountReservedWords(QStringView text,
                                                       const std::atomic<bool> *abandon) {
  return Count(text, abandon);
}

std::optional<QList<TKeywordCount>> CountReservedWords(QByteArrayView utf8,
                                                       const std::atomic<bool> *abandon) {
  return Count(utf8, abandon);
}

// Each entry reads "word: count", the form the kind filters below search for.
QStringList FormatKeywordCounts(const QList<TKeywordCount> &counts) {
  QStringList entries;
  entries.reserve(counts.size());
  for (const TKeywordCount &c : counts)
    entries << c.keyword + QLatin1String(": ") + QString::number(c.count);
  return entries;
}

// Position k here matches position k of the flags array in ScannerListing, so the two lists must
// keep the same order and length of 17.
QStringList ScannerKindFilters() {
  // "Classes", "Finalises" and "Initializes" list the words class, finalization and
  // initialization; no reserved word would ever match the texts "classe", "finalise" or
  // "initialize".
  return {QStringLiteral("program: "),
          QStringLiteral("function: "),
          QStringLiteral("procedure: "),
          QStringLiteral("constructor: "),
          QStringLiteral("destructor: "),
          QStringLiteral("for: "),
          QStringLiteral("while: "),
          QStringLiteral("repeat: "),
          QStringLiteral("type: "),
          QStringLiteral("class: "),
          QStringLiteral("interface: "),
          QStringLiteral("implementation: "),
          QStringLiteral("property: "),
          QStringLiteral("finalization: "),
          QStringLiteral("initialization: "),
          QStringLiteral("case: "),
          QStringLiteral("if: ")};
}

// Matches are grouped by kind in filter order, and within a kind keep the order of entries; a kind
// whose flag is off adds nothing.
QStringList ScannerListing(const QStringList &entries, const TScannerKinds &kinds) {
  const std::array<bool, 17> on = {
      kinds.programs,    kinds.functions,     kinds.procedures,      kinds.constructors,
      kinds.destructors, kinds.forLoops,      kinds.whileLoops,      kinds.repeatLoops,
      kinds.types,       kinds.classes,       kinds.interfaces,      kinds.implementations,
      kinds.properties,  kinds.finalizations, kinds.initializations, kinds.cases,
      kinds.ifs};
  static const QStringList filters = ScannerKindFilters();
  QStringList listing;
  for (std::size_t k = 0; k < on.size(); ++k) {
    if (!on[k])
      continue;
    for (const QString &e : entries)
      if (e.contains(filters[qsizetype(k)]))
        listing << e;
  }
  return listing;
}

// With no abandon flag the count never returns nullopt, so the dereference always finds a value.
QStringList ScanKeywords(QStringView text, const TScannerKinds &kinds) {
  return ScannerListing(FormatKeywordCounts(*CountReservedWords(text)), kinds);
}
