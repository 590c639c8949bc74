// TGA files: colour-mapped, true-colour and grey, raw or run-length encoded, read in any
// row and column order; written in the smallest of those forms, top row first, run-length
// encoded when that is smaller. Readers work on memory and buffered file streams alike.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/graphics/codec_read_steps.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_colour.h"

struct LCODEC_TGA_Header {
  uint8_t idLength = 0;
  uint8_t colourMapType = 0;
  uint8_t imageType = 0;  // low three bits the kind, 8 run-length
  uint16_t colourMapFirst = 0;
  uint16_t colourMapLength = 0;
  uint8_t colourMapEntrySize = 0;
  uint16_t xOrigin = 0;
  uint16_t yOrigin = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t pixelDepth = 0;
  uint8_t descriptor = 0;  // bits 0-3 alpha bits, 4 right to left, 5 top to bottom
};

template <class S>
struct LProcessTGALoad {
  LProcessTGALoad(S& s, LImageBuffer& target) : stream(s), image(target) {}
  // 2 when the data runs short, the image type is 16 or more, or a side is 0.
  LProcessResult HeaderLoad(LCODEC_TGA_Header& header);

  S& stream;
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;  // of the file, on success
};

template <class S>
struct LProcessTGASave {
  enum ImageType : uint8_t { kColourMapped = 1, kTrueColour = 2, kGrey = 3 };

  LProcessTGASave(const LImageBuffer& source, S& out) : image(source), stream(out) {}

  // Alpha present, all grey, and the distinct colours (as 0xAARRGGBB) sorted; the palette
  // is left empty when there are more than 256.
  static void GetPalette(const LImageBuffer& source, std::vector<uint32_t>& palette, bool& hasAlpha, bool& isGrey);
  // The length of the packet that starts the window of count pixels; run: whether it
  // repeats one pixel.
  static int GetPixelsInPacket(bool& run, const uint32_t* pixels, int count);
  LProcessResult HeaderSave(const LCODEC_TGA_Header& header);
  LProcessResult WritePalette(const std::vector<uint32_t>& palette, bool hasAlpha);

  const LImageBuffer& image;
  S& stream;
};

// 0 done, 1 stopped, 2 failed; no error text (the registry reports failures).
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessTGALoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessTGASave<S>& job);
