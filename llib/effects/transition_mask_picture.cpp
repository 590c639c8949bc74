#include "llib/effects/transition_mask_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "llib/gen/rand_fast.h"
#include "platform/paint/context.h"

namespace pp = platform::paint;

namespace {

pp::Color Grey(int g) {
  const double v = g / 255.0;
  return {v, v, v, 1};
}

void SetGrey(LImageBuffer& picture, int x, int y, uint8_t g) {
  uint8_t* p = picture.GetPictureRow(y) + size_t(x) * 4;
  p[0] = p[1] = p[2] = g;
  p[3] = 255;
}

// Fans and radials: the angle from twelve o'clock, past 2 pi in the upper-left quarter
// so that the low 8 bits wrap there as they always have.
void DrawAngular(int type, LImageBuffer& picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight(), hw = w / 2, hh = h / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double a = std::atan2(double(float(y - hh)), double(float(x - hw))) + 1.5707964;
      if (x <= hw && y <= hh) a = a - 1.5707964 + 7.8539;
      int v;
      if (type >= 18) {
        v = int(a / 6.2831855 * 255);
        if (type == 19 || type == 21) v = ~v;
      } else {
        double q = a / 6.2831855;
        if (q > 0.5) q = 1 - q;
        v = int(q * 511);
        if (type == 16) v = ~v;
      }
      SetGrey(picture, x, y, uint8_t(v & 0xFF));
    }
}

void DrawRandom(int type, LImageBuffer& picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  LRandFast random;
  if (type == 37) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetGrey(picture, x, y, uint8_t(random.Next()));
  } else if (type == 38) {
    for (int y = 0; y < h; ++y) {
      const uint8_t g = uint8_t(random.Next());
      for (int x = 0; x < w; ++x) SetGrey(picture, x, y, g);
    }
  } else {
    std::vector<uint8_t> columns(static_cast<size_t>(w));
    for (uint8_t& g : columns) g = uint8_t(random.Next());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetGrey(picture, x, y, columns[size_t(x)]);
  }
}

// User space with the origin at the top left and y downwards.
class MaskPainter {
public:
  MaskPainter(pp::Context& context, int height) : c_(context) {
    c_.TranslateCTM(0, height);
    c_.ScaleCTM(1, -1);
  }

  void Fill(const pp::RectF& rect, int grey) {
    c_.SetFillColor(Grey(grey));
    c_.FillRect(rect);
  }
  // from at the top edge (vertical) or the left edge, to at the other.
  void Gradient(const pp::RectF& rect, bool vertical, int from, int to) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const pp::GradientStop stops[2] = {{0, Grey(from)}, {1, Grey(to)}};
    const pp::PointF start{rect.x, rect.y};
    const pp::PointF end = vertical ? pp::PointF{rect.x, rect.y + rect.height} : pp::PointF{rect.x + rect.width, rect.y};
    c_.SaveGState();
    c_.ClipToRect(rect);
    c_.DrawAxialGradient(start, end, stops, 2, true, true);
    c_.RestoreGState();
  }
private:
  pp::Context& c_;
};

