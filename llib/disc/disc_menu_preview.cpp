/*
 * Draws one finished menu page at a chosen width in the shape it has on the screen, with one
 * button lit if asked. The stored picture is stretched to that shape, the button's rectangle is
 * scaled the same way and painted over it, and the pixels are returned as an opaque buffer. An
 * invalid buffer means that there was nothing to show.
 */
#include "llib/disc/disc_menu_preview.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "llib/graphics/pixel_format.h"
#include "platform/paint/context.h"

namespace {

namespace paint = platform::paint;

paint::Color ColourOf(uint32_t argb) {
  return {double(argb >> 16 & 0xFF) / 255, double(argb >> 8 & 0xFF) / 255, double(argb & 0xFF) / 255,
          double(argb >> 24) / 255};
}

}  // namespace

LImageBuffer LDiscMenuPreview(const LDiscMenu& menu, int page, int selected, int width) {
  if (page < 0 || page >= int(menu.pages.size()) || width < 16) return LImageBuffer();
  const LDiscMenuPage& shown = menu.pages[size_t(page)];
  const LImageBuffer& source = shown.picture;
  if (!source.IsValid() || source.GetPixelFormat() != LPF_B8G8R8A8) return LImageBuffer();
  const int W = source.GetWidth(), H = source.GetHeight();
  // A width of 400 gives a height of 225 at 16:9 and 300 at 4:3.
  const int height = menu.wide ? width * 9 / 16 : width * 3 / 4;
  std::vector<uint8_t> rows(size_t(W) * size_t(H) * 4);
  for (int y = 0; y < H; ++y) std::copy_n(source.GetPictureRow(y), size_t(W) * 4, rows.data() + size_t(y) * W * 4);
  const paint::Picture picture = paint::Picture::FromPixels(rows.data(), W, H, W * 4, paint::PixelLayout::kBGRAOpaque);

  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
  std::unique_ptr<paint::Context> context = paint::Context::CreateOverPixels(
      pixels.data(), width, height, width * 4, paint::PixelLayout::kBGRAPremultiplied);
  if (!context) return LImageBuffer();
  context->DrawPicture({0, 0, double(width), double(height)}, picture);
  // A selection out of range, such as -1, leaves the page without a highlight.
  if (selected >= 0 && selected < int(shown.buttons.size())) {
    const LDiscMenuButton& b = shown.buttons[size_t(selected)];
    const double sx = double(width) / W, sy = double(height) / H;
    // Buttons count y from the top, the context from the bottom, so the button's lower edge
    // becomes the rectangle's y.
    const paint::RectF rect{b.x * sx, height - (b.y + b.height) * sy, b.width * sx, b.height * sy};
    paint::Color fill = ColourOf(menu.highlight.selected);
    // Thinned so that the caption shows through; the border below is opaque.
    fill.alpha *= 0.35;
    context->SetFillColor(fill);
    context->FillRect(rect);
    context->SetStrokeColor(ColourOf(menu.highlight.selected | 0xFF000000u));
    context->SetLineWidth(std::max(2.0, width / 240.0));
    context->StrokeRect(rect);
  }
  // The pixels are read only after the context has finished with them.
  context->Flush();
  context.reset();
  LImageBuffer out(LImageFormat(LPF_B8G8R8A8, width, height));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = out.GetPictureRow(y);
    std::copy_n(pixels.data() + size_t(y) * size_t(width) * 4, size_t(width) * 4, row);
    for (int x = 0; x < width; ++x) row[4 * x + 3] = 0xFF;
  }
  return out;
}
