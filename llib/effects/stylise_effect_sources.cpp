/*
 * Draws the stylise effects on video frames, one source class per effect. A Render samples its
 * record at r, then either edits frame.image in place or draws into work_, prepared by NewWork,
 * and passes the result on with TakeOver. True with an unchanged frame means there was nothing to
 * do; false means a buffer or filter failed. The shadow replaces ReadFrame instead, since it
 * composes a new frame underneath the one it read. Diffuse, two-tone and old film carry state from
 * call to call, so their cost or result depends on earlier frames.
 */
#include "llib/effects/stylise_effect_sources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include <xmmintrin.h>

#include "llib/effects/smooth_sharpen.h"
#include "llib/effects/stylise_filters.h"
#include "llib/effects/tiles_filter.h"
#include "llib/effects/warp_filters.h"
#include "llib/gen/rounding.h"
#include "llib/graphics/image.h"
#include "llib/graphics/image_pixel_effect.h"
#include "llib/unix/work_pool.h"

namespace {

constexpr double kDegrees = 0.01745329251;

double At(const LEffectItemT<double>& parameter, double r) { return LEffectParameterAt(parameter, r); }

// Truncates, so 127.9 gives 127. The sampled value must lie within 0 to 255 for the conversion to
// be defined.
uint8_t ChannelAt(const LEffectItemT<double>& parameter, double r) { return uint8_t(At(parameter, r)); }

LGuiColorRef ColourAt(const LEffectItemT<double>& red, const LEffectItemT<double>& green,
                      const LEffectItemT<double>& blue, double r) {
  return LGuiColorRef(ChannelAt(red, r), ChannelAt(green, r), ChannelAt(blue, r));
}

// The weights add up to 1024, so the shift by 10 divides by their sum and 512 rounds to nearest.
// White stays in range: (1024 * 255 + 512) >> 10 is 255.
inline int Luma(const LPFB8G8R8A8& p) { return (306 * p.r + 601 * p.g + 117 * p.b + 512) >> 10; }

// Clears row by row, since rows may be spaced wider than the picture or run bottom up.
void ClearPicture(LImageBuffer& image) {
  for (int y = 0; y < image.GetHeight(); ++y) std::memset(image.GetPictureRow(y), 0, size_t(image.GetWidth()) * 4);
}

}  // namespace

// --- glow ---

bool LGlowSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  // The record holds a percentage; g is the fraction that scales both the blur radius and the gain
  // below.
  const double g = At(record_, r) / 100;
  if (std::fabs(g) <= 0x1p-52) return true;
  LImageBuffer& image = frame.image;
  const int W = image.GetWidth(), H = image.GetHeight();
  try {
    map_.resize(size_t(W) * H);
  } catch (const std::bad_alloc&) {
    return false;
  }
  copy_.AllocateNewBuffer(image.GetFormat());
  if (!copy_.IsValid()) return false;
  // The copy becomes the glow layer: its alpha is overwritten with a brightness mask, while image
  // keeps its own alpha for the final sum.
  LImageBufferCopy(copy_, image);

  uint64_t sum = 0, count = 0;
  int maximum = 0;
  for (int y = 0; y < H; ++y) {
    const LPFB8G8R8A8* p = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    uint8_t* m = map_.data() + size_t(y) * W;
    for (int x = 0; x < W; ++x) {
      const int luma = Luma(p[x]) & 255;
      maximum = std::max(maximum, luma);
      // Pixels at 31 or below stay out of the mean, so large dark areas do not drag down the level
      // above which pixels glow.
      if (luma > 31) {
        m[x] = uint8_t(luma);
        sum += uint64_t(luma);
        ++count;
      } else {
        m[x] = 0;
      }
    }
  }
  const int mean = count ? int(uint8_t(sum / count)) : 0;
  // Nothing stands out when all counted pixels share one brightness, or the picture is black.
  // Leaving here also keeps span from being zero in the division below.
  if (maximum == mean) return true;
  const double span = double(uint8_t(maximum - mean));
  for (int y = 0; y < H; ++y) {
    LPFB8G8R8A8* p = copy_.GetPictureRowAs<LPFB8G8R8A8>(y);
    const uint8_t* m = map_.data() + size_t(y) * W;
    // Stretches brightness above the mean over the alpha range. With mean 100 and maximum 200, a
    // pixel of 150 gets int(50 / 100.0 * 255) = 127, and one of 100 gets 0.
    for (int x = 0; x < W; ++x) p[x].a = m[x] > mean ? uint8_t((m[x] - mean) / span * 255) : 0;
  }

  if (!NewWork(frame)) return false;
  LImgProSS blur;
  // The blur widens with the strength: g = 0.5 gives -(20 + 10) = -30.
  blur.SetRadius(-(40 * g + 10), true);
  LProcessInterfaceVideoEffect quiet(process);
  if (blur.ProcessImage(quiet, work_, copy_) != kLProcessCompleted) return false;

  const double gain = 3 * g;
  for (int y = 0; y < H; ++y) {
    LPFB8G8R8A8* d = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    const LPFB8G8R8A8* b = work_.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = 0; x < W; ++x) {
      if (b[x].a == 0) continue;
      // Amplifies the blurred mask and lets colour reach full weight at 127. With g = 0.5, a mask
      // of 60 becomes 90, k is about 0.709, and a blurred channel of 100 adds 70. The sums
      // saturate at 255 instead of wrapping.
      const int a = std::min(255, int(b[x].a * gain));
      const double k = std::min(1.0, a / 127.0);
      d[x].b = uint8_t(std::min(255, d[x].b + int(b[x].b * k)));
      d[x].g = uint8_t(std::min(255, d[x].g + int(b[x].g * k)));
      d[x].r = uint8_t(std::min(255, d[x].r + int(b[x].r * k)));
      d[x].a = uint8_t(std::min(255, d[x].a + a));
    }
  }
  return true;
}

