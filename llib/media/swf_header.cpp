/*
 * Reads the opening records of a Flash file in sequence: LSWFHeader takes 3 + 5 bytes, which
 * leaves the file at offset 8, where LSWFMovieHeader goes on.
 */
#include "llib/media/swf_header.h"

#include <cstring>

bool LSWFHeader::Read(LReadFileRef& file) {
  if (file._Read(signature, 3) != 3) return false;
  compressed = std::memcmp(signature, "FWS", 3) != 0;
  uint8_t rest[5] = {};
  file._Read(rest, 5);
  version = rest[0];
  fileLength = uint32_t(rest[1]) | uint32_t(rest[2]) << 8 | uint32_t(rest[3]) << 16 | uint32_t(rest[4]) << 24;
  return true;
}

bool LSWFMovieHeader::Read(LReadFileRef& file) {
  if (file._Read(&rectangleFirst, 1) != 1) return false;
  int bits = rectangleFirst >> 3;
  // Three of the 4N bits sit in the first byte: N = 15 leaves 57 bits, so 8 bytes, and the largest
  // N, 31, leaves 121 bits, which fill all 16 bytes of rectangleRest.
  size_t rest = bits == 0 ? 0 : size_t((4 * bits - 3 + 7) / 8);
  if (rest > 0 && file._Read(rectangleRest, rest) != rest) return false;
  uint8_t numbers[4] = {};
  file._Read(numbers, 4);
  frameRate = uint16_t(numbers[0] | numbers[1] << 8);
  frameCount = uint16_t(numbers[2] | numbers[3] << 8);
  return true;
}

double LSWFMovieHeader::GetFramesPerSecond() const {
  if (frameRate == 0) return 25.0;
  return double(frameRate >> 8) + double(frameRate & 0xFF) / 255.0;
}
