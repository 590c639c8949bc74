/*
 * Turns 160-sample frames into GSM 06.10 parameters and back, and packs those parameters into
 * bytes. Encoding removes the offset, fits eight filter coefficients, filters the speech down to a
 * residual and codes that in four 40-sample subframes, each as a prediction from earlier output
 * plus 13 pulses. The encoder rebuilds the residual with the same base-class code as the decoder,
 * so both predict from the same dp_ history. Filter memory, history and coefficients carry over
 * between frames, so frames must pass through one object in order.
 */
#include "llib/media/gsm_codec.h"

#include <algorithm>
#include <cstring>

namespace {

// The standard's 16-bit operations, here without saturation: 32-bit results wrap
// modulo 2^32 (the same numbers two's-complement hardware gives, but defined).
inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
inline int32_t MultR(int32_t a, int32_t b) { return Wrap((int64_t(a) * b + 16384) >> 15); }
inline int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

constexpr int kLARBits[8] = {6, 6, 5, 5, 4, 4, 3, 3};
// The longest lag reaches 120 samples back, so the first subframe, at dp_ + kHistory, reads no
// earlier than dp_[0].
constexpr int kHistory = 120;
// A lag of at least 40 keeps dp[k - lag] before the current subframe, whose samples are stored
// only once it is complete.
constexpr int kMinLag = 40;
constexpr int kMaxLag = 120;

int ReadMSB(const unsigned char* p, int& bit, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i, ++bit) v = v << 1 | ((p[bit >> 3] >> (7 - (bit & 7))) & 1);
  return v;
}

int ReadLSB(const unsigned char* p, int& bit, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i, ++bit) v |= ((p[bit >> 3] >> (bit & 7)) & 1) << i;
  return v;
}

// Only sets bits and never clears them, so the target bits must already be zero.
void WriteLSB(unsigned char* p, int& bit, int n, int v) {
  for (int i = 0; i < n; ++i, ++bit)
    if ((v >> i) & 1) p[bit >> 3] = static_cast<unsigned char>(p[bit >> 3] | 1 << (bit & 7));
}

// The exponent and mantissa of a block maximum code, as the standard derives them.
void ExpMant(int xmaxc, int& exp, int& mant) {
  // Gives exp from -4 to 6 and mant from 0 to 7. Code 20 gives exp 1 and mant 12 - 8 = 4; for code
  // 3, mant grows 3, 7, 15 while exp falls to -2, ending at mant 7.
  exp = xmaxc > 15 ? (xmaxc >> 3) - 1 : 0;
  mant = xmaxc - (exp << 3);
  if (mant == 0) {
    exp = -4;
    mant = 7;
    return;
  }
  while (mant <= 7) {
    mant = mant << 1 | 1;
    --exp;
  }
  mant -= 8;
}

}  // namespace

void LGSMSubFrame::DecodeNormal(const unsigned char* frame, int& bit) {
  Nc = int16_t(ReadMSB(frame, bit, 7));
  bc = int16_t(ReadMSB(frame, bit, 2));
  Mc = int16_t(ReadMSB(frame, bit, 2));
  xmaxc = int16_t(ReadMSB(frame, bit, 6));
  for (int16_t& x : xMc) x = int16_t(ReadMSB(frame, bit, 3));
}

void LGSMSubFrame::DecodeWave(const unsigned char* block, int& bit) {
  Nc = int16_t(ReadLSB(block, bit, 7));
  bc = int16_t(ReadLSB(block, bit, 2));
  Mc = int16_t(ReadLSB(block, bit, 2));
  xmaxc = int16_t(ReadLSB(block, bit, 6));
  for (int16_t& x : xMc) x = int16_t(ReadLSB(block, bit, 3));
}

void LGSMSubFrame::EncodeWave(unsigned char* block, int& bit) const {
  WriteLSB(block, bit, 7, Nc);
  WriteLSB(block, bit, 2, bc);
  WriteLSB(block, bit, 2, Mc);
  WriteLSB(block, bit, 6, xmaxc);
  for (int16_t x : xMc) WriteLSB(block, bit, 3, x);
}

