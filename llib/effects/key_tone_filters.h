// Per-pixel and position-dependent filters of the video effects: the chroma key (by luma
// or by chroma distance from a picked colour, table-driven), the two-colour threshold,
// the vignette, the border, the old-film grey and the noise. Rows are picture rows, top
// first, whatever a buffer's orientation.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/gui_color.h"
#include "llib/gen/process_interface.h"
#include "llib/gen/rand_fast.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"

class LWorkPool;

// 0 luma, 1 chroma, any other value: luma for a nearly grey key, else chroma.
using LImgProChromaKeyMode = int;

class LImgProChromaKey {
public:
  LImgProChromaKey(uint8_t red, uint8_t green, uint8_t blue, uint8_t lowTolerance, uint8_t highTolerance,
                   LImgProChromaKeyMode mode);

  void SetPickedColor(uint8_t red, uint8_t green, uint8_t blue);
  void SetMode(LImgProChromaKeyMode mode);
  bool IsLumaKeying() const { return luma_; }
  // Rebuilds the tables for the picked colour and the tolerances.
  void CalculateChromaKey();

  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const;
  void LPixApplyEffect(const LPFB8G8R8& source, LPFB8G8R8& destination) const;
  void LPixApplyEffect(const LPFB5G5R5X1& source, LPFB5G5R5X1& destination) const;
  void LPixApplyEffect(const LPFB5G5R5A1& source, LPFB5G5R5A1& destination) const;
  void LPixApplyEffect(const LPFB5G6R5& source, LPFB5G6R5& destination) const;

  // Any of the five formats, by the image's own; low 0 with high at most 1 keys nothing.
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) const;
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

  static int Luma(int red, int green, int blue);
  static int Cb(int red, int green, int blue);
  static int Cr(int red, int green, int blue);

private:
  bool KeysNothing() const { return low_ == 0 && high_ <= 1; }

  uint8_t red_ = 0, green_ = 0, blue_ = 0;
  uint8_t low_, high_;
  bool luma_ = true;
  LImgProChromaKeyMode mode_;
  std::vector<double> distance_, alphaFactor_;
};

// Above the threshold the second colour, else the first; alpha stays.
class LImgProTwoTone {
public:
  LImgProTwoTone(uint8_t threshold, const LGuiColorRef& first, const LGuiColorRef& second)
      : threshold_(threshold), first_(first), second_(second) {}
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const;
  template <class PF>
  void LPixApplyEffect(const PF& source, PF& destination) const;
  // The same as LPixApplyEffect on each pixel of the row in turn, in vector code.
  void ApplyRow(LPFB8G8R8A8* pixels, int width) const;
  // 32-bit rows split over the pool's threads (none: the caller's alone).
  void SetPool(LWorkPool* pool) { pool_ = pool; }
  // Formats 0 to 4 in place: 2 for an invalid image, 1 when stopped at the start.
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

private:
  uint8_t threshold_;
  LGuiColorRef first_, second_;
  LWorkPool* pool_ = nullptr;
};

class LImgProVignette {
public:
  void SetSize(double size) { size_ = size; }
  void SetStrength(double strength) { strength_ = strength; }
  void SetColor(const LGuiColorRef& colour) { colour_ = colour; }
  // Rows split over the pool's threads (none: the caller's alone); the same bytes either way.
  void SetPool(LWorkPool* pool) { pool_ = pool; }
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

private:
  double size_ = 0.3, strength_ = 1;
  LGuiColorRef colour_;
  LWorkPool* pool_ = nullptr;
};

class LImgProBorder {
public:
  void SetSize(double size) { size_ = size; }
  void SetColor(const LGuiColorRef& colour) { colour_ = colour; }
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

private:
  double size_ = 0.05;
  LGuiColorRef colour_;
};

// Grey dimmed to a brightness of 70 to 99 % drawn anew each call from its own generator.
class LImgProOldFilm {
public:
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image);
  // In one pass what ProcessImage and then RotateClipBuffer at angle 0 over (dx, dy, W + dx,
  // H + dy) give: the destination pixel (x, y) the grey of the source's (x + dx, y + dy), 0
  // where that lies outside, opaque black for a shift past the picture. The destination has
  // the source's format and size (else 2); rows in bands on the pool (null: the caller).
  LProcessResult ProcessShifted(LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source,
                                int dx, int dy, LWorkPool* pool);
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const;
  // The same as LPixApplyEffect on each pixel of the row in turn, in vector code.
  void ApplyRow(LPFB8G8R8A8* pixels, int width) const { GreyRow(pixels, pixels, width); }
  // ApplyRow from one row into another (which may be the same).
  void GreyRow(const LPFB8G8R8A8* from, LPFB8G8R8A8* to, int width) const;
  int GetBrightness() const { return brightness_; }
  void SetRandom(const LRandFast& random) { random_ = random; }

private:
  void DrawBrightness();

  int brightness_ = 100;
  uint8_t table_[256] = {};
  LRandFast random_;
};

// The same offset of amount - w % (2 amount) on blue, green and red; amount <= 0 changes
// nothing.
class LImgProNoise {
public:
  void SetAmount(int amount) { amount_ = amount; }
  void SetRandom(const LRandFast& random) { random_ = random; }
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const;
  // The same as LPixApplyEffect on each pixel of the row in turn, in vector code.
  void ApplyRow(LPFB8G8R8A8* pixels, int width) const;

private:
  int amount_ = 13;
  mutable LRandFast random_;
};
