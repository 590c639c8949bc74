// The moving test pictures of the encoding benchmarks: picture index of a smooth
// pattern with fine detail, as planar YUV 4:2:0 in a frame and appended to the raw
// file that the ffmpeg peer reads.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>

#include "llib/media/video_frame.h"

namespace benchtools {

inline void MakeMovingPicture(LVideoFrame& frame, int width, int height, int index,
                              std::ofstream& raw) {
  frame.SetFrame(LImageFormat(LPF_YUV420P, width, height), 40 * index);
  LImageBuffer& image = frame.image;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.GetPictureRow(y);
    for (int x = 0; x < width; ++x)
      row[x] =
          uint8_t(128 + 80 * std::sin((x + 6 * index) / 40.0) * std::cos((y - 3 * index) / 55.0) +
                  ((x * y + index) & 7));
    raw.write(reinterpret_cast<const char*>(row), width);
  }
  for (uint8_t* plane : {image.GetFirstScanLineU(), image.GetFirstScanLineV()}) {
    uint32_t stride = plane == image.GetFirstScanLineU() ? image.GetStrideU() : image.GetStrideV();
    for (int y = 0; y < height / 2; ++y) {
      uint8_t* row = plane + size_t(y) * stride;
      for (int x = 0; x < width / 2; ++x)
        row[x] = uint8_t(128 + 40 * std::sin((x + y + 2 * index) / 30.0));
      raw.write(reinterpret_cast<const char*>(row), width / 2);
    }
  }
}

}  // namespace benchtools
