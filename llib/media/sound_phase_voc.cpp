#include "llib/media/sound_phase_voc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/media/find_peaks.h"
#include "llib/media/sound_reverse.h"
#include "llib/media/sound_speed.h"
#include "llib/media/unwrap_phase.h"

namespace {

// fmod(v + pi, 2 pi) brought to [-pi, pi), written with floor: the same but for rounding.
double PrincipalArgument(double v) { return v - 2 * M_PI * std::floor((v + M_PI) * (0.5 / M_PI)); }

int FrameBits(int rate) { return static_cast<int>(LFFT::GetBits(static_cast<unsigned long>(rate >> 5))); }

int64_t TruncToInt64(double v) {
  return v >= 9.2e18 ? INT64_MAX : v <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(v);
}

}  // namespace

LSoundSource LSPPhaseVoc::OpenSource(LSoundSource& input) {
  if (std::fabs(factor) > 8) return LSPSpeed(factor, 1, LSoundTime(), timeScaled).OpenSource(input);
  LSoundSource source = input;
  if (factor < 0) source = LSPReverse().OpenSource(source);
  return LSoundSource(new LSRCPhaseVoc(source, std::fabs(factor), timeScaled, 3, 50));
}

// A factor that is not a positive number plays at 1; the hop stays inside the buffer.
LSRCPhaseVoc::LSRCPhaseVoc(const LSoundSource& source, double factor, bool scaled, int hopShift, int)
    : LSoundProcessBase(source),
      x(std::isfinite(factor) && factor > 0 ? std::min(factor, 64.0) : 1),
      timeScaled(scaled),
      n(1 << FrameBits(source.GetSampleRate())),
      k(n / 2),
      hs(std::max(1, n >> hopShift)),
      ha(static_cast<int>(std::max(1L, std::lround(hs * x)))),
      fft(static_cast<unsigned long>(FrameBits(source.GetSampleRate()))),
      window(static_cast<unsigned long>(n)),
      timeWindow(static_cast<unsigned long>(n)),
      weighted(static_cast<unsigned long>(n)),
      capacity(std::max(5 * source.GetSampleRate(), 2 * n + ha)),
      readPosition(k),
      positionCorrection(k) {
  const int channels = GetChannels();
  int inputMax = source.GetMaxSample();
  SetMaxSample(inputMax > 1048575 ? kLSoundMaxSampleMix : 2 * inputMax);
  for (int j = 0; j < n; ++j) timeWindow[j] = j * window[j];
  // The frames are read between their centre and two output hops after it, where the
  // analysis window is at least 1/2: taken back out there, each frame holds the input at
  // its own level, and the cross-fade of two of them keeps it.
  unwindow.SetArraySize(size_t(n));
  for (int j = 0; j < n; ++j) unwindow[j] = window[j] > 0.01 ? 1 / window[j] : 0;
  buffer.SetArraySize(size_t(capacity) * channels);
  std::memset(buffer.GetData(), 0, size_t(capacity) * channels * sizeof(int));
  for (LArray<double>* a : {&magnitude, &phase, &frequency, &unwrapped, &gravity}) {
    a->SetArraySize(k + 1);
    std::memset(a->GetData(), 0, (k + 1) * sizeof(double));
  }
  for (LArray<int>* a : {&peaks, &regionStart, &region}) {
    a->SetArraySize(k + 1);
    std::memset(a->GetData(), 0, (k + 1) * sizeof(int));
  }
  chans.SetArraySize(channels);
  for (int c = 0; c < channels; ++c) {
    Chan& ch = chans[c];
    ch.frames[0].SetFrameLength(n);
    ch.frames[1].SetFrameLength(n);
    for (LArray<double>* a : {&ch.previousPhase, &ch.synthesisPhase, &ch.heldFrequency, &ch.heldMagnitude}) {
      a->SetArraySize(k);
      std::memset(a->GetData(), 0, k * sizeof(double));
    }
    for (LArray<int>* a : {&ch.previousPeaks, &ch.previousRegion}) {
      a->SetArraySize(k);
      std::memset(a->GetData(), 0, k * sizeof(int));
    }
    ch.transient.SetArraySize(k);
    std::memset(ch.transient.GetData(), 0, k);
  }
}

void LSRCPhaseVoc::ReadInput(int at, int frames) {
  const int channels = GetChannels();
  for (int done = 0; done < frames;) {
    int piece = std::min(frames - done, 8192);
    input.Get()->Read(buffer.GetData() + size_t(at + done) * channels, piece);
    done += piece;
  }
}

