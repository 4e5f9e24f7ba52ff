// The source printer: lays a page's source code out on printed pages with the print settings'
// margins, colours, line numbers, header and footer, for a printer, a PDF file or the preview.
#pragma once

#include "printing/printsettings.h"

#include <Qsci/qsciprinter.h>

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QsciScintilla;

// The program has one (SourcePrinter()); printing and the preview share it, so the source and
// the title of the last print stay in it. Its pages are laid out by Scintilla on a private copy
// of the page's text, coloured by the page's own lexer on the tokenizer, so the page editor's
// view, selection and margins are never touched.
class TSourcePrinter : public QsciPrinter {
public:
  TSourcePrinter();
  ~TSourcePrinter() override;

  // Takes a copy of the editor's text and its font; the settings are read when a print starts.
  void setSource(const QsciScintilla *editor);
  // What $TITLE$ shows.
  void setTitle(const QString &title) { m_title = title; }
  QString title() const { return m_title; }
  bool hasSource() const { return m_hasSource; }

  // Prints every page of the source (the printer's page range when it has one) with a painter
  // of its own. False when the printer could not start or there is no source.
  bool printAll();
  // The same on another printer (the preview's pages); the print settings are read now.
  bool paint(QPrinter *target);
  // Pages of the last print or preview (without a page range).
  int pageCount() const { return m_pageCount; }
  // The date and time that $DATE$ and $TIME$ show; the clock when never set (tests fix it).
  void setPrintTime(const QDateTime &when) { m_fixedTime = when; }

  // Lays the source out on `painter`, first without drawing to count the pages when a header
  // or footer shows $PAGECOUNT$, then drawing them. Returns whether anything was printed.
  int printRange(QsciScintillaBase *qsb, QPainter &painter, int from = -1, int to = -1) override;
  int printRange(QsciScintillaBase *qsb, int from = -1, int to = -1) override;
  // Draws the header and footer of page `pagenr` and leaves in `area` the room for the text.
  void formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) override;

private:
  struct Band {
    std::vector<double> heights; // per line, in device pixels
    std::vector<double> ascents;
    double height = 0; // the lines plus the internal margin above and below; 0 without items
  };
  struct Layout {
    double dpiX = 0, dpiY = 0;
    double width = 0, height = 0;
    Band header, footer;
    double numbersWidth = 0; // the line-number column, when numbers stand in the margin
  };
  void prepareDocument();
  void prepareLayout(QPainter &painter);
  double px(double margin, bool horizontal) const;
  void drawBand(QPainter &painter, const THeaderFooter &band, const Band &layout, QRectF box,
                bool isHeader, int page) const;

  std::unique_ptr<QsciScintilla> m_doc;
  bool m_hasSource = false;
  QString m_text;
  QFont m_font;
  QString m_title;
  TPrintSettings m_settings; // the settings of the print under way
  Layout m_layout;
  int m_pageCount = 0;
  QDateTime m_fixedTime;
  QString m_date, m_time;
};

// Whether a header or footer item shows the number of pages, which takes a pass of its own.
bool NeedsPageCount(const TPrintSettings &settings);

TSourcePrinter &SourcePrinter();
// Forgets the source printer (its printer choice, source and title); the next use makes a new one.
void ResetSourcePrinter();
