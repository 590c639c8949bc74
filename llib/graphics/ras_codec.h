// Sun raster files: 1-, 8-, 24- and 32-bit pictures, with or without a colour map, raw or
// byte-encoded; written as raw 24-bit pictures. Readers work on memory and buffered file
// streams alike.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/codec_read_steps.h"
#include "llib/graphics/image_buffer.h"

struct LCODEC_RAS_Header {
  uint32_t magic = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 0;
  uint32_t length = 0;  // of the pixel data; not relied on
  uint32_t type = 0;    // 0 old, 1 standard, 2 byte-encoded, 3 red first
  uint32_t colourMapType = 0;
  uint32_t colourMapLength = 0;  // in bytes
};

enum : uint32_t { kRASMagic = 0x59A66A95, kRASTypeOld = 0, kRASTypeStandard = 1, kRASTypeByteEncoded = 2, kRASTypeRGB = 3 };

template <class S>
struct LProcessRASLoad {
  LProcessRASLoad(S& s, LImageBuffer& target) : stream(s), image(target), reader(s) {}
  LProcessResult HeaderLoad(LCODEC_RAS_Header& header);
  // One row's bytes, decoded for the byte-encoded type; false when the data runs short.
  bool ReadScanLineData(int type, unsigned char* row, unsigned long length);
  bool ReadLineRLEData(unsigned char* row, unsigned long length);
  // A set bit is black, a clear one white.
  static void ConvertMono2RGB(const unsigned char* bits, unsigned char* pixels, unsigned long width);

  S& stream;
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;  // 24 on success
  // A run may continue into the next row.
  unsigned long runLeft = 0;
  unsigned char runValue = 0;
  // Bytes taken from the stream but not yet used.
  size_t ReaderBuffered() const { return reader.Buffered(); }

private:
  LCodecByteReader<S> reader;
};

template <class S>
struct LProcessRASSave {
  LProcessRASSave(const LImageBuffer& source, S& out) : image(source), stream(out) {}
  LProcessResult HeaderSave(const LCODEC_RAS_Header& header);

  const LImageBuffer& image;
  S& stream;
};

// 0 done, 1 stopped, 2 failed; no error text (the registry reports failures).
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessRASLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessRASSave<S>& job);