void LSRCPhaseVoc::Restart() {
  const int channels = GetChannels();
  start = 0;
  readPosition = k;
  const int f = k + ha, pre = n - f;
  // What lies in front of the first window is silence, also where the input starts.
  std::memset(buffer.GetData(), 0, size_t(std::min(f, capacity)) * channels * sizeof(int));
  if (pre > 0) {
    const int64_t p = input.GetPositionSample();
    if (p > 0) {
      if (p < f) {
        input.SeekSample(0);
        ReadInput(f - static_cast<int>(p), static_cast<int>(p));
      } else {
        input.SeekSample(p - f);
        ReadInput(0, f);
      }
    }
    ReadInput(f, pre);
  }
  NextBuffer();
  restartNeeded = false;
  positionCorrection = k;
}

void LSRCPhaseVoc::NextBuffer() {
  const int channels = GetChannels();
  start += ha;
  if (start + n > capacity) {
    if (n > ha)
      std::memmove(buffer.GetData(), buffer.GetData() + size_t(start) * channels,
                   size_t(n - ha) * channels * sizeof(int));
    start = 0;
  }
  ReadInput(start + n - ha, ha);
  const int* samples = buffer.GetData() + size_t(start) * channels;
  for (int c = 0; c < channels; ++c) {
    Chan& ch = chans[c];
    ch.current ^= 1;
    LFFTFrame& frame = ch.frames[ch.current];
    Analyse(frame, samples, c);
    const double* re = frame.GetReal();
    const double* im = frame.GetImaginary();
    for (int b = 0; b < k; ++b) {
      magnitude[b] = std::sqrt(re[b] * re[b] + im[b] * im[b]);
      phase[b] = std::atan2(im[b], re[b]);
    }
    FindPeaks(magnitude, k, peaks, peakCount, LdB<signed char>(-40));
    FindRegions(static_cast<unsigned char>(c));
    if (peakCount > 0) {
      ScaledVerticalPhaseLocking(&frame, static_cast<unsigned char>(c));
    } else {
      HorizontalPhaseLocking(&frame, static_cast<unsigned char>(c));
      ch.peakHistory = true;
    }
  }
  for (int c = 0; c < channels; c += 2)
    Resynthesise(chans[c].frames[chans[c].current],
                 c + 1 < channels ? &chans[c + 1].frames[chans[c + 1].current] : nullptr);
  // How alike the two frames are where the next hop fades from one to the other.
  for (int c = 0; c < channels; ++c) {
    Chan& ch = chans[c];
    const double* current = ch.frames[ch.current].GetReal() + k;
    const double* previous = ch.frames[ch.current ^ 1].GetReal() + k + hs;
    double both = 0, pp = 0, cc = 0;
    for (int j = 0; j < hs; ++j) {
      both += previous[j] * current[j];
      pp += previous[j] * previous[j];
      cc += current[j] * current[j];
    }
    ch.likeness = pp > 0 && cc > 0 ? std::clamp(both / std::sqrt(pp * cc), 0.0, 1.0) : 0;
  }
}

// The Hann-windowed frame (half shifted) and the same through the time-weighted window
// are real, so one complex transform gives both: X = (Z[k] + conj Z[N-k]) / 2 in the
// frame and T = (Z[k] - conj Z[N-k]) / 2i in `weighted`, for bins 0 to K.
void LSRCPhaseVoc::Analyse(LFFTFrame& frame, const int* samples, int c) {
  const int channels = GetChannels();
  double* re = frame.GetReal();
  double* im = frame.GetImaginary();
  for (int j = 0; j < n; ++j) {
    const int i = j < k ? j + k : j - k;
    const double v = double(samples[size_t(i) * channels + c]);
    re[j] = v * window[i];
    im[j] = v * timeWindow[i];
  }
  fft.DoFFT(frame);
  double* tr = weighted.GetReal();
  double* ti = weighted.GetImaginary();
  for (int b = 0; b <= k; ++b) {
    const int m = b == 0 ? 0 : n - b;
    const double a = re[b], bi = im[b], cr = re[m], d = im[m];
    re[b] = (a + cr) * 0.5;
    im[b] = (bi - d) * 0.5;
    tr[b] = (bi + d) * 0.5;
    ti[b] = (cr - a) * 0.5;
  }
}