// Circles, diamonds and rectangles nested about the centre, n of them from the largest
// (white) down, each a step darker: a pixel takes the grey of the smallest one that holds
// its centre. Computed per pixel rather than painted shape on shape, which cost seconds
// at 1080p.
void DrawNested(int type, LImageBuffer& picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  const double m = std::max(w, h);
  const int n = int(std::sqrt(2.0 * double(w) * double(w))) / 2;
  const double cx = w / 2.0, cy = h / 2.0, radius = std::sqrt(2 * m * m) / 2;
  // A shape's greys by its step; shape k has the size 1 - k / n of the largest.
  std::vector<uint8_t> greys(size_t(n) + 1);
  for (int k = 0; k <= n; ++k) greys[size_t(k)] = uint8_t(int((1 - float(k) / float(n)) * 255));
  // The shapes are symmetric about both axes: the upper left quarter is computed, the rest
  // mirrored.
  for (int y = 0; y < (h + 1) / 2; ++y) {
    const double dy = std::abs(y + 0.5 - cy);
    uint8_t* row = picture.GetPictureRow(y);
    for (int x = 0; x < (w + 1) / 2; ++x) {
      const double dx = std::abs(x + 0.5 - cx);
      // The pixel's size: the share of the largest shape whose edge passes through it.
      const double s = type == 22 ? std::sqrt(dx * dx + dy * dy) / radius
                       : type == 23 ? (dx + dy) / m
                                    : std::max(dx / cx, dy / cy);
      const int k = s >= 1 ? 0 : int((1 - s) * n);
      const uint8_t g = greys[size_t(std::min(k, n))];
      for (uint8_t* p : {row + size_t(x) * 4, row + size_t(w - 1 - x) * 4}) {
        p[0] = p[1] = p[2] = g;
        p[3] = 255;
      }
    }
    if (h - 1 - y != y) memcpy(picture.GetPictureRow(h - 1 - y), row, size_t(w) * 4);
  }
}

int CellSize(int w, int h) { return std::max(1, std::max(w, h) / 16); }

bool DrawPainted(int type, LImageBuffer& picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight(), hw = w / 2, hh = h / 2;
  auto context = pp::Context::CreateOverPixels(picture.GetData(), w, h, int(picture.GetRowStride()),
                                               pp::PixelLayout::kBGRAPremultiplied, picture.IsBottomUp());
  if (!context) return false;
  MaskPainter p(*context, h);
  const double W = w, H = h;
  p.Fill({0, 0, W, H}, 255);
  switch (type) {
    case 4: case 8: p.Gradient({0, 0, W, H}, true, 255, 0); break;
    case 5: case 9: p.Gradient({0, 0, W, H}, true, 0, 255); break;
    case 6: case 10: p.Gradient({0, 0, W, H}, false, 0, 255); break;
    case 7: case 11: p.Gradient({0, 0, W, H}, false, 255, 0); break;
    case 12:
    case 13:
      p.Gradient({0, 0, W, double(hh)}, true, type == 12 ? 0 : 255, type == 12 ? 255 : 0);
      p.Gradient({0, double(hh), W, double(hh)}, true, type == 12 ? 255 : 0, type == 12 ? 0 : 255);
      break;
    case 14:
    case 15:
      p.Gradient({0, 0, double(hw), H}, false, type == 14 ? 0 : 255, type == 14 ? 255 : 0);
      p.Gradient({double(hw), 0, double(hw), H}, false, type == 14 ? 255 : 0, type == 14 ? 0 : 255);
      break;
    case 27: {
      const int c = CellSize(w, h);
      for (int y = 0, row = 0; y < h; y += c, ++row)
        for (int x = row % 2 ? -c : 0; x < w; x += 2 * c) p.Gradient({double(x), double(y), 2.0 * c, double(c)}, false, 0, 255);
      break;
    }
    case 30: {
      const int c = CellSize(w, h);
      LRandFast random;
      for (int y = 0; y < h; y += c)
        for (int x = 0; x < w; x += c) {
          const int32_t r = int32_t(random.Next());
          p.Fill({double(x), double(y), double(c), double(c)}, (r % 255) & 0xFF);
        }
      break;
    }
    default: return false;
  }
  context->Flush();
  return true;
}

}  // namespace

bool LIsVideoTransitionMaskQuickToDraw(int type) { return type == 22 || type == 23 || type == 25; }

bool LDrawVideoTransitionMask(int type, LImageBuffer& picture) {
  if (!picture.IsValid() || picture.GetPixelFormat() != LPF_B8G8R8A8) return false;
  if (LIsVideoTransitionMaskQuickToDraw(type)) {
    DrawNested(type, picture);
    return true;
  }
  if (type >= 16 && type <= 21) {
    DrawAngular(type, picture);
    return true;
  }
  if (type >= 37 && type <= 39) {
    DrawRandom(type, picture);
    return true;
  }
  return DrawPainted(type, picture);
}
