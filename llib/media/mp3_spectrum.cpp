/*
 * Turns the 576 decoded lines of a granule into subband samples, working in place on the caller's
 * line buffers until the IMDCT writes to slots. Requantisation comes first, then joint stereo over
 * both channels, then alias reduction and the IMDCT channel by channel. In each step the block
 * type and the mixed flag choose between long bands, short bands with three interleaved windows,
 * or long bands below short ones. The free functions keep no state; LMP3IMDCT carries half a block
 * per channel and subband into the next call, so granules must arrive in playing order.
 */
#include "llib/media/mp3_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "llib/gen/cpu_features.h"
#include "llib/media/mp3_band_tables.h"
#include "llib/media/mp3_lookup_tables.h"

namespace {

const double kPi = std::acos(-1.0);
constexpr float kSqrtHalf = 0.70710678118654752f;

const int16_t* LongBands(const LMP3Header& h) { return LMP3BandTables::sfb_start_long[h.version][h.sampleRateIndex]; }
const int16_t* ShortBands(const LMP3Header& h) { return LMP3BandTables::sfb_start_short[h.version][h.sampleRateIndex]; }

// One index step is a factor of 2^(-1/2), so index 2 halves a line. Sums past 64 get the entry at
// 64.
float Scale(int index) { return GetMp3LookUpTable().scalefactor[std::clamp(index, 0, 64)]; }

// Each lane does the scalar path's one multiplication: both give the same bits.
void ScaleLines(float* lines, int from, int to, float factor) {
  // Bands can start at any line and have any width, hence the unaligned loads and the scalar loop
  // for what is left over.
  int i = from;
#if defined(__x86_64__)
  if (gbOptCPUSupportSSE) {
    const __m128 f = _mm_set1_ps(factor);
    for (; i + 4 <= to; i += 4) _mm_storeu_ps(lines + i, _mm_mul_ps(_mm_loadu_ps(lines + i), f));
  }
#endif
  for (; i < to; ++i) lines[i] *= factor;
}

// Both inputs are read before either is overwritten. The factor sqrt(1/2) keeps the pair's energy:
// (3, 1) becomes about (2.83, 1.41), and 9 + 1 = 8 + 2.
void MidSide(float* left, float* right, int from, int to) {
  int i = from;
#if defined(__x86_64__)
  if (gbOptCPUSupportSSE) {
    const __m128 k = _mm_set1_ps(kSqrtHalf);
    for (; i + 4 <= to; i += 4) {
      const __m128 m = _mm_loadu_ps(left + i), side = _mm_loadu_ps(right + i);
      _mm_storeu_ps(left + i, _mm_mul_ps(_mm_add_ps(m, side), k));
      _mm_storeu_ps(right + i, _mm_mul_ps(_mm_sub_ps(m, side), k));
    }
  }
#endif
  for (; i < to; ++i) {
    const float m = left[i], s = right[i];
    left[i] = (m + s) * kSqrtHalf;
    right[i] = (m - s) * kSqrtHalf;
  }
}

}  // namespace

int LMP3MixedLongLines(const LMP3Header& header) { return ShortBands(header)[3]; }