void LGSMFrame::DecodeNormal(const unsigned char* frame) {
  int bit = 4;
  for (int i = 0; i < 8; ++i) LARc[i] = int16_t(ReadMSB(frame, bit, kLARBits[i]));
  for (LGSMSubFrame& s : sub) s.DecodeNormal(frame, bit);
}

void LGSMFrame::DecodeWave1(const unsigned char* block) {
  int bit = 0;
  for (int i = 0; i < 8; ++i) LARc[i] = int16_t(ReadLSB(block, bit, kLARBits[i]));
  for (LGSMSubFrame& s : sub) s.DecodeWave(block, bit);
}

void LGSMFrame::DecodeWave2(const unsigned char* block) {
  int bit = 260;
  for (int i = 0; i < 8; ++i) LARc[i] = int16_t(ReadLSB(block, bit, kLARBits[i]));
  for (LGSMSubFrame& s : sub) s.DecodeWave(block, bit);
}

void LGSMFrame::EncodeWave1(unsigned char* block) const {
  std::memset(block, 0, kLGSMWaveBytes);
  int bit = 0;
  for (int i = 0; i < 8; ++i) WriteLSB(block, bit, kLARBits[i], LARc[i]);
  for (const LGSMSubFrame& s : sub) s.EncodeWave(block, bit);
}

void LGSMFrame::EncodeWave2(unsigned char* block) const {
  // The low half of byte 32 holds the first frame's last four bits; the high half must be zero
  // before WriteLSB ors into it. EncodeWave1 has to run first, as it clears the whole block.
  block[32] &= 0x0F;
  std::memset(block + 33, 0, kLGSMWaveBytes - 33);
  int bit = 260;
  for (int i = 0; i < 8; ++i) WriteLSB(block, bit, kLARBits[i], LARc[i]);
  for (const LGSMSubFrame& s : sub) s.EncodeWave(block, bit);
}

const int32_t LGSMBase::FAC[8] = {18432, 20480, 22528, 24576, 26624, 28672, 30720, 32768};
const int16_t LGSMBase::QLB[4] = {3277, 11469, 21299, 32767};
const int16_t LGSMBase::MAC[8] = {31, 31, 15, 15, 7, 7, 3, 3};
const int16_t LGSMBase::MIC[8] = {-32, -32, -16, -16, -8, -8, -4, -4};
const int16_t LGSMBase::B[8] = {0, 0, 2048, -2560, 94, -1792, -341, -1144};
const int16_t LGSMBase::A[8] = {20480, 20480, 20480, 20480, 13964, 15360, 8534, 9036};
const int32_t LGSMBase::XMCD[8] = {-28672, -20480, -12288, -4096, 4096, 12288, 20480, 28672};
const int32_t LGSMEncoder::NRFAC[8] = {29128, 26215, 23832, 21846, 20165, 18725, 17476, 16384};

void LGSMBase::ResetBase() {
  std::memset(prevLAR_, 0, sizeof prevLAR_);
  std::memset(dp_, 0, sizeof dp_);
}

void LGSMBase::RPEGridReconstruction(const LGSMSubFrame& sub, int32_t* dpp) {
  int exp = 0;
  int mant = 0;
  ExpMant(sub.xmaxc & 63, exp, mant);
  // Code 20 gives exp 1 and mant 4, so f = (26624 >> 5) - 1 = 831, and pulse code 7 then adds 727.
  // The masks keep the table indices in range for any field values, and k at most 3 + 36 = 39.
  int32_t f = (FAC[mant] >> (6 - exp)) - 1;
  int mc = sub.Mc & 3;
  for (int i = 0; i < 13; ++i) {
    int k = mc + 3 * i;
    dpp[k] = Wrap(int64_t(dpp[k]) + ((int64_t(f) * XMCD[sub.xMc[i] & 7] + 16384) >> 15));
  }
}

