// The source printer's page layout, header and footer.
#include "printing/sourceprinter.h"

#include "editor/implantarconfigs.h"
#include "editor/pascallexer.h"
#include "settings/settings.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {
std::unique_ptr<TSourcePrinter> g_printer;

// Scintilla measures its printed line-number column with this text in the numbers' font.
const QString kNumberColumnText = QStringLiteral("99999   ");

// The strip along the paper's edge that most printers leave blank.
constexpr double kEdgeMillimetres = 5.0;
} // namespace

bool NeedsPageCount(const TPrintSettings &settings) {
  for (const THeaderFooter *band : {&settings.header, &settings.footer})
    for (const THeaderFooterItem &item : band->items)
      if (item.text.contains(QLatin1String("$PAGECOUNT$"), Qt::CaseInsensitive))
        return true;
  return false;
}

TSourcePrinter &SourcePrinter() {
  if (!g_printer) {
    g_printer = std::make_unique<TSourcePrinter>();
    // Gone with the application, not after it: its pages are laid out on a widget.
    qAddPostRoutine(ResetSourcePrinter);
  }
  return *g_printer;
}

void ResetSourcePrinter() {
  g_printer.reset();
}

TSourcePrinter::TSourcePrinter() {
  // Margins, header and footer are ours: the whole sheet is the painter's.
  setFullPage(true);
  setDocName(QStringLiteral("Tarvelo"));
}

TSourcePrinter::~TSourcePrinter() = default;

void TSourcePrinter::setSource(const QsciScintilla *editor) {
  m_text = editor->text();
  m_font = EditorFont(EditorSettings);
  m_hasSource = true;
  m_doc.reset();
}

void TSourcePrinter::prepareDocument() {
  // The copy is rebuilt for each print, so the options of this print (colours, highlighting,
  // numbers, tab width) are the only ones it has.
  m_doc = std::make_unique<QsciScintilla>();
  QsciScintilla *doc = m_doc.get();
  doc->SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_NONE);
  if (m_settings.highlight) {
    TPascalLexer *lexer = TPascalLexer::attachTo(doc);
    lexer->applyColourItems(EditorSettings.colours, m_font);
  } else {
    doc->setFont(m_font);
  }
  doc->setMarginsFont(m_font);
  for (int margin = 0; margin < 5; ++margin)
    doc->setMarginWidth(margin, 0);
  if (m_settings.lineNumbers) {
    doc->setMarginType(0, QsciScintilla::NumberMargin);
    doc->setMarginWidth(0, kNumberColumnText);
  }
  doc->setTabWidth(std::max(1, m_settings.tabWidth));
  doc->setText(m_text);
  doc->SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                     m_settings.colours ? QsciScintillaBase::SC_PRINT_COLOURONWHITE
                                        : QsciScintillaBase::SC_PRINT_BLACKONWHITE);
  doc->SendScintilla(QsciScintillaBase::SCI_SETPRINTWRAPMODE,
                     m_settings.wrap ? QsciScintillaBase::SC_WRAP_WORD
                                     : QsciScintillaBase::SC_WRAP_NONE);
  doc->SendScintilla(QsciScintillaBase::SCI_SETPRINTMAGNIFICATION, 0);
}

bool TSourcePrinter::printAll() {
  return paint(this);
}

bool TSourcePrinter::paint(QPrinter *target) {
  if (!m_hasSource)
    return false;
  QPainter painter;
  if (!painter.begin(target))
    return false;
  m_settings = PrintSettings;
  prepareDocument();
  const bool printed = printRange(m_doc.get(), painter) != 0;
  painter.end();
  // The copy lives only while it prints: a long page is not held twice between prints.
  m_doc.reset();
  return printed;
}

int TSourcePrinter::printRange(QsciScintillaBase *qsb, int from, int to) {
  QPainter painter;
  if (!painter.begin(this))
    return false;
  const int printed = printRange(qsb, painter, from, to);
  painter.end();
  return printed;
}