// --- shadow ---

bool LShadowSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  // Reads the input into read_ and builds the result in frame: first the blurred shadow, then the
  // picture on top. When no shadow can be drawn, the input frame is passed on as it came.
  if (Error() || process.IsToStop()) return false;
  if (!input.ReadFrame(process, read_, timeout)) return false;
  position = read_.position;
  const int W = read_.image.GetWidth(), H = read_.image.GetHeight();
  // Position and flags are taken out first, so they do not depend on what Assign leaves in read_.
  const auto passOn = [&] {
    const int32_t at = read_.position;
    const uint32_t flags = read_.flags;
    frame.Assign(read_);
    frame.position = at;
    frame.flags = flags;
    return true;
  };
  // An empty picture is passed on as a success; the validity test after it fails only frames that
  // claim a size.
  if (W <= 0 || H <= 0) return passOn();
  if (!read_.IsValid()) return false;
  const double r = GetPositionPercents(read_.position);
  const double theta = At(record_.angle, r) * kDegrees;
  // The longer side sets the scale. For 1920x1080, distance 0.1 at 45 degrees gives d = 192 and dx
  // = dy = 135 after truncation.
  const double d = std::max(W, H) * At(record_.distance, r);
  const int dx = int(std::cos(theta) * d), dy = int(std::sin(theta) * d);
  // Shifted by a full width or height, the shadow would lie wholly outside the picture.
  if (std::abs(dx) >= W || std::abs(dy) >= H) return passOn();

  const LGuiColorRef colour = ColourAt(record_.red, record_.green, record_.blue, r);
  const double opacity = At(record_.opacity, r);
  work_.AllocateNewBuffer(read_.image.GetFormat());
  if (!work_.IsValid()) return false;
  // The shifted copy leaves a strip uncovered, which must have alpha 0 or leftover pixels would
  // turn into shadow.
  ClearPicture(work_);
  LProcessInterfaceVideoEffect quiet(process);
  if (LImage::Copy(quiet, read_.image, work_, dx, dy, 0, 0, W, H) != kLProcessCompleted) return false;
  for (int y = 0; y < H; ++y) {
    LPFB8G8R8A8* p = work_.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = 0; x < W; ++x) {
      if (p[x].a == 0) continue;
      p[x].b = colour.GetBlue();
      p[x].g = colour.GetGreen();
      p[x].r = colour.GetRed();
      // Only alpha survives from the picture, so the shadow follows its outline. An alpha of 128
      // at opacity 0.5 becomes 64.
      p[x].a = uint8_t(p[x].a * opacity);
    }
  }

  frame.SetFrame(read_.image.GetFormat(), read_.position);
  if (!frame.IsValid()) return false;
  LImgProSS blur;
  blur.SetRadius(-At(record_.blurriness, r), true);
  blur.ProcessImage(quiet, frame.image, work_);
  // The picture is blended last, over the blurred shadow, so it stays sharp itself.
  LImage::CopyAlphaBlend(read_.image, frame.image, 0, 0, 0, 0, W, H);
  // SetFrame was given only the format and position, so the flags are carried across here.
  frame.flags = read_.flags;
  return true;
}

