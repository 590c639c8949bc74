// Wireless bitmap files (type 0: one bit a pixel, no compression). The reader makes a
// 24-bit black-and-white image; the writer reduces any image to black and white with a
// mix of random thresholds and a brightness-proportional pattern, drawn from a generator
// of its own so that one picture always gives the same file.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

template <class S>
struct LProcessWBMPLoad {
  LProcessWBMPLoad(S& s, LImageBuffer& target) : stream(s), image(target) {}

  S& stream;
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;  // 2 on success
};

template <class S>
struct LProcessWBMPSave {
  LProcessWBMPSave(const LImageBuffer& source, S& out) : image(source), stream(out) {}

  const LImageBuffer& image;
  S& stream;
};

// 0 read, 2 when the stream ends first or the value needs more than 32 bits (at most
// five bytes).
template <class S>
LProcessResult ReadMultiByteInteger(S& stream, uint32_t& value);
// 0 written, 2 when the value needs more than 28 bits or a write fails.
template <class S>
LProcessResult WriteMultiByteInteger(S& stream, uint32_t value);

// 0 done, 1 stopped, 2 failed; no error text (the registry reports failures).
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessWBMPLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessWBMPSave<S>& job);
