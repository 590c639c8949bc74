/*
 * Draws shapes, gradients and pictures through a QPainter while keeping the graphics state itself.
 * Points pass through the transform in force when they are added; a painting call checks Drawable,
 * takes the path back to user space, writes the state into the painter and then draws. Coordinates
 * go from user space by ctm to y-up device space, by device to the painter's coordinates, and by
 * base to where a borrowed painter stood. The clip lives only in the painter, so every save or
 * restore of the state goes with one of the painter.
 */
#include "platform/paint/context.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/paint/context_qt.h"
#include "platform/paint/path_qt.h"
#include "platform/paint/picture_qt.h"

namespace platform::paint {

namespace {

// Qt puts a pixel centre that lies on an edge inside when the edge is the shape's greatest
// coordinate in Qt's own y-down space; a device whose y points up needs the opposite in y,
// which this shift by a fraction of a pixel gives (Qt rasterises to 1/64 of a pixel).
constexpr double kEdgeShift = 1.0 / 32;

// Copied whole by SaveGState. The clip is absent because the painter saves it, and the current
// path because saving and restoring leave it alone.
struct State {
  AffineTransform ctm;
  Color fill;
  Color stroke;
  StrokeStyle strokeStyle;
  bool antialias = true;
  double alpha = 1;
  BlendMode blend = BlendMode::kNormal;
  TextDrawingMode textMode = TextDrawingMode::kFill;
};

// Both types compute x' = a*x + c*y + tx, so the six numbers go over in the same order.
QTransform ToQt(const AffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }
AffineTransform FromQt(const QTransform& t) { return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}; }

QColor ToQColor(const Color& c) {
  // 1.5 becomes 1, but NaN and both infinities become 0; std::clamp alone would let a NaN through.
  auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
  return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)), float(unit(c.alpha)));
}