// --- diffuse ---

bool LDiffuseSource::GeneratePixelOffsets(int width, int height, int amount) {
  if (width <= 0 || height <= 0 || amount <= 0) return false;
  const size_t count = size_t(width) * size_t(height);
  // The new table is built aside and swapped in, so a failed allocation leaves the old one whole.
  if (offsets_.size() != count) {
    std::vector<uint32_t> table;
    try {
      table.resize(count);
    } catch (const std::bad_alloc&) {
      return false;
    }
    offsets_.swap(table);
  }
  // Works on a copy of the generator, so the same size and amount give the same table again and
  // the pattern does not change when it is rebuilt.
  LRandFast random = random_;
  uint32_t* o = offsets_.data();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The signed cast lets the remainder fall on both sides of zero: an amount of 5 gives steps
      // from -4 to 4.
      const int32_t u = int32_t(random.Next());
      const int32_t v = int32_t(random.Next());
      // Clamping the target keeps each partner inside the picture. At x = 0 a step of -3 ends at
      // column 0, so the stored step is 0.
      const int tx = std::max(0, std::min(x + u % amount, width - 1));
      const int ty = std::max(0, std::min(y + v % amount, height - 1));
      *o++ = uint32_t(uint16_t(int16_t(tx - x))) | (uint32_t(uint16_t(int16_t(ty - y))) << 16);
    }
  width_ = width;
  height_ = height;
  amount_ = amount;
  // No usable row spacing is 0, so this makes the next Render rebuild deltas_ and drop sources_.
  deltaWords_ = 0;
  return true;
}

// Unpacks a partner into a step in pixels for rows of width_ pixels: column step -2 and row step 3
// at width 100 give 298. An index outside the table gives 0, meaning the pixel itself.
int LDiffuseSource::GetOffset(int i) const {
  if (i < 0 || size_t(i) >= offsets_.size()) return 0;
  const uint32_t packed = offsets_[size_t(i)];
  return int(int16_t(packed & 0xffff)) + int(int16_t(packed >> 16)) * width_;
}

