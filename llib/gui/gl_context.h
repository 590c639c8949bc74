// LGLContext: an OpenGL drawing context bound to one control of a window (double
// buffered, 24-bit depth, RGBA, compatibility profile), for the preview's OpenGL display.
// Main thread only. OpenGL is optional: when InitIfNeeded is false the caller paints
// without it. LAGL_10_5_AndLaterOnly holds the window layer's context calls, looked up
// by name once each (llib/gui/gl_context_surface.h says what each name stands for).
#pragma once

#include <memory>

#include "llib/gui/gl_context_surface.h"
#include "llib/gui/window.h"
#include "platform/gl/renderer_info.h"

class LAGL_10_5_AndLaterOnly {
public:
  using CreatePixelFormatFunction = bool(const int* attributes, LGLPixelFormat* format);
  using QueryRendererInfoFunction = bool(platform::gl::RendererInfo* info);
  using SetWindowRefFunction = bool(LGLContextSurface* context, platform::ui::View* view);
  using GetWindowRefFunction = platform::ui::View*(LGLContextSurface* context);

  // Looks up the entries still empty; a name once missing is not looked up again.
  void LoadFunctionsIfNotAlready();
  bool IsLoaded() const { return mCreatePixelFormat != nullptr; }
  // False when the entry is missing.
  bool CallAglCreatePixelFormat(const int* attributes, LGLPixelFormat* format);
  bool CallAglSetWindowRef(LGLContextSurface* context, platform::ui::View* view);

  CreatePixelFormatFunction* mCreatePixelFormat = nullptr;
  QueryRendererInfoFunction* mQueryRendererInfo = nullptr;
  SetWindowRefFunction* mSetWindowRef = nullptr;
  GetWindowRefFunction* mGetWindowRef = nullptr;
  SetWindowRefFunction* mSetHIViewRef = nullptr;
  GetWindowRefFunction* mGetHIViewRef = nullptr;

private:
  bool mTried[6] = {};
};

extern LAGL_10_5_AndLaterOnly gAGL_10_5_AndLaterOnly;

// The six names over the window layer's own calls; null for any other name.
void (*LAGLLookUpFunction(const char* name))();

class LGLContext {
public:
  LGLContext();
  ~LGLContext() { Destroy(); }
  LGLContext(const LGLContext&) = delete;
  LGLContext& operator=(const LGLContext&) = delete;

  // True when a context exists or is made for the window's control of that id (made
  // current, clear colour transparent black); false when OpenGL is not available there.
  bool InitIfNeeded(LWindow* window, int controlId);
  // Reads the renderer's extensions from a context of its own; sets the
  // non-power-of-two flag.
  void GetRendererInformation();
  static bool CreateNewContext(LWindow* window, ControlRef control, const int* attributes,
                               std::unique_ptr<LGLContextSurface>& context);

  // The viewport becomes the control's own area.
  bool Resize();
  bool SetEnabled(bool enabled);
  void SetDisabled();
  // Current, with colour and depth cleared; false when it cannot be made current.
  bool Begin();
  // Shows what was drawn.
  void End();
  void Destroy();

  bool HasContext() const { return mContext != nullptr; }
  bool HasNonPowerOfTwoTextures() const { return mNonPowerOfTwo; }
  LGLContextSurface* GetContext() const { return mContext.get(); }

private:
  LWindow* mWindow = nullptr;
  ControlRef mControl = nullptr;
  std::unique_ptr<LGLContextSurface> mContext;
  bool mNonPowerOfTwo = false;
};
