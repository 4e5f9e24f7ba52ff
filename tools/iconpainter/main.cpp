// Paints every picture of the icon library with QPainter and writes the PNGs and tii.qrc.
//
// Usage: tarvelo_iconpainter [--sheet FILE] [OUTPUT_DIR]
// OUTPUT_DIR defaults to the source tree's resources/icons. --sheet also writes a contact sheet
// (every icon doubled, on white and on the workspace blue) for looking the set over.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// One palette for the whole set: a light tone for the top of a gradient, a base, an outline.
struct Tone {
  QColor light;
  QColor base;
  QColor dark;
};

const Tone kBlue{QColor(0x8c, 0xbd, 0xf2), QColor(0x2f, 0x72, 0xc4), QColor(0x1a, 0x47, 0x85)};
const Tone kGreen{QColor(0x9a, 0xde, 0x7c), QColor(0x3c, 0x9a, 0x3a), QColor(0x22, 0x63, 0x24)};
const Tone kAmber{QColor(0xff, 0xdc, 0x7a), QColor(0xf0, 0xa0, 0x28), QColor(0xa8, 0x66, 0x0c)};
const Tone kRed{QColor(0xf7, 0x8f, 0x80), QColor(0xd6, 0x3c, 0x30), QColor(0x8f, 0x1f, 0x18)};
const Tone kSteel{QColor(0xe4, 0xe9, 0xef), QColor(0x9a, 0xa6, 0xb4), QColor(0x4f, 0x5c, 0x6c)};
// Paper's white top and pale base make the sheets. page() blends its base with kSteel's for the
// folded corner.
const Tone kPaper{QColor(0xff, 0xff, 0xff), QColor(0xe3, 0xe9, 0xf1), QColor(0x66, 0x76, 0x8c)};
// Grey for the text lines drawn on pages.
const QColor kInkLine(0x8a, 0x9b, 0xb2);

// The gradient runs down the rectangle's left edge, so the colour changes only with y: 0 is the
// top and 1 the bottom.
QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

QLinearGradient vertical(const QRectF &r, const Tone &t) {
  return vertical(r, t.light, t.base);
}

