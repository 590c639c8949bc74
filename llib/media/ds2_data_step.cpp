/*
 * Decodes one compressed speech frame into 16-bit samples. Read collects a whole frame, which may
 * arrive in two pieces, and Decode unpacks its bit fields, builds an excitation for each of four
 * subframes from past excitation plus pulses, and filters it. SetType selects sizes and tables for
 * later frames but leaves the filter and history state alone, so frames must be fed in file order.
 */
#include "llib/media/ds2_data_step.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/media/ds2_tables.h"

namespace {

constexpr int kSubframes = 4;
// The longer mode's history, newest last; the standard mode reads only its newest 186.
constexpr int kHistory = 300;
constexpr uint32_t kStandardLastCode = 1473109703;  // C(72, 7) - 1

// C(n, k) for n up to 64 and k up to 11, exact in 64 bits.
struct Binomials {
  // The largest entry used, C(64, 11) = 743595781824, needs 40 bits, which is also the width of
  // the type-6 position field.
  uint64_t c[65][12] = {};
  Binomials() {
    for (int n = 0; n <= 64; ++n) {
      c[n][0] = 1;
      for (int k = 1; k <= 11 && k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
    }
  }
};
const Binomials kBinomials;

}  // namespace

LDS2DataStep::LDS2DataStep() { SetType(6); }

bool LDS2DataStep::SetType(int type) {
  if (type == 0) {
    frameBytes_ = 41, order_ = 14, subframeSamples_ = 72, pulses_ = 7;
    minLag_ = 36, maxLag_ = 186, lagRange_ = 48, codebookRow_ = kLDS2StandardRow;
  } else if (type == 6) {
    frameBytes_ = 56, order_ = 16, subframeSamples_ = 64, pulses_ = 11;
    minLag_ = 45, maxLag_ = 300, lagRange_ = 256, codebookRow_ = kLDS2Type6Row;
  } else {
    return false;
  }
  type_ = type;
  // May be null for a known type; SetType still returns true, and Read then refuses all bytes.
  codebook_ = LDS2GetCodebook(type);
  return true;
}

uint64_t LDS2DataStep::GetBits(int n) {
  uint64_t value = 0;
  for (int i = 0; i < n; ++i) {
    mask_ >>= 1;
    // Bits are taken from the highest down. An empty mask loads the next byte, so three bits from
    // a fresh 0xA5 give 101, or 5.
    if (!mask_) {
      byte_ = *bytes_++;
      mask_ = 0x80;
    }
    value = value << 1 | ((byte_ & mask_) ? 1 : 0);
  }
  return value;
}

void LDS2DataStep::Split(Fields& f) {
  const int* packing = type_ == 0 ? DS2HeaderPacking1 : DS2HeaderPacking2;
  for (int i = 0; i < order_; ++i) f.coefficients[i] = int(GetBits(packing[i]));
  for (int t = 0; t < kSubframes; ++t) {
    if (type_ == 6) f.lags[t] = int(GetBits(8));
    f.gains[t] = int(GetBits(type_ == 0 ? 5 : 6));
    f.positions[t] = GetBits(type_ == 0 ? 31 : 40);
    f.scales[t] = int(GetBits(6));
    for (int j = 0; j < pulses_; ++j) f.amplitudes[t][j] = int(GetBits(3));
  }
  if (type_ == 0) {
    // The four lags share one number, p = l0 + 151 * (l1 + 48 * (l2 + 48 * l3)). Lags 10, 1, 2, 3
    // are packed as 1058369, and the divisions take them apart again.
    uint32_t p = uint32_t(GetBits(24));
    uint32_t d = p / 151;
    f.lags[0] = int(p % 151);
    f.lags[1] = int(d % 48);
    f.lags[2] = int(d / 48 % 48);
    f.lags[3] = int(d / 2304 % 48);
  }
}

void LDS2DataStep::StandardPositions(uint32_t code, int positions[7]) {
  // The 31-bit field can hold codes beyond the last valid one, and these are read as the last.
  uint32_t x = std::min(code, kStandardLastCode);
  int i = 71;
  for (int k = 7, j = 0; k >= 1; --k, ++j) {
    while (i > 0 && x < DS2Combinations[k][i]) --i;
    positions[j] = i;
    x -= DS2Combinations[k][i];
  }
}

// Takes, for k from 11 down to 1, the largest n with C(n, k) <= x and subtracts it, so positions
// come out in falling order. Code 0 gives 10, 9, ... 0; code 1 gives 11, 9, 8, ... 0.
void LDS2DataStep::Type6Positions(uint64_t code, int positions[11]) {
  uint64_t x = std::min(code, kBinomials.c[64][11]);
  int n = 64;
  for (int k = 11, j = 0; k >= 1; --k, ++j) {
    while (n > 0 && kBinomials.c[n][k] > x) --n;
    positions[j] = n;
    x -= kBinomials.c[n][k];
  }
}

int16_t LDS2DataStep::ToSample(double y) {
  // Halves round upwards, so -2.5 becomes -2, and the lower limit is -32767, not -32768.
  return int16_t(std::clamp(std::floor(y + 0.5), -32767.0, 32767.0));
}

// All-pole lattice filter. Going down from the highest stage reads each state before it is
// overwritten, and s_ carries over to the next subframe and frame.
void LDS2DataStep::ApplyHeader(const double* e, double* out) {
  int n = order_;
  for (int j = 0; j < subframeSamples_; ++j) {
    double f = e[j] - k_[n - 1] * s_[n - 1];
    for (int m = n - 2; m >= 0; --m) {
      f -= k_[m] * s_[m];
      s_[m + 1] = s_[m] + k_[m] * f;
    }
    s_[0] = f;
    out[j] = f;
  }
}

void LDS2DataStep::Decode(const unsigned char* frame) {
  bytes_ = frame;
  // An empty mask makes the first GetBits load the frame's first byte.
  mask_ = 0;
  Fields f{};
  Split(f);
  for (int i = 0; i < order_; ++i) k_[i] = codebook_[i * codebookRow_ + f.coefficients[i]];
  const double* gains = type_ == 0 ? DS2StraightTwo : DS2CosineParabolic;
  const double* scales = type_ == 0 ? DS2ExponentTwo : DS2ExponentOne;
  const double* amplitudes = type_ == 0 ? DS2StraightThree : DS2StraightOne;
  const int s = subframeSamples_;
  double values[kMaxFrameSamples];
  int lag = 0;
  for (int t = 0; t < kSubframes; ++t) {
    int code = f.lags[t];
    if (t == 0) {
      lag = minLag_ + code;
    } else {
      // Later lags are coded relative to the previous one. In type 0, lag 100 opens the window 77
      // to 124, while lags above 162 use 139 to 186 and those below 59 use 36 to 83. In type 6
      // every branch comes to 45 + code.
      int h = lagRange_ / 2;
      if (lag > maxLag_ - h)
        lag = (maxLag_ - lagRange_ + 1 < minLag_ ? minLag_ : maxLag_ - lagRange_ + 1) + code;
      else if (lag - h + 1 >= minLag_)
        lag = lag - h + 1 + code;
      else
        lag = minLag_ + code;
    }
    double e[kMaxFrameSamples] = {};
    double g = gains[f.gains[t]];
    int d = std::max(lag, 1);
    // A lag shorter than the subframe repeats its last period: with lag 45, j = 45 doubles d to 90
    // and reads history index 255, as j = 0 did. The minimum of 1 for d keeps the doubling from
    // running forever.
    for (int j = 0; j < s; ++j) {
      while (j >= d) d *= 2;
      int at = kHistory + j - d;
      e[j] = at >= 0 && at < kHistory ? g * history_[at] : 0.0;
    }
    int positions[11];
    if (type_ == 0)
      StandardPositions(uint32_t(f.positions[t]), positions);
    else
      Type6Positions(f.positions[t], positions);
    double scale = scales[f.scales[t]];
    // A type-6 code at or above C(64, 11) yields position 64, just past the subframe, and that
    // pulse is dropped.
    for (int j = 0; j < pulses_; ++j)
      if (positions[j] < s) e[positions[j]] += scale * amplitudes[f.amplitudes[t][j]];
    // The history receives the unfiltered excitation, pulses included, because the next subframe
    // predicts from it.
    std::memmove(history_, history_ + s, sizeof(double) * size_t(kHistory - s));
    std::memcpy(history_ + kHistory - s, e, sizeof(double) * size_t(s));
    ApplyHeader(e, values + t * s);
  }
  outputCount_ = kSubframes * s;
  for (int j = 0; j < outputCount_; ++j) {
    // The running value stays unrounded, so rounding errors do not feed into later samples.
    deemphasis_ = 0.1 * deemphasis_ + values[j];
    output_[j] = ToSample(deemphasis_);
  }
  ++frames_;
}

bool LDS2DataStep::Read(const unsigned char* bytes, int count) {
  // Cleared first, so a call that only keeps bytes or refuses them offers no samples from an
  // earlier frame.
  outputCount_ = 0;
  if (!codebook_) return false;
  if (pending_ > 0) {
    if (pending_ + count != frameBytes_) return false;
    std::memcpy(partial_ + pending_, bytes, size_t(count));
    pending_ = 0;
    Decode(partial_);
    return true;
  }
  if (count == frameBytes_) {
    Decode(bytes);
    return true;
  }
  if (count <= 0 || count > frameBytes_) return false;
  std::memcpy(partial_, bytes, size_t(count));
  pending_ = count;
  return true;
}
