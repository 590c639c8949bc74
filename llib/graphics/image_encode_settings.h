// LImageEncodeSettings: the settings handed to every still-image save, one record per
// configurable codec (JPEG, JPEG 2000, BMP, PNM, WebP); each codec reads its own.
#pragma once

#include <cstdint>

#include "llib/graphics/pixel_colour.h"

// Holds plain values with defaults, so a default-constructed LImageEncodeSettings can go straight
// to a save. Only the JPEG quality is range-checked, in its setter; the other records keep what
// their constructors receive and have no setters, so changing one means assigning a whole new
// record.
class LCODEC_JPEG_EncodeSettings {
public:
  // 0 to 100; anything else stores 100.
  void SetQuality(int32_t value) { quality_ = value >= 0 && value <= 100 ? value : 100; }
  int32_t GetQuality() const { return quality_; }

private:
  int32_t quality_ = 100;
};

class LCODEC_JPEG2000_EncodeSettings {
public:
  LCODEC_JPEG2000_EncodeSettings() = default;
  // Neither value is checked here: an out-of-range quality is kept and handed on as it is.
  LCODEC_JPEG2000_EncodeSettings(int32_t mode, int32_t quality) : mode_(mode), quality_(quality) {}
  int32_t GetMode() const { return mode_; }
  int32_t GetQuality() const { return quality_; }

private:
  int32_t mode_ = 1;
  int32_t quality_ = 90;
};

class LCODEC_BMP_EncodeSettings {
public:
  static constexpr int32_t kPixelFormat24 = 0;
  static constexpr int32_t kPixelFormat32 = 1;

  LCODEC_BMP_EncodeSettings() = default;
  LCODEC_BMP_EncodeSettings(int32_t pixelFormat, const LPixelColour& background)
      : pixelFormat_(pixelFormat), background_(background) {}
  // 0 writes 24 bits per pixel, 1 writes 32.
  int32_t GetPixelFormat() const { return pixelFormat_; }
  const LPixelColour& GetBackgroundColour() const { return background_; }

private:
  int32_t pixelFormat_ = kPixelFormat24;
  // All four channels at 255: opaque white unless the caller chooses otherwise.
  LPixelColour background_ = LPixelColour(255, 255, 255, 255);
};

class LCODEC_PNM_EncodeSettings {
public:
  LCODEC_PNM_EncodeSettings() = default;
  LCODEC_PNM_EncodeSettings(int32_t fileType, int32_t threshold) : fileType_(fileType), threshold_(threshold) {}
  // 0 to 5 for P1 to P6.
  int32_t GetFileType() const { return fileType_; }
  int32_t GetThreshold() const { return threshold_; }

private:
  // The stored number is one below the P number, so the default 5 means P6.
  int32_t fileType_ = 5;
  int32_t threshold_ = 32;
};

class LCODEC_WEBP_EncodeSettings {
public:
  LCODEC_WEBP_EncodeSettings() = default;
  explicit LCODEC_WEBP_EncodeSettings(int32_t quality) : quality_(quality) {}
  int32_t GetQuality() const { return quality_; }

private:
  int32_t quality_ = 90;
};

// A save reads just the member that matches its codec; PNG, TIFF, GIF and others without a member
// here take nothing from it.
struct LImageEncodeSettings {
  LCODEC_JPEG_EncodeSettings jpeg;
  LCODEC_JPEG2000_EncodeSettings jpeg2000;
  LCODEC_BMP_EncodeSettings bmp;
  LCODEC_PNM_EncodeSettings pnm;
  LCODEC_WEBP_EncodeSettings webp;
};
