// The settings of a printed page of source code: margins, options, header and footer. They live in
// memory for the whole run and every run starts from the same defaults.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

enum class TMarginUnit { Millimetres = 0, Centimetres = 1, Inches = 2, ThousandthsOfInches = 3 };

// Millimetres in one of `unit`.
double MillimetresPer(TMarginUnit unit);
double ConvertMargin(double value, TMarginUnit from, TMarginUnit to);

struct TPrintMargins {
  TMarginUnit unit = TMarginUnit::Millimetres;
  double left = 25;
  double right = 15;
  double top = 25;
  double bottom = 25;
  double gutter = 0;
  double header = 15; // from the paper's top edge to the bottom of the header
  double footer = 15; // from the paper's bottom edge to the top of the footer
  double internalMargin = 0.5;
  double leftTextIndent = 2;
  double rightTextIndent = 2;
  bool mirror = false; // left and right swap on even pages

  // The ten values in the order the settings page reads them back.
  static constexpr int ValueCount = 10;
  double &value(int i);
  double value(int i) const { return const_cast<TPrintMargins *>(this)->value(i); }
  double millimetres(int i) const { return value(i) * MillimetresPer(unit); }
  // The same margins expressed in another unit.
  TPrintMargins in(TMarginUnit other) const;
};

// The order of TPrintMargins::value().
namespace MarginValue {
inline constexpr int Left = 0, Right = 1, Top = 2, Bottom = 3, Gutter = 4, Header = 5, Footer = 6,
                     LeftIndent = 7, RightIndent = 8, InternalMargin = 9;
}

enum class THFAlignment { Left = 0, Centre = 1, Right = 2 };

struct THeaderFooterItem {
  QString text; // may hold $PAGENUM$, $PAGECOUNT$, $TITLE$, $DATE$, $TIME$
  QFont font;
  THFAlignment alignment = THFAlignment::Left;
  int lineNumber = 1; // 1-based

  bool operator==(const THeaderFooterItem &) const = default;
};

struct THeaderFooter {
  QList<THeaderFooterItem> items;
  bool frameLine = false;
  bool frameBox = false;
  bool frameShading = false;
  QColor lineColour = Qt::black;
  QColor shadingColour = QColor(192, 192, 192); // silver
  bool mirrorPosition = false;                  // left and right items swap on even pages
  QFont defaultFont;

  void add(const QString &text, const QFont &font, THFAlignment alignment, int lineNumber);
  // Line numbers made consecutive from 1 in list order of their first use, keeping which items
  // share a line.
  void renumberLines();
  int lineCount() const;
};

struct TPrintSettings {
  TPrintMargins margins;
  bool lineNumbers = false;
  bool lineNumbersInMargin = false;
  bool highlight = true;
  bool colours = true;
  bool wrap = true;
  int tabWidth = 8;
  int copies = 1;
  QColor pageColour = Qt::white;
  THeaderFooter header;
  THeaderFooter footer;

  TPrintSettings();
};

// The header and footer default font: Arial 10 points, black.
QFont DefaultHeaderFooterFont();

// Puts the header and footer items a new main window starts with.
void PutDefaultHeaderFooter(TPrintSettings &settings);

// The macros of a header or footer text replaced.
struct TPrintMacros {
  int page = 1;
  int pageCount = 1;
  QString title;
  QString date;
  QString time;
};
QString ExpandMacros(const QString &text, const TPrintMacros &macros);

// Whether a page's path names a file of its own ("-" is a page never saved, "%" a free slot).
bool IsSavedPagePath(const QString &filePath);
// What "$TITLE$" shows for a page: its file's path, or its name while it was never saved.
QString PrintedTitle(const QString &filePath, const QString &name);

// Margin numbers as the user reads and types them: the decimal separator of the locale, no fixed
// number of decimals, no group separators, and no more decimals than mean something on paper in
// `unit` (about a hundredth of a millimetre): 0.5 mm through inches and back reads "0.5", not
// the conversion's 0.49999999999999994.
QString FormatMarginNumber(double value, TMarginUnit unit = TMarginUnit::Millimetres);
bool ParseMarginNumber(const QString &text, double *value);

// The one print settings record of the process.
extern TPrintSettings PrintSettings;
void ResetPrintSettings();
