#include "ui/rgb_histogram.h"

#include <algorithm>
#include <cstdint>

#include "llib/graphics/image_iterator.h"

namespace {

constexpr int kStopCheckEvery = 100;

// Counts one pixel's levels; the tables are small enough that a branch-free update is the
// fastest walk.
inline void Tally(QMRGBHistograms& h, unsigned r, unsigned g, unsigned b) {
  ++h.composite[(r + g + b) / 3];
  ++h.red[r];
  ++h.green[g];
  ++h.blue[b];
}

}  // namespace

bool QMRGBHistograms::Count(const LImageBuffer& image, LProcessInterface& process) {
  composite.fill(0);
  red.fill(0);
  green.fill(0);
  blue.fill(0);
  if (!image.IsValid()) return false;
  const int width = image.GetWidth(), height = image.GetHeight();
  if (image.GetPixelFormat() == LPF_B8G8R8A8) {
    // The usual format, read straight from the rows; the stop check stays once per 100
    // pixels counted from the top-left corner.
    int untilCheck = 0;
    for (int y = 0; y < height; ++y) {
      const uint8_t* p = image.GetPictureRow(y);
      for (int x = 0; x < width;) {
        if (untilCheck == 0) {
          if (process.IsToStop()) return false;
          untilCheck = kStopCheckEvery;
        }
        const int run = std::min(width - x, untilCheck);
        for (const uint8_t* end = p + 4 * run; p < end; p += 4) Tally(*this, p[2], p[1], p[0]);
        x += run;
        untilCheck -= run;
      }
    }
    return true;
  }
  LImageConstIterator it(image, kTraverse_lrtb);
  if (!it.IsValid()) return false;
  for (int i = 0; it.IsValid(); ++i, it.Advance()) {
    if (i % kStopCheckEvery == 0 && process.IsToStop()) return false;
    const uint32_t v = it.Read().GetValue();
    Tally(*this, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  return true;
}