// Swaps each pixel with its partner, by one of three routes with the same result: straight from
// the packed table when steps may not fit 32 bits, through deltas_ on the first frame, and through
// sources_ on later ones.
bool LDiffuseSource::Render(LProcessInterface&, LVideoFrame& frame, double r) {
  const int n = int(Round(At(record_, r)));
  if (n <= 0) return true;
  LImageBuffer& image = frame.image;
  const int W = image.GetWidth(), H = image.GetHeight();
  // A table of another size would swap pixels outside the picture.
  if ((n != amount_ || W != width_ || H != height_) && !GeneratePixelOffsets(W, H, n)) return false;
  // Picture rows lie a fixed number of words apart (negative bottom up): each pixel's
  // partner is then one word difference away, made once per table and row spacing, so a
  // frame's pass is a load of it and the swap.
  const ptrdiff_t words = H > 1 ? (image.GetPictureRow(1) - image.GetPictureRow(0)) / 4 : W;
  // A step is at most (amount_ - 1) * (|words| + 1) words, so below this limit deltas_ can hold it
  // in 32 bits.
  if ((std::abs(words) + 1) * ptrdiff_t(amount_) >= (ptrdiff_t(1) << 31)) {
    const uint32_t* o = offsets_.data();
    for (int y = 0; y < H; ++y) {
      // Each pixel is handled as one 32-bit word, so a swap moves all four channels together.
      uint32_t* row = reinterpret_cast<uint32_t*>(image.GetPictureRow(y));
      for (int x = 0; x < W; ++x, ++o)
        std::swap(row[x], row[x + ptrdiff_t(int16_t(*o & 0xffff)) + ptrdiff_t(int16_t(*o >> 16)) * words]);
    }
    return true;
  }
  if (words != deltaWords_ || deltas_.size() != offsets_.size()) {
    try {
      deltas_.resize(offsets_.size());
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (size_t i = 0; i < offsets_.size(); ++i) {
      const uint32_t o = offsets_[i];
      // With rows 1920 words apart, column step -2 and row step 3 give 5758; bottom up, at -1920,
      // they give -5762.
      deltas_[i] = int32_t(ptrdiff_t(int16_t(o & 0xffff)) + ptrdiff_t(int16_t(o >> 16)) * words);
    }
    deltaWords_ = words;
    // sources_ holds addresses made with the old spacing, so it has to go together with the old
    // deltas.
    sources_.clear();
    swappedOnce_ = false;
  }
  // Partners many rows away miss the cache: each is fetched 128 pixels ahead, its
  // address known from the table (a hint only, so the order of the swaps stays).
  constexpr int kAhead = 128;
  const bool far = amount_ >= 16;
  // The swaps move pixels the same way whatever they hold: from the second frame on, the
  // result is read from where the swaps take each pixel from, in bands of rows, into a
  // new picture.
  if (swappedOnce_ && sources_.empty() && size_t(H) * size_t(std::abs(words)) + size_t(W) < (size_t(1) << 31)) {
    try {
      sources_.resize(offsets_.size());
    } catch (const std::bad_alloc&) {
      // Without this table the swaps below still give the result, so lack of memory is no failure
      // here.
      sources_.clear();
    }
    if (!sources_.empty()) {
      // Each entry starts as its own pixel's address, counted in words from row 0. Swapping
      // entries as pixels would be swapped leaves each one naming where its pixel comes from:
      // swaps (0,1) then (1,2) turn 0,1,2 into 1,2,0, just as they turn abc into bca.
      int32_t* at = sources_.data();
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) *at++ = int32_t(ptrdiff_t(y) * words + x);
      // The same swaps over the words, in the same order, with picture index steps.
      const uint32_t* o = offsets_.data();
      // This table is packed without row padding, so a row step counts W entries here, while the
      // addresses stored in it keep the picture's spacing.
      int32_t* p = sources_.data();
      for (size_t i = 0; i < offsets_.size(); ++i, ++o)
        std::swap(p[i], p[ptrdiff_t(i) + ptrdiff_t(int16_t(*o & 0xffff)) + ptrdiff_t(int16_t(*o >> 16)) * W]);
    }
  }
  // If no work picture can be had, the frame is still untouched and the in-place swaps take over.
  if (!sources_.empty() && NewWork(frame)) {
    const uint32_t* from = reinterpret_cast<const uint32_t*>(image.GetPictureRow(0));
    // Bands may run side by side because each writes only its own rows of work_ and reads a
    // picture nobody changes. The in-place swaps cannot be split so, as a later swap may move a
    // pixel an earlier one placed.
    LWorkPool::Bands(pool_, H, LWorkPool::Unit(pool_, 1, size_t(W) * 4), [&](int, int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(work_.GetPictureRow(y));
        const int32_t* source = sources_.data() + size_t(y) * size_t(W);
        // Far sources miss the cache: fetched ahead, as the swaps' partners are.
        int x = 0;
        if (far)
          for (; x + kAhead < W; ++x) {
            _mm_prefetch(reinterpret_cast<const char*>(from + source[x + kAhead]), _MM_HINT_T0);
            out[x] = from[source[x]];
          }
        for (; x < W; ++x) out[x] = from[source[x]];
      }
    });
    TakeOver(frame);
    return true;
  }
  swappedOnce_ = true;
  const int32_t* d = deltas_.data();
  // deltas_ has W entries per row whatever the picture's row spacing, so d advances by W.
  for (int y = 0; y < H; ++y, d += W) {
    uint32_t* row = reinterpret_cast<uint32_t*>(image.GetPictureRow(y));
    int x = 0;
    if (far)
      for (; x + kAhead < W; ++x) {
        _mm_prefetch(reinterpret_cast<const char*>(row + x + kAhead + d[x + kAhead]), _MM_HINT_T0);
        std::swap(row[x], row[x + d[x]]);
      }
    // Finishes the last 128 pixels, or a whole narrower row, without looking ahead, since the
    // lookahead index would leave the row.
    for (; x < W; ++x) std::swap(row[x], row[x + d[x]]);
  }
  return true;
}

// --- two-tone ---

