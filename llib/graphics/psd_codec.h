// Photoshop documents (version 1): the reader takes the flattened composite picture of a
// greyscale, indexed, RGB or CMYK file of 8 or 16 bits a channel, raw or PackBits coded,
// and ignores the layers. The high byte of a 16-bit sample is kept. The writer stores 8-bit
// RGB, PackBits coded while that is smaller, and an alpha channel as one layer as well.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

struct LCODEC_PSD_Header {
  uint32_t signature = 0;  // "8BPS"
  uint16_t version = 0;
  uint8_t reserved[6] = {};
  uint16_t channels = 0;
  uint32_t height = 0;
  uint32_t width = 0;
  uint16_t depth = 0;  // bits a channel
  uint16_t mode = 0;   // 1 greyscale, 2 indexed, 3 RGB, 4 CMYK
};

// PackBits, or one literal run for raw data; row boundaries do not matter to it.
template <class S>
class LPSDDecoder {
public:
  LPSDDecoder(S& s, bool sixteenBit) : stream(s), wide(sixteenBit) {}
  // A raw plane: count bytes read as they stand.
  void SetLiteral(uint64_t count) { remaining = int64_t(count); }
  void SetPackBits(bool packBits) { runLength = packBits; }
  // false when the data ends first.
  bool Get(uint8_t& value);
  // count bytes as Get gives them, in runs.
  bool GetBytes(uint8_t* out, size_t count);
  // count samples as operator() gives them.
  bool GetRow(uint8_t* values, uint32_t count);
  // One sample: its high byte.
  bool operator()(uint8_t& value) {
    uint8_t low = 0;
    return Get(value) && (!wide || Get(low));
  }

  S& stream;
  bool wide;
  bool runLength = false;
  int64_t remaining = 0;  // positive: literal bytes still to read; negative: repeats still to give
  uint8_t repeated = 0;
};

template <class S>
struct LProcessPSDLoad {
  LProcessPSDLoad(S& s, LImageBuffer& target) : stream(s), image(target) {}
  LProcessResult HeaderLoad(LCODEC_PSD_Header& header);
  // Skips a section of a 32-bit length; false when it cannot.
  bool SkipDataSection();
  LProcessResult ReadPalette();

  S& stream;
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;  // depth x channel count, on success
  uint8_t palette[256][3] = {};
};

template <class S>
struct LProcessPSDSave {
  LProcessPSDSave(const LImageBuffer& source, S& out) : image(source), stream(out) {}
  // The header and the empty colour and resource sections; false when a write fails.
  bool HeaderSave(bool alpha);

  const LImageBuffer& image;
  S& stream;
};

// PackBits of a plane of width x rows bytes into out, which has room for width x rows
// bytes: one 16-bit big-endian byte count a row, then the rows' runs; size is what out
// holds then. Sets storeRaw instead once the data would not come out smaller than the
// plane, or when the width is 4 or less; does nothing when storeRaw is set already.
// 0 done, 1 stopped.
LProcessResult CompressChannel(LProcessInterface& process, const uint8_t* plane, uint32_t width, uint32_t rows,
                               uint8_t* out, uint64_t& size, bool& storeRaw);

// 0 done, 1 stopped, 2 failed; no error text (the registry reports failures).
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPSDLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPSDSave<S>& job);
