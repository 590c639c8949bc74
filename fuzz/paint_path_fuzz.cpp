// Paths, line styles and gradient brushes built from arbitrary bytes, stroked, filled and
// hit-tested on a small BGRA frame: none may crash, hang or write outside the frame.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "llib/graphics/image_buffer.h"
#include "llib/gui/graphics_path.h"
#include "llib/gui/image_buffer_painter.h"
#include "llib/gui/paint_surface.h"

namespace {

// Turns the input into coordinates and choices and can be asked without end: past the last byte
// Byte gives 0, Value -48 and Int -64, so callers need no checks of their own.
class Reader {
public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Mostly ordinary coordinates, now and then an extreme or non-finite value.
  float Value() {
    // Ordinary bytes give steps of 0.75 from -48 to 142.5, past every side of the 64 x 48 frame:
    // 64 gives 0, 128 gives 48. A 0xFF with four bytes behind it gives their raw bits, which may
    // be NaN or infinity; nearer the end it counts as 143.25.
    uint8_t kind = Byte();
    if (kind == 0xFF && at_ + 4 <= size_) {
      float f;
      memcpy(&f, data_ + at_, 4);
      at_ += 4;
      return f;
    }
    return (int(kind) - 64) * 0.75f;
  }
  int Int() { return int(Byte()) - 64; }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  LGraphicsPath path;
  LLineStyle style(LLineDashStyle(in.Byte() % 7));
  style.lineCap = in.Byte() % 4;
  style.dashCap = in.Byte() % 3;
  style.lineJoin = in.Byte() % 4;
  style.miterLimit = in.Value();
  size_t dashes = in.Byte() % 24;
  LSizedArray<float> pattern(dashes);
  // Byte 64 gives a dash of 0 and smaller bytes negative ones, down to -3. With no dashes an empty
  // pattern is still set.
  for (size_t i = 0; i < dashes; ++i) pattern[i] = in.Value() / 16;
  style.SetCustomDash(pattern);
  float width = in.Value() / 8;
  // Each round uses at least one byte, so the loop ends with the input or after 64 operations.
  // Only in the second case can bytes be left for the painting below; otherwise its values are
  // those of a spent reader, such as a gradient from (-48, -48) to itself.
  for (int ops = 0; in.More() && ops < 64; ++ops) {
    switch (in.Byte() % 10) {
      case 0: path.BeginFigure(in.Value(), in.Value()); break;
      case 1: path.LineTo(in.Value(), in.Value()); break;
      case 2: path.AddLine(in.Value(), in.Value(), in.Value(), in.Value()); break;
      case 3: {
        LPointTemplate<float> c1(in.Value(), in.Value()), c2(in.Value(), in.Value()), e(in.Value(), in.Value());
        path.BezierTo(c1, c2, e);
        break;
      }
      case 4: path.AddRectangle(in.Value(), in.Value(), in.Value(), in.Value()); break;
      case 5: path.AddEllipse(in.Value(), in.Value(), in.Value(), in.Value()); break;
      case 6: path.AddArc(in.Value(), in.Value(), in.Value(), in.Value(), in.Value() * 8, in.Value() * 8, in.Value()); break;
      case 7: path.EndFigure(in.Byte() & 1); break;
      case 8: path.Rotate(in.Value() * 4); break;
      default: path.Scale(in.Value() / 16, in.Value() / 16); break;
    }
  }
  LImageBuffer frame(LImageFormat(LPF_B8G8R8A8, 64, 48));
  if (!frame.IsValid()) return 0;
  // The stride covers any row padding as well; the 48 has to match the height given to the format
  // above.
  memset(frame.GetData(), 0, frame.GetRowStride() * 48);
  {
    LImageBufferPainterDirect painter(frame);
    LPaintContext& ctx = painter.GetContext();
    LGuiBrushGradientLinear gradient(LPointTemplate<float>(in.Value(), in.Value()),
                                     LPointTemplate<float>(in.Value(), in.Value()), LGuiColorAlpha(255, 0, 0, 255),
                                     LGuiColorAlpha(0, 0, 255, 128));
    // The offset runs from -0.75 to about 2.2 for ordinary bytes, so the stop may lie outside 0 to
    // 1.
    gradient.AddStop(LGuiColorAlpha(0, 255, 0, 255), in.Value() / 64);
    LPaintSurface::DrawPath(ctx, LGuiColor(10, 20, 30), path, width, &style);
    LPaintSurface::DrawPath(ctx, gradient, path, width);
    LPaintSurface::FillPath(ctx, gradient, path);
    LPaintSurface::FillPath(ctx, LGuiColorRef(1, 2, 3), path);
    LPaintSurface::DrawLine(ctx, in.Value(), in.Value(), in.Value(), in.Value(), gradient, width, &style);
    LPaintSurface::FillRectCheckerPattern(ctx, in.Int(), in.Int(), in.Int(), in.Int(), in.Byte() % 9,
                                          LGuiColorRef(0, 0, 0), LGuiColorRef(9, 9, 9), in.Int(), in.Int());
    const LPointTemplate<float> polygon[3] = {{in.Value(), in.Value()}, {in.Value(), in.Value()}, {in.Value(), in.Value()}};
    LPaintSurface::FillPolygonAA(ctx, LGuiColorRef(4, 5, 6), polygon, 3);
  }
  path.IsPointInOutline(in.Value(), in.Value(), width, &style);
  return 0;
}