void LMP3RequantizeSpectrum(const LMP3Header& header, const LMP3SideInfo& side, const LMP3ScaleFactors& sf,
                            float* lines) {
  const float gain = GetMp3LookUpTable().globalGain[side.global_gain & 255];
  const int shift = side.scalefac_scale;
  // These defaults keep the short loop from running. In a mixed block the long bands must end
  // where short band 3 starts, or lines would be scaled twice or not at all.
  int longBands = 22, firstShort = 13;
  if (side.block_type == 2) {
    longBands = side.mixed_block_flag ? (header.version == 0 ? 8 : 6) : 0;
    firstShort = side.mixed_block_flag ? 3 : 0;
  }
  const int16_t* l = LongBands(header);
  for (int b = 0; b < longBands; ++b) {
    // pretab is added before the shift, so scalefac_scale doubles it too: scalefactor 2 with
    // pretab 1 is index 3, or 6 with the shift. Band 21 is read as well, so both arrays need 22
    // entries.
    const float f = gain * Scale((sf.l[b] + side.preflag * LMP3BandTables::pretab[b]) << shift);
    ScaleLines(lines, l[b], l[b + 1], f);
  }
  const int16_t* s = ShortBands(header);
  for (int b = firstShort; b < 13; ++b) {
    const int width = (s[b + 1] - s[b]) / 3;
    for (int w = 0; w < 3; ++w) {
      // subblock_gain is already in table steps and stays outside the shift: gain 4, scalefactor 1
      // and shift 1 make index 4 + 2 = 6, a factor of 1/8.
      const float f = gain * Scale(side.subblock_gain[w] + (sf.s[b][w] << shift));
      for (int k = 0; k < width; ++k) lines[s[b] + 3 * k + w] *= f;
    }
  }
}

void LMP3JointStereoProcessing(const LMP3Header& header, const LMP3SideInfo& rightSide,
                               const LMP3ScaleFactors& rightSf, float* left, float* right) {
  const bool ms = header.modeExtension & 2;
  if (!(header.modeExtension & 1)) {
    if (ms) MidSide(left, right, 0, 576);
    return;
  }
  // Row 2 holds the MPEG-1 ratios; the clamp keeps the other versions on rows 0 and 1.
  const int row = header.version == 0 ? 2 : std::clamp(rightSide.intensity_scale, 0, 1);
  const auto& kl = LMP3BandTables::Kl()[row];
  const auto& kr = LMP3BandTables::Kr()[row];
  // MPEG-1 has ratios for positions 0..6 only: what lies above is no intensity either.
  const int highest = row == 2 ? 6 : 31;
  // Handles one band, or with stride 3 one window of it. Position 7 means no intensity in every
  // row, so callers pass it for bands below the intensity region; those lines get mid/side if it
  // is on and otherwise stay as they are.
  auto apply = [&](int from, int to, int position, int stride) {
    for (int i = from; i < to; i += stride) {
      if (position == 7 || position < 0 || position > highest) {
        if (ms) MidSide(left, right, i, i + 1);
        continue;
      }
      const float v = left[i];
      left[i] = v * kl[position];
      right[i] = v * kr[position];
    }
  };
  const int16_t* l = LongBands(header);
  const int16_t* s = ShortBands(header);
  if (rightSide.block_type != 2) {
    // This scan has to come before MidSide, which writes non-zero values into right and would move
    // the limit. A silent right channel leaves top at -1 and firstBand at 0, so intensity covers
    // all 22 bands.
    int top = 575;
    while (top >= 0 && right[top] == 0) --top;
    int firstBand = 0;  // the band above the one holding the highest non-zero line
    while (firstBand < 22 && l[firstBand] <= top) ++firstBand;
    if (ms) MidSide(left, right, 0, l[firstBand]);
    for (int b = firstBand; b < 22; ++b) {
      // The top band has no position of its own and takes that of band 20.
      const int position = rightSf.l[std::min(b, 20)];
      apply(l[b], l[b + 1], position, 1);
    }
    return;
  }
  const bool mixed = rightSide.mixed_block_flag;
  const int firstShort = mixed ? 3 : 0;
  bool shortPartSilent = true;
  // Each window has its own limit. apply touches only the lines of window w, so its writes cannot
  // disturb the scan of the next window.
  for (int w = 0; w < 3; ++w) {
    int firstBand = 13;  // the band above the window's highest non-zero line
    for (int b = 12; b >= firstShort; --b) {
      const int width = (s[b + 1] - s[b]) / 3;
      bool any = false;
      for (int k = 0; k < width && !any; ++k) any = right[s[b] + 3 * k + w] != 0;
      if (any) break;
      firstBand = b;
    }
    if (firstBand != firstShort) shortPartSilent = false;
    for (int b = firstShort; b < 13; ++b) {
      const int width = (s[b + 1] - s[b]) / 3;
      int position = 7;
      if (b >= firstBand) position = rightSf.s[std::min(b, 11)][w];
      apply(s[b] + w, s[b] + w + 3 * width, position, 3);
    }
  }
  if (!mixed) return;
  const int longBands = header.version == 0 ? 8 : 6;
  // Intensity reaches down into the long bands only if all three windows are silent above them;
  // otherwise the whole long part is passed position 7.
  int firstLong = longBands;
  if (shortPartSilent) {
    int top = l[longBands] - 1;
    while (top >= 0 && right[top] == 0) --top;
    firstLong = 0;
    while (firstLong < longBands && l[firstLong] <= top) ++firstLong;
  }
  for (int b = 0; b < longBands; ++b) apply(l[b], l[b + 1], b >= firstLong ? rightSf.l[b] : 7, 1);
}