// Fills with the tone's gradient and outlines with its dark colour.
void shape(QPainter &p, const QPainterPath &path, const Tone &t, qreal pen = 1.0) {
  // Round caps and joins keep small outlines free of spiky corners. The gradient spans the path's
  // own bounding box, so each shape gets the full range from light to base wherever it sits.
  p.setPen(QPen(t.dark, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(vertical(path.boundingRect(), t));
  p.drawPath(path);
}

QPainterPath roundRect(const QRectF &r, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

QPainterPath circle(QPointF c, qreal r) {
  QPainterPath path;
  path.addEllipse(c, r, r);
  return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  // Closing the subpath makes the outline return to the first point.
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

QFont boldFont(qreal pixels) {
  QFont f(QStringLiteral("DejaVu Sans"));
  // The size is rounded to whole pixels and is at least 1, so fractional badge sizes still give a
  // usable font. For example, 8 × 0.6 = 4.8 becomes 5.
  f.setPixelSize(qMax(1, qRound(pixels)));
  f.setBold(true);
  // Full hinting fits the glyphs to the pixel grid, which matters at 16-pixel sizes.
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// A sheet of paper with a folded top-right corner.
void page(QPainter &p, const QRectF &r, qreal fold, qreal pen = 1.0) {
  // The outline skips the top-right corner by `fold`. For r = (2.5, 0.5, 11, 15) with fold 4, it
  // cuts from (9.5, 0.5) to (13.5, 4.5).
  QPainterPath body;
  body.moveTo(r.topLeft());
  body.lineTo(r.right() - fold, r.top());
  body.lineTo(r.right(), r.top() + fold);
  body.lineTo(r.bottomRight());
  body.lineTo(r.bottomLeft());
  body.closeSubpath();
  shape(p, body, kPaper, pen);

  // The fold triangle is drawn over the body with the pen that shape() left set, shaded from paper
  // to steel.
  QPainterPath corner =
      polygon({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
               QPointF(r.right(), r.top() + fold)});
  p.setBrush(vertical(corner.boundingRect(), kPaper.base, kSteel.base));
  p.drawPath(corner);
}

// Lines of text on a page; the last line is shorter, like the end of a paragraph.
void textLines(QPainter &p, const QRectF &area, int count, qreal step, const QColor &color,
               qreal width = 1.0) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
  for (int i = 0; i < count; ++i) {
    // Lines start at the area's top and are `step` apart. The area's height is not used, and every
    // caller passes 0.
    const qreal y = area.top() + i * step;
    // The last line is 60 % of the width: with a width of 6.5 it ends 3.9 from the left. With
    // count 1 the only line is the short one.
    const qreal right = (i == count - 1) ? area.left() + area.width() * 0.6 : area.right();
    p.drawLine(QPointF(area.left(), y), QPointF(right, y));
  }
}

// A right-pointing play triangle.
QPainterPath playTriangle(const QRectF &r) {
  // The apex is at the middle of the right edge.
  return polygon({r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()});
}

// A jigsaw piece: knobs on top and right, a notch on the left.
QPainterPath puzzlePiece(const QRectF &r) {
  // The knobs sit half outside the edge so they join the body by a narrower neck.
  const qreal k = r.width() * 0.19;
  // With a width of 12, k = 2.28 and out ≈ 1.37, so each knob centre sits 1.37 outside its edge.
  const qreal out = k * 0.6;
  QPainterPath body = roundRect(r, r.width() * 0.08);
  body = body.united(circle(QPointF(r.center().x(), r.top() - out), k));
  body = body.united(circle(QPointF(r.right() + out, r.center().y()), k));
  // The notch centre lies `out` inside the left edge, so the cut mirrors a knob.
  body = body.subtracted(circle(QPointF(r.left() + out, r.center().y()), k));
  // Merges the overlapping pieces into one outline, so the pen draws no seams inside.
  return body.simplified();
}

// A gear with a hole, `teeth` trapezoid teeth between the two radii.
QPainterPath gear(QPointF c, qreal outer, qreal inner, qreal hole, int teeth) {
  QPolygonF poly;
  // The angle one tooth takes, in radians.
  const qreal step = 2 * M_PI / teeth;
  for (int i = 0; i < teeth; ++i) {
    const qreal a = i * step;
    // Each tooth has four corners: its base at ±0.30 step on the inner radius and its tip at ±0.17
    // step on the outer. With 8 teeth, step is 45°, so the base spans ±13.5° and the tip ±7.65°.
    // Straight edges between neighbouring teeth form the gaps.
    const qreal angles[] = {a - step * 0.30, a - step * 0.17, a + step * 0.17, a + step * 0.30};
    const qreal radii[] = {inner, outer, outer, inner};
    for (int j = 0; j < 4; ++j)
      poly << c + QPointF(std::cos(angles[j]) * radii[j], std::sin(angles[j]) * radii[j]);
  }
  QPainterPath path;
  path.addPolygon(poly);
  path.closeSubpath();
  // The hole is cut out of the filled polygon, so the background shows through it.
  return path.subtracted(circle(c, hole));
}

// A magnifying glass with the lens centred at c.
void magnifier(QPainter &p, QPointF c, qreal r, qreal ring, qreal handle) {
  // A unit vector pointing down and to the right at 45°.
  const QPointF dir(std::sqrt(0.5), std::sqrt(0.5));
  p.setPen(QPen(QColor(0x6b, 0x4a, 0x2a), handle, Qt::SolidLine, Qt::RoundCap));
  // The handle starts at the ring's outer edge (r + ring/2) and runs 0.95 r further. It is drawn
  // first so the lens ring covers its end.
  p.drawLine(c + dir * (r + ring * 0.5), c + dir * (r + ring * 0.5 + r * 0.95));
  // The highlight centre is shifted up and left by 0.35 r, and the gradient reaches 1.4 r.
  QRadialGradient glass(c - QPointF(r, r) * 0.35, r * 1.4);
  glass.setColorAt(0, QColor(255, 255, 255, 240));
  glass.setColorAt(1, QColor(0xa8, 0xd0, 0xf5, 220));
  p.setBrush(glass);
  // The ring is the pen, centred on the lens circle and `ring` units wide.
  p.setPen(QPen(kSteel.dark, ring));
  p.drawEllipse(c, r, r);
}

// A thick arrow along `line` with a triangular head at its end.
void arrow(QPainter &p, QPointF from, QPointF to, qreal width, qreal head, const Tone &t) {
  const QPointF d = to - from;
  const qreal len = std::hypot(d.x(), d.y());
  // u is the unit direction of the arrow and n is at right angles to it. The shaft is ±width/2
  // along n and the head ±0.75 head.
  const QPointF u = d / len;
  const QPointF n(-u.y(), u.x());
  // The neck lies `head` units back from the tip. For paintSair, from (6.5, 8.5) to (15.5, 8.5)
  // with head 6.5, the neck is at x = 9, the head spans y 8.5 ± 4.875 and the shaft 8.5 ± 1.5.
  const QPointF neck = to - u * head;
  QPainterPath path =
      polygon({from + n * width / 2, neck + n * width / 2, neck + n * head * 0.75, to,
               neck - n * head * 0.75, neck - n * width / 2, from - n * width / 2});
  shape(p, path, t, 1.0);
}

// A curved arrow turning to the left (undo); mirrored it turns right (redo).
void curvedArrow(QPainter &p, qreal size, bool mirrored, const Tone &t) {
  // save/restore keeps the mirror transform from reaching later drawing.
  p.save();
  if (mirrored) {
    // Translating by size and then scaling x by -1 maps x to size − x, a mirror within the same
    // square.
    p.translate(size, 0);
    p.scale(-1, 1);
  }
  // The coordinates below are set on a 16-unit grid and scaled to `size`.
  const qreal s = size / 16.0;
  QPainterPath stroke;
  stroke.moveTo(13.5 * s, 13.5 * s);
  stroke.cubicTo(14.5 * s, 7 * s, 10.5 * s, 4.5 * s, 6 * s, 5.5 * s);
  // The stroker turns the curve into a 3-unit band, so it can be filled and outlined like the
  // other shapes.
  QPainterPathStroker stroker;
  stroker.setWidth(3.0 * s);
  stroker.setCapStyle(Qt::FlatCap);
  QPainterPath body = stroker.createStroke(stroke);
  // The triangular head sits at the curve's end near (6, 5.5) and points left.
  body = body.united(
      polygon({QPointF(1 * s, 6 * s), QPointF(7 * s, 0.8 * s), QPointF(7.5 * s, 10.5 * s)}));
  shape(p, body.simplified(), t, 1.0);
  p.restore();
}

// The program's emblem: a blue tile with a white T and an amber full stop, the way every
// Pascal program ends. Drawn in a 48-unit square scaled to `size`; the 16-pixel one is drawn on
// the pixel grid so the T stays sharp.
void emblem(QPainter &p, qreal size) {
  // At 16 or less the emblem uses its own pixel coordinates without scaling.
  const bool tiny = size <= 16;
  p.save();
  // Size 32 gives s ≈ 0.667, and 48 gives 1.
  const qreal s = tiny ? 1.0 : size / 48.0;
  p.scale(s, s);
  // The pen is in scaled units, and 1/s keeps the outline one device pixel wide when shrinking: s
  // ≈ 0.667 gives 1.5 units, which is 1 px.
  const qreal pen = qMax(1.0, 1.0 / s);
  // The half-unit offsets put one-pixel outlines on pixel centres, so they stay sharp.
  const QRectF tile = tiny ? QRectF(0.5, 0.5, 15, 15) : QRectF(2.5, 2.5, 43, 43);
  shape(p, roundRect(tile, tiny ? 3.5 : 10), kBlue, pen);

  // The gloss covers the tile's upper half, inset by 7 %, and fades from translucent white to
  // clear.
  QPainterPath gloss = roundRect(tile.adjusted(tile.width() * 0.07, tile.height() * 0.07,
                                               -tile.width() * 0.07, -tile.height() * 0.5),
                                 tile.width() * 0.16);
  p.setPen(Qt::NoPen);
  p.setBrush(vertical(gloss.boundingRect(), QColor(255, 255, 255, 110), QColor(255, 255, 255, 0)));
  p.drawPath(gloss);

  const QRectF bar = tiny ? QRectF(3, 3, 10, 3) : QRectF(10, 10, 28, 8);
  const QRectF stem = tiny ? QRectF(6.5, 3, 3, 10) : QRectF(19.5, 10, 9, 28);
  const qreal round = tiny ? 0.5 : 2;
  // The T is the bar joined with the stem. It is drawn first offset down and right in translucent
  // dark blue as a shadow, then in white over pale blue.
  const QPainterPath t = roundRect(bar, round).united(roundRect(stem, round));
  p.setBrush(QColor(0x0a, 0x28, 0x5a, 90));
  p.drawPath(t.translated(tiny ? 1 : 1.5, tiny ? 1 : 2));
  p.setBrush(vertical(t.boundingRect(), QColor(0xff, 0xff, 0xff), QColor(0xdd, 0xe9, 0xf7)));
  p.drawPath(t);

  // The amber dot at the lower right, at fixed coordinates in each of the two grids.
  if (tiny)
    shape(p, circle(QPointF(12, 12), 2), kAmber, pen);
  else
    shape(p, circle(QPointF(35.5, 34.5), 4.5), kAmber, pen);
  p.restore();
}

// A page with a badge at its lower right, for the document icons. Drawn in a 16-unit square
// (file list) or a 48-unit one (file types).
enum class DocBadge { None, Program, Unit, Pascal };

void documentBadge(QPainter &p, const QRectF &r, DocBadge kind, bool large) {
  switch (kind) {
  case DocBadge::None:
    return;
  case DocBadge::Program: {
    shape(p, roundRect(r, r.width() * 0.2), kBlue, 1.0);
    // The triangle is inset 34 % on the left and 24 % on the right, top and bottom.
    const QRectF tri =
        r.adjusted(r.width() * 0.34, r.height() * 0.24, -r.width() * 0.24, -r.height() * 0.24);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(playTriangle(tri));
    return;
  }
  case DocBadge::Unit: {
    shape(p, roundRect(r, r.width() * 0.2), kGreen, 1.0);
    // The insets are larger on the top and right because puzzlePiece() puts its knobs outside the
    // rectangle on those sides.
    const QRectF piece =
        r.adjusted(r.width() * 0.22, r.height() * 0.36, -r.width() * 0.36, -r.height() * 0.22);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(puzzlePiece(piece));
    return;
  }
  case DocBadge::Pascal: {
    shape(p, roundRect(r, r.width() * 0.2), kAmber, 1.0);
    p.setPen(QColor(0x4a, 0x2c, 0x00));
    // At 48, "pas" is half the badge height (22 → 11 px). At 16, "p" is 60 % (8 → 5 px).
    p.setFont(boldFont(large ? r.height() * 0.5 : r.height() * 0.6));
    p.drawText(r, Qt::AlignCenter, large ? QStringLiteral("pas") : QStringLiteral("p"));
    return;
  }
  }
}

void documentIcon(QPainter &p, int size, DocBadge kind) {
  // Sizes of 16 and below are drawn in pixel coordinates. Larger sizes scale a 48-unit design.
  if (size <= 16) {
    page(p, QRectF(2.5, 0.5, 11, 15), 4);
    // With a badge there are only 2 lines, at y 5.5 and 7.5. Four lines would reach 11.5, inside
    // the badge that starts at 7.5.
    textLines(p, QRectF(4.5, 5.5, 6.5, 0), kind == DocBadge::None ? 4 : 2, 2, kInkLine);
    documentBadge(p, QRectF(7.5, 7.5, 8, 8), kind, false);
    return;
  }
  const qreal s = size / 48.0;
  p.save();
  p.scale(s, s);
  page(p, QRectF(7.5, 2.5, 31, 43), 10);
  textLines(p, QRectF(12, 16.5, 16, 0), kind == DocBadge::None ? 9 : 5, 3, kInkLine, 1.4);
  documentBadge(p, QRectF(22.5, 24.5, 22, 22), kind, true);
  p.restore();
}

// --- toolbar pictures, 24x24 ------------------------------------------------------------------

void paintNovo(QPainter &p) {
  // Toolbar pictures use 24-pixel coordinates directly, and the .5 offsets centre one-pixel
  // outlines on pixels.
  page(p, QRectF(4.5, 2.5, 14, 19), 5);
  textLines(p, QRectF(7.5, 10.5, 8, 0), 3, 3, kInkLine);
  // A sparkle for "new".
  const QPointF c(18.5, 5.5);
  // Eight points: four tips 5 units out on the axes and four inner corners at ±1.3 on the
  // diagonals.
  QPainterPath star = polygon({c + QPointF(0, -5), c + QPointF(1.3, -1.3), c + QPointF(5, 0),
                               c + QPointF(1.3, 1.3), c + QPointF(0, 5), c + QPointF(-1.3, 1.3),
                               c + QPointF(-5, 0), c + QPointF(-1.3, -1.3)});
  shape(p, star, kAmber, 1.0);
}

void folder(QPainter &p, bool withPage) {
  QPainterPath back;
  back.moveTo(2.5, 19.5);
  back.lineTo(2.5, 5.5);
  back.lineTo(8.5, 5.5);
  back.lineTo(10.5, 7.5);
  back.lineTo(19.5, 7.5);
  back.lineTo(19.5, 19.5);
  back.closeSubpath();
  // The back gets a darker tone made from amber's own colours, so the front flap drawn later
  // stands out.
  shape(p, back, Tone{kAmber.base, kAmber.dark.lighter(130), kAmber.dark});
  // The page is drawn between the back and the front, so the flap hides its lower part.
  if (withPage) {
    p.setPen(QPen(kPaper.dark, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 3.5, 11, 10));
    textLines(p, QRectF(8.5, 6.5, 7, 0), 2, 2.5, kInkLine);
  }
  QPainterPath front =
      polygon({QPointF(5.5, 10.5), QPointF(22.5, 10.5), QPointF(19.5, 20.5), QPointF(2.5, 20.5)});
  shape(p, front, kAmber);
}

void paintAbrir(QPainter &p) {
  folder(p, true);
}

void floppy(QPainter &p, const QRectF &r) {
  // The cut corner is 18 % of the width.
  const qreal cut = r.width() * 0.18;
  QPainterPath body;
  body.moveTo(r.topLeft());
  body.lineTo(r.right() - cut, r.top());
  body.lineTo(r.right(), r.top() + cut);
  body.lineTo(r.bottomRight());
  body.lineTo(r.bottomLeft());
  body.closeSubpath();
  shape(p, body, kBlue);
  // Shutter with its window, and the white label.
  const QRectF shutter(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.33);
  p.setPen(QPen(kSteel.dark, 1));
  p.setBrush(vertical(shutter, kSteel));
  p.drawRect(shutter);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue.dark);
  // The shutter's window starts 58 % across and is inset 1.5 units top and bottom.
  p.drawRect(QRectF(shutter.left() + shutter.width() * 0.58, shutter.top() + 1.5,
                    shutter.width() * 0.22, shutter.height() - 3));
  const QRectF label(r.left() + r.width() * 0.15, r.top() + r.height() * 0.5, r.width() * 0.7,
                     r.height() * 0.5);
  p.setPen(QPen(kBlue.dark, 1));
  p.setBrush(vertical(label, kPaper));
  p.drawRect(label);
  // The line count follows the label height: 19 × 0.5 = 9.5 gives 9.5 / 3.5 → 2 lines. It is never
  // less than 1.
  textLines(p, QRectF(label.left() + 2, label.top() + 3, label.width() - 4, 0),
            qMax(1, int(label.height() / 3.5)), 3, kInkLine);
}

void paintSalvar(QPainter &p) {
  floppy(p, QRectF(2.5, 2.5, 19, 19));
}

void pencil(QPainter &p, QPointF tip, qreal length, qreal width) {
  // Along the diagonal up and to the right from the tip.
  const QPointF u(std::sqrt(0.5), -std::sqrt(0.5));
  const QPointF n(-u.y(), u.x());
  const qreal w = width / 2;
  // The wood cone is 0.9 widths long, the body runs to length − 0.55 widths, and the eraser takes
  // the rest. With length 15 and width 4.5, these are 4.05, 12.525 and 2.475.
  const QPointF woodEnd = tip + u * (width * 0.9);
  const QPointF bodyEnd = tip + u * (length - width * 0.55);
  const QPointF end = tip + u * length;
  QPainterPath body = polygon({woodEnd + n * w, bodyEnd + n * w, bodyEnd - n * w, woodEnd - n * w});
  shape(p, body, kAmber);
  QPainterPath eraser = polygon({bodyEnd + n * w, end + n * w, end - n * w, bodyEnd - n * w});
  shape(p, eraser, kRed);
  // The wood cone is drawn last so its outline lies over the body's end.
  QPainterPath wood = polygon({tip, woodEnd + n * w, woodEnd - n * w});
  p.setPen(QPen(QColor(0x6b, 0x4a, 0x2a), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0xf3, 0xd9, 0xb1));
  p.drawPath(wood);
}

void paintSalvarComo(QPainter &p) {
  // A smaller disk leaves the lower right free for the pencil, whose tip is at (11, 22.5).
  floppy(p, QRectF(1.5, 1.5, 17, 17));
  pencil(p, QPointF(11, 22.5), 15, 4.5);
}

// A round badge with a white cross, for "close".
void closeBadge(QPainter &p, QPointF c, qreal r) {
  shape(p, circle(c, r), kRed);
  // The cross arms reach 0.45 r from the centre, with a pen of at least 1.5.
  const qreal a = r * 0.45;
  p.setPen(QPen(Qt::white, qMax(1.5, r * 0.35), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
  p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
}

void paintFechar(QPainter &p) {
  page(p, QRectF(3.5, 2.5, 14, 19), 5);
  textLines(p, QRectF(6.5, 9.5, 8, 0), 3, 3, kInkLine);
  closeBadge(p, QPointF(17, 17), 5.5);
}

void paintCompilar(QPainter &p) {
  page(p, QRectF(2.5, 1.5, 13, 17), 4);
  textLines(p, QRectF(5.5, 7.5, 7, 0), 3, 3, kInkLine);
  // The gear overlaps the page's lower right.
  shape(p, gear(QPointF(16, 16), 7.5, 5.6, 2.3, 8), kAmber);
}

void paintExecutar(QPainter &p) {
  shape(p, playTriangle(QRectF(5.5, 3.5, 15, 17)), kGreen, 1.2);
}

void paintExecutarParametros(QPainter &p) {
  shape(p, playTriangle(QRectF(2.5, 2.5, 13, 15)), kGreen, 1.2);
  // A small box with three dots overlaps the triangle's lower right.
  const QRectF box(10.5, 14.5, 12, 7);
  shape(p, roundRect(box, 1.5), kPaper);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue.dark);
  for (int i = 0; i < 3; ++i)
    p.drawEllipse(QPointF(13.5 + i * 3, 18), 1.1, 1.1);
}

void paintOpcoes(QPainter &p) {
  // Knob x positions, one per slider. The sliders sit at y 5.5, 12 and 18.5.
  const qreal knobs[] = {15, 8, 13};
  for (int i = 0; i < 3; ++i) {
    const qreal y = 5.5 + i * 6.5;
    p.setPen(QPen(kSteel.dark, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, y), QPointF(21, y));
    shape(p, roundRect(QRectF(knobs[i] - 2.5, y - 3.5, 5, 7), 1.5), kBlue);
  }
}

void paintCopiar(QPainter &p) {
  page(p, QRectF(2.5, 1.5, 12, 15), 4);
  textLines(p, QRectF(4.5, 6.5, 7, 0), 3, 3, kInkLine);
  // The second page is drawn after the first, so it covers it. Its lines are blue.
  page(p, QRectF(9.5, 7.5, 12, 15), 4);
  textLines(p, QRectF(11.5, 12.5, 7, 0), 3, 3, kBlue.base);
}

void scissors(QPainter &p, qreal s) {
  p.save();
  p.scale(s, s);
  // A pen of 1/s keeps outlines one pixel wide after scaling.
  const qreal w = 1.0 / s;
  // Blades, crossing at the pivot.
  QPainterPath left = polygon({QPointF(9.2, 13.5), QPointF(15.8, 2), QPointF(11.8, 13.5)});
  QPainterPath right = polygon({QPointF(14.8, 13.5), QPointF(8.2, 2), QPointF(12.2, 13.5)});
  shape(p, left, kSteel, w);
  shape(p, right, kSteel, w);
  // The handles are red stubs and open rings: with no brush, the rings are not filled.
  p.setPen(QPen(kRed.base, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(10.5, 13), QPointF(9.2, 15.4));
  p.drawLine(QPointF(13.5, 13), QPointF(14.8, 15.4));
  p.drawEllipse(QPointF(7.5, 18.5), 3.2, 3.2);
  p.drawEllipse(QPointF(16.5, 18.5), 3.2, 3.2);
  p.setPen(Qt::NoPen);
  p.setBrush(kSteel.dark);
  p.drawEllipse(QPointF(12, 10), 1.1, 1.1);
  p.restore();
}

void paintRecortar(QPainter &p) {
  scissors(p, 1.0);
}

void paintColar(QPainter &p) {
  // The same brown tone is used for the door in paintSair.
  const Tone board{QColor(0xd9, 0xa8, 0x6c), QColor(0xa8, 0x72, 0x3a), QColor(0x6b, 0x45, 0x1c)};
  shape(p, roundRect(QRectF(2.5, 3.5, 15, 18), 2), board);
  shape(p, roundRect(QRectF(6.5, 1.5, 7, 4), 1.2), kSteel);
  page(p, QRectF(9.5, 8.5, 12, 14), 4);
  textLines(p, QRectF(11.5, 13.5, 7, 0), 3, 2.5, kBlue.base);
}

void paintUtilizarUnit(QPainter &p) {
  shape(p, puzzlePiece(QRectF(3.5, 8.5, 12, 12)), kGreen);
  // A plus: the unit is added to the page.
  const QPointF c(18.5, 5.5);
  shape(p, circle(c, 4.5), kBlue);
  p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(c + QPointF(-2.5, 0), c + QPointF(2.5, 0));
  p.drawLine(c + QPointF(0, -2.5), c + QPointF(0, 2.5));
}

// --- menu pictures, 16x16 ---------------------------------------------------------------------

void paintDesfazer(QPainter &p) {
  // Menu pictures use 16-pixel coordinates.
  curvedArrow(p, 16, false, kBlue);
}

void paintRefazer(QPainter &p) {
  curvedArrow(p, 16, true, kBlue);
}

void printer(QPainter &p) {
  p.setPen(QPen(kPaper.dark, 1));
  p.setBrush(Qt::white);
  // The paper in the top slot, drawn before the body so the body covers its lower edge.
  p.drawRect(QRectF(4.5, 0.5, 7, 5));
  shape(p, roundRect(QRectF(0.5, 5.5, 15, 7), 1.5), kSteel);
  p.setPen(QPen(kPaper.dark, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3.5, 10.5, 9, 5));
  p.setPen(QPen(kInkLine, 1));
  p.drawLine(QPointF(5, 13), QPointF(11, 13));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen.base);
  p.drawEllipse(QPointF(12.8, 7.8), 1, 1);
}

void paintImprimir(QPainter &p) {
  printer(p);
}

void paintVisualizarImpressao(QPainter &p) {
  page(p, QRectF(1.5, 0.5, 10, 13), 3);
  textLines(p, QRectF(3.5, 4.5, 5, 0), 3, 2, kInkLine);
  // The lens overlaps the page's lower right.
  magnifier(p, QPointF(10, 10), 3.2, 1.3, 2.4);
}

void paintProcurar(QPainter &p) {
  magnifier(p, QPointF(6.5, 6.5), 4.6, 1.6, 3.0);
}

void paintSubstituir(QPainter &p) {
  // Find, then write over it.
  magnifier(p, QPointF(4.6, 4.6), 3.2, 1.2, 2.0);
  pencil(p, QPointF(9.5, 15.5), 9.5, 3.8);
}

void paintSair(QPainter &p) {
  // An open doorway and the way out.
  p.setPen(QPen(kSteel.dark, 1));
  // A dark gradient for the doorway, then the door panel swung open over its left side.
  p.setBrush(vertical(QRectF(1.5, 1.5, 8, 13), QColor(0x3b, 0x4a, 0x5e), QColor(0x1f, 0x2a, 0x38)));
  p.drawRect(QRectF(1.5, 1.5, 8, 13));
  const Tone door{QColor(0xd9, 0xa8, 0x6c), QColor(0xa8, 0x72, 0x3a), QColor(0x6b, 0x45, 0x1c)};
  shape(p, polygon({QPointF(1.5, 1.5), QPointF(5.5, 3), QPointF(5.5, 15.5), QPointF(1.5, 14.5)}),
        door);
  // The arrow leaves the doorway toward the right edge.
  arrow(p, QPointF(6.5, 8.5), QPointF(15.5, 8.5), 3, 6.5, kRed);
}

void paintSobre(QPainter &p) {
  shape(p, circle(QPointF(8, 8), 7.3), kBlue);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // A white dot and a rounded bar make an i on the disc.
  p.drawEllipse(QPointF(8, 4.3), 1.5, 1.5);
  p.drawRoundedRect(QRectF(6.7, 6.8, 2.6, 6.6), 0.6, 0.6);
}

void paintDicas(QPainter &p) {
  // The glow is centred up and left of the bulb's centre.
  QRadialGradient glow(QPointF(6.5, 4.5), 7);
  glow.setColorAt(0, QColor(0xff, 0xfb, 0xd6));
  glow.setColorAt(0.5, kAmber.light);
  glow.setColorAt(1, kAmber.base);
  QPainterPath bulb = circle(QPointF(8, 6.2), 5.3);
  // The neck is joined to the bulb so both share one outline.
  bulb = bulb.united(
      polygon({QPointF(5.2, 9.5), QPointF(10.8, 9.5), QPointF(10, 12), QPointF(6, 12)}));
  p.setPen(QPen(kAmber.dark, 1));
  p.setBrush(glow);
  p.drawPath(bulb.simplified());
  p.setPen(QPen(kSteel.dark, 1));
  p.setBrush(vertical(QRectF(5.5, 11.5, 5, 4), kSteel));
  p.drawRoundedRect(QRectF(5.5, 11.5, 5, 3.5), 0.8, 0.8);
  p.drawLine(QPointF(6, 13.3), QPointF(10, 13.3));
}

void globe(QPainter &p, QPointF c, qreal r) {
  QRadialGradient sea(c - QPointF(r, r) * 0.4, r * 1.6);
  sea.setColorAt(0, kBlue.light);
  sea.setColorAt(1, kBlue.base);
  p.setPen(QPen(kBlue.dark, 1));
  p.setBrush(sea);
  p.drawEllipse(c, r, r);
  p.setPen(QPen(QColor(255, 255, 255, 190), 0.9));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.45, r);
  p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
  p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
  // The two parallels sit 0.52 r above and below the equator, with x chosen to end them on the
  // rim: for r = 7, y = 3.64 and x ≈ 5.98.
  const qreal y = r * 0.52;
  const qreal x = std::sqrt(r * r - y * y);
  p.drawLine(c + QPointF(-x, -y), c + QPointF(x, -y));
  p.drawLine(c + QPointF(-x, y), c + QPointF(x, y));
}

void paintWeb(QPainter &p) {
  globe(p, QPointF(8, 8), 7);
}

void padlock(QPainter &p) {
  p.setPen(QPen(kSteel.dark, 2.2, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath shackle;
  shackle.moveTo(4.8, 8);
  shackle.lineTo(4.8, 5);
  // Qt measures arc angles counter-clockwise from 3 o'clock, so starting at 180° and sweeping
  // −180° goes over the top from (4.8, 5) to (11.2, 5).
  shackle.arcTo(QRectF(4.8, 1.6, 6.4, 6.8), 180, -180);
  shackle.lineTo(11.2, 8);
  p.drawPath(shackle);
  // The body is drawn after the shackle and covers its feet.
  shape(p, roundRect(QRectF(2.5, 7.5, 11, 8), 1.5), kAmber);
  p.setPen(Qt::NoPen);
  // A round hole and a slot below it make the keyhole.
  p.setBrush(kAmber.dark.darker(130));
  p.drawEllipse(QPointF(8, 10.6), 1.4, 1.4);
  p.drawRect(QRectF(7.4, 11, 1.2, 2.8));
}

void paintSomenteLeitura(QPainter &p) {
  padlock(p);
}

void paintPaginas(QPainter &p) {
  // A window of tabs, the front one white.
  shape(p, roundRect(QRectF(8.5, 1.5, 6, 4), 1), kBlue);
  shape(p, roundRect(QRectF(1.5, 1.5, 7, 4), 1), kPaper);
  QPainterPath body = roundRect(QRectF(0.5, 4.5, 15, 11), 1);
  shape(p, body, kPaper);
  p.setPen(QPen(Qt::white, 1));
  p.drawLine(QPointF(2, 4.5), QPointF(8, 4.5));
  textLines(p, QRectF(3, 7.5, 10, 0), 3, 2.5, kInkLine);
}

void paintAtualizacoes(QPainter &p) {
  // Two arrows chasing each other round a circle.
  const qreal r = 5;
  // The ring is centred on the origin. Each pass moves it to (8, 8), and the second pass turns it
  // by 180° for the second arrow.
  const QRectF ring(-r, -r, 2 * r, 2 * r);
  for (int half = 0; half < 2; ++half) {
    p.save();
    p.translate(8, 8);
    p.rotate(half * 180);
    QPainterPath arc;
    // The arc starts at 190° and sweeps clockwise by 125°, so it ends at 65°.
    arc.arcMoveTo(ring, 190);
    arc.arcTo(ring, 190, -125);
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath body = stroker.createStroke(arc);
    // The head points along the clockwise tangent at the arc's end.
    const qreal a = qDegreesToRadians(65.0);
    const QPointF end = arc.currentPosition();
    const QPointF dir(std::sin(a), std::cos(a));
    const QPointF n(-dir.y(), dir.x());
    body = body.united(
        polygon({end + dir * 3.2, end + n * 3.0 - dir * 0.4, end - n * 3.0 - dir * 0.4}));
    // Outlines would close the gaps at this size; the gradient alone keeps them open.
    p.setPen(Qt::NoPen);
    // The gradient turns with the painter, so the second arrow shades the other way.
    p.setBrush(vertical(QRectF(-r, -r, 2 * r, 2 * r), kGreen.base, kGreen.dark));
    p.drawPath(body.simplified());
    p.restore();
  }
}

void paintExportar(QPainter &p) {
  page(p, QRectF(0.5, 0.5, 10, 14), 3);
  textLines(p, QRectF(2.5, 4.5, 5, 0), 3, 2, kInkLine);
  arrow(p, QPointF(5, 10.5), QPointF(15.5, 10.5), 2.6, 5.5, kBlue);
}

void paintConfigurarPagina(QPainter &p) {
  // The margins, dashed, on a sheet.
  page(p, QRectF(1.5, 0.5, 13, 15), 4);
  QPen dash(kBlue.base, 1);
  // Dashes 2 pen widths long with gaps of 1.
  dash.setDashPattern({2, 1});
  p.setPen(dash);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(3.5, 5.5, 9, 8));
}

// A book with the bookmark's digit on its cover and a red ribbon.
void paintBookmark(QPainter &p, int digit) {
  p.setPen(QPen(kPaper.dark, 1));
  p.setBrush(Qt::white);
  // The white page edges behind the cover, shifted right and down.
  p.drawRect(QRectF(3.5, 2.5, 11, 12.5));
  shape(p, roundRect(QRectF(1.5, 0.5, 12, 13.5), 1.2), kBlue);
  p.setPen(QPen(kBlue.dark, 1));
  // The spine line near the cover's left edge.
  p.drawLine(QPointF(3.5, 1), QPointF(3.5, 13.5));
  const QPainterPath ribbon = polygon({QPointF(10, 0.5), QPointF(13, 0.5), QPointF(13, 15.5),
                                       QPointF(11.5, 14), QPointF(10, 15.5)});
  shape(p, ribbon, kRed);
  p.setPen(Qt::white);
  p.setFont(boldFont(11));
  // The digit is centred in the part of the cover left of the ribbon.
  p.drawText(QRectF(3.2, 0.5, 7.2, 13.5), Qt::AlignCenter, QString::number(digit));
}

void paintTrayIcon(QPainter &p) {
  // A round amber badge: tells the tray apart from the blue program tile.
  shape(p, circle(QPointF(11, 11), 10.2), kAmber);
  const QPainterPath t =
      roundRect(QRectF(5.5, 5.5, 11, 3.6), 0.8).united(roundRect(QRectF(9.2, 5.5, 3.6, 12), 0.8));
  p.setPen(QPen(kAmber.dark.darker(120), 1));
  p.setBrush(Qt::white);
  p.drawPath(t);
}

void paintSplash(QPainter &p, qreal size) {
  // A soft shadow under the tile.
  const qreal tile = size - 10;
  p.setPen(Qt::NoPen);
  // Four rounded rectangles, largest first, each with alpha 12. The middle is covered four times,
  // so the shadow darkens toward the centre. The base rectangle starts at y 8, six units below the
  // tile.
  for (int i = 4; i >= 1; --i) {
    p.setBrush(QColor(0x0a, 0x28, 0x5a, 12));
    const qreal grow = i * 1.0;
    p.drawRoundedRect(QRectF(5 - grow, 8 - grow, tile + 2 * grow, tile + 2 * grow - 2),
                      tile * 0.22 + grow, tile * 0.22 + grow);
  }
  p.save();
  p.translate(5, 2);
  // The emblem scales its 48-unit design to the tile: 110 / 48 ≈ 2.29.
  emblem(p, tile);
  p.restore();
}

// One output picture: the file name without .png, the square's side in pixels, and the function
// that paints it.
struct Icon {
  QString name;
  int size;
  std::function<void(QPainter &)> paint;
};

std::vector<Icon> iconSet() {
  std::vector<Icon> icons;
  auto add = [&icons](const char *name, int size, std::function<void(QPainter &)> paint) {
    icons.push_back({QString::fromLatin1(name), size, std::move(paint)});
  };
  // This order is also the order of the entries in tii.qrc and of the cells on the contact sheet.
  add("tarvelo", 48, [](QPainter &p) { emblem(p, 48); });
  add("tarvelo-32", 32, [](QPainter &p) { emblem(p, 32); });
  add("tarvelo-16", 16, [](QPainter &p) { emblem(p, 16); });
  add("trayicon1", 22, paintTrayIcon);
  add("splash", 120, [](QPainter &p) { paintSplash(p, 120); });

  add("doc-program", 16, [](QPainter &p) { documentIcon(p, 16, DocBadge::Program); });
  add("doc-unit", 16, [](QPainter &p) { documentIcon(p, 16, DocBadge::Unit); });
  add("doc-other", 16, [](QPainter &p) { documentIcon(p, 16, DocBadge::None); });
  add("mime-program", 48, [](QPainter &p) { documentIcon(p, 48, DocBadge::Program); });
  add("mime-unit", 48, [](QPainter &p) { documentIcon(p, 48, DocBadge::Unit); });
  add("mime-pascal", 48, [](QPainter &p) { documentIcon(p, 48, DocBadge::Pascal); });

  add("novo", 24, paintNovo);
  add("abrir", 24, paintAbrir);
  add("salvar", 24, paintSalvar);
  add("salvar-como", 24, paintSalvarComo);
  add("fechar", 24, paintFechar);
  add("compilar", 24, paintCompilar);
  add("executar", 24, paintExecutar);
  add("executar-parametros", 24, paintExecutarParametros);
  add("opcoes", 24, paintOpcoes);
  add("copiar", 24, paintCopiar);
  add("recortar", 24, paintRecortar);
  add("colar", 24, paintColar);
  add("utilizar-unit", 24, paintUtilizarUnit);

  add("desfazer", 16, paintDesfazer);
  add("refazer", 16, paintRefazer);
  add("imprimir", 16, paintImprimir);
  add("visualizar-impressao", 16, paintVisualizarImpressao);
  add("procurar", 16, paintProcurar);
  add("substituir", 16, paintSubstituir);
  add("sair", 16, paintSair);
  add("sobre", 16, paintSobre);
  add("dicas", 16, paintDicas);
  add("web", 16, paintWeb);
  add("somente-leitura", 16, paintSomenteLeitura);
  add("paginas", 16, paintPaginas);
  add("atualizacoes", 16, paintAtualizacoes);
  add("exportar", 16, paintExportar);
  add("configurar-pagina", 16, paintConfigurarPagina);

  for (int digit = 0; digit <= 9; ++digit) {
    // qPrintable's pointer is valid only until the end of this statement. add() copies it into a
    // QString before then. The lambda captures digit by value.
    add(qPrintable(QStringLiteral("bookmark-%1").arg(digit)), 16,
        [digit](QPainter &p) { paintBookmark(p, digit); });
  }
  return icons;
}

QImage render(const Icon &icon) {
  // A premultiplied image is what QPainter draws into most directly. It is turned into plain
  // ARGB32 at the end for saving.
  QImage image(icon.size, icon.size, QImage::Format_ARGB32_Premultiplied);
  // A transparent start, so only painted pixels show.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  icon.paint(p);
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

bool writeQrc(const QDir &dir, const std::vector<Icon> &icons) {
  // QSaveFile writes to a temporary file and replaces tii.qrc only on commit(), so a failure
  // leaves the old file in place.
  QSaveFile file(dir.filePath(QStringLiteral("tii.qrc")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  QTextStream out(&file);
  // With the prefix /tii and files named relative to the .qrc's folder, each picture becomes
  // :/tii/<name>.png.
  out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/tii\">\n";
  for (const Icon &icon : icons)
    out << "    <file>" << icon.name << ".png</file>\n";
  out << "</qresource>\n</RCC>\n";
  out.flush();
  // commit() returns false if any write failed.
  return file.commit();
}

// Every icon at twice its size, without smoothing so single pixels show, on both backgrounds.
QImage contactSheet(const std::vector<Icon> &icons, const std::vector<QImage> &images) {
  const int width = 720;
  const int gap = 12;
  const int labelHeight = 12;

  // Flow the cells into rows; a row is as tall as its largest picture.
  struct Cell {
    QRect area;
    size_t index;
  };
  std::vector<Cell> cells;
  int x = gap;
  int y = gap;
  int rowHeight = 0;
  for (size_t i = 0; i < icons.size(); ++i) {
    // Each cell is twice the icon's size and at least 84 wide to leave room for the label.
    const int side = 2 * icons[i].size;
    const int cellWidth = std::max(side, 84);
    // A cell that would pass the right margin starts a new row. For 24-pixel icons, cells are 84
    // wide and 96 apart: the 7th ends at 672 and the 8th would end at 768 > 708, so 7 fit in a
    // row.
    if (x + cellWidth > width - gap) {
      x = gap;
      y += rowHeight + labelHeight + gap;
      rowHeight = 0;
    }
    cells.push_back({QRect(x, y, cellWidth, side), i});
    x += cellWidth + gap;
    rowHeight = std::max(rowHeight, side);
  }
  // One band holds every row. The sheet stacks two bands, white and blue.
  const int bandHeight = y + rowHeight + labelHeight + gap;

  const QColor backgrounds[] = {Qt::white, QColor(0xa4, 0xc8, 0xf0)};
  // The sheet is not cleared first because each band's fillRect covers its whole area.
  QImage sheet(width, 2 * bandHeight, QImage::Format_ARGB32);
  QPainter p(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(9);
  p.setFont(font);
  p.setPen(Qt::black);
  for (int band = 0; band < 2; ++band) {
    const QPoint origin(0, band * bandHeight);
    p.fillRect(QRect(origin, QSize(width, bandHeight)), backgrounds[band]);
    for (const Cell &cell : cells) {
      const QImage &image = images[cell.index];
      const QImage big =
          image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      const QRect area = cell.area.translated(origin);
      p.drawImage(QPoint(area.left() + (area.width() - big.width()) / 2, area.top()), big);
      // The label goes under the picture, with its box widened by one gap so longer names fit.
      p.drawText(QRect(area.left() - gap / 2, area.top() + big.height() + 1, area.width() + gap,
                       labelHeight),
                 Qt::AlignHCenter | Qt::AlignTop, icons[cell.index].name);
    }
  }
  p.end();
  return sheet;
}

} // namespace

int main(int argc, char *argv[]) {
  // Fonts and text drawing need a QGuiApplication.
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString sheetPath;
  // --sheet and its value are removed, so what remains first is the output folder. Any arguments
  // after it are ignored.
  const int sheetAt = int(args.indexOf(QStringLiteral("--sheet")));
  if (sheetAt >= 0) {
    if (sheetAt + 1 >= args.size()) {
      QTextStream(stderr) << "--sheet needs a file name\n";
      // Exit code 2 for a usage error, 1 for a write failure.
      return 2;
    }
    sheetPath = args.at(sheetAt + 1);
    args.remove(sheetAt, 2);
  }
  // TARVELO_ICON_DIR is fixed at build time.
  const QDir dir(args.isEmpty() ? QStringLiteral(TARVELO_ICON_DIR) : args.first());
  if (!dir.exists() && !QDir().mkpath(dir.path())) {
    QTextStream(stderr) << "cannot create " << dir.path() << '\n';
    return 1;
  }

  const std::vector<Icon> icons = iconSet();
  std::vector<QImage> images;
  // Each icon is rendered and saved in order. The first PNG that fails ends the run with 1, and
  // the PNGs already written stay.
  for (const Icon &icon : icons) {
    // The rendered images are kept for the contact sheet.
    images.push_back(render(icon));
    const QString path = dir.filePath(icon.name + QStringLiteral(".png"));
    if (!images.back().save(path, "PNG")) {
      QTextStream(stderr) << "cannot write " << path << '\n';
      return 1;
    }
  }
  if (!writeQrc(dir, icons)) {
    QTextStream(stderr) << "cannot write tii.qrc in " << dir.path() << '\n';
    return 1;
  }
  // The sheet is drawn only when --sheet was given.
  if (!sheetPath.isEmpty() && !contactSheet(icons, images).save(sheetPath, "PNG")) {
    QTextStream(stderr) << "cannot write " << sheetPath << '\n';
    return 1;
  }
  QTextStream(stdout) << icons.size() << " icons written to " << dir.path() << '\n';
  return 0;
}
