// Private to platform/paint: JPEG 2000 files (JP2 boxes or a bare codestream) through
// OpenJPEG, which Qt's image plugins lack.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/paint/image_file.h"

namespace platform::paint {

// By the file's first bytes: the JP2 signature box or a codestream's SOC and SIZ markers.
bool IsJpeg2000File(ImageByteSource& source);
bool DecodeJpeg2000(ImageByteSource& source, ImageDecodeTarget& target, ImageFileProperties& properties);
// Straight-alpha BGRA rows, top row first; the alpha channel is written only when
// withAlpha. quality 100 (or -1) is lossless, lower values compress harder.
bool EncodeJpeg2000(const uint8_t* pixels, int width, int height, size_t stride, bool withAlpha, int quality,
                    std::vector<uint8_t>& out);

}  // namespace platform::paint
