// The keyword counting of the scanner: how often each reserved word occurs in a page, and the
// listing of the structure kinds the user chose.
#pragma once

#include "settings/settings.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <optional>

struct TKeywordCount {
  QString keyword; // as first written in the text
  int count = 0;

  bool operator==(const TKeywordCount &) const = default;
};

// Counts every reserved word of the text; words inside comments, directives and strings do not
// count. Each word is counted under the spelling it was first met in (Procedure before
// procedure counts both as "Procedure"). The result is sorted by keyword, ignoring case.
// `abandon` is polled between lines: once it is true the count stops and nothing is returned.
std::optional<QList<TKeywordCount>> CountReservedWords(QStringView text,
                                                       const std::atomic<bool> *abandon = nullptr);
// The same over UTF-8 text, as the editor holds it, so a page is never converted to count it.
std::optional<QList<TKeywordCount>> CountReservedWords(QByteArrayView utf8,
                                                       const std::atomic<bool> *abandon = nullptr);

// The entries "keyword: count", in the order given.
QStringList FormatKeywordCounts(const QList<TKeywordCount> &counts);

// The filter texts of the seventeen structure kinds, in listing order.
QStringList ScannerKindFilters();

// The listing shown in the Scanner tab: for each kind whose flag is on, in listing order, every
// entry of `entries` that contains the kind's filter text (case-sensitive).
QStringList ScannerListing(const QStringList &entries, const TScannerKinds &kinds);

// Count, format and list in one go.
QStringList ScanKeywords(QStringView text, const TScannerKinds &kinds);
