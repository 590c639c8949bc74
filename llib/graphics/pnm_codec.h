// Portable anymap files, P1 to P6 (bitmap, grey and colour, as text or raw), read into
// 8-bit colour whatever their depth and written at maxval 255. Readers work on memory
// and buffered file streams alike.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/codec_read_steps.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_encode_settings.h"

enum LPNM_FileType : int32_t {
  kPNMBitmapText = 0,  // P1
  kPNMGreyText = 1,    // P2
  kPNMColourText = 2,  // P3
  kPNMBitmapRaw = 3,   // P4
  kPNMGreyRaw = 4,     // P5
  kPNMColourRaw = 5,   // P6
};

template <class S>
struct LProcessPNMLoad {
  LProcessPNMLoad(S& s, LImageBuffer& target) : stream(s), image(target), reader(s) {}

  bool ReadFileType(LPNM_FileType& type);
  // false only when the data ends inside a comment.
  bool SkipWhitespaceOrComment();
  bool SkipSingleWhitespace();
  // false without a digit, or for a number above INT_MAX.
  bool ReadNumberASCII(int& value);

  LProcessResult ReadPixelsPBMASCII(LProcessInterface& process, LImageBuffer& target);
  LProcessResult ReadPixelsPGMASCII(LProcessInterface& process, LImageBuffer& target, int maxval);
  LProcessResult ReadPixelsPPMASCII(LProcessInterface& process, LImageBuffer& target, int maxval);
  LProcessResult ReadPixelsPBMRaw(LProcessInterface& process, LImageBuffer& target);
  LProcessResult ReadPixelsPGMRaw8bpp(LProcessInterface& process, LImageBuffer& target, int maxval);
  LProcessResult ReadPixelsPGMRaw16bpp(LProcessInterface& process, LImageBuffer& target, int maxval);
  LProcessResult ReadPixelsPPMRaw24bpp(LProcessInterface& process, LImageBuffer& target, int maxval);
  LProcessResult ReadPixelsPPMRaw48bpp(LProcessInterface& process, LImageBuffer& target, int maxval);

  S& stream;
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;  // of the file: 1, 8, 16, 24 or 48
  // Bytes taken from the stream but not yet used.
  size_t ReaderBuffered() const { return reader.Buffered(); }

private:
  LProcessResult ReadRawRows(LProcessInterface& process, LImageBuffer& target, int maxval, int samples,
                             int sampleBytes);
  LCodecByteReader<S> reader;
};

template <class S>
struct LProcessPNMSave {
  LProcessPNMSave(const LImageBuffer& source, const LCODEC_PNM_EncodeSettings& s, S& out)
      : image(source), settings(s), stream(out) {}

  const LImageBuffer& image;
  LCODEC_PNM_EncodeSettings settings;
  S& stream;
};

// 0 done, 1 stopped, 2 failed; no error text (the registry reports failures).
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPNMLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessPNMSave<S>& job);