void LGSMBase::ReflectionCoefficientsFromLAR(const int16_t* LARc, int32_t rp[4][8]) {
  int32_t lar[8];
  for (int i = 0; i < 8; ++i) {
    // Code 42 of the first coefficient becomes 10 * 512 * 32768 / 20480 = 8192. Clamping the code
    // bounds the ratio, and with it each coefficient below 32768 in magnitude.
    int code = std::clamp<int>(LARc[i], 0, MAC[i] - MIC[i]);
    lar[i] = int32_t(((int64_t(code + MIC[i]) * 512 - B[i]) * 32768) / A[i]);
  }
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 8; ++i) {
      int32_t o = prevLAR_[i];
      int32_t n = lar[i];
      // The weights shift from old to new in quarters, so the filter changes gradually: going from
      // 8192 to 0, the four ranges use 6144, 4096, 2048 and 0.
      int32_t L = j == 0   ? (o >> 1) + ((n + o) >> 2)
                  : j == 1 ? (o >> 1) + (n >> 1)
                  : j == 2 ? ((o + n) >> 2) + (n >> 1)
                           : n;
      int32_t m = L < 0 ? -L : L;
      int32_t r = m < 11059 ? 2 * m : m < 20070 ? m + 11059 : (m >> 2) + 26112;
      rp[j][i] = L < 0 ? -r : r;
    }
  }
  std::memcpy(prevLAR_, lar, sizeof lar);
}

// The sample ranges whose coefficients interpolate between frames.
static constexpr int kRangeEnd[4] = {13, 27, 40, 160};

void LGSMEncoder::Reset() {
  ResetBase();
  prevX_ = 0;
  offsetAcc_ = 0;
  prevD_ = 0;
  std::memset(u_, 0, sizeof u_);
}

void LGSMEncoder::AutoCorrelation(const int32_t* s, int64_t* acf) {
  int shift = 2;
  for (int k = 0; k <= 8; ++k) {
    int64_t sum = 0;
    for (int i = k; i < kLGSMFrameSamples; ++i) {
      sum += (int64_t(s[i]) * s[i - k]) >> shift;
      // When a sum nears 2^30, it and the finished sums are halved and later products are shifted
      // one bit further. All entries thus share one scale, and only their ratios matter to the
      // recursion that follows.
      while (Abs64(sum) >= 0x3FFFFFFF) {
        sum >>= 1;
        for (int j = 0; j < k; ++j) acf[j] >>= 1;
        ++shift;
      }
    }
    acf[k] = sum;
  }
}

void LGSMEncoder::CalculateReflectionCoefficients(const int64_t* acf, int32_t* r) {
  // Silence has no energy to normalize, and the shift loop below would not end on zero.
  if (acf[0] <= 0) {
    std::fill(r, r + 8, 0);
    return;
  }
  int norm = 0;
  while ((acf[0] << norm) <= 0x3FFFFFFF) ++norm;
  int32_t ACF[9];
  for (int k = 0; k <= 8; ++k) ACF[k] = int32_t((acf[k] << norm) >> 16);
  int32_t P[9];
  int32_t K[9];
  for (int i = 0; i <= 8; ++i) P[i] = ACF[i];
  for (int i = 1; i <= 7; ++i) K[9 - i] = ACF[i];
  // Schur recursion: each pass takes one coefficient from P[1] / P[0], then removes its effect
  // from P and K for the next pass.
  for (int n = 1; n <= 8; ++n) {
    if (P[0] < (P[1] < 0 ? -P[1] : P[1]) || P[0] <= 0) {
      std::fill(r + n - 1, r + 8, 0);
      return;
    }
    int64_t q = int64_t(P[1]) * 32768 / P[0];
    // Positive correlation gives a negative coefficient: P[0] = 20000 and P[1] = 10000 give
    // -16384. The limit catches q = -32768, whose negation would be 32768.
    int32_t rn = q < -32767 ? 32767 : int32_t(-q);
    r[n - 1] = rn;
    if (n == 8) return;
    P[0] = Wrap(int64_t(P[0]) + MultR(P[1], rn));
    for (int m = 1; m <= 8 - n; ++m) {
      // Both updates need the old P[m + 1] and K[9 - m], so pm is computed before K changes.
      int32_t pm = Wrap(int64_t(P[m + 1]) + MultR(K[9 - m], rn));
      K[9 - m] = Wrap(int64_t(K[9 - m]) + MultR(P[m + 1], rn));
      P[m] = pm;
    }
  }
}

