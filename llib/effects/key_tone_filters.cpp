#include "llib/effects/key_tone_filters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "llib/effects/effect_video_source.h"
#include "llib/graphics/image_pixel_effect.h"
#include "llib/unix/process_interface_void.h"

// --- chroma key ---

LImgProChromaKey::LImgProChromaKey(uint8_t red, uint8_t green, uint8_t blue, uint8_t lowTolerance,
                                   uint8_t highTolerance, LImgProChromaKeyMode mode)
    : low_(lowTolerance), high_(highTolerance), mode_(mode), distance_(65536), alphaFactor_(65536) {
  red_ = red;
  green_ = green;
  blue_ = blue;
  SetMode(mode);
}

void LImgProChromaKey::SetPickedColor(uint8_t red, uint8_t green, uint8_t blue) {
  red_ = red;
  green_ = green;
  blue_ = blue;
  SetMode(mode_);
}

void LImgProChromaKey::SetMode(LImgProChromaKeyMode mode) {
  mode_ = mode;
  if (mode == 0)
    luma_ = true;
  else if (mode == 1)
    luma_ = false;
  else
    luma_ = std::max({red_, green_, blue_}) - std::min({red_, green_, blue_}) < 5;
  CalculateChromaKey();
}

int LImgProChromaKey::Luma(int r, int g, int b) {
  return int(r * 0.2567890625 + 16 + g * 0.50412890625 + b * 0.09790625);
}
int LImgProChromaKey::Cb(int r, int g, int b) { return int(r * -0.168736 + 128 + g * -0.331264 + b * 0.5); }
int LImgProChromaKey::Cr(int r, int g, int b) { return int(r * 0.5 + 128 + g * -0.418688 + b * -0.081312); }

void LImgProChromaKey::CalculateChromaKey() {
  if (luma_) {
    const int key = Luma(red_, green_, blue_);
    for (int i = 0; i < 220; ++i) distance_[size_t(i)] = std::abs(i + 16 - key);
    return;
  }
  const int cb = Cb(red_, green_, blue_), cr = Cr(red_, green_, blue_);
  // With high at most low nothing lies between them: keyed below low, copied above.
  const double span = high_ > low_ ? double(high_ - low_) : 0;
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) {
      const double d = std::sqrt(double((cr - j) * (cr - j) + (cb - i) * (cb - i)));
      distance_[size_t(i * 256 + j)] = d;
      alphaFactor_[size_t(i * 256 + j)] = span > 0 ? 1 - (d - low_) / span : 0;
    }
}

void LImgProChromaKey::LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const {
  if (luma_) {
    const int y = std::clamp(Luma(s.r, s.g, s.b), 16, 235) - 16;
    const double dist = distance_[size_t(y)];
    if (dist < low_) {
      d.b = d.g = d.r = d.a = 0;
    } else if (dist < high_) {
      const double c = dist / 219, a = s.a / 255.0;
      d.b = uint8_t(std::max(0.0, s.b * (1 - c) * a));
      d.g = uint8_t(std::max(0.0, s.g * (1 - c) * a));
      d.r = uint8_t(std::max(0.0, s.r * (1 - c) * a));
      d.a = uint8_t(255 - 255 * c);
    } else {
      d = s;
    }
    return;
  }
  const size_t index = size_t(Cb(s.r, s.g, s.b) * 256 + Cr(s.r, s.g, s.b));
  const double dist = distance_[index];
  if (dist < low_) {
    d.b = d.g = d.r = d.a = 0;
  } else if (dist < high_) {
    const double e = alphaFactor_[index], a = s.a / 255.0;
    d.b = uint8_t(std::max(0.0, s.b - blue_ * e) * a);
    d.g = uint8_t(std::max(0.0, s.g - green_ * e) * a);
    d.r = uint8_t(std::max(0.0, s.r - red_ * e) * a);
    d.a = uint8_t((1 - e) * 255);
  } else {
    d = s;
  }
}

void LImgProChromaKey::LPixApplyEffect(const LPFB8G8R8& s, LPFB8G8R8& d) const { LPixApplyThroughBGRA(*this, s, d); }
void LImgProChromaKey::LPixApplyEffect(const LPFB5G5R5X1& s, LPFB5G5R5X1& d) const {
  LPixApplyThroughBGRA(*this, s, d);
}
void LImgProChromaKey::LPixApplyEffect(const LPFB5G5R5A1& s, LPFB5G5R5A1& d) const {
  LPixApplyThroughBGRA(*this, s, d);
}
void LImgProChromaKey::LPixApplyEffect(const LPFB5G6R5& s, LPFB5G6R5& d) const { LPixApplyThroughBGRA(*this, s, d); }

namespace {
// Calls the per-pixel pass only; ProcessImage of the filter itself would recurse.
template <class F>
struct PixelsOnly {
  const F& filter;
  template <class PF>
  void LPixApplyEffect(const PF& s, PF& d) const {
    filter.LPixApplyEffect(s, d);
  }
};
}  // namespace

