// Transitions drawn with OpenGL that turn flat pictures in space: Flip turns a card over,
// Blinds turns strips, Doors swings two doors, Roll turns clip A away about the frame's
// bottom right corner, Cube Spin turns both pictures as faces of a cube. Clip A is the
// from-picture. What no picture covers is transparent black. Where OpenGL cannot paint
// they are painted on the processor, the same geometry through the same calls.
#pragma once

#include <cstdint>

#include "llib/effects/video_transition.h"
#include "llib/graphics/gl_paint.h"
#include "llib/graphics/gl_texture2.h"

class LVideoTransitionGL : public LVideoTransitionBase, public LGLPaint {
public:
  LVideoTransitionGL() { AllowPaintingOnProcessor(); }
  bool IsPixelFormatSupported(int pixelFormat) const override { return pixelFormat == LPF_B8G8R8A8; }
};

class LVideoTransitionFlip : public LVideoTransitionGL {
public:
  ~LVideoTransitionFlip() override;
  void EvGLPaintDestroy() override { texture_.Destroy(); }
  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;

private:
  LGLTexture2 texture_{mGLWrapper};
};

class LVideoTransitionBlinds : public LVideoTransitionGL {
public:
  // "vertical count": 0 vertical (any other value horizontal), then the strip count; an
  // empty or short text: five vertical strips.
  explicit LVideoTransitionBlinds(const char* settings);
  LVideoTransitionBlinds(bool vertical, uint32_t count) : vertical_(vertical), count_(count) {}

  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;
  // At least 1 and no more than the pixels across the strips.
  uint32_t GetStripCount(int width, int height) const;
  bool IsVertical() const { return vertical_; }

private:
  bool vertical_ = true;
  uint32_t count_ = 5;
};

class LVideoTransitionDoors : public LVideoTransitionGL {
public:
  // "side zoom closing", each on when 1; an empty or short text: side doors opening
  // without zoom.
  explicit LVideoTransitionDoors(const char* settings);

  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;
  // The doors' opening, 0 closed to 1 at 135 degrees.
  double GetOpening(double progress) const;
  bool IsSideDoors() const { return side_; }
  bool IsZoom() const { return zoom_; }
  bool IsClosing() const { return closing_; }

private:
  bool side_ = true, zoom_ = false, closing_ = false;
};

class LVideoTransitionRoll : public LVideoTransitionGL {
public:
  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;
};

class LVideoTransitionCubeSpin : public LVideoTransitionGL {
public:
  // "distance direction curve" (distance 0 ... 20, else 0; direction 1 right, 2 left,
  // 3 up, 4 down, else 1; the sine curve unless the third is 0), read locale-free.
  explicit LVideoTransitionCubeSpin(const char* settings);
  ~LVideoTransitionCubeSpin() override;

  void EvGLPaintDestroy() override {
    from_.Destroy();
    to_.Destroy();
  }
  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;
  float GetDistance() const { return distance_; }
  int GetDirection() const { return direction_; }
  bool IsSineCurve() const { return sine_; }

private:
  float distance_ = 0;
  int direction_ = 1;
  bool sine_ = true;
  LGLTexture2 from_{mGLWrapper}, to_{mGLWrapper};
};
