// PC Paintbrush files: 1-bit and 8-bit pictures in one or three planes, raw or
// run-length coded, read into 24-bit images; written as 24 bits in three run-length
// coded planes.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"

struct LCODEC_PCX_Header {
  uint8_t manufacturer = 0;
  uint8_t version = 0;
  uint8_t encoding = 0;  // 0 raw, otherwise run-length
  uint8_t bitsPerPixel = 0;
  uint16_t xMinimum = 0;
  uint16_t yMinimum = 0;
  uint16_t xMaximum = 0;
  uint16_t yMaximum = 0;
  uint16_t xResolution = 0;  // dots per inch
  uint16_t yResolution = 0;
  uint8_t planes = 0;
  uint16_t bytesPerLine = 0;  // of one plane's line
};

template <class S>
struct LProcessPCXLoad {
  LProcessPCXLoad(S& s, LImageBuffer& target) : stream(s), image(target) {}
  LProcessResult HeaderLoad(LCODEC_PCX_Header& header);

  S& stream;
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;  // planes x bits per plane, on success
};

template <class S>
struct LProcessPCXSave {
  LProcessPCXSave(const LImageBuffer& source, S& out) : image(source), stream(out) {}

  const LImageBuffer& image;
  S& stream;
};

// One plane's line, run-length coded as its values arrive; runs never cross lines.
class LPCXRLEEncoder {
public:
  void Init(size_t capacity);
  void AppendValue(uint8_t value);
  void EncodeRun();
  // 0 written, 2 when the write fails.
  template <class S>
  LProcessResult WriteRow(S& stream);

  std::vector<uint8_t> bytes;
  size_t used = 0;
  size_t valueCount = 0;
  uint8_t runValue = 0;
  int runLength = 0;  // 0 while no run is open
};

// 0 done, 1 stopped, 2 failed; no error text (the registry reports failures).
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPCXLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPCXSave<S>& job);