void LMP3AliasReduction(const LMP3Header& header, const LMP3SideInfo& side, float* lines) {
  int boundaries = 31;
  if (side.block_type == 2) {
    if (!side.mixed_block_flag) return;
    // One boundary fewer than there are long subbands: 36 / 18 - 1 = 1, or 72 / 18 - 1 = 3.
    boundaries = LMP3MixedLongLines(header) / 18 - 1;
  }
  for (int sb = 1; sb <= boundaries; ++sb)
    for (int i = 0; i < 8; ++i) {
      float& a = lines[18 * sb - 1 - i];
      float& b = lines[18 * sb + i];
      // a and b are references, so both old values are saved before the rotation. Eight pairs per
      // boundary leave the two middle lines of a subband alone; no line is used twice and the
      // boundaries do not depend on each other.
      const float lower = a, upper = b;
      a = lower * LMP3BandTables::Cs[i] - upper * LMP3BandTables::Ca[i];
      b = upper * LMP3BandTables::Cs[i] + lower * LMP3BandTables::Ca[i];
    }
}

LMP3IMDCT::LMP3IMDCT() {
  // window_ is indexed by block type. Type 1 has the long rise but falls within samples 24..29,
  // and type 3 rises within 6..11, so that their slopes match the short windows they overlap with.
  for (int i = 0; i < 36; ++i) {
    const float sine = float(std::sin(kPi / 36 * (i + 0.5)));
    window_[0][i] = sine;
    window_[1][i] = i < 18 ? sine : i < 24 ? 1.0f : i < 30 ? float(std::sin(kPi / 12 * (i - 18 + 0.5))) : 0.0f;
    window_[3][i] = i < 6 ? 0.0f : i < 12 ? float(std::sin(kPi / 12 * (i - 6 + 0.5))) : i < 18 ? 1.0f : sine;
    window_[2][i] = i < 12 ? float(std::sin(kPi / 12 * (i + 0.5))) : 0.0f;
  }
  // The vector path multiplies the two padding rows too, so they must hold defined values.
  std::memset(longCos_, 0, sizeof longCos_);
  for (int row = 0; row < 18; ++row) {
    const int i = row < 9 ? row : row + 9;
    for (int k = 0; k < 18; ++k) longCos_[k][row] = float(std::cos(kPi / 72 * (2 * i + 1 + 18) * (2 * k + 1)));
  }
  for (int row = 0; row < 6; ++row) {
    const int i = row < 3 ? row : row + 3;
    for (int k = 0; k < 6; ++k) shortCos_[row][k] = float(std::cos(kPi / 24 * (2 * i + 1 + 6) * (2 * k + 1)));
  }
  Reset();
}

// Without this, the tail of the last granule would be added to the first one of unrelated audio.
void LMP3IMDCT::Reset() { std::memset(overlap_, 0, sizeof overlap_); }