QPainter::CompositionMode ToQt(BlendMode mode) {
  switch (mode) {
    case BlendMode::kMultiply: return QPainter::CompositionMode_Multiply;
    case BlendMode::kCopy: return QPainter::CompositionMode_Source;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

}  // namespace

// Over pixels, image and ownPainter are set and painter points to the latter; over a borrowed
// painter both stay null. ownPainter is declared after image, hence destroyed before it, as a
// painter must end before its device goes.
struct Context::Native {
  std::unique_ptr<QImage> image;
  std::unique_ptr<QPainter> ownPainter;
  QPainter* painter = nullptr;
  int width = 0;
  int height = 0;
  // Device space (y up) to the painter's coordinates before its own transform...
  AffineTransform device;
  // ... and that transform, as the painter had it when the context was made.
  AffineTransform base;
  State state;
  std::vector<State> stack;
  Path path;  // in device space
  // Scratch for StrokeQt; FillInBands rewrites and reorders it, so nothing may rely on it between
  // strokes.
  std::vector<QRectF> segmentRects;

  // Then applies its left side first. With height 10, user y 3 over pixels becomes 7 from the top;
  // over a painter ctm starts as the same flip, so 3 becomes 7 and then 3 again.
  AffineTransform UserToBase() const { return state.ctm.Then(device); }
  AffineTransform UserToPainter() const { return UserToBase().Then(base); }

  // Drawing needs the inverse of ctm, so a transform that flattens the plane or is not finite
  // draws nothing. Callers of TakeUserPath must ask here first.
  bool Drawable() const { return painter && state.ctm.Determinant() != 0 && std::isfinite(state.ctm.Determinant()); }

  // The setters only store values, so each drawing call has to write them to the painter. An alpha
  // that is not finite counts as opaque.
  void PrepareCommon() {
    painter->setRenderHint(QPainter::Antialiasing, state.antialias);
    painter->setOpacity(std::clamp(std::isfinite(state.alpha) ? state.alpha : 1.0, 0.0, 1.0));
    painter->setCompositionMode(ToQt(state.blend));
  }

  // For fills, strokes and clips: aliased edges follow the device's rule.
  void PrepareVector() {
    AffineTransform t = UserToPainter();
    // Added last, so it is 1/32 of a pixel at whatever user scale. With height 4, y 0.5 to 2.5
    // becomes 1.5 to 3.5 from the top, which Qt would give to rows 2 and 3; moved to 1.46875 to
    // 3.46875 it takes rows 1 and 2.
    if (!state.antialias && device.d < 0) t = t.Then(AffineTransform::Translation(0, -kEdgeShift));
    painter->setWorldTransform(ToQt(t));
    PrepareCommon();
  }

  // Leaves out the edge shift, which would displace a picture by a fraction of a pixel.
  void PrepareExact() {
    painter->setWorldTransform(ToQt(UserToPainter()));
    PrepareCommon();
  }

  // The current path in user space, used up.
  QPainterPath TakeUserPath(FillRule rule) {
    // This inverts the ctm of the moment of drawing, not the one the points came in with: the
    // shape stays in place, while line width and dashes follow the present transform.
    QPainterPath out = ToQPainterPath(path.Transformed(state.ctm.Inverted()), rule);
    path.Clear();
    return out;
  }

  // A user-space path onto the current one; continuing, its first move (to the current
  // point) is left out so that the current subpath goes on.
  void Append(const Path& userPath, bool continuing) {
    Path device = userPath.Transformed(state.ctm);
    for (size_t i = 0; i < device.GetElementCount(); ++i) {
      const Path::Element& e = device.GetElement(i);
      switch (e.type) {
        case Path::ElementType::kMoveTo:
          // Kept while continuing, this move would open a new subpath, and a later Close would
          // return to it instead of the real start.
          if (!(i == 0 && continuing)) path.MoveTo(e.points[0]);
          break;
        case Path::ElementType::kLineTo: path.LineTo(e.points[0]); break;
        case Path::ElementType::kCurveTo: path.CurveTo(e.points[0], e.points[1], e.points[2]); break;
        case Path::ElementType::kClose: path.Close(); break;
      }
    }
  }

  // The union of user-space rectangles, filled as the one path it is. Qt's rasteriser slows
  // down sharply with the number of shapes in one fill, and many short strokes (waveforms,
  // ruler ticks) are common: the union is filled in bands of whole device pixels, so that
  // no pixel is shared between two fills. False (nothing drawn) when the painter's transform
  // turns rectangles into other shapes.
  bool FillInBands(std::vector<QRectF>& rects, const QColor& colour) {
    constexpr size_t kPerBand = 4;
    // PrepareVector must have run, as its transform, edge shift included, maps the rectangles
    // below. For a rotation or shear the function returns before rects is changed.
    const QTransform t = painter->worldTransform();
    if (t.type() > QTransform::TxScale) return false;
    double left = INFINITY, right = -INFINITY;
    for (QRectF& r : rects) {
      r = t.mapRect(r);
      left = std::min(left, r.left());
      right = std::max(right, r.right());
    }
    // No rectangles counts as done. A span that is zero, infinite or NaN gives false, and StrokeQt
    // then works from its path, not from the rectangles altered here.
    if (rects.empty() || !(right > left) || !std::isfinite(right - left)) return rects.empty();
    const double first = std::floor(left);
    // Aims at about four rectangles per band: 31 of them spanning 0 to 31 give ceil(31 * 4 / 31) =
    // 4 pixels, so eight fills. The whole first and the whole width, at least 1, keep seams
    // between pixels; a seam inside one would blend it twice.
    const double band = std::max(1.0, std::ceil((std::ceil(right) - first) * kPerBand / double(rects.size())));
    // Sorted by left edge, the list is walked once by next, while active holds the rectangles that
    // reach into the present band.
    std::sort(rects.begin(), rects.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    std::vector<const QRectF*> active;
    size_t next = 0;
    painter->save();
    // The rectangles already include the transform; applying it again would misplace them.
    painter->resetTransform();
    for (double from = first; from < right; from += band) {
      const double to = from + band;
      for (; next < rects.size() && rects[next].left() < to; ++next) active.push_back(&rects[next]);
      QPainterPath piece;
      // Where segments cross, the winding rule covers the spot once: a translucent colour is not
      // laid twice, and no hole opens as under the odd-even rule.
      piece.setFillRule(Qt::WindingFill);
      for (const QRectF* r : active) {
        const double a = std::max(r->left(), from), b = std::min(r->right(), to);
        if (a < b) piece.addRect(QRectF(QPointF(a, r->top()), QPointF(b, r->bottom())));
      }
      if (!piece.isEmpty()) painter->fillPath(piece, colour);
      active.erase(std::remove_if(active.begin(), active.end(), [to](const QRectF* r) { return r->right() <= to; }),
                   active.end());
    }
    painter->restore();
    return true;
  }

  void StrokeQt(const QPainterPath& userPath) {
    if (!Drawable() || userPath.isEmpty()) return;
    // Has to precede FillInBands, which reads the painter's transform.
    PrepareVector();
    const StrokeStyle& style = state.strokeStyle;
    // The negated test sends a NaN width this way too, with zero and negative ones. Only the
    // colour is taken from the state here, not dashes, cap or join.
    if (!(style.width > 0)) {
      // Width 0 is the thinnest line the device can show.
      QPen pen(ToQColor(state.stroke), 0);
      pen.setCosmetic(true);
      painter->strokePath(userPath, pen);
      return;
    }
    // When either step answers false nothing has been drawn yet, and the general outline below
    // does the work.
    if (StrokeAxisSegments(userPath, style, segmentRects) && FillInBands(segmentRects, ToQColor(state.stroke))) return;
    QPainterPath outline = StrokeOutline(userPath, style);
    if (!outline.isEmpty()) painter->fillPath(outline, ToQColor(state.stroke));
  }
};

// A friend of Context, so it can reach the private constructor, which std::make_unique could not;
// CreateContextOverPainter depends on it.
std::unique_ptr<Context> MakeContext(std::unique_ptr<Context::Native> native) {
  return std::unique_ptr<Context>(new Context(std::move(native)));
}

Context::Context(std::unique_ptr<Native> native) : native_(std::move(native)) {
  // Matched by the last restore in the destructor; native must arrive with its painter set.
  native_->painter->save();
}

Context::~Context() {
  // Saves still open are undone first, otherwise the final restore would take back only the latest
  // of them and leave a borrowed painter changed.
  if (native_->painter) {
    while (!native_->stack.empty()) RestoreGState();
    native_->painter->restore();
  }
  native_->ownPainter.reset();
}

std::unique_ptr<Context> Context::CreateOverPixels(uint8_t* data, int width, int height, int stride,
                                                   PixelLayout layout, bool bottomUp) {
  QImage::Format format;
  if (layout == PixelLayout::kBGRAPremultiplied) format = QImage::Format_ARGB32_Premultiplied;
  else if (layout == PixelLayout::kRGBAPremultiplied) format = QImage::Format_RGBA8888_Premultiplied;
  else return nullptr;
  // Multiplied in 64 bits: a width of 600,000,000 needs 2,400,000,000 bytes a row, more than an
  // int holds.
  if (!data || width < 1 || height < 1 || stride < int64_t(width) * 4) return nullptr;
  auto native = std::make_unique<Native>();
  // QImage wraps this memory without copying it, so the caller's buffer must outlive the context.
  native->image = std::make_unique<QImage>(data, width, height, stride, format);
  if (native->image->isNull()) return nullptr;
  native->ownPainter = std::make_unique<QPainter>();
  if (!native->ownPainter->begin(native->image.get())) return nullptr;
  native->painter = native->ownPainter.get();
  native->width = width;
  native->height = height;
  // With height 3, user y 0 to 1 becomes 3 to 2 from the top, which is memory row 2. Bottom-up
  // rows already run with y.
  native->device = bottomUp ? AffineTransform() : AffineTransform{1, 0, 0, -1, 0, double(height)};
  return MakeContext(std::move(native));
}

std::unique_ptr<Context> CreateContextOverPainter(QPainter& painter, int width, int height) {
  if (!painter.isActive() || width < 0 || height < 0) return nullptr;
  auto native = std::make_unique<Context::Native>();
  native->painter = &painter;
  native->width = width;
  native->height = height;
  native->device = AffineTransform{1, 0, 0, -1, 0, double(height)};
  // setWorldTransform replaces the painter's transform, so the one it came with is kept here and
  // multiplied in at each drawing call.
  native->base = FromQt(painter.worldTransform());
  native->state.ctm = native->device;
  return MakeContext(std::move(native));
}

QPainter& NativePainter(Context& context) { return *context.GetNative().painter; }
void PrepareNativePainter(Context& context) { context.GetNative().PrepareExact(); }

int Context::GetDeviceWidth() const { return native_->width; }
int Context::GetDeviceHeight() const { return native_->height; }

void Context::SaveGState() {
  native_->stack.push_back(native_->state);
  native_->painter->save();
}

void Context::RestoreGState() {
  // With the stack empty, the painter's remaining save belongs to the constructor and must not be
  // popped here.
  if (native_->stack.empty()) return;
  native_->state = native_->stack.back();
  native_->stack.pop_back();
  native_->painter->restore();
}

AffineTransform Context::GetCTM() const { return native_->state.ctm; }
// After a scale by 2, a translation by 4 moves the origin to device x 8, since t acts first.
void Context::ConcatCTM(const AffineTransform& t) { native_->state.ctm = t.Then(native_->state.ctm); }

// Over a painter this also drops the starting flip: with an identity t, y points up from the
// bottom left.
void Context::ResetCTM(const AffineTransform& t) { native_->state.ctm = t; }

void Context::SetFillColor(const Color& c) { native_->state.fill = c; }
void Context::SetStrokeColor(const Color& c) { native_->state.stroke = c; }
Color Context::GetFillColor() const { return native_->state.fill; }
Color Context::GetStrokeColor() const { return native_->state.stroke; }
void Context::SetLineWidth(double width) { native_->state.strokeStyle.width = width; }

void Context::SetLineDash(double phase, const double* lengths, int count) {
  StrokeStyle& style = native_->state.strokeStyle;
  // The old pattern goes in any case, so null lengths or a count below 1 leave solid lines with
  // phase 0.
  style.dashes.clear();
  style.dashPhase = 0;
  if (!lengths || count < 1) return;
  style.dashes.assign(lengths, lengths + count);
  style.dashPhase = phase;
}

void Context::SetLineCap(LineCap cap) { native_->state.strokeStyle.cap = cap; }
void Context::SetLineJoin(LineJoin join) { native_->state.strokeStyle.join = join; }
void Context::SetMiterLimit(double limit) { native_->state.strokeStyle.miterLimit = limit; }
const StrokeStyle& Context::GetStrokeStyle() const { return native_->state.strokeStyle; }
void Context::SetShouldAntialias(bool on) { native_->state.antialias = on; }
bool Context::GetShouldAntialias() const { return native_->state.antialias; }
void Context::SetAlpha(double alpha) { native_->state.alpha = alpha; }
void Context::SetBlendMode(BlendMode mode) { native_->state.blend = mode; }
void Context::SetTextDrawingMode(TextDrawingMode mode) { native_->state.textMode = mode; }
TextDrawingMode Context::GetTextDrawingMode() const { return native_->state.textMode; }

void Context::BeginPath() { native_->path.Clear(); }

void Context::MoveToPoint(double x, double y) { native_->path.MoveTo(native_->state.ctm.Apply({x, y})); }

void Context::AddLineToPoint(double x, double y) {
  // A line needs a start; without a current point the call is dropped, not turned into a move.
  if (!native_->path.HasCurrentPoint()) return;
  native_->path.LineTo(native_->state.ctm.Apply({x, y}));
}

void Context::AddCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  if (!native_->path.HasCurrentPoint()) return;
  const AffineTransform& m = native_->state.ctm;
  native_->path.CurveTo(m.Apply({c1x, c1y}), m.Apply({c2x, c2y}), m.Apply({x, y}));
}

void Context::AddArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise) {
  Path arc;
  bool continues = native_->path.HasCurrentPoint();
  // The arc is built in user space, so an uneven scale makes it elliptical. The current point
  // serves as its start, and Append leaves that move out again.
  if (continues) arc.MoveTo(GetPathCurrentPoint());
  arc.AddArc({x, y}, radius, startAngle, endAngle, clockwise);
  native_->Append(arc, continues);
}

