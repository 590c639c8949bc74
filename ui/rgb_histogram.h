// QMRGBHistograms: how many pixels of a picture have each level (0..255) of red, of green,
// of blue, and of their average, the composite. Counted in one pass over the picture as it
// is stored, whatever its size, checking every 100 pixels whether the work is to stop.
#pragma once

#include <array>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

struct QMRGBHistograms {
  std::array<int, 256> composite{};
  std::array<int, 256> red{};
  std::array<int, 256> green{};
  std::array<int, 256> blue{};

  // False (the counts then partial) when the process asked to stop or the image is invalid.
  bool Count(const LImageBuffer& image, LProcessInterface& process);
};
