// The fade transitions, drawn on the processor: type 1 dips clip A to black and brings
// clip B up from it, type 2 cross-fades, type 3 goes through white. The single-picture
// fades truncate every sample, as the cross fade does.
#pragma once

#include "llib/effects/video_transition.h"
#include "llib/gen/process_interface.h"

class LVideoTransitionFade : public LVideoTransitionBase {
public:
  explicit LVideoTransitionFade(int type) : type_(type) {}

  // The 16- to 32-bit RGB formats and planar YUV 4:2:0, though no fade handles 3 to 5.
  bool IsPixelFormatSupported(int pixelFormat) const override;
  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;

private:
  int type_;
};

// Each writes the source faded by amount (0 keeps it, 1 is the full colour) into the
// destination, of one format and size. BGRA, BGR, B5G6R5 (black only) and planar YUV
// 4:2:0; 2 for anything else. Alpha fades with the colour.
class LImageProcessFadeToBlack {
public:
  static LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                     const LImageBuffer& source, float amount);
};

class LImageProcessFadeToWhite {
public:
  static LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                     const LImageBuffer& source, float amount);
};

// A fades out over the first half of the progress, B fades in over the second.
class LImageProcessFadeThroughBlack {
public:
  static LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                     const LImageBuffer& a, const LImageBuffer& b, float progress);
};

class LImageProcessFadeThroughWhite {
public:
  static LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                     const LImageBuffer& a, const LImageBuffer& b, float progress);
};