bool LTwoToneSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  const LGuiColorRef first = ColourAt(record_.redA, record_.greenA, record_.blueA, r);
  const LGuiColorRef second = ColourAt(record_.redB, record_.greenB, record_.blueB, r);
  const LImageBuffer& image = frame.image;
  const int W = image.GetWidth(), H = image.GetHeight();
  LWorkPool* pool = &LWorkPool::Shared();
  uint64_t sums[64] = {};
  const int most = LWorkPool::MaxBands(pool);
  // Each band writes its own slot of sums, so a pool that could make more than 64 bands is not
  // used, neither here nor by the filter below.
  if (most > 64) pool = nullptr;
  LWorkPool::Bands(pool, H, LWorkPool::Unit(pool, 1, size_t(W) * 4), [&](int band, int from, int to) {
    uint64_t sum = 0;
    for (int y = from; y < to; ++y) {
      const uint8_t* p = image.GetPictureRow(y);
      // A row's sum fits 32 bits up to 16 million pixels a row, and so vectorises.
      uint32_t row = 0;
      for (int x = 0; x < W; ++x, p += 4) row += uint32_t((306 * p[2] + 601 * p[1] + 117 * p[0] + 512) >> 10);
      sum += row;
    }
    sums[band] = sum;
  });
  uint64_t sum = 0;
  for (uint64_t s : sums) sum += s;
  const uint8_t mean = uint8_t(sum / (uint64_t(W) * uint64_t(H)));
  // With next_ past 0, a jump of more than 25, say from 100 to 130, counts as a new scene: the old
  // means are dropped so they do not hold the threshold back.
  if (next_ != 0 && std::abs(int(mean) - int(lastMean_)) > 25) {
    std::fill(std::begin(history_), std::end(history_), uint8_t(0));
    next_ = 0;
  }
  lastMean_ = mean;
  history_[next_] = mean;
  next_ = (next_ + 1) % 50;
  int total = 0, count = 0;
  // Zero marks an empty slot, so means of 0 from black frames are skipped too. Stored means of 100
  // and 120 give a threshold of 110.
  for (uint8_t h : history_)
    if (h) {
      total += h;
      ++count;
    }
  threshold_ = count ? total / count : mean;
  LProcessInterfaceVideoEffect quiet(process);
  LImgProTwoTone tone(uint8_t(threshold_), first, second);
  tone.SetPool(pool);
  return tone.ProcessImage(quiet, frame.image) == kLProcessCompleted;
}

// --- old film, waves and ripple ---

bool LOldFilmSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!record_.GetValue(r)) return true;
  const int W = frame.image.GetWidth(), H = frame.image.GetHeight();
  // One percent of the shorter side, but at least 1, which also keeps the modulus from being zero.
  // At 1080 j is 10, and each shift falls between -9 and 10.
  const int j = int(std::max(1.0, std::min(W, H) / 100.0));
  dx_ = j - int(random_.Next() % uint32_t(2 * j));
  dy_ = j - int(random_.Next() % uint32_t(2 * j));
  if (!NewWork(frame)) return false;
  // The grey and the shake in one pass over the frame.
  LProcessInterfaceVideoEffect quiet(process);
  if (film_.ProcessShifted(quiet, work_, frame.image, dx_, dy_, &LWorkPool::Shared()) != kLProcessCompleted)
    return false;
  TakeOver(frame);
  return true;
}

// Turns a position into an angle, with one full turn per 5000 units. Position 1250 gives a quarter
// turn; floor makes -1250 a fraction of 0.75, so negative positions run on smoothly.
double LWavesPhase(int position) {
  const double t = position / 5000.0;
  double f = t - std::floor(t);
  if (f < 0) f += 1;
  return std::clamp(f, 0.0, 1.0) * 6.283185307179586;
}

bool LWavesSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!record_.GetValue(r)) return true;
  if (!NewWork(frame)) return false;
  LImgProWarpWaves waves;
  // The phase comes from the frame's position and not from r, so a given position draws the same
  // waves whatever the clip's length.
  waves.SetPhase(LWavesPhase(frame.position));
  waves.SetPool(&LWorkPool::Shared());
  LProcessInterfaceVideoEffect quiet(process);
  waves.ProcessImage(quiet, work_, frame.image);
  TakeOver(frame);
  return true;
}