void Context::AddArcToPoint(double x1, double y1, double x2, double y2, double radius) {
  if (!native_->path.HasCurrentPoint()) return;
  Path arc;
  arc.MoveTo(GetPathCurrentPoint());
  arc.AddArcToPoint({x1, y1}, {x2, y2}, radius);
  native_->Append(arc, true);
}

void Context::AddRect(const RectF& rect) {
  Path r;
  r.AddRect(rect);
  AddPath(r);
}

void Context::AddEllipseInRect(const RectF& rect) {
  Path e;
  e.AddEllipseInRect(rect);
  AddPath(e);
}

void Context::AddPath(const Path& userPath) { native_->Append(userPath, false); }

void Context::ClosePath() { native_->path.Close(); }
bool Context::IsPathEmpty() const { return native_->path.IsEmpty(); }

PointF Context::GetPathCurrentPoint() const {
  if (!native_->path.HasCurrentPoint()) return {};
  // Uses the present ctm: a point set at x 10 reads as 5 after ScaleCTM(2, 1).
  return native_->state.ctm.Inverted().Apply(native_->path.GetCurrentPoint());
}

void Context::StrokePath() {
  if (!native_->Drawable()) {
    // The path is used up even when nothing can be drawn, so it does not leak into the next one.
    native_->path.Clear();
    return;
  }
  native_->StrokeQt(native_->TakeUserPath(FillRule::kWinding));
}