void LGSMEncoder::TransformtoLogAreaRatios(const int32_t* r, int16_t* LARc) {
  for (int i = 0; i < 8; ++i) {
    int32_t m = r[i] < 0 ? -r[i] : r[i];
    // The inverse of ReflectionCoefficientsFromLAR's three ranges.
    int32_t lar = m < 22118 ? m >> 1 : m < 31130 ? m - 11059 : (m - 26112) * 4;
    if (r[i] < 0) lar = -lar;
    // Rounds to steps of 512: a coefficient of 16384 has the ratio 8192, which gives (5120 + 256)
    // >> 9 = 10 and, less MIC, code 42.
    int32_t q = int32_t(((int64_t(A[i]) * lar) >> 15) + B[i] + 256) >> 9;
    q = std::clamp<int32_t>(q, MIC[i], MAC[i]);
    LARc[i] = int16_t(q - MIC[i]);
  }
}

// Lattice filter that replaces the speech in s by its residual. It runs on the quantized
// coefficients, the only ones the decoder can recover, so that ShortTermSynthesisFilter can undo
// it.
void LGSMEncoder::ShortTermAnalysisFilter(const int32_t rp[4][8], int32_t* s) {
  int k = 0;
  for (int j = 0; j < 4; ++j) {
    for (; k < kRangeEnd[j]; ++k) {
      int32_t di = s[k];
      int32_t sav = di;
      for (int i = 0; i < 8; ++i) {
        int32_t ui = u_[i];
        u_[i] = sav;
        sav = Wrap(int64_t(ui) + MultR(rp[j][i], di));
        di = Wrap(int64_t(di) + MultR(rp[j][i], ui));
      }
      s[k] = di;
    }
  }
}

void LGSMEncoder::CalculateLTPParameters(const int32_t* d, const int32_t* dp, LGSMSubFrame& sub) {
  int64_t dmax = 0;
  for (int k = 0; k < 40; ++k) dmax = std::max(dmax, Abs64(d[k]));
  int scal = 0;
  while (((dmax * 120) >> scal) > 65535) ++scal;
  int32_t wt[40];
  for (int k = 0; k < 40; ++k) wt[k] = d[k] >> scal;
  int64_t best = 0;
  int nc = kMinLag;
  for (int lag = kMinLag; lag <= kMaxLag; ++lag) {
    int64_t sum = 0;
    for (int k = 0; k < 40; ++k) sum += int64_t(wt[k]) * dp[k - lag];
    // The strict comparison keeps the shortest lag on ties; with no positive correlation the lag
    // stays 40 and the gain code becomes 0.
    if (sum > best) {
      best = sum;
      nc = lag;
    }
  }
  int64_t power = 0;
  for (int k = 0; k < 40; ++k) {
    int64_t v = dp[k - nc] >> 3;
    power += v * v;
  }
  // power comes from values divided by 8, so it is about 1/64 of the true energy; this brings the
  // correlation, already reduced by scal bits, to that scale.
  int64_t R = scal <= 6 ? best >> (6 - scal) : best << (scal - 6);
  sub.Nc = int16_t(nc);
  // The ratio R / power is compared with 0.2, 0.5 and 0.8: power 1000 and R 600 give code 2, which
  // QLB decodes as about 0.65.
  sub.bc = R <= power / 5 ? 0 : R <= power / 2 ? 1 : R <= power - power / 5 ? 2 : 3;
}