// Gives two slow swings for a position c, each rising from 0 first and then repeating without a
// jump. p moves between -100 and 100 every 6000 units; q moves between -100 and 200 every 8000. At
// c = 6000, p is -100 and q is 50.
void LRippleAmplitudes(int c, double& p, double& q) {
  if (c <= 3000) {
    p = c / 3000.0 * 100;
  } else {
    const int e = c % 6000;
    p = e <= 3000 ? e / 3000.0 * 200 - 100 : 100 - (e - 3000) / 3000.0 * 200;
  }
  if (c <= 2000) {
    q = c / 2000.0 * 100;
  } else {
    const int e = c % 8000;
    if (e <= 2000)
      q = 200 - e / 2000.0 * 100;
    else if (e <= 4000)
      q = 100 - (e - 2000) / 2000.0 * 200;
    else
      q = (e - 4000) / 4000.0 * 300 - 100;
  }
}

bool LRippleSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!record_.GetValue(r)) return true;
  if (!NewWork(frame)) return false;
  double p = 0, q = 0;
  LRippleAmplitudes(frame.position, p, q);
  LImgProRipple ripple;
  // Scales the swings down to small amplitudes: 100 becomes about 0.011.
  ripple.SetAmplitude(p / 9000, q / 9000);
  ripple.ProcessImage(process, work_, frame.image);
  TakeOver(frame);
  return true;
}

// --- the filters driven per frame ---

int LOilPaintingRadius(double value) {
  if (!std::isfinite(value)) return 3;
  return std::clamp(int(std::clamp(value, 0.0, 1e6)), 3, 21);
}

// This effect has no off value: a record at 0 still paints with radius 3.
bool LOilPaintingSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!NewWork(frame)) return false;
  LImgProOilPainting oil;
  oil.SetRadius(LOilPaintingRadius(At(record_, r)));
  oil.SetPool(&LWorkPool::Shared());
  LProcessInterfaceVideoEffect quiet(process);
  if (oil.ProcessImage(quiet, work_, frame.image) != kLProcessCompleted) return false;
  TakeOver(frame);
  return true;
}

bool LCartoonSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!record_.IsEnabled()) return true;
  LImageProcessCartoon cartoon;
  // Negative counts become 0 and fractions are dropped, so 11.9 gives 11 colours.
  cartoon.SetColourCount(int(std::max(0.0, At(record_.colours, r))));
  cartoon.SetEdgeThreshold(uint8_t(std::clamp(At(record_.detail, r), 0.0, 255.0)));
  cartoon.SetSmoothingRadius(At(record_.edges, r));
  cartoon.SetPool(&LWorkPool::Shared());
  LProcessInterfaceVideoEffect quiet(process);
  return cartoon.ProcessImage(quiet, frame.image) == kLProcessCompleted;
}

// Block sizes below 2, zero and negatives included, are passed as 1.
bool LPixelateSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  const int block = int(At(record_, r));
  if (!NewWork(frame)) return false;
  LImgProPixelate pixelate;
  pixelate.SetBlockSize(block < 2 ? 1 : block);
  LProcessInterfaceVideoEffect quiet(process);
  pixelate.ProcessImage(quiet, work_, frame.image);
  TakeOver(frame);
  return true;
}

bool LFisheyeSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  const double scale = At(record_.scale, r);
  if (!NewWork(frame)) return false;
  LImgProFisheye fisheye;
  fisheye.SetCurvature(float(-At(record_.strength, r)));
  // Zoom is the inverse of the record's scale, so scale 2 gives 0.5. Zero or less falls back to 1,
  // which avoids the division.
  fisheye.SetZoom(scale > 0 ? float(1 / scale) : 1.0f);
  fisheye.SetBilinear(true);
  LProcessInterfaceVideoEffect quiet(process);
  if (fisheye.ProcessImage(quiet, work_, frame.image) == kLProcessFailed) return false;
  TakeOver(frame);
  return true;
}

bool LEdgeDetectionSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!record_.GetValue(r)) return true;
  // Sobel reads the neighbours of each pixel, so it needs a separate target: written in place,
  // finished edges would feed into the next pixels.
  if (!NewWork(frame)) return false;
  LProcessInterfaceVideoEffect quiet(process);
  LImgProSobelEdgeDetector<LPFB8G8R8A8> sobel;
  sobel.SetPool(&LWorkPool::Shared());
  sobel.ProcessImage(quiet, work_, frame.image);
  TakeOver(frame);
  return true;
}

