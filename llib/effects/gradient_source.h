// A generating source that paints every frame as a linear gradient through colour stops
// between two points (fractions of the frame, y from the top). The ends extend.
#pragma once

#include <vector>

#include "llib/gen/gui_color.h"
#include "llib/gen/point.h"
#include "llib/graphics/image_buffer.h"
#include "llib/media/video_source.h"

class LGradientSource : public LVideoSourceBase {
public:
  // Only the first kMaxStops stops are kept, as a gradient brush holds no more.
  static constexpr unsigned long kMaxStops = 20;

  LGradientSource(const LVideoFormat& format, const LGuiColorRef* colours, const float* stops, unsigned long count,
                  const LPointTemplate<float>& start, const LPointTemplate<float>& end, int length, bool singleFrame);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return ended_ || length < position; }

private:
  bool Paint(LImageBuffer& image) const;

  std::vector<LGuiColorAlpha> colours_;
  std::vector<float> stops_;
  LPointTemplate<float> start_, end_;
  double time_ = 0;
  double frameDuration_;
  bool singleFrame_;
  bool delivered_ = false;
  bool ended_ = false;
  LImageBuffer painted_;  // every frame is the same picture: painted once, then copied
};

LVideoSource LOpenGradientSource(const LVideoFormat& format, const LGuiColorRef* colours, const float* stops,
                                 unsigned long count, const LPointTemplate<float>& start,
                                 const LPointTemplate<float>& end, int length, bool singleFrame);
