// Fades a main source in from a second source over its first N frames and out into the
// second source over its last N frames. With a silent second source (an error source)
// it fades the edges of a sound in and out; the copy pump uses it so. Gains are floats,
// fade-in i / N and fade-out 1 - i / N.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/sound_process.h"

class LSPCrossMix : public LSoundProcess {
public:
  LSPCrossMix(const LSoundSource& second, int frames) : secondSource(second), length(frames) {}
  LSoundSource OpenSource(LSoundSource& main) override;

private:
  LSoundSource secondSource;
  int length;
};

class LSRCCrossMix : public LSoundProcessBase {
public:
  // A length below 1 mixes nothing. The stage counts what it delivered from here on and
  // reads up to the main source's end.
  LSRCCrossMix(const LSoundSource& second, const LSoundSource& main, int frames);

  void Read(int* buffer, int frames) override;

private:
  static constexpr int kPiece = 8192;

  // Reads n frames of both sources into the working buffers, unfilled samples silent.
  void ReadBoth(int n);
  // One piece of the request; the frames delivered, 0 at the main source's end.
  int ReadPiece(int* buffer, int frames);

  LSoundSource second;
  int length;  // N
  LArray<float> fadeIn;
  LArray<float> fadeOut;
  int64_t delivered = 0;  // 64-bit: a long export passes 2^31 frames
  LArray<int> mainWork;
  LArray<int> secondWork;
};
