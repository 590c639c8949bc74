// The opening records of a Flash file, which the decoding manager reads itself:
// the libraries find neither a duration nor a seek point in such files.
#pragma once

#include <cstdint>

#include "llib/unix/file_ref.h"

// At offset 0, little-endian.
struct LSWFHeader {
  char signature[3] = {};
  bool compressed = false;  // the signature is not "FWS"
  uint8_t version = 0;
  uint32_t fileLength = 0;

  // False only when the signature's three bytes cannot be read.
  bool Read(LReadFileRef& file);
};

// At offset 8: the frame rectangle (its first byte's top 5 bits give the width N of
// each of its four fields), the rate in 8.8 fixed point and the frame count. In a
// compressed file these bytes are compressed data, read as they are.
struct LSWFMovieHeader {
  uint8_t rectangleFirst = 0;
  uint8_t rectangleRest[16] = {};  // ceil((4N - 3) / 8) bytes, at most 16
  uint16_t frameRate = 0;
  uint16_t frameCount = 0;

  // False when the rectangle's bytes cannot all be read.
  bool Read(LReadFileRef& file);
  // High byte + low byte / 255; 25 when the field is 0.
  double GetFramesPerSecond() const;
};