void Context::FillPath(FillRule rule) {
  if (!native_->Drawable()) {
    native_->path.Clear();
    return;
  }
  QPainterPath path = native_->TakeUserPath(rule);
  if (path.isEmpty()) return;
  native_->PrepareVector();
  native_->painter->fillPath(path, ToQColor(native_->state.fill));
}

void Context::ReplacePathWithStrokedPath() {
  // Here an undrawable context keeps its path, unlike in StrokePath, FillPath and Clip.
  if (!native_->Drawable()) return;
  QPainterPath outline = StrokeOutline(native_->TakeUserPath(FillRule::kWinding), native_->state.strokeStyle);
  native_->path = FromQPainterPath(outline).Transformed(native_->state.ctm);
}

void Context::Clip(FillRule rule) {
  if (!native_->Drawable()) {
    native_->path.Clear();
    return;
  }
  QPainterPath path = native_->TakeUserPath(rule);
  native_->PrepareVector();
  // The clip can only shrink here; RestoreGState is what brings a wider one back.
  native_->painter->setClipPath(path, Qt::IntersectClip);
}

void Context::FillRect(const RectF& rect) {
  if (!native_->Drawable() || rect.IsEmpty()) return;
  native_->PrepareVector();
  native_->painter->fillRect(QRectF(rect.x, rect.y, rect.width, rect.height), ToQColor(native_->state.fill));
}

