#include "llib/effects/motion_blur_source.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "llib/gen/cpu_features.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr float kOwnWeight = 0.4f;
// A frame of the run-up to a seek's target that takes longer gives up the run-up.
constexpr unsigned kRunUpTimeoutMs = 5000;

// The weights of the earlier frames, oldest first: 0.8 falling by 0.6 / n.
void Weights(float* weights, int n) {
  const float step = 0.6f / float(n);
  float w = 0.8f;
  for (int i = 0; i < n; ++i, w -= step) weights[i] = w;
}

// d = trunc(e x k) + trunc(d x (1 - k)) in single precision; d holds a whole number.
inline float Mix(float d, float e, float k, float rest) { return float(int32_t(e * k) + int32_t(d * rest)); }

// One row: count earlier rows mixed into a copy of f at their weights, then f at 0.4.
void MixRowScalar(LPFB8G8R8A8* out, const LPFB8G8R8A8* f, const LPFB8G8R8A8* const* rows, const float* weights,
                  int count, int32_t from, int32_t width) {
  for (int32_t x = from; x < width; ++x) {
    float b = f[x].b, g = f[x].g, r = f[x].r;
    const auto mix = [&](const LPFB8G8R8A8& e, float w) {
      const float k = float(e.a) / 255.0f * w, rest = 1.0f - k;
      b = Mix(b, e.b, k, rest), g = Mix(g, e.g, k, rest), r = Mix(r, e.r, k, rest);
    };
    for (int i = 0; i < count; ++i) mix(rows[i][x], weights[i]);
    mix(f[x], kOwnWeight);
    out[x].b = uint8_t(b), out[x].g = uint8_t(g), out[x].r = uint8_t(r), out[x].a = f[x].a;
  }
}

#if defined(__x86_64__)
#define QM_AVX2 __attribute__((target("avx2")))

QM_AVX2 inline __m256 Channel(__m256i p, int shift) {
  return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, shift), _mm256_set1_epi32(0xFF)));
}

QM_AVX2 inline __m256 Mix8(__m256 d, __m256 e, __m256 k, __m256 rest) {
  return _mm256_cvtepi32_ps(
      _mm256_add_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(e, k)), _mm256_cvttps_epi32(_mm256_mul_ps(d, rest))));
}

struct Colours8 {
  __m256 b, g, r;
};

QM_AVX2 inline void Blend8(Colours8& d, __m256i e, float w) {
  const __m256 k = _mm256_mul_ps(_mm256_div_ps(Channel(e, 24), _mm256_set1_ps(255.0f)), _mm256_set1_ps(w));
  const __m256 rest = _mm256_sub_ps(_mm256_set1_ps(1.0f), k);
  d.b = Mix8(d.b, Channel(e, 0), k, rest);
  d.g = Mix8(d.g, Channel(e, 8), k, rest);
  d.r = Mix8(d.r, Channel(e, 16), k, rest);
}

// Eight pixels at a time, each step the scalar one's operations in the same order.
QM_AVX2 int32_t MixRowAVX2(LPFB8G8R8A8* out, const LPFB8G8R8A8* f, const LPFB8G8R8A8* const* rows,
                           const float* weights, int count, int32_t width) {
  int32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i fp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f + x));
    Colours8 d{Channel(fp, 0), Channel(fp, 8), Channel(fp, 16)};
    for (int i = 0; i < count; ++i)
      Blend8(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[i] + x)), weights[i]);
    Blend8(d, fp, kOwnWeight);
    const __m256i packed = _mm256_or_si256(
        _mm256_or_si256(_mm256_cvttps_epi32(d.b), _mm256_slli_epi32(_mm256_cvttps_epi32(d.g), 8)),
        _mm256_or_si256(_mm256_slli_epi32(_mm256_cvttps_epi32(d.r), 16),
                        _mm256_andnot_si256(_mm256_set1_epi32(0x00FFFFFF), fp)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), packed);
  }
  return x;
}
#undef QM_AVX2
#endif

bool SameLayout(const LImageBuffer& x, const LImageBuffer& y) {
  return x.IsValid() && y.IsValid() && x.GetPixelFormat() == y.GetPixelFormat() && x.GetWidth() == y.GetWidth() &&
         x.GetHeight() == y.GetHeight();
}

}  // namespace

LMotionBlurSource::LMotionBlurSource(const LVideoSource& source, const LEffectMotionBlur& item,
                                     const LVideoFormat& output)
    : LEffectVideoProcessSourceBase(source), item_(item) {
  if (Error()) return;
  format = LVideoFormat(output.imageFormat, format.frameRate, output.aspectRatio);
}

bool LMotionBlurSource::BlendImages(LImageBuffer& destination, const LImageBuffer& earlier, float weight) {
  if (!SameLayout(destination, earlier) || destination.GetPixelFormat() != LPF_B8G8R8A8) return false;
  for (int32_t y = 0; y < destination.GetHeight(); ++y) {
    LPFB8G8R8A8* d = destination.GetPictureRowAs<LPFB8G8R8A8>(y);
    const LPFB8G8R8A8* e = earlier.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int32_t x = 0; x < destination.GetWidth(); ++x) {
      const float k = float(e[x].a) / 255.0f * weight, rest = 1.0f - k;
      d[x].b = uint8_t(Mix(d[x].b, e[x].b, k, rest));
      d[x].g = uint8_t(Mix(d[x].g, e[x].g, k, rest));
      d[x].r = uint8_t(Mix(d[x].r, e[x].r, k, rest));
      d[x].a = e[x].a;
    }
  }
  return true;
}