void LGSMEncoder::RPEGridSelectionAndQuantization(const int32_t* e, LGSMSubFrame& sub) {
  static constexpr int32_t H[11] = {-134, -374, 0, 2054, 5741, 8192, 5741, 2054, 0, -374, -134};
  int32_t x[40];
  for (int k = 0; k < 40; ++k) {
    int64_t sum = 0;
    for (int i = 0; i < 11; ++i) {
      int idx = k + i - 5;
      if (idx >= 0 && idx < 40) sum += int64_t(H[i]) * e[idx];
    }
    x[k] = int32_t(std::clamp<int64_t>((sum + 4096) >> 13, -32768, 32767));
  }
  int mc = 0;
  int64_t bestEnergy = -1;
  for (int m = 0; m < 4; ++m) {
    int64_t energy = 0;
    for (int i = 0; i < 13; ++i) energy += (int64_t(x[m + 3 * i]) * x[m + 3 * i]) >> 2;
    if (energy > bestEnergy) {
      bestEnergy = energy;
      mc = m;
    }
  }
  int32_t xM[13];
  int32_t xmax = 0;
  for (int i = 0; i < 13; ++i) {
    xM[i] = x[mc + 3 * i];
    xmax = std::max(xmax, xM[i] < 0 ? -xM[i] : xM[i]);
  }
  // Codes the maximum nearly logarithmically: for xmax 1000, e0 is 1 and xmaxc is 8 + (1000 >> 6)
  // = 23. A sample of -32768 would give 48 + 16 = 64, hence the limit of 63.
  int e0 = 0;
  while (e0 < 6 && ((xmax >> 9) >> e0) > 0) ++e0;
  int xmaxc = std::min(63, e0 * 8 + (xmax >> (e0 + 5)));
  int exp = 0;
  int mant = 0;
  ExpMant(xmaxc, exp, mant);
  sub.Mc = int16_t(mc);
  sub.xmaxc = int16_t(xmaxc);
  for (int i = 0; i < 13; ++i) {
    // With xmaxc 23 (exp 1, mant 7), a sample of 1000 gives 3 + 4 = 7 and -1000 gives -4 + 4 = 0,
    // the two outermost levels.
    int64_t q = (((int64_t(NRFAC[mant]) << (6 - exp)) * xM[i]) >> 27) + 4;
    sub.xMc[i] = int16_t(std::clamp<int64_t>(q, 0, 7));
  }
}

// Leaves the rebuilt residual in dp, not the true one, because the decoder has only the rebuilt
// one to predict from. The next subframe's lag search reads it, so subframes must be coded in
// order.
void LGSMEncoder::EncodeSubFrame(const int32_t* d, LGSMSubFrame& sub, int32_t* dp) {
  CalculateLTPParameters(d, dp, sub);
  int32_t dpp[40];
  int32_t e[40];
  for (int k = 0; k < 40; ++k) {
    dpp[k] = Wrap((int64_t(QLB[sub.bc]) * dp[k - sub.Nc] + 16384) >> 15);
    e[k] = Wrap(int64_t(d[k]) - dpp[k]);
  }
  RPEGridSelectionAndQuantization(e, sub);
  RPEGridReconstruction(sub, dpp);
  std::memcpy(dp, dpp, sizeof dpp);
}

void LGSMEncoder::EncodeFrame(const int* samples, LGSMFrame& frame) {
  int32_t s[kLGSMFrameSamples];
  for (int k = 0; k < kLGSMFrameSamples; ++k) {
    // A constant offset leaks away at 1/1024 per sample: a steady input of 1000 gives d = 1000,
    // then 999, 998 and slowly on down.
    int64_t acc = int64_t(offsetAcc_) + (int64_t(samples[k]) - prevX_) * 1024;
    prevX_ = samples[k];
    int32_t d = Wrap((acc + 512) >> 10);
    offsetAcc_ = Wrap(acc - d);
    // Pre-emphasis subtracts 880/1024 of the previous sample and the shift divides by 32; the last
    // loop of DecodeFrame reverses both.
    s[k] = Wrap((int64_t(d) - ((int64_t(prevD_) * 880 + 512) >> 10) + 16) >> 5);
    prevD_ = d;
  }
  int64_t acf[9];
  AutoCorrelation(s, acf);
  int32_t r[8];
  CalculateReflectionCoefficients(acf, r);
  TransformtoLogAreaRatios(r, frame.LARc);
  int32_t rp[4][8];
  ReflectionCoefficientsFromLAR(frame.LARc, rp);
  ShortTermAnalysisFilter(rp, s);
  for (int j = 0; j < 4; ++j) EncodeSubFrame(s + 40 * j, frame.sub[j], dp_ + kHistory + 40 * j);
  std::memmove(dp_, dp_ + kLGSMFrameSamples, kHistory * sizeof(int32_t));
}