// The inverse transforms of two channels' half spectra at once: their real signals come
// back as the real and imaginary parts of the transform of Y_a + i Y_b, each spectrum
// completed by conjugate symmetry. Then the half shift and the synthesis window.
void LSRCPhaseVoc::Resynthesise(LFFTFrame& a, LFFTFrame* b) {
  double* ar = a.GetReal();
  double* ai = a.GetImaginary();
  const double* br = b ? b->GetReal() : nullptr;
  const double* bi = b ? b->GetImaginary() : nullptr;
  ai[0] = ai[k] = 0;
  for (int j = k + 1; j < n; ++j) {
    const int m = n - j;
    const double yr = br ? br[m] : 0, yi = br ? -bi[m] : 0;
    ar[j] = ar[m] - yi;
    ai[j] = -ai[m] + yr;
  }
  for (int j = 0; j <= k; ++j) {
    const double yr = br ? br[j] : 0, yi = br && j != 0 && j != k ? bi[j] : 0;
    ar[j] -= yi;
    ai[j] += yr;
  }
  fft.DoInverseFFT(a);
  double* out[2] = {ar, b ? b->GetReal() : nullptr};
  if (b) std::memcpy(out[1], ai, size_t(n) * sizeof(double));
  for (double* o : out) {
    if (!o) continue;
    for (int j = 0; j < k; ++j) {
      const double low = o[j], high = o[j + k];
      o[j] = high * unwindow[j];
      o[j + k] = low * unwindow[j + k];
    }
  }
}

void LSRCPhaseVoc::FindRegions(unsigned char c) {
  Chan& ch = chans[c];
  for (int b = 0; b < k; ++b) {
    double centre = 2 * M_PI * b / n;
    frequency[b] = centre + PrincipalArgument(phase[b] - ch.previousPhase[b] - ha * centre) / ha;
  }
  regionStart[0] = 1;
  for (int i = 0; i + 1 < peakCount; ++i) {
    const int low = peaks[i], high = peaks[i + 1];
    int boundary = high;
    for (int b = low + 1; b < high; ++b) {
      if (std::fabs(frequency[b] - frequency[low]) < std::fabs(frequency[b] - frequency[high])) {
        boundary = b + 1;
        continue;
      }
      boundary = b;
      break;
    }
    regionStart[i + 1] = boundary;
  }
  regionStart[peakCount] = k;
  region[0] = -1;
  for (int b = 1; b < k; ++b) region[b] = -1;
  for (int r = 0; r < peakCount; ++r)
    for (int b = regionStart[r]; b < regionStart[r + 1]; ++b) region[b] = r;
}

void LSRCPhaseVoc::FindCOG(LFFTFrame* frame, unsigned char) {
  const double* xr = frame->GetReal();
  const double* xi = frame->GetImaginary();
  const double* tr = weighted.GetReal();
  const double* ti = weighted.GetImaginary();
  for (int r = 0; r < peakCount; ++r) {
    double e = 0, q = 0;
    for (int b = regionStart[r]; b < regionStart[r + 1]; ++b) {
      e += xr[b] * xr[b] + xi[b] * xi[b];
      q += xr[b] * tr[b] + xi[b] * ti[b];
    }
    gravity[r] = e > 0 ? q / (e * n) : 0;
  }
}

void LSRCPhaseVoc::HorizontalPhaseLocking(LFFTFrame* frame, unsigned char c) {
  Chan& ch = chans[c];
  double* re = frame->GetReal();
  double* im = frame->GetImaginary();
  for (int b = 1; b < k; ++b) {
    double theta = frequency[b] * hs + ch.synthesisPhase[b];
    re[b] = magnitude[b] * std::cos(theta);
    im[b] = magnitude[b] * std::sin(theta);
    ch.synthesisPhase[b] = PrincipalArgument(theta);
    ch.previousPhase[b] = phase[b];
  }
}