double TSourcePrinter::px(double margin, bool horizontal) const {
  const double mm = margin * MillimetresPer(m_settings.margins.unit);
  return mm / 25.4 * (horizontal ? m_layout.dpiX : m_layout.dpiY);
}

void TSourcePrinter::prepareLayout(QPainter &painter) {
  QPaintDevice *device = painter.device();
  m_layout = Layout();
  m_layout.dpiX = device->logicalDpiX();
  m_layout.dpiY = device->logicalDpiY();
  m_layout.width = device->width();
  m_layout.height = device->height();

  auto measure = [&](const THeaderFooter &band, Band &out) {
    const int lines = band.lineCount();
    if (band.items.isEmpty())
      return;
    const double blank = QFontMetricsF(band.defaultFont, device).height();
    out.heights.assign(lines, 0.0);
    out.ascents.assign(lines, 0.0);
    for (const THeaderFooterItem &item : band.items) {
      const QFontMetricsF metrics(item.font, device);
      const int i = item.lineNumber - 1;
      if (i < 0 || i >= lines)
        continue;
      out.ascents[i] = std::max(out.ascents[i], metrics.ascent());
      out.heights[i] = std::max(out.heights[i], metrics.height());
    }
    out.height = 0;
    for (int i = 0; i < lines; ++i) {
      if (out.heights[i] == 0) { // a line no item uses keeps the default font's height
        out.heights[i] = blank;
        out.ascents[i] = QFontMetricsF(band.defaultFont, device).ascent();
      }
      out.height += out.heights[i];
    }
    out.height += 2 * px(m_settings.margins.internalMargin, false);
  };
  measure(m_settings.header, m_layout.header);
  measure(m_settings.footer, m_layout.footer);

  if (m_settings.lineNumbers && m_settings.lineNumbersInMargin)
    m_layout.numbersWidth = QFontMetricsF(m_font, device).horizontalAdvance(kNumberColumnText);
}

int TSourcePrinter::printRange(QsciScintillaBase *qsb, QPainter &painter, int from, int to) {
  if (!qsb)
    return false;
  prepareLayout(painter);
  const QDateTime when = m_fixedTime.isValid() ? m_fixedTime : QDateTime::currentDateTime();
  m_date = QLocale().toString(when.date(), QLocale::ShortFormat);
  m_time = QLocale().toString(when.time(), QLocale::ShortFormat);

  long endPos = qsb->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  long startPos = from > 0 ? qsb->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, from) : 0;
  if (to >= 0) {
    const long toPos = qsb->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, to + 1);
    if (toPos >= 0 && endPos > toPos)
      endPos = toPos;
  }

  const QRect whole(0, 0, painter.device()->width(), painter.device()->height());
  // One page laid out from `pos`; the position the next page starts from. A page on which
  // nothing fits ends the text rather than looping.
  auto layOut = [&](long pos, int page, bool render) {
    QRect area = whole;
    formatPage(painter, render, area, page);
    if (pos >= endPos)
      return endPos;
    const long next =
        qsb->SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, render, &painter, area, pos, endPos);
    return next > pos ? next : endPos;
  };

  // The page count takes a pass of its own, without drawing, only when a header or footer shows
  // it. An empty text still has one page with its header and footer.
  m_pageCount = 0;
  if (NeedsPageCount(m_settings)) {
    long pos = startPos;
    do
      pos = layOut(pos, ++m_pageCount, false);
    while (pos < endPos);
  }

  const int first = fromPage() > 0 ? fromPage() : 1;
  const int copies = supportsMultipleCopies() ? 1 : std::max(1, copyCount());
  bool needNewPage = false;
  for (int copy = 0; copy < copies; ++copy) {
    long pos = startPos;
    int page = 0;
    do {
      ++page;
      if (toPage() > 0 && page > toPage())
        break;
      const bool render = page >= first;
      if (render) {
        if (needNewPage && !newPage())
          return false;
        needNewPage = true;
      }
      pos = layOut(pos, page, render);
    } while (pos < endPos);
    if (m_pageCount == 0 && toPage() <= 0)
      m_pageCount = page;
  }
  return true;
}

