// The high-pass sound effect: a second-order recursive filter (the cookbook high-pass,
// 2Q = 1.414) in Q24 fixed point, one state per channel. Products are full 64-bit and the
// part of each output below one step is carried into the next: the recursion's gain near
// DC is huge at low cut-offs, and rounding each output alone would hold it far off zero. Its process has no parameters
// of its own: the cut-off comes with the clip's effect item and is not saved.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/sound_process.h"
#include "llib/media/sound_source_transparent.h"

class LHighPassIIR2 {
public:
  // A cut-off below 1 is 10 Hz, a rate below 1 is 44,100 Hz, and a cut-off above 0.49 of
  // the rate is taken there, where the filter is still stable.
  LHighPassIIR2(int cutOff, int sampleRate, unsigned char channels);

  void Rebuild();
  // Filters frames x channels interleaved samples in place.
  void ApplyFilter(int* buffer, int frames);
  void Clear();

  int32_t GetA1() const { return a1; }
  int32_t GetA2() const { return a2; }
  int32_t GetB0() const { return b0; }
  int32_t GetB1() const { return b1; }
  int GetCutOff() const { return cutOff; }
  int GetSampleRate() const { return sampleRate; }

private:
  struct ChanPersistData {
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int64_t carried = 0;  // below one step of y, in Q24
  };

  int32_t a1 = 0, a2 = 0, b0 = 0, b1 = 0;
  std::vector<ChanPersistData> states;
  unsigned char channels;
  int cutOff;
  int sampleRate;
};

class LSRCHighPassIIR2 : public LSoundProcessBase {
public:
  LSRCHighPassIIR2(const LSoundSource& input, int cutOff);

  void Read(int* buffer, int frames) override;
  void Seek(int64_t frame) override;

  const LHighPassIIR2& GetFilter() const { return filter; }

private:
  LHighPassIIR2 filter;
};

class LSPHighPassIIR2 : public LSoundProcess {
public:
  explicit LSPHighPassIIR2(int cutOffHz) : cutOff(cutOffHz) {}

  LSoundSource OpenSource(LSoundSource& input) override;
  LPtr<LSoundProcess> GetNewCopy() const override;

  int GetCutOff() const { return cutOff; }
  LSRCHighPassIIR2* GetLastSource() const { return holder.Get(); }

private:
  int cutOff;
  LSoundSourceTransparent<LSRCHighPassIIR2> holder;
};
