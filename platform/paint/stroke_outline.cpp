#include <QLineF>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "platform/paint/path_qt.h"

namespace platform::paint {

namespace {

Qt::PenCapStyle QtCap(LineCap cap) {
  switch (cap) {
    case LineCap::kRound: return Qt::RoundCap;
    case LineCap::kSquare: return Qt::SquareCap;
    default: return Qt::FlatCap;
  }
}

Qt::PenJoinStyle QtJoin(LineJoin join) {
  switch (join) {
    case LineJoin::kRound: return Qt::RoundJoin;
    case LineJoin::kBevel: return Qt::BevelJoin;
    default: return Qt::SvgMiterJoin;
  }
}

// A dash of no length still gets its caps, turned along the line it lies on.
void AddCapDot(QPainterPath& out, QPointF at, QPointF direction, const StrokeStyle& style) {
  double half = style.width / 2;
  if (style.cap == LineCap::kRound) {
    out.addEllipse(at, half, half);
  } else if (style.cap == LineCap::kSquare) {
    double length = std::hypot(direction.x(), direction.y());
    QPointF u = length > 0 ? direction / length : QPointF(1, 0);
    QPointF n(-u.y(), u.x());
    QPolygonF square;
    square << at + (u + n) * half << at + (u - n) * half << at - (u + n) * half << at - (u - n) * half;
    square << square.first();
    out.addPolygon(square);
    out.closeSubpath();
  }
}

constexpr double kMaxDashes = 200000;

// Cuts the flattened path into its dashes: open pieces to be stroked, and dots for the
// dashes of no length.
void Dash(const QPainterPath& path, const StrokeStyle& style, QPainterPath& pieces, QPainterPath& dots) {
  const std::vector<double>& pattern = style.dashes;
  double total = 0;
  for (double v : pattern) total += std::max(0.0, v);
  if (!(total > 0)) return;
  auto length = [&](size_t i) { return std::max(0.0, pattern[i]); };
  QList<QPolygonF> polygons = path.toSubpathPolygons();
  // A pattern far finer than the path is long (a damaged style) would make dashes without
  // end; past this many it is drawn solid, as it would look anyway.
  double pathLength = 0;
  for (const QPolygonF& polygon : polygons)
    for (int i = 1; i < polygon.size(); ++i) pathLength += QLineF(polygon[i - 1], polygon[i]).length();
  if (!std::isfinite(total) || pathLength / total * pattern.size() > kMaxDashes) {
    pieces = path;
    return;
  }
  for (const QPolygonF& polygon : polygons) {
    if (polygon.isEmpty()) continue;
    // Every subpath starts the pattern over at the phase.
    double phase = std::fmod(style.dashPhase, total);
    if (phase < 0) phase += total;
    size_t index = 0;
    while (phase > 0 && phase >= length(index)) {
      phase -= length(index);
      index = (index + 1) % pattern.size();
    }
    double left = length(index) - phase;
    bool drawing = false;
    QPointF last;
    auto lineTo = [&](QPointF p) {
      if (p != last) pieces.lineTo(p);
      last = p;
    };
    if (index % 2 == 0 && left > 0) {
      pieces.moveTo(polygon[0]);
      last = polygon[0];
      drawing = true;
    }
    for (int i = 1; i < polygon.size(); ++i) {
      QPointF a = polygon[i - 1], b = polygon[i];
      QPointF d = b - a;
      double segment = std::hypot(d.x(), d.y());
      if (!(segment > 0)) continue;
      double at = 0;
      while (at + left <= segment) {
        at += left;
        QPointF p = a + d * (at / segment);
        if (index % 2 == 0) {
          if (drawing) lineTo(p);
          else AddCapDot(dots, p, d, style);
          drawing = false;
        }
        index = (index + 1) % pattern.size();
        left = length(index);
        if (index % 2 == 0 && left > 0) {
          pieces.moveTo(p);
          last = p;
          drawing = true;
        }
      }
      left -= segment - at;
      if (drawing) lineTo(b);
    }
  }
}

}  // namespace

bool StrokeAxisSegments(const QPainterPath& path, const StrokeStyle& style, std::vector<QRectF>& rects) {
  rects.clear();
  const int count = path.elementCount();
  if (!(style.width > 0) || !style.dashes.empty() || style.cap == LineCap::kRound || count % 2 != 0) return false;
  const double half = style.width / 2, cap = style.cap == LineCap::kSquare ? half : 0;
  rects.reserve(size_t(count / 2));
  for (int i = 0; i < count; i += 2) {
    const QPainterPath::Element a = path.elementAt(i), b = path.elementAt(i + 1);
    if (!a.isMoveTo() || !b.isLineTo()) return false;
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (a.y == b.y && a.x != b.x)
      rects.emplace_back(QPointF(left - cap, top - half), QPointF(right + cap, bottom + half));
    else if (a.x == b.x && a.y != b.y)
      rects.emplace_back(QPointF(left - half, top - cap), QPointF(right + half, bottom + cap));
    else
      return false;  // a point or a slanted line: the general outline knows its caps
  }
  return true;
}

QPainterPath StrokeOutline(const QPainterPath& path, const StrokeStyle& style) {
  if (path.isEmpty() || !(style.width > 0)) return QPainterPath();
  QPainterPathStroker stroker;
  stroker.setWidth(style.width);
  stroker.setCapStyle(QtCap(style.cap));
  stroker.setJoinStyle(QtJoin(style.join));
  // Qt measures the miter from the join point in widths, the stand-in from edge to edge.
  // "No limit" stops at ten thousand widths, so that a turn back on itself cannot make a
  // spike beyond what the rasteriser's coordinates hold.
  stroker.setMiterLimit(std::clamp(style.miterLimit, 0.0, 20000.0) / 2);
  QPainterPath outline;
  if (style.dashes.empty()) {
    outline = stroker.createStroke(path);
  } else {
    QPainterPath pieces, dots;
    Dash(path, style, pieces, dots);
    if (!pieces.isEmpty()) outline = stroker.createStroke(pieces);
    outline.addPath(dots);
  }
  // Setting a fill rule would give an empty path a first point.
  if (outline.isEmpty()) return QPainterPath();
  outline.setFillRule(Qt::WindingFill);
  return outline;
}

}  // namespace platform::paint