void LGSMEncoder::EncodeWave1(const int* samples, unsigned char* block) {
  LGSMFrame frame;
  EncodeFrame(samples, frame);
  frame.EncodeWave1(block);
}

void LGSMEncoder::EncodeWave2(const int* samples, unsigned char* block) {
  LGSMFrame frame;
  EncodeFrame(samples, frame);
  frame.EncodeWave2(block);
}

void LGSMEncoder::EncodeWave(const int* samples, unsigned char* block) {
  EncodeWave1(samples, block);
  EncodeWave2(samples + kLGSMFrameSamples, block);
}

void LGSMDecoder::Reset() {
  ResetBase();
  msr_ = 0;
  std::memset(v_, 0, sizeof v_);
  lastLag_ = kMinLag;
}

void LGSMDecoder::DecodeSubFrame(const LGSMSubFrame& sub, int32_t* dp) {
  int nc = sub.Nc;
  // An out-of-range lag would read before dp_ or reach samples of this subframe that are not
  // stored yet, so the last valid lag is used, which is 40 after Reset.
  if (nc < kMinLag || nc > kMaxLag)
    nc = lastLag_;
  else
    lastLag_ = nc;
  int32_t dpp[40];
  for (int k = 0; k < 40; ++k) dpp[k] = Wrap((int64_t(QLB[sub.bc & 3]) * dp[k - nc] + 16384) >> 15);
  RPEGridReconstruction(sub, dpp);
  std::memcpy(dp, dpp, sizeof dpp);
}

void LGSMDecoder::ShortTermSynthesisFilter(const int32_t rp[4][8], const int32_t* wt, int32_t* sr) {
  int k = 0;
  for (int j = 0; j < 4; ++j) {
    for (; k < kRangeEnd[j]; ++k) {
      int32_t sri = wt[k];
      // Going from stage 7 down overwrites each v_[i + 1] only after its old value was used. Stage
      // 7 writes v_[8], hence the ninth entry.
      for (int i = 7; i >= 0; --i) {
        sri = Wrap(int64_t(sri) - MultR(rp[j][i], v_[i]));
        v_[i + 1] = Wrap(int64_t(v_[i]) + MultR(rp[j][i], sri));
      }
      sr[k] = v_[0] = sri;
    }
  }
}

void LGSMDecoder::DecodeFrame(const LGSMFrame& frame, int* out) {
  for (int j = 0; j < 4; ++j) DecodeSubFrame(frame.sub[j], dp_ + kHistory + 40 * j);
  int32_t rp[4][8];
  ReflectionCoefficientsFromLAR(frame.LARc, rp);
  int32_t sr[kLGSMFrameSamples];
  ShortTermSynthesisFilter(rp, dp_ + kHistory, sr);
  for (int k = 0; k < kLGSMFrameSamples; ++k) {
    msr_ = Wrap(((int64_t(msr_) * 880 + 512) >> 10) + int64_t(sr[k]) * 32);
    out[k] = msr_;
  }
  std::memmove(dp_, dp_ + kLGSMFrameSamples, kHistory * sizeof(int32_t));
}

void LGSMDecoder::DecodeFrameNormal(const unsigned char* frame, int* out) {
  LGSMFrame f;
  f.DecodeNormal(frame);
  DecodeFrame(f, out);
}

void LGSMDecoder::DecodeFrameWave(const unsigned char* block, int* out) {
  LGSMFrame f;
  f.DecodeWave1(block);
  DecodeFrame(f, out);
  f.DecodeWave2(block);
  DecodeFrame(f, out + kLGSMFrameSamples);
}