void LSRCPhaseVoc::ScaledVerticalPhaseLocking(LFFTFrame* frame, unsigned char c) {
  Chan& ch = chans[c];
  FindCOG(frame, c);
  if (ch.peakHistory) {
    std::memcpy(ch.previousPeaks.GetData(), peaks.GetData(), size_t(peakCount) * sizeof(int));
    std::memcpy(ch.previousRegion.GetData(), region.GetData(), size_t(k) * sizeof(int));
    ch.previousPeakCount = peakCount;
    ch.peakHistory = false;
  }
  UnwrapPhase(phase, unwrapped, k);
  const double beta = (double(hs) / ha) / 3 + 2.0 / 3;
  double* re = frame->GetReal();
  double* im = frame->GetImaginary();
  for (int r = 0; r < peakCount; ++r) {
    const int p = peaks[r];
    const int held = ch.previousRegion[p];
    const int q = held >= 0 && held < ch.previousPeakCount ? ch.previousPeaks[held] : p;
    const double centre = 2 * M_PI * p / n;
    const double peakFrequency = centre + PrincipalArgument(phase[p] - ch.previousPhase[q] - ha * centre) / ha;
    const double peakPhase = peakFrequency * hs + ch.synthesisPhase[q];
    // Later than the part of the frame that is heard (its centre to two output hops
    // after it): held back until it gets there, so that no pre-echo sounds first. A
    // region heard in this frame is not held, or a click it holds is never heard.
    const bool transient = gravity[r] > double(k + 2 * hs) / n;
    const bool restart = !transient && ch.transient[q];
    if (transient) ch.transient[p] = 1;
    // Faster than 1.5 a frame's heard part no longer meets the next one's: a transient
    // arriving where the fade between the frames lets less than half of it through (at 2
    // a click could vanish) is moved just far enough in for half, under an output hop.
    double shift = 0;
    if (restart && x > 1.5) {
      const double heard = (gravity[r] - 0.5) * n * beta;
      shift = std::clamp(heard, hs / 2.0, 1.5 * hs) - heard;
    }
    for (int b = regionStart[r]; b < regionStart[r + 1]; ++b) {
      double theta, m;
      if (transient) {
        theta = hs * ch.heldFrequency[b] + ch.synthesisPhase[b];
        m = ch.heldMagnitude[b];
      } else {
        theta = (unwrapped[b] - unwrapped[p]) * beta + peakPhase - 2 * M_PI * (b - p) / n * shift;
        m = magnitude[b];
      }
      re[b] = m * std::cos(theta);
      im[b] = m * std::sin(theta);
      // Kept within a turn: the same angle, and cos and sin stay quick and exact however long it plays.
      ch.synthesisPhase[b] = PrincipalArgument(theta);
      ch.previousPhase[b] = phase[b];
      ch.heldFrequency[b] = peakFrequency;
      ch.heldMagnitude[b] = magnitude[b];
    }
    if (restart) {
      for (int b = regionStart[r]; b < regionStart[r + 1]; ++b) ch.synthesisPhase[b] = ch.previousPhase[b] = 0;
      ch.transient[q] = 0;
    }
  }
  std::memcpy(ch.previousPeaks.GetData(), peaks.GetData(), size_t(peakCount) * sizeof(int));
  std::memcpy(ch.previousRegion.GetData(), region.GetData(), size_t(k) * sizeof(int));
  ch.previousPeakCount = peakCount;
}

void LSRCPhaseVoc::Read(int* out, int frames) {
  if (frames <= 0) return;
  if (restartNeeded) Restart();
  const int channels = GetChannels();
  for (int done = 0; done < frames;) {
    int available = k - readPosition;
    while (available <= 0) {
      NextBuffer();
      readPosition -= hs;
      available = k - readPosition;
    }
    const int m = std::min(frames - done, available);
    for (int c = 0; c < channels; ++c) {
      const Chan& ch = chans[c];
      const double* current = ch.frames[ch.current].GetReal() + hs + readPosition;
      const double* previous = ch.frames[ch.current ^ 1].GetReal() + 2 * hs + readPosition;
      int* to = out + size_t(done) * channels + c;
      // A linear fade keeps the level of frames that are alike; frames that are not
      // (noise, whose phases the vocoder changes) would lose up to 3 dB in the middle of
      // it, so the fade is raised there by as much as it lacks.
      const double rho = ch.likeness;
      for (int j = 0; j < m; ++j) {
        const double u = double(available - j) / hs;
        const double level = std::sqrt(u * u + (1 - u) * (1 - u) + 2 * u * (1 - u) * rho);
        to[size_t(j) * channels] = static_cast<int>((u * previous[j] + (1 - u) * current[j]) / level);
      }
    }
    readPosition += m;
    done += m;
  }
}

int64_t LSRCPhaseVoc::GetPositionSample() {
  const int64_t e = int64_t(readPosition) - k - positionCorrection;
  const int64_t p = input.GetPositionSample();
  int64_t result = timeScaled ? TruncToInt64(double(p) / x) + TruncToInt64(double(e) / x) : p + e;
  return result < 0 ? 0 : result;
}

int64_t LSRCPhaseVoc::GetEndSample() {
  const int64_t end = input.GetEndSample();
  if (input.IsStreaming()) return end - n;
  return timeScaled ? TruncToInt64(double(end) / x) : end;
}

void LSRCPhaseVoc::Seek(int64_t frame) {
  input.SeekSample(timeScaled ? TruncToInt64(double(frame) * x) : frame);
  Restart();
}

bool LSRCPhaseVoc::ControlMessage(int id, void* data) {
  if (id != kLSoundMsgConvertOffset || timeScaled || !data) return false;
  int32_t& value = *static_cast<int32_t*>(data);
  value = static_cast<int32_t>(std::trunc(double(value) * x));
  input.ControlMessage(id, data);
  return true;
}