void LMP3IMDCT::LongBlock(const float* x, float* out) const {
  alignas(16) float u[20];
#if defined(__x86_64__)
  if (gbOptCPUSupportSSE) {
    __m128 a[5] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    for (int k = 0; k < 18; ++k) {
      const __m128 v = _mm_set1_ps(x[k]);
      for (int r = 0; r < 5; ++r) a[r] = _mm_add_ps(a[r], _mm_mul_ps(v, _mm_load_ps(&longCos_[k][4 * r])));
    }
    for (int r = 0; r < 5; ++r) _mm_store_ps(u + 4 * r, a[r]);
  } else
#endif
  {
    for (int row = 0; row < 18; ++row) {
      float sum = 0;
      for (int k = 0; k < 18; ++k) sum += x[k] * longCos_[k][row];
      u[row] = sum;
    }
  }
  // Mirrored outputs share a cosine up to its sign: the factors 2i + 19 for output i and 53 - 2i
  // for output 17 - i add up to 72, an odd multiple of pi once multiplied by 2k + 1, which flips
  // the sign.
  for (int i = 0; i < 9; ++i) {
    out[i] = u[i];
    out[17 - i] = -u[i];
    out[18 + i] = u[9 + i];
    out[35 - i] = u[9 + i];
  }
}

void LMP3IMDCT::ShortBlocks(const float* x, float* out) const {
  for (int i = 0; i < 36; ++i) out[i] = 0.0f;
  for (int w = 0; w < 3; ++w) {
    float u[6];
    for (int row = 0; row < 6; ++row) {
      float sum = 0;
      for (int k = 0; k < 6; ++k) sum += x[3 * k + w] * shortCos_[row][k];
      u[row] = sum;
    }
    float y[12];
    for (int i = 0; i < 3; ++i) {
      y[i] = u[i];
      y[5 - i] = -u[i];
      y[6 + i] = u[3 + i];
      y[11 - i] = u[3 + i];
    }
    // Window w lands on outputs 6 + 6w to 17 + 6w, overlapping its neighbour by six; outputs 0..5
    // and 30..35 stay zero. The window is applied here, so the caller must not apply one again.
    for (int i = 0; i < 12; ++i) out[6 + 6 * w + i] += y[i] * window_[2][i];
  }
}

void LMP3IMDCT::IMDCTSynthesize(const LMP3Header& header, const LMP3SideInfo& side, const float* lines,
                                int channel, float (*slots)[64]) {
  const int ch = channel & 1;
  const int longSubbands = side.block_type == 2 && side.mixed_block_flag ? LMP3MixedLongLines(header) / 18 : 0;
  for (int sb = 0; sb < 32; ++sb) {
    const float* x = lines + 18 * sb;
    float* overlap = overlap_[ch][sb];
    const float sign = sb & 1 ? -1.0f : 1.0f;  // the filter bank's odd subbands run backwards in time
    bool silent = true;
    for (int k = 0; k < 18 && silent; ++k) silent = x[k] == 0.0f;
    if (silent) {
      // Nothing new: what the last block left, and nothing for the next.
      for (int t = 0; t < 18; ++t) {
        slots[t][ch * 32 + sb] = t & 1 ? sign * overlap[t] : overlap[t];
        overlap[t] = 0.0f;
      }
      continue;
    }
    // The long subbands of a mixed block take the plain long window, not the block's type 2.
    const int type = sb < longSubbands ? 0 : side.block_type;
    float out[36];
    if (type == 2) {
      ShortBlocks(x, out);
    } else {
      LongBlock(x, out);
      for (int i = 0; i < 36; ++i) out[i] *= window_[type & 3][i];
    }
    for (int t = 0; t < 18; ++t) {
      // The saved half is used up before the next line replaces it with the second half of this
      // block.
      const float v = out[t] + overlap[t];
      overlap[t] = out[t + 18];
      slots[t][ch * 32 + sb] = t & 1 ? sign * v : v;
    }
  }
}
