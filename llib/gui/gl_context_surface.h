// LGLContextSurface: an OpenGL context bound to one control of a window: a Qt GL surface (QOpenGLWidget,
// compatibility profile, double buffered, 24-bit depth) laid over the control's own area,
// so its viewport is the control's. Main thread only; the window must be on screen.
// Drawing between MakeCurrent and Present goes into the surface's buffer, which Qt shows
// with the window at its next repaint; the buffer keeps its content between frames.
#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class View;
}

class QOpenGLWidget;

// What a window context asks for, from a list of attribute words (see Create).
struct LGLPixelFormat {
  bool doubleBuffer = false;
  int depthSize = 0;
  bool rgba = false;
};

// Attribute words, ended by kLGLAttributeNone.
inline constexpr int kLGLAttributeNone = 0;
inline constexpr int kLGLAttributeRGBA = 4;
inline constexpr int kLGLAttributeDoubleBuffer = 5;
inline constexpr int kLGLAttributeDepthSize = 12;  // followed by the bits

// False for an unknown word. True with the format even where no display can give it: that
// is found when a context is made.
bool LGLChoosePixelFormat(const int* attributes, LGLPixelFormat* format);

class LGLContextSurface {
public:
  ~LGLContextSurface();
  LGLContextSurface(const LGLContextSurface&) = delete;
  LGLContextSurface& operator=(const LGLContextSurface&) = delete;

  // Null when OpenGL is not available for windows (reported, with the reason).
  static std::unique_ptr<LGLContextSurface> Create(const LGLPixelFormat& format, std::string* reason = nullptr);

  // Lays the surface over the view and makes its context current; false when that fails
  // (a view not on screen yet fails without a report: a later try may succeed). A null
  // view takes the surface away.
  bool Attach(platform::ui::View* view, std::string* reason = nullptr);
  platform::ui::View* GetView() const { return view_; }
  bool MakeCurrent();
  static void DoneCurrent();
  // Shows what was drawn.
  void Present();
  // Covers the view's area again and sets the viewport to it.
  bool Resize();
  // Hidden moves the surface out of sight (it keeps its context).
  void SetShown(bool shown);
  // One pixel of the surface's buffer as 0xAARRGGBB (x, y from the top left), for tests.
  bool ReadPixel(int x, int y, unsigned& argb);

private:
  LGLContextSurface() = default;
  LGLPixelFormat format_;
  platform::ui::View* view_ = nullptr;
  QOpenGLWidget* widget_ = nullptr;
};