// Draws straight onto the frame, with size, strength and colour sampled afresh at r, so keyframes
// on them animate the edge.
bool LVignetteSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!record_.IsEnabled()) return true;
  LImgProVignette vignette;
  vignette.SetSize(At(record_.width, r));
  vignette.SetStrength(At(record_.strength, r));
  vignette.SetColor(ColourAt(record_.red, record_.green, record_.blue, r));
  vignette.SetPool(&LWorkPool::Shared());
  LProcessInterfaceVideoEffect quiet(process);
  return vignette.ProcessImage(quiet, frame.image) == kLProcessCompleted;
}

bool LSmoothnessSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!NewWork(frame)) return false;
  LImgProSS ss;
  // The record's value is negated, as for the glow and shadow blurs, so a larger value smooths
  // over a wider radius.
  ss.SetRadius(-At(record_, r), true);
  LProcessInterfaceVideoEffect quiet(process);
  if (ss.ProcessImage(quiet, work_, frame.image) == kLProcessFailed) return false;
  TakeOver(frame);
  return true;
}

// Paints over the frame in place, so no work picture is needed.
bool LBorderSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!record_.IsEnabled()) return true;
  LImgProBorder border;
  border.SetSize(At(record_.width, r));
  border.SetColor(ColourAt(record_.red, record_.green, record_.blue, r));
  LProcessInterfaceVideoEffect quiet(process);
  return border.ProcessImage(quiet, frame.image) == kLProcessCompleted;
}

// Maps a percentage to a whole amount from 0 to 256, rounded to nearest: 50 gives 128 and 100
// gives 256. Values outside 0 to 100 are clamped, and NaN or infinity counts as 0.
int LNoiseAmount(double value) {
  const double v = std::isfinite(value) ? value / 100 : 0;
  return int(std::clamp(v, 0.0, 1.0) * 256 + 0.5);
}

bool LNoiseSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  const int amount = LNoiseAmount(At(record_, r));
  // Tests the rounded amount, so a tiny value such as 0.1 percent also leaves the frame alone.
  if (amount <= 0) return true;
  LImgProNoise noise;
  noise.SetAmount(amount);
  LProcessInterfaceVideoEffect quiet(process);
  return ProcessImagePixelEffect<LPFB8G8R8A8>(noise, frame.image, quiet) == kLProcessCompleted;
}

// The filter is a member and lives on between frames, so each setting is handed over again before
// drawing. Count and padding follow their keyframes; the shape is the same for all r.
bool LTilesSource::Render(LProcessInterface& process, LVideoFrame& frame, double r) {
  if (!record_.IsEnabled()) return true;
  tiles_.SetTileCount(float(At(record_.count, r)));
  tiles_.SetEdgeSize(float(At(record_.padding, r)));
  tiles_.SetShape(record_.shape);
  tiles_.SetPool(&LWorkPool::Shared());
  LProcessInterfaceVideoEffect quiet(process);
  return tiles_.DrawTiles(quiet, frame.image) == kLProcessCompleted;
}

// --- green screen ---

namespace {

// Takes the parameter's constant value, leaving keyframes aside, and limits it to the parameter's
// range before the cast to a byte. NaN or infinity gives the neutral value.
uint8_t Constant(const LEffectItemT<double>& parameter) {
  const double v = parameter.GetConstant();
  return uint8_t(std::isfinite(v) ? std::clamp(v, parameter.GetMinimum(), parameter.GetMaximum())
                                  : parameter.GetNeutral());
}

}  // namespace

// Builds the filter from constants only. Background goes in before foreground, and since both are
// bytes a mix-up would compile unnoticed.
LImgProChromaKey LChromaKeyFromRecord(const LEffectChromaKey& record) {
  return LImgProChromaKey(Constant(record.red), Constant(record.green), Constant(record.blue),
                          Constant(record.background), Constant(record.foreground), record.mode);
}

// The key is set up once here and kept for the life of the source, so it does not vary from frame
// to frame.
LChromaKeySource::LChromaKeySource(const LVideoSource& input, const LEffectChromaKey& record)
    : LStyliseEffectSource<LEffectChromaKey>(input, record), key_(LChromaKeyFromRecord(record)) {}

// Ignores r, as key_ is already fixed, and keys the frame in place. The filter gets a process
// object of its own, so a stop asked of the caller's does not reach it.
bool LChromaKeySource::Render(LProcessInterface&, LVideoFrame& frame, double) {
  LProcessInterfaceVoid never;
  key_.ProcessImage(never, frame.image);
  return true;
}
