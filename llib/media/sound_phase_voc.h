// The speed change that keeps the pitch: a phase vocoder with peak-based (scaled) phase
// locking and transient handling. Each channel is analysed with a Hann-windowed FFT of
// N = about 1/32 s, the spectrum's peaks split it into regions whose phases advance
// together, regions whose energy sits late in the frame hold what they sounded before,
// and a frame without peaks advances every bin on its own. The input is read at the hop
// Ha = x Hs per frame and the output written at Hs, so it consumes x times what it makes.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/fft.h"
#include "llib/media/fft_frame.h"
#include "llib/media/fft_window.h"
#include "llib/media/hanning_window.h"
#include "llib/media/sound_process.h"

class LSPPhaseVoc : public LSoundProcess {
public:
  // A negative factor plays reversed; beyond 8 in size the granular speed change takes
  // over. timeScaled: positions, lengths and seeks are in output time.
  LSPPhaseVoc(double factor, bool timeScaled) : factor(factor), timeScaled(timeScaled) {}
  LSoundSource OpenSource(LSoundSource& input) override;

private:
  double factor;
  bool timeScaled;
};

class LSRCPhaseVoc : public LSoundProcessBase {
public:
  // factor above 0 (held at most 64; anything else plays at 1); Hs = N / 2^hopShift; the
  // last value is kept for callers that pass it.
  LSRCPhaseVoc(const LSoundSource& input, double factor, bool timeScaled, int hopShift, int unused);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override;
  int64_t GetEndSample() override;
  void Seek(int64_t frame) override;
  // Only an offset of output frames (6), when not time-scaled.
  bool ControlMessage(int id, void* data) override;
  // Analyses and resynthesises one frame of every channel.
  virtual void NextBuffer();

  int GetFrameSize() const { return n; }
  int GetOutputHop() const { return hs; }
  int GetInputHop() const { return ha; }

private:
  struct Chan {
    LFFTFrame frames[2];
    int current = 0;  // the frame of the newest resynthesis
    LArray<double> previousPhase, synthesisPhase, heldFrequency, heldMagnitude;
    LArray<int> previousPeaks, previousRegion;
    LArray<unsigned char> transient;
    int previousPeakCount = 0;
    bool peakHistory = true;
    double likeness = 1;  // the correlation of the two frames over the hop they are faded in
  };

  void Restart();
  void ReadInput(int at, int frames);
  void FindRegions(unsigned char channel);
  void Analyse(LFFTFrame& frame, const int* samples, int channel);
  void FindCOG(LFFTFrame* frame, unsigned char channel);
  void HorizontalPhaseLocking(LFFTFrame* frame, unsigned char channel);
  void ScaledVerticalPhaseLocking(LFFTFrame* frame, unsigned char channel);
  // b may be null (an odd channel count's last).
  void Resynthesise(LFFTFrame& a, LFFTFrame* b);

  double x;
  bool timeScaled;
  int n, k, hs, ha;
  LFFT fft;
  LHanningWindow window;
  LFFTCustomWindow timeWindow;  // j w[j]
  LArray<double> unwindow;      // 1 / w[j], 0 where w is near 0
  LFFTFrame weighted;           // bins 0 to K of the frame through the time-weighted window
  LArray<int> buffer;           // capacity frames of the input's channels
  int capacity;
  int start = 0;  // R, the first frame of the analysis window
  bool restartNeeded = true;
  int readPosition;
  int positionCorrection;
  LArray<double> magnitude, phase, frequency, unwrapped, gravity;
  LArray<int> peaks, regionStart, region;
  int peakCount = 0;
  LArray<Chan> chans;
};