void Context::FillRects(const RectF* rects, int count) {
  if (!native_->Drawable() || rects == nullptr || count <= 0) return;
  native_->PrepareVector();
  const QColor colour = ToQColor(native_->state.fill);
  for (int i = 0; i < count; ++i) {
    const RectF& r = rects[i];
    // Each rectangle is a fill of its own, so a translucent colour blends twice where two overlap.
    if (!r.IsEmpty()) native_->painter->fillRect(QRectF(r.x, r.y, r.width, r.height), colour);
  }
}

void Context::StrokeRect(const RectF& rect) {
  Path r;
  r.AddRect(rect);
  native_->StrokeQt(ToQPainterPath(r));
}

void Context::FillEllipseInRect(const RectF& rect) {
  if (!native_->Drawable()) return;
  Path e;
  e.AddEllipseInRect(rect);
  native_->PrepareVector();
  native_->painter->fillPath(ToQPainterPath(e), ToQColor(native_->state.fill));
}

void Context::StrokeEllipseInRect(const RectF& rect) {
  Path e;
  e.AddEllipseInRect(rect);
  native_->StrokeQt(ToQPainterPath(e));
}

void Context::StrokeLineSegments(const PointF* points, int count) {
  if (!points || count < 2) return;
  QPainterPath path;
  // An odd last point is ignored: 5 points give 2 segments.
  for (int i = 0; i + 1 < count; i += 2) {
    path.moveTo(points[i].x, points[i].y);
    path.lineTo(points[i + 1].x, points[i + 1].y);
  }
  native_->StrokeQt(path);
}

void Context::ClearRect(const RectF& rect) {
  if (!native_->Drawable() || rect.IsEmpty()) return;
  QPainter& p = *native_->painter;
  p.save();
  native_->PrepareVector();
  // Must follow PrepareVector, which sets the state's own alpha and blend mode. In Clear mode the
  // black below does not matter.
  p.setOpacity(1);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.fillRect(QRectF(rect.x, rect.y, rect.width, rect.height), Qt::black);
  p.restore();
}

void Context::ClipToRect(const RectF& rect) {
  if (!native_->Drawable()) return;
  native_->PrepareVector();
  // An empty rectangle is not skipped as in FillRect, since it has to clip everything away;
  // negative sizes become 0 for that.
  native_->painter->setClipRect(QRectF(rect.x, rect.y, std::max(0.0, rect.width), std::max(0.0, rect.height)),
                                Qt::IntersectClip);
}

