// The two views of a stereoscopic frame: one frame of a layout split into a left and a
// right image, two images combined into one frame, the anaglyph channel copies, and a
// pseudo-3D pair made from flat frames.
#pragma once

#include <cstdint>

#include "llib/graphics/image_buffer.h"

// 0 and 1 flat (as an output: the right, the left image), 2 and 3 side by side (right,
// left image in the left half), 4 and 5 over/under (right, left image on top), 6 and 7
// anaglyph (cyan-red, red-cyan); -1 not set.
using stereoformat_t = int32_t;

enum : stereoformat_t {
  kStereoNone = -1,
  kStereoFlatRight = 0,
  kStereoFlatLeft = 1,
  kStereoSideBySideRightFirst = 2,
  kStereoSideBySideLeftFirst = 3,
  kStereoOverUnderRightTop = 4,
  kStereoOverUnderLeftTop = 5,
  kStereoAnaglyphCyanRed = 6,
  kStereoAnaglyphRedCyan = 7,
};

inline bool LStereoIsSideBySide(stereoformat_t f) { return f == 2 || f == 3; }
inline bool LStereoIsOverUnder(stereoformat_t f) { return f == 4 || f == 5; }
inline bool LStereoIsAnaglyph(stereoformat_t f) { return f == 6 || f == 7; }
inline bool LStereoIsFlat(stereoformat_t f) { return f == 0 || f == 1; }

// The display name; empty for the flat layouts and any other value.
const char* LGetStereoscopicFormatDescription(stereoformat_t format);

// Channel masks.
enum : int { kStereoChannelBlue = 1, kStereoChannelGreen = 2, kStereoChannelRed = 4, kStereoChannelCyan = 3 };

// Both images four-byte BGRA of one size, else nothing is written: the masked channels
// copied, the others 0, alpha 255.
void LImageBufferExtractChannels(LImageBuffer& out, const LImageBuffer& in, int mask);
// All three four-byte BGRA of one size, else nothing is written: the masked channels from
// the second image, the others from the first, alpha 255.
void LImageBufferMergeChannels(LImageBuffer& out, const LImageBuffer& first, const LImageBuffer& second, int mask);

// A valid buffer is kept as it is; otherwise it is allocated in the format. True when it
// is valid afterwards.
bool LIPStereoAllocateOrAssert(LImageBuffer& buffer, const LImageFormat& format, const char* caller);

class LIPStereoMuxer {
public:
  LIPStereoMuxer() = default;
  virtual ~LIPStereoMuxer() = default;

  // Combines by outputFormat; false, with nothing written, for views of different
  // formats, an output that does not fit, a failed allocation or an unknown layout.
  bool MultiplexBuffers(LImageBuffer& frame, const LImageBuffer& left, const LImageBuffer& right) const;
  // The frame size combining views of this size gives.
  LImageFormat GetMultiplexedFormat(const LImageFormat& view) const;

  stereoformat_t outputFormat = kStereoNone;
};

class LIPStereo : public LIPStereoMuxer {
public:
  // Splits by inputFormat.
  bool ReadLeftRight(const LImageBuffer& frame, LImageBuffer& left, LImageBuffer& right) const;
  // A pseudo-3D pair from flat frames: the eyes differ by half a per cent of the width
  // and by the time between the frames. Only for the flat input layouts.
  bool ReadLeftRight(const LImageBuffer& current, const LImageBuffer& previous, LImageBuffer& left,
                     LImageBuffer& right) const;

  stereoformat_t inputFormat = kStereoNone;
};
