// Private to platform code: a drawing context over a painter that someone else owns, for
// the views of platform/ui, whose paint events bring their own painter.
#pragma once

#include <QPainter>

#include <memory>

#include "platform/paint/context.h"

namespace platform::paint {

// The device is the painter's present coordinate system, width x height pixels with the
// origin at the top left; the context starts flipped, so its user space is that of the
// view. The painter must outlive the context and must not be used while it draws; its
// state comes back as it was when the context ends.
std::unique_ptr<Context> CreateContextOverPainter(QPainter& painter, int width, int height);
// The painter a context draws with, for stand-in code that adds its own kind of drawing
// (text); set its transform with PrepareNativePainter first.
QPainter& NativePainter(Context& context);
// The painter's transform, antialiasing, opacity and blend mode as the context's state has
// them, for drawing in the context's user space.
void PrepareNativePainter(Context& context);

}  // namespace platform::paint
