// The mask transitions: wipes, reveals, splits, fans, radials, shapes, checker board,
// squares, dissolves and lines, blended through a grey mask of the frame's size. A
// mask is made on the first frame and kept; drawn masks are cached as PNG files in the
// user's "TransitionMasks" folder, so a random one repeats once it has been made, all but
// the shapes, which are drawn sooner than such a file loads.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/effects/video_transition.h"
#include "llib/unix/file.h"

// One pixel per mask value m (the mask's third byte): m >= high shows A, m <= low shows
// B, between the two a blend of both rounded to the nearest.
template <class Pixel>
class LVideoTransitionMaskProcess {
public:
  static void Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                      const LImageBuffer& mask, uint8_t low, uint8_t high);
};

// BGRA or BGR pictures of one size; false for other formats or sizes that differ.
bool LApplyVideoTransitionMaskRGB(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                  const LImageBuffer& mask, uint8_t low, uint8_t high);

class LVideoTransitionMask : public LVideoTransitionBase {
public:
  explicit LVideoTransitionMask(int type);

  bool IsPixelFormatSupported(int pixelFormat) const override;
  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;

  // False when the path does not fit or there is no data folder to hold it.
  bool GetMaskFilePath(const LImageFormat& format, LFilePathBuffer& path) const;
  // Loads the cached mask or makes it; true when the renderer then holds one.
  bool GenerateMask(const LImageFormat& format);

  // The greys from which pixels blend (low) and keep A (high) at a progress.
  static void GetBand(double progress, int softness, int& low, int& high);
  int GetSoftness() const { return softness_; }
  const LImageBuffer& GetMask() const { return mask_; }
  // Whether this renderer drew its mask rather than loading it.
  bool WasMaskDrawn() const { return drawn_; }

private:
  bool LoadShippedMask(const LImageFormat& format);

  int type_;
  int softness_;
  LImageBuffer mask_;
  std::vector<uint8_t> grey_;  // the mask's grey, made from it on the first frame
  bool drawn_ = false;
};