void TSourcePrinter::drawBand(QPainter &painter, const THeaderFooter &band, const Band &layout,
                              QRectF box, bool isHeader, int page) const {
  if (band.frameShading)
    painter.fillRect(box, band.shadingColour);
  const double pen = std::max(1.0, m_layout.dpiY / 96.0);
  painter.setPen(QPen(band.lineColour, pen));
  painter.setBrush(Qt::NoBrush);
  if (band.frameBox)
    painter.drawRect(box);
  else if (band.frameLine) {
    const double y = isHeader ? box.bottom() : box.top();
    painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
  }

  const TPrintMacros macros{page, m_pageCount, m_title, m_date, m_time};
  const bool swap = band.mirrorPosition && page % 2 == 0;
  const double left = box.left() + px(m_settings.margins.leftTextIndent, true);
  const double right = box.right() - px(m_settings.margins.rightTextIndent, true);
  std::vector<double> tops(layout.heights.size());
  double y = box.top() + px(m_settings.margins.internalMargin, false);
  for (size_t i = 0; i < layout.heights.size(); ++i) {
    tops[i] = y;
    y += layout.heights[i];
  }
  for (const THeaderFooterItem &item : band.items) {
    const int line = item.lineNumber - 1;
    if (line < 0 || line >= static_cast<int>(tops.size()))
      continue;
    const QString text = ExpandMacros(item.text, macros);
    if (text.isEmpty())
      continue;
    THFAlignment alignment = item.alignment;
    if (swap && alignment != THFAlignment::Centre)
      alignment = alignment == THFAlignment::Left ? THFAlignment::Right : THFAlignment::Left;
    const QFont font(item.font, painter.device());
    const QFontMetricsF metrics(font, painter.device());
    const double width = metrics.horizontalAdvance(text);
    double x = left;
    if (alignment == THFAlignment::Right)
      x = right - width;
    else if (alignment == THFAlignment::Centre)
      x = (left + right - width) / 2;
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x, tops[line] + layout.ascents[line]), text);
  }
}

void TSourcePrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) {
  const TPrintMargins &m = m_settings.margins;
  const bool even = m.mirror && pagenr % 2 == 0;
  // The gutter is on the binding side: left on odd pages, right on mirrored even ones.
  const double leftMargin = px(even ? m.right : m.left, true) + (even ? 0 : px(m.gutter, true));
  const double rightMargin = px(even ? m.left : m.right, true) + (even ? px(m.gutter, true) : 0);
  const double left = leftMargin;
  const double right = m_layout.width - rightMargin;

  double top = px(m.top, false);
  double bottom = m_layout.height - px(m.bottom, false);
  // The header ends where its area ends. One taller than its area grows towards the text, not
  // off the paper: its top keeps the gap of the paper's edge that printers cannot reach (or
  // the area's own height, when that is smaller). The footer, the same way up.
  const double edge = std::min(kEdgeMillimetres / 25.4 * m_layout.dpiY, px(m.header, false));
  if (m_layout.header.height > 0) {
    const double boxTop = std::max(px(m.header, false) - m_layout.header.height, edge);
    const QRectF box(left, boxTop, right - left, m_layout.header.height);
    top = std::max(top, box.bottom() + px(m.internalMargin, false));
    if (drawing)
      drawBand(painter, m_settings.header, m_layout.header, box, true, pagenr);
  }
  if (m_layout.footer.height > 0) {
    const double footerEdge =
        std::min(kEdgeMillimetres / 25.4 * m_layout.dpiY, px(m.footer, false));
    const double boxTop = std::min(m_layout.height - px(m.footer, false),
                                   m_layout.height - footerEdge - m_layout.footer.height);
    const QRectF box(left, boxTop, right - left, m_layout.footer.height);
    bottom = std::min(bottom, box.top() - px(m.internalMargin, false));
    if (drawing)
      drawBand(painter, m_settings.footer, m_layout.footer, box, false, pagenr);
  }
  const double textLeft = left - m_layout.numbersWidth;
  area = QRect(QPoint(qRound(textLeft), qRound(top)), QPoint(qRound(right), qRound(bottom)));
}
