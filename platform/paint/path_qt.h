// Private to platform/paint: paths to and from Qt's painter paths, and the stroked outline
// of a painter path in the stand-in's own rules (dashes with caps on zero-length dashes).
#pragma once

#include <QPainterPath>
#include <QRectF>

#include <vector>

#include "platform/paint/path.h"

namespace platform::paint {

QPainterPath ToQPainterPath(const Path& path, FillRule rule = FillRule::kWinding);
Path FromQPainterPath(const QPainterPath& path);
// The outline, with winding fill; empty for an empty path or a width that is not positive.
QPainterPath StrokeOutline(const QPainterPath& path, const StrokeStyle& style);

// The stroke of a path made only of separate horizontal and vertical segments, solid and
// without round caps, as one rectangle per segment; false for any other path. The
// rectangles may overlap where segments cross.
bool StrokeAxisSegments(const QPainterPath& path, const StrokeStyle& style, std::vector<QRectF>& rects);

}  // namespace platform::paint
