// LDVDSubEncoder: one DVD subpicture unit (SPU) from a one-rectangle bitmap subtitle:
// both fields run-length coded in 2-bit colours, then one control sequence that
// shows the rectangle at once with palette entry 0 and contrast 0 for all four
// colours (authoring patches those in later). Big-endian throughout.
#pragma once

#include <cstdint>

#include "llib/media/ffmpeg_types.h"

class LDVDSubEncoder {
public:
  // The unit's size, or -1 when the subtitle has not exactly one rectangle or the unit
  // does not fit capacity; nothing is ever written past capacity.
  static int Encode(uint8_t* out, int capacity, const AVSubtitle* subtitle);
  // Appends the run-length data of rows rows of width pixels, rows pitch bytes apart,
  // with the 2-bit colour of each pixel value from colours. False (out moved no
  // further than end) when the data does not fit.
  static bool EncodeRLE(uint8_t*& out, uint8_t* end, const uint8_t* pixels, int pitch, int width,
                        int rows, const uint8_t (&colours)[256]);
};
