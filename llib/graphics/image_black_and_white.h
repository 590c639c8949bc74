// Turning images grey: each pixel's red, green and blue become (76 red + 155 green +
// 25 blue) / 256, alpha kept; 16-bit pixels are widened, greyed and narrowed back.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"

class LImageProcessBlackAndWhite {
public:
  static constexpr uint8_t Grey(unsigned red, unsigned green, unsigned blue) {
    return uint8_t((76 * red + 155 * green + 25 * blue) / 256);
  }
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const;
  void LPixApplyEffect(const LPFB8G8R8& source, LPFB8G8R8& destination) const;
  void LPixApplyEffect(const LPFB5G6R5& source, LPFB5G6R5& destination) const;
  void LPixApplyEffect(const LPFB5G5R5A1& source, LPFB5G5R5A1& destination) const;
  void LPixApplyEffect(const LPFB5G5R5X1& source, LPFB5G5R5X1& destination) const;
};

// In place, silently, for pixel formats 0 to 4; other images stay as they are.
void LApplyImageProcess(LImageBuffer& image, const LImageProcessBlackAndWhite& operation);
// From the source's format 0 to 4 into a destination of its size and format; 2 for
// other formats.
LProcessResult LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source,
                                  const LImageProcessBlackAndWhite& operation, LProcessInterface& process);
