// An outline around drawn text from its coverage alone. Stroking the glyph outlines with a
// round pen walks thousands of curve pieces per line of text; the same band, centred on the
// edge, follows from the distance of each pixel to the edge, which the anti-aliased coverage
// gives to a fraction of a pixel. Straight edges come out as the stroke would draw them;
// corners and thin curves within a few levels of it.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/graphics/image_buffer.h"

// The widest outline drawn this way: a wider one reaches past the pixels next to the edge.
constexpr float kQMMaxMaskOutlineWidth = 2.5f;

// Over the premultiplied BGRA layer: the outline colour on a band `width` pixels wide
// centred on the edge of the text whose coverage is the alpha of the BGRA mask (same size),
// and the text colour inside the band, both at the opacity. False, leaving the layer alone,
// when the sizes or formats differ or the width is outside 0 .. kQMMaxMaskOutlineWidth.
bool QMDrawOutlinedCoverage(const LImageBuffer& mask, LImageBuffer& layer, const LGuiColorRef& text,
                            const LGuiColorRef& outline, float width, float opacity);
