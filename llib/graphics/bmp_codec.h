// Windows bitmap files, read and written by our own code in two layers: the DIB layer
// (information header, colour table, pixel rows: 1 to 32 bits per pixel, RLE4, RLE8 and
// bit fields, core and extended headers) and the BMP layer, which adds the 14-byte file
// header. Readers work on memory and buffered file streams alike; writers write 24 or 32
// bits per pixel.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_encode_settings.h"

struct LCODEC_BMP_Header {
  uint16_t signature = 0;  // "BM", 0x4D42
  uint32_t fileSize = 0;
  uint32_t offset = 0;     // of the pixel data, from the signature
};

struct LCODEC_DIB_Header {
  uint32_t size = 0;
  uint32_t width = 0;
  int32_t height = 0;  // negative: the top row is stored first
  uint16_t planes = 0;
  uint16_t bitsPerPixel = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xResolution = 0;  // pixels per metre
  int32_t yResolution = 0;
  uint32_t coloursUsed = 0;
  uint32_t coloursImportant = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  uint32_t alphaMask = 0;
};

// One colour channel of a 16- or 32-bit pixel, by a mask whose bits need not be
// contiguous.
class LCODEC_DIB_MaskCode {
public:
  LCODEC_DIB_MaskCode& operator=(uint32_t newMask);
  bool Exists() const { return mask != 0; }
  // The masked bits scaled to 0-255.
  uint8_t Read(uint32_t value) const;

  int lowBit = 0;   // 33 while the mask is empty
  int highBit = 0;
  uint32_t mask = 0;

private:
  bool contiguous_ = false;
  uint64_t maximum_ = 0;
};

enum : uint32_t { kDIBCompressionNone = 0, kDIBCompressionRLE8 = 1, kDIBCompressionRLE4 = 2, kDIBCompressionBitFields = 3 };

template <class S>
struct LProcessBMPLoad {
  LProcessBMPLoad(S& s, LImageBuffer& target) : stream(s), image(target) {}
  LProcessResult HeaderLoad(LCODEC_BMP_Header& header);

  S& stream;
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;  // of the file, on success
};

template <class S>
struct LProcessDIBLoad {
  // pixelDataPosition: where the rows must begin (absolute), 0 for no check.
  LProcessDIBLoad(S& s, int64_t pixelDataPosition, LImageBuffer& target)
      : stream(s), pixelPosition(pixelDataPosition), image(target) {}
  LProcessResult HeaderLoad(LCODEC_DIB_Header& header);

  S& stream;
  int64_t pixelPosition;
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;
};

template <class S>
struct LProcessBMPSave {
  LProcessBMPSave(const LImageBuffer& source, const LCODEC_BMP_EncodeSettings& s, S& out)
      : image(source), settings(s), stream(out) {}
  LProcessResult HeaderSave(LCODEC_BMP_Header& header);

  const LImageBuffer& image;
  LCODEC_BMP_EncodeSettings settings;
  S& stream;
};

template <class S>
struct LProcessDIBSave {
  // outputFormat: 0 writes 32 bits per pixel, 1 writes 24.
  LProcessDIBSave(const LImageBuffer& source, int32_t format, S& out) : image(source), outputFormat(format), stream(out) {}
  LProcessResult HeaderSave(LCODEC_DIB_Header& header);

  const LImageBuffer& image;
  int32_t outputFormat;
  S& stream;
  int32_t coloursWritten = 0;
};

// 0 done, 1 stopped, 2 failed; no error text (the registry reports failures).
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessBMPLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessDIBLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessBMPSave<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessDIBSave<S>& job);