LProcessResult LImgProChromaKey::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                              const LImageBuffer& source) const {
  if (!source.IsValid() || !destination.IsValid() || source.GetFormat().pf != destination.GetFormat().pf ||
      source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight())
    return kLProcessFailed;
  if (KeysNothing()) {
    LImageBufferCopy(destination, source);
    return kLProcessCompleted;
  }
  return LApplyImageProcess(destination, source, PixelsOnly<LImgProChromaKey>{*this}, process);
}

LProcessResult LImgProChromaKey::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid()) return kLProcessFailed;
  if (KeysNothing()) return kLProcessCompleted;
  return LApplyImageProcess(image, PixelsOnly<LImgProChromaKey>{*this}, process);
}

// --- two tone ---

void LImgProTwoTone::LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const {
  const int luma = (s.r * 306 + s.g * 601 + s.b * 117 + 512) >> 10;
  const LGuiColorRef& c = luma > threshold_ ? second_ : first_;
  d.b = c.GetBlue();
  d.g = c.GetGreen();
  d.r = c.GetRed();
  d.a = s.a;
}

template <class PF>
void LImgProTwoTone::LPixApplyEffect(const PF& s, PF& d) const {
  LPixApplyThroughBGRA(*this, s, d);
}

LProcessResult LImgProTwoTone::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid()) return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;
  LApplyImageProcess(image, PixelsOnly<LImgProTwoTone>{*this}, process);
  return kLProcessCompleted;
}

// --- vignette and border ---

LProcessResult LImgProVignette::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;
  const int W = image.GetWidth(), H = image.GetHeight();
  const double aspect = double(W) / H;
  const int64_t d = int64_t((0.5 - size_) * H);
  const int64_t inner = d * d;
  const int64_t l = int64_t(H * 0.8);
  const int cy = int(H * 0.5), cx = int(W * 0.5);
  const int64_t denominator = l * l - inner;
  const uint8_t cb = colour_.GetBlue(), cg = colour_.GetGreen(), cr = colour_.GetRed();
  std::vector<int64_t> fx2(static_cast<size_t>(W));
  for (int x = 0; x < W; ++x) {
    const int64_t fx = int64_t((x - cx) / aspect);
    fx2[size_t(x)] = fx * fx;
  }
  for (int y = 0; y < H; ++y) {
    LPFB8G8R8A8* p = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    const int64_t dy2 = int64_t(y - cy) * (y - cy);
    for (int x = 0; x < W; ++x) {
      const int64_t numerator = fx2[size_t(x)] + dy2 - inner;
      // A zero denominator leaves only the sign: outside coloured, inside unchanged.
      const float m = denominator != 0 ? float(numerator) / float(denominator)
                      : numerator > 0  ? std::numeric_limits<float>::infinity()
                                       : -std::numeric_limits<float>::infinity();
      if (m >= 1) {
        p[x].SetBGR(cb, cg, cr);
      } else if (m > 0) {
        const int o = std::clamp(int(m * 255 * strength_), 0, 255);
        p[x].b = uint8_t((o * cb + (255 - o) * p[x].b) / 255);
        p[x].g = uint8_t((o * cg + (255 - o) * p[x].g) / 255);
        p[x].r = uint8_t((o * cr + (255 - o) * p[x].r) / 255);
        p[x].a = uint8_t((o * 255 + (255 - o) * p[x].a) / 255);
      }
    }
  }
  return kLProcessCompleted;
}

LProcessResult LImgProBorder::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;
  const int W = image.GetWidth(), H = image.GetHeight();
  const int n = std::min(int(size_ * W), int(size_ * H));
  if (n <= 0) return kLProcessCompleted;
  LPFB8G8R8A8 colour;
  colour.SetBGR(colour_.GetBlue(), colour_.GetGreen(), colour_.GetRed());
  for (int y = 0; y < H; ++y) {
    LPFB8G8R8A8* p = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    if (y < n || y > H - n - 1) {
      std::fill(p, p + W, colour);
      continue;
    }
    std::fill(p, p + std::min(n, W), colour);
    for (int x = std::max(0, W - n); x < W; ++x) p[x] = colour;
  }
  return kLProcessCompleted;
}

// --- old film and noise ---

LProcessResult LImgProOldFilm::ProcessImage(LProcessInterface& process, LImageBuffer& image) {
  brightness_ = int(random_.Next() % 30) + 70;
  for (int i = 0; i < 256; ++i) table_[i] = uint8_t(i * brightness_ / 100);
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return kLProcessFailed;
  LProcessInterfaceVideoEffect quiet(process);
  return ProcessImagePixelEffect<LPFB8G8R8A8>(*this, image, quiet);
}

void LImgProOldFilm::LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const {
  const uint8_t g = table_[(s.r * 76 + s.g * 155 + s.b * 25) / 256];
  d.b = d.g = d.r = g;
  d.a = s.a;
}

void LImgProNoise::LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const {
  if (amount_ <= 0) {
    d = s;
    return;
  }
  const int64_t w = int32_t(random_.Next());
  const int offset = int(amount_ - w % (2 * int64_t(amount_)));
  d.b = uint8_t(std::clamp(s.b + offset, 0, 255));
  d.g = uint8_t(std::clamp(s.g + offset, 0, 255));
  d.r = uint8_t(std::clamp(s.r + offset, 0, 255));
  d.a = s.a;
}