void Context::DrawAxialGradient(PointF start, PointF end, const GradientStop* stops, int count, bool extendStart,
                                bool extendEnd) {
  Native& n = *native_;
  if (!n.Drawable() || !stops || count < 1 || start == end) return;
  AffineTransform userToBase = n.UserToBase();
  QPainter& p = *n.painter;
  QLinearGradient gradient(start.x, start.y, end.x, end.y);
  QGradientStops qtStops;
  for (int i = 0; i < count; ++i) {
    double position = std::isfinite(stops[i].position) ? std::clamp(stops[i].position, 0.0, 1.0) : 0.0;
    qtStops.push_back({position, ToQColor(stops[i].color)});
  }
  // Stable, so two stops at one position keep the caller's order and give a hard colour change in
  // the intended direction.
  std::stable_sort(qtStops.begin(), qtStops.end(), [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
  gradient.setStops(qtStops);
  gradient.setSpread(QGradient::PadSpread);
  QBrush brush(gradient);
  // The painter works in base coordinates here, so the brush itself carries the user transform,
  // shear included.
  brush.setTransform(ToQt(userToBase));
  p.save();
  p.setWorldTransform(ToQt(n.base));
  n.PrepareCommon();
  if (extendStart && extendEnd) {
    p.fillRect(QRectF(0, 0, n.width, n.height), brush);
    p.restore();
    return;
  }
  // The band between the lines through the two ends that are level in user space, a
  // quarter pixel wider each side so that pixel centres on an end line are inside. It is
  // filled without antialiasing (Qt would soften a clip path), as the shading's ends are.
  PointF s = userToBase.Apply(start), e = userToBase.Apply(end);
  PointF nUser{-(end.y - start.y), end.x - start.x};
  // A direction, so the translation is left out. Under a shear this line is not perpendicular to
  // the mapped axis, which is why it is mapped and not derived from s and e.
  PointF v{userToBase.a * nUser.x + userToBase.c * nUser.y, userToBase.b * nUser.x + userToBase.d * nUser.y};
  double lv = std::hypot(v.x, v.y);
  if (!(lv > 0)) {
    p.restore();
    return;
  }
  v = {v.x / lv, v.y / lv};
  PointF normal{-v.y, v.x};
  // Pointing from the start line towards the end line.
  if ((e.x - s.x) * normal.x + (e.y - s.y) * normal.y < 0) normal = {-normal.x, -normal.y};
  double big = 2.0 * (n.width + n.height) + 64;
  double before = extendStart ? big : 0.25, after = extendEnd ? big : 0.25;
  // From x 4.5 to 12.5 without extension the band runs from 4.25 to 12.75 and takes the centres
  // 4.5 to 12.5, pixels 4 to 12.
  PointF s0{s.x - normal.x * before, s.y - normal.y * before};
  PointF e0{e.x + normal.x * after, e.y + normal.y * after};
  QPolygonF band;
  band << QPointF(s0.x - v.x * big, s0.y - v.y * big) << QPointF(s0.x + v.x * big, s0.y + v.y * big)
       << QPointF(e0.x + v.x * big, e0.y + v.y * big) << QPointF(e0.x - v.x * big, e0.y - v.y * big);
  QPainterPath bandPath;
  bandPath.addPolygon(band);
  bandPath.closeSubpath();
  // After PrepareCommon, which would otherwise set the hint back to the state's.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillPath(bandPath, brush);
  p.restore();
}

void Context::DrawPicture(const RectF& rect, const Picture& picture) {
  const QImage* image = PictureImage(picture);
  if (!image || !native_->Drawable() || rect.IsEmpty()) return;
  native_->PrepareExact();
  QPainter& p = *native_->painter;
  // Image rows run downwards, so y is negated: a 3 x 2 image in a 6 x 4 rectangle at the origin
  // scales by 2 and -2, its top row starting at y 4.
  AffineTransform place{rect.width / image->width(), 0, 0, -rect.height / image->height(), rect.x, rect.y + rect.height};
  p.setWorldTransform(ToQt(place.Then(native_->UserToPainter())));
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(QPointF(0, 0), *image);
}

Picture Context::CreatePicture() const {
  if (!native_->image) return Picture();
  return PictureFromQImage(*native_->image);
}

void Context::Flush() {}

}  // namespace platform::paint
