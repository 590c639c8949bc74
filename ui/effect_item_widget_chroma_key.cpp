/*
 * Previews a chroma key and picks its colour from the picture. A paint scales the source frame to
 * the picture, keys that copy with the effect's record and draws the result over a checkerboard.
 * Picking reads the scaled, unkeyed copy, so it needs a paint first and can still find a colour
 * that is already transparent. The picked channels stay in the widget until the panel fetches them
 * on NotifyChanged(); the next keying reloads them from the record.
 */
#include "ui/effect_item_widget_chroma_key.h"

#include <algorithm>
#include <utility>

#include "llib/effects/colour_effect_records.h"
#include "llib/effects/stylise_effect_sources.h"
#include "llib/graphics/image.h"
#include "llib/unix/process_interface_void.h"
#include "llib/gui/gui_cursor.h"
#include "llib/gui/image_draw.h"
#include "llib/gui/paint_surface.h"
#include "platform/ui/cursor.h"
#include "ui/effect_item_window_base.h"

namespace {

// Cuts the channel to 0..255 before the shift, which keeps it within 16 bits: 200 becomes 0xC800
// and 300 becomes 0xFF00.
uint16_t High(const LEffectItemT<double>& channel) {
  return uint16_t(std::clamp(int(channel.GetConstant()), 0, 255) << 8);
}

}  // namespace

QMEffectItemWidgetChromaKey::QMEffectItemWidgetChromaKey(QMEffectItemWindowBase& panel, LEffectChromaKey& effect)
    : QMEffectWidgetBase(panel), panel_(panel), effect_(effect) {}

bool QMEffectItemWidgetChromaKey::IsPlayback() const { return panel_.IsPlayback(); }

void QMEffectItemWidgetChromaKey::PrepareImages(int width, int height) {
  // Clearing the flag along with the images makes the next call scale again.
  const auto drop = [this] {
    scaled_.Destroy();
    keyed_.Destroy();
    scaledValid_ = false;
  };
  if (width <= 0 || height <= 0 || !source_.IsValid()) return drop();
  if (!scaledValid_ || scaled_.GetWidth() != width || scaled_.GetHeight() != height) {
    if (LImage::Resize(source_, scaled_, width, height, false, LImage::kResizeBilinear) != kLProcessCompleted ||
        !scaled_.IsValid())
      return drop();
    scaledValid_ = true;
  }
  keyed_.AllocateNewBuffer(scaled_.GetFormat());
  red_ = High(effect_.red), green_ = High(effect_.green), blue_ = High(effect_.blue);
  LProcessInterfaceVoid never;
  // A failed keying discards the keyed image alone. The scaled one stays, so picking still works
  // and the next paint can retry without scaling.
  if (!keyed_.IsValid() || LChromaKeyFromRecord(effect_).ProcessImage(never, keyed_, scaled_) != kLProcessCompleted)
    keyed_.Destroy();
}

void QMEffectItemWidgetChromaKey::EvPaint(LPaintContext& ctx, LRectangle& picture) {
  picture_ = picture;
  if (IsPlayback() || !source_.IsValid()) return;
  const int w = picture.GetWidth(), h = picture.GetHeight();
  PrepareImages(w, h);
  if (!keyed_.IsValid()) return;
  // The squares grow with the picture but stay at least 2 pixels: 480 x 360 gives 16.
  const int cell = std::max({h / 30, w / 30, 2});
  LPaintSurface::FillRectCheckerPattern(ctx, picture.left, picture.top, w, h, cell, LGuiColorRef(0xDC, 0xDC, 0xDC),
                                        LGuiColorRef(0xAF, 0xAF, 0xAF), 0, 0);
  LImageAlphaDraw(ctx.target, keyed_, picture.left, picture.top, 1.0);
}

bool QMEffectItemWidgetChromaKey::EvLButtonDown(int x, int y) {
  if (IsPlayback()) return false;
  // Set before the move is handled, so that a press without any drag already picks a colour.
  picking_ = true;
  return EvMouseMove(x, y);
}

bool QMEffectItemWidgetChromaKey::EvMouseMove(int x, int y) {
  if (IsPlayback() || !scaled_.IsValid()) return false;
  const bool inside = x >= picture_.left && x < picture_.right && y >= picture_.top && y < picture_.bottom;
  if (inside)
    LGuiCursor::SetResource(kPickCursor);
  else
    LGuiCursor::SetCursor(platform::ui::kThemeArrowCursor);
  if (!picking_ || !source_.IsValid()) return false;
  // The nearest pixel of the picture: a press outside it never reads outside the image.
  const int px = std::clamp(x - picture_.left, 0, scaled_.GetWidth() - 1);
  const int py = std::clamp(y - picture_.top, 0, scaled_.GetHeight() - 1);
  // The reads below assume four bytes per pixel in the order blue, green, red, alpha.
  if (scaled_.GetPixelFormat() != LPF_B8G8R8A8) return false;
  const unsigned char* pixel = scaled_.GetPictureRow(py) + size_t(px) * 4;
  blue_ = uint16_t(pixel[0] << 8), green_ = uint16_t(pixel[1] << 8), red_ = uint16_t(pixel[2] << 8);
  Update();
  NotifyChanged();
  return true;
}

bool QMEffectItemWidgetChromaKey::EvLButtonUp(int, int) {
  if (IsPlayback()) return false;
  return std::exchange(picking_, false);
}
