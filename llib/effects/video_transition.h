// Transition renderers: each blends the pictures of clip A and clip B into one output
// picture at a progress from 0 (all A) to 1 (all B). LVideoTransition is the one a
// transition source holds: made from a type and its settings text, it owns the type's
// renderer and answers for it (no for every type without one).
#pragma once

#include <memory>

#include "llib/graphics/image_buffer.h"

class LVideoTransitionBase {
public:
  virtual ~LVideoTransitionBase() = default;

  virtual bool IsPixelFormatSupported(int pixelFormat) const = 0;
  virtual bool IsResolutionSupported(int& width, int& height) const;
  // True when the destination now holds the blend.
  virtual bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                       double progress) = 0;
};

class LVideoTransition : public LVideoTransitionBase {
public:
  LVideoTransition(int type, const char* settings);

  bool HasRenderer() const { return renderer_ != nullptr; }
  bool IsPixelFormatSupported(int pixelFormat) const override;
  bool IsResolutionSupported(int& width, int& height) const override;
  // False without a renderer, or when it cannot take picture A's format or size.
  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;

private:
  std::unique_ptr<LVideoTransitionBase> renderer_;
};
