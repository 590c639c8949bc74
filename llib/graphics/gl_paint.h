// LGLPaint: paints one frame at a time with OpenGL into a framebuffer object of an
// offscreen context (platform/gl) and reads it back into an LImageBuffer. Renderers that
// draw with OpenGL (transitions, zoom) derive from it and paint between BeginPaint and
// EndPaint. Every painter of the process shares loContext, so at most one frame is painted
// with OpenGL at a time, on whatever thread asks; no context stays current on a thread
// once its frame is done, so a painter may be used from one thread and then another.
// A painter that draws only through its GL wrapper and textures may be painted on the
// processor where OpenGL cannot paint (turned off, no driver, a frame the driver refuses):
// its frames then go to a software raster of its own, without the lock, and the process
// tells its notice once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "llib/graphics/gl_wrapper.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_format.h"
#include "llib/graphics/software_raster.h"
#include "llib/unix/lock_object_shared.h"

namespace platform::gl {
class OffscreenContext;
}

class LGLPaint {
public:
  LGLPaint();
  virtual ~LGLPaint();
  LGLPaint(const LGLPaint&) = delete;
  LGLPaint& operator=(const LGLPaint&) = delete;

  // With the context current and loContext held exclusively, after each context is made
  // (also the one a size change makes again) and before each is destroyed: derived
  // classes make and release the GL objects they keep between frames here.
  virtual void EvGLPaintInit() {}
  virtual void EvGLPaintDestroy() {}

  // True: the frame (format's width and height) is ready to be drawn on this thread and
  // EndPaint must follow on it. False: nothing is held (the caller takes its CPU road);
  // a painter that may paint on the processor fails only for an invalid format or short
  // memory.
  bool BeginPaint(const LImageFormat& format);
  // Reads the frame into a BGRA destination of the painted size (rows in picture order,
  // either way up); any other destination receives nothing. Always ends the frame.
  void EndPaint(LImageBuffer& destination);

  // Creates the context once; false when there is one already or creation failed.
  bool InitGLPaint();
  // Only on the thread that made the context; derived classes that keep GL objects call
  // it first in their destructors.
  bool DestroyGLPaint() { return DestroyGLPaintInternal(true); }

  bool HasContext() const { return mContext != nullptr; }
  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  // Counts the contexts this painter has made; objects of an earlier one are gone.
  uint64_t GetContextGeneration() const { return mGeneration; }
  // Between a BeginPaint that gave the frame to the processor and its EndPaint.
  bool IsPaintingOnProcessor() const { return mGLWrapper.IsOnProcessor(); }

  // Called once in the process (on the painting thread), with the reason OpenGL could not
  // paint, at the first frame painted on the processor after it is set; null: none.
  using ProcessorNotice = void (*)(const char* reason);
  static void SetProcessorNotice(ProcessorNotice notice);
  // Frames painted on the processor in the process so far; and, for tests, the notice
  // made due again.
  static uint64_t GetProcessorFrames();
  static void ResetProcessorNoticeForTests();

  static LLockObjectShared loContext;

protected:
  // For painters that draw only through mGLWrapper and its textures: where OpenGL cannot
  // paint, their frames are painted on the processor instead of refused.
  void AllowPaintingOnProcessor() { mProcessorAllowed = true; }

  bool DestroyGLPaintInternal(bool callEvent);
  // These run with loContext held exclusively.
  bool CreateGLWindow();
  void KillGLWindow();
  bool FramebufferCreate();
  // False when the context had to be made again and could not be.
  bool ResizeGLScene(int32_t width, int32_t height);
  void InitGL();

  LGLWrapper mGLWrapper;

private:
  void DeleteFramebufferNames();
  // OpenGL could not paint the frame for the reason: the processor does, where allowed.
  bool BeginOnProcessor(const LImageFormat& format, const std::string& reason);
  void Fail(const std::string& why);

  std::unique_ptr<platform::gl::OffscreenContext> mContext;
  uint32_t mFramebuffer = 0;
  uint32_t mColourRenderbuffer = 0, mDepthRenderbuffer = 0;
  uint32_t mColourTexture = 0, mDepthTexture = 0;
  uint32_t mFramebufferStatus = 0;
  bool mFramebufferInUse = false;
  std::thread::id mOwnerThread;  // none: no context
  int32_t mWidth = 160, mHeight = 160;
  uint64_t mGeneration = 0;
  std::string mFailure;  // why the last context or framebuffer was not made
  bool mProcessorAllowed = false;
  std::unique_ptr<LSoftwareRaster> mRaster;
};
