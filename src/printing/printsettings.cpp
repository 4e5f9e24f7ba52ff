// The print settings' defaults, unit conversion, macros and margin numbers.
#include "printing/printsettings.h"

#include <cmath>

#include <QLocale>

#include <map>

TPrintSettings PrintSettings;

// Size of one unit in millimetres; an enum value outside the four cases falls back to 1, the same
// as millimetres.
double MillimetresPer(TMarginUnit unit) {
  switch (unit) {
  case TMarginUnit::Millimetres:
    return 1.0;
  case TMarginUnit::Centimetres:
    return 10.0;
  case TMarginUnit::Inches:
    return 25.4;
  case TMarginUnit::ThousandthsOfInches:
    return 0.0254;
  }
  return 1.0;
}

// Converts through millimetres. For example, 1 inch to centimetres is 1 × 25.4 / 10 = 2.54. Equal
// units return the value untouched, so no rounding creeps in.
double ConvertMargin(double value, TMarginUnit from, TMarginUnit to) {
  if (from == to)
    return value;
  return value * MillimetresPer(from) / MillimetresPer(to);
}

// Indexes the ten margin fields by value index; any index not matched by the earlier cases,
// including one out of range, yields internalMargin.
double &TPrintMargins::value(int i) {
  switch (i) {
  case MarginValue::Left:
    return left;
  case MarginValue::Right:
    return right;
  case MarginValue::Top:
    return top;
  case MarginValue::Bottom:
    return bottom;
  case MarginValue::Gutter:
    return gutter;
  case MarginValue::Header:
    return header;
  case MarginValue::Footer:
    return footer;
  case MarginValue::LeftIndent:
    return leftTextIndent;
  case MarginValue::RightIndent:
    return rightTextIndent;
  default:
    return internalMargin;
  }
}

// Converts all ten values and sets the new unit; every other field, such as mirror, is copied
// unchanged.
TPrintMargins TPrintMargins::in(TMarginUnit other) const {
  TPrintMargins out = *this;
  for (int i = 0; i < ValueCount; ++i)
    out.value(i) = ConvertMargin(value(i), unit, other);
  out.unit = other;
  return out;
}

void THeaderFooter::add(const QString &text, const QFont &font, THFAlignment alignment,
                        int lineNumber) {
  items.append({text, font, alignment, lineNumber});
}

// For example, line numbers 3, 3 and 7 map to 1, 1 and 2, because the sorted map hands out numbers
// in ascending order of the old ones.
void THeaderFooter::renumberLines() {
  // Items that shared a line keep sharing it; gaps between line numbers close.
  std::map<int, int> renumbered;
  for (const THeaderFooterItem &item : items)
    renumbered.emplace(item.lineNumber, 0);
  int next = 1;
  for (auto &[old, fresh] : renumbered)
    fresh = next++;
  for (THeaderFooterItem &item : items)
    item.lineNumber = renumbered[item.lineNumber];
}

// The highest line number is the line count; an empty band gives 0.
int THeaderFooter::lineCount() const {
  int lines = 0;
  for (const THeaderFooterItem &item : items)
    lines = std::max(lines, item.lineNumber);
  return lines;
}

QFont DefaultHeaderFooterFont() {
  QFont font(QStringLiteral("Arial"), 10);
  // The style hint lets a sans-serif face stand in where the named family is not installed.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

TPrintSettings::TPrintSettings() {
  header.frameBox = true;
  header.frameShading = true;
  footer.frameLine = true;
  header.defaultFont = DefaultHeaderFooterFont();
  footer.defaultFont = DefaultHeaderFooterFont();
}

// Any existing items are replaced. The small fonts copy each band's current default font at 6
// points, so the default fonts should be set before this is called.
void PutDefaultHeaderFooter(TPrintSettings &settings) {
  const QFont headerFont = settings.header.defaultFont;
  QFont headerSmall = headerFont;
  headerSmall.setPointSize(6);
  const QFont footerFont = settings.footer.defaultFont;
  QFont footerSmall = footerFont;
  footerSmall.setPointSize(6);

  THeaderFooter &header = settings.header;
  header.items.clear();
  header.add(QStringLiteral("Esta é a primeira linda do cabeçalho"), headerFont, THFAlignment::Left,
             1);
  header.add(QStringLiteral("Página: $PAGENUM$ de $PAGECOUNT$"), headerFont, THFAlignment::Right,
             1);
  header.add(QStringLiteral("$TITLE$"), headerFont, THFAlignment::Left, 2);
  header.add(QStringLiteral("Data da impressão: $DATE$. Time: $TIME$"), headerSmall,
             THFAlignment::Right, 2);

  THeaderFooter &footer = settings.footer;
  footer.items.clear();
  footer.add(QStringLiteral("$PAGENUM$/$PAGECOUNT$"), footerFont, THFAlignment::Right, 1);
  footer.add(QStringLiteral("Rodapé"), footerSmall, THFAlignment::Left, 1);
}

// Text without a '$' is returned as is. Replacements ignore case, so "$pagenum$" expands too.
QString ExpandMacros(const QString &text, const TPrintMacros &macros) {
  if (!text.contains(QLatin1Char('$')))
    return text;
  QString out = text;
  out.replace(QLatin1String("$PAGENUM$"), QString::number(macros.page), Qt::CaseInsensitive);
  out.replace(QLatin1String("$PAGECOUNT$"), QString::number(macros.pageCount), Qt::CaseInsensitive);
  out.replace(QLatin1String("$DATE$"), macros.date, Qt::CaseInsensitive);
  out.replace(QLatin1String("$TIME$"), macros.time, Qt::CaseInsensitive);
  // The title last: a file path may itself hold a macro's spelling.
  out.replace(QLatin1String("$TITLE$"), macros.title, Qt::CaseInsensitive);
  return out;
}

// An empty path, "-" and "%" do not count as a saved file; for those, PrintedTitle uses the name
// instead.
bool IsSavedPagePath(const QString &filePath) {
  return !filePath.isEmpty() && filePath != QLatin1String("-") && filePath != QLatin1String("%");
}

QString PrintedTitle(const QString &filePath, const QString &name) {
  return IsSavedPagePath(filePath) ? filePath : name;
}

// The value is first rounded to the unit's decimals, then written in the shortest form without
// group separators. For example, 12.3456 mm becomes 12.35, and 5.0 cm becomes "5".
QString FormatMarginNumber(double value, TMarginUnit unit) {
  // Decimals that still tell a hundredth of a millimetre apart in each unit.
  int decimals = 2;
  switch (unit) {
  case TMarginUnit::Millimetres:
    decimals = 2;
    break;
  case TMarginUnit::Centimetres:
    decimals = 3;
    break;
  case TMarginUnit::Inches:
    decimals = 4;
    break;
  case TMarginUnit::ThousandthsOfInches:
    decimals = 1;
    break;
  }
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0)
    rounded = 0; // no "-0"
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // The default locale decides the decimal separator, the same one ParseMarginNumber reads back.
  return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

bool ParseMarginNumber(const QString &text, double *value) {
  QLocale locale;
  bool ok = false;
  // Surrounding spaces are ignored; a failed parse leaves *value untouched.
  const double parsed = locale.toDouble(text.trimmed(), &ok);
  if (ok)
    *value = parsed;
  return ok;
}

void ResetPrintSettings() {
  // Replaces the shared settings with a freshly constructed record; PutDefaultHeaderFooter is not
  // called here.
  PrintSettings = TPrintSettings();
}
