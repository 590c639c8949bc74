// Frames for the preview-cache tests and benchmarks: smooth colour patterns that move
// with the frame number, with an alpha that varies across the picture (or one value).
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "llib/media/video_frame.h"

namespace cachetest {

// alpha -1: varying; else that value everywhere.
inline void MakeFrame(LVideoFrame& frame, int width, int height, int index, int alpha = -1) {
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, width, height), index * 40);
  for (int y = 0; y < height; ++y) {
    unsigned char* pixel = frame.image.GetPictureRow(y);
    for (int x = 0; x < width; ++x, pixel += 4) {
      pixel[0] = static_cast<unsigned char>(255 * (x + y) / (width + height));
      pixel[1] = static_cast<unsigned char>(128 + 100 * std::cos((y + index) / 15.0));
      pixel[2] = static_cast<unsigned char>(128 + 100 * std::sin((x + 2 * index) / 20.0));
      pixel[3] = alpha >= 0 ? static_cast<unsigned char>(alpha)
                            : static_cast<unsigned char>(128 + 120 * std::sin((x + y + 3 * index) / 25.0));
    }
  }
}

// The colour as a binary PPM and the alpha as a binary PGM, for ImageMagick.
inline std::string ColourPPM(const LVideoFrame& frame) {
  const int width = frame.image.GetWidth(), height = frame.image.GetHeight();
  std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    const unsigned char* pixel = frame.image.GetPictureRow(y);
    for (int x = 0; x < width; ++x, pixel += 4) bytes += {char(pixel[2]), char(pixel[1]), char(pixel[0])};
  }
  return bytes;
}

inline std::string AlphaPGM(const LVideoFrame& frame) {
  const int width = frame.image.GetWidth(), height = frame.image.GetHeight();
  std::string bytes = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    const unsigned char* pixel = frame.image.GetPictureRow(y);
    for (int x = 0; x < width; ++x, pixel += 4) bytes += char(pixel[3]);
  }
  return bytes;
}

// The largest difference of one channel (0-2 colour, 3 alpha) between two frames.
inline int MaxDifference(const LVideoFrame& a, const LVideoFrame& b, int channel) {
  int worst = 0;
  for (int y = 0; y < a.image.GetHeight(); ++y) {
    const unsigned char* p = a.image.GetPictureRow(y);
    const unsigned char* q = b.image.GetPictureRow(y);
    for (int x = 0; x < a.image.GetWidth(); ++x) {
      const int d = std::abs(int(p[4 * x + channel]) - int(q[4 * x + channel]));
      if (d > worst) worst = d;
    }
  }
  return worst;
}

}  // namespace cachetest