void LMotionBlurSource::Render(LImageBuffer& output, const LImageBuffer& f) const {
  float weights[kMaxHistory];
  Weights(weights, count_);
  const LVideoFrameListable* nodes[kMaxHistory];
  int n = 0;
  for (const LVideoFrameListable* node = history_.Get(); node; node = node->next.Get()) nodes[n++] = node;
  const LPFB8G8R8A8* rows[kMaxHistory];
  const int32_t width = f.GetWidth();
  for (int32_t y = 0; y < f.GetHeight(); ++y) {
    for (int i = 0; i < n; ++i) rows[i] = nodes[i]->frame.image.GetPictureRowAs<LPFB8G8R8A8>(y);
    LPFB8G8R8A8* out = output.GetPictureRowAs<LPFB8G8R8A8>(y);
    const LPFB8G8R8A8* in = f.GetPictureRowAs<LPFB8G8R8A8>(y);
    int32_t x = 0;
#if defined(__x86_64__)
    if (gbOptCPUSupportAVX2) x = MixRowAVX2(out, in, rows, weights, n, width);
#endif
    MixRowScalar(out, in, rows, weights, n, x, width);
  }
}

void LMotionBlurSource::ClearHistory() {
  while (history_) history_ = std::move(history_->next);
  newest_ = nullptr;
  count_ = 0;
  storeCounter_ = 0;
}

int LMotionBlurSource::LengthAt(int at) const {
  // A value off the range (or no number) is held to it.
  return int(std::clamp(LEffectParameterAt(item_, GetPositionPercents(at)), item_.GetMinimum(), item_.GetMaximum()));
}

bool LMotionBlurSource::IsBlendable(const LImageBuffer& f) {
  return f.IsValid() && f.GetWidth() > 0 && f.GetHeight() > 0 && f.GetPixelFormat() == LPF_B8G8R8A8;
}

bool LMotionBlurSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (Error() || process.IsToStop()) return false;
  // Taken at the last frame's position, before this one is read.
  const int lengthMs = LengthAt(position);
  if (!input.ReadFrame(process, read_, timeout)) return false;
  const int32_t at = read_.position;
  const LImageBuffer& f = read_.image;
  if (!IsBlendable(f)) {
    position = at;
    frame.Swap(read_);
    return true;
  }
  frame.SetFrame(f.GetFormat(), at);
  if (!frame.IsValid()) return false;
  // Frames of another layout cannot be mixed: start again as after a seek.
  if (history_ && !SameLayout(history_->frame.image, f)) ClearHistory();
  frame.flags = read_.flags;
  if (history_)
    Render(frame.image, f);
  else
    LImageBufferCopy(frame.image, f);
  return Keep(lengthMs);
}

bool LMotionBlurSource::Keep(int lengthMs) {
  if (storeCounter_ == 1 && !Store(lengthMs)) return false;
  storeCounter_ ^= 1;
  position = read_.position;
  read_.ReleaseBorrowedPicture();
  return true;
}

void LMotionBlurSource::RunUpTo(int target) {
  const double rate = format.frameRate;
  if (Error() || target <= 0 || !(rate > 0) || !item_.IsEnabled()) return;
  const double frameMs = 1000.0 / rate;
  const int index = int(std::lround(target / frameMs));
  // As far back as the history can reach, plus the two frames of its first store; an
  // even first frame stores the same frames as a read from the start does.
  int back = std::min(2 * kMaxHistory, int(std::ceil(LengthAt(target) / frameMs)) + 2);
  if ((index - back) % 2 != 0) ++back;
  const int first = std::max(0, index - back);
  if (first >= index || !input.Seek(int(first * frameMs))) return;
  LProcessInterfaceVoid quiet;
  for (int i = first; i < index; ++i) {
    const int lengthMs = LengthAt(position);
    if (!input.ReadFrame(quiet, read_, kRunUpTimeoutMs) || read_.position >= target) break;
    if (!IsBlendable(read_.image)) {
      position = read_.position;
      continue;
    }
    if (history_ && !SameLayout(history_->frame.image, read_.image)) ClearHistory();
    if (!Keep(lengthMs)) break;
  }
}

bool LMotionBlurSource::Store(int lengthMs) {
  // F's own heap store moves into the history (the node's old one serves the next
  // read); a lent picture is copied first, before the history is touched.
  read_.MakeWritable();
  const LImageBufferStore* store = read_.image.GetStore();
  if (!read_.IsValid() || !store || store->GetStoreID() != kLImageStoreHeap) return false;
  LPtr<LVideoFrameListable> node;
  if (count_ == kMaxHistory || (history_ && read_.position - history_->frame.position > lengthMs)) {
    node = std::move(history_);
    history_ = std::move(node->next);
    if (!history_) newest_ = nullptr;
    --count_;
  } else {
    node.reset(new (std::nothrow) LVideoFrameListable);
    if (!node) return false;
  }
  node->frame.Swap(read_);
  LVideoFrameListable* added = node.Get();
  if (newest_)
    newest_->next = std::move(node);
  else
    history_ = std::move(node);
  newest_ = added;
  ++count_;
  return true;
}

bool LMotionBlurSource::Seek(int target) {
  ClearHistory();
  RunUpTo(target);
  return input.Seek(target);
}
