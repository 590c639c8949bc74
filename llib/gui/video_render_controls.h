// The render display controls: window controls that are also video sinks. Any thread
// writes frames; each goes into the next of four frame stores and is shown at the next
// repaint, fitted to the control with its display aspect kept and black bars.
// LVideoRenderGLControl draws the frame as an OpenGL texture; LVideoRenderPaintControl is
// its plain replacement where OpenGL fails. Made, painted and destroyed on the main thread.
#pragma once

#include "llib/gui/gl_context.h"
#include "llib/gui/gl_texture.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/video_display_sink_callback.h"
#include "llib/gui/video_render_frame.h"
#include "llib/media/video_sink.h"
#include "llib/unix/lock_object.h"

class LWindow;

// A display control that could not be made, or not in time.
constexpr unsigned char kLVideoErrorDisplay = 6;

template <class PaintControl>
class LVideoRenderTemplate : public PaintControl, public LVideoSinkBase {
public:
  static constexpr int kRingSize = 4;

  LVideoRenderTemplate() = default;
  ~LVideoRenderTemplate() override = default;

  // Binds the control id's pane; the sink takes the format's size as BGRA.
  bool Init(LWindow& window, int id, const LVideoDisplaySinkCallbackInterWins& callbacks,
            const LVideoFormat& sinkFormat);

  // The store the next frame goes into: the ring moves on by steps, passing over the
  // stores shown or being painted.
  LVideoRenderFrame* GetWriteFrame(int steps);
  void SetPaintFrame(LVideoRenderFrame* frame);
  LVideoRenderFrame* GetPaintFrame();
  LVideoRenderFrame* GetRingFrame(int index) { return &ring_[index]; }

  // Writes to a minimised window are dropped and reported written.
  bool WriteFrame(const LVideoFrame& frame) override;

  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvDoubleClick(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;

protected:
  // The paint's hold on the store it shows, so that no writer takes it meanwhile; null
  // before any frame. EndPaintFrame lets it go.
  LVideoRenderFrame* BeginPaintFrame();
  void EndPaintFrame();
  virtual void RequestRepaint() { this->Update(); }
  void Send(LVideoDisplaySinkCallbackInterWins::Event event);

  LVideoDisplaySinkCallbackInterWins callbacks_;

private:
  LVideoRenderFrame ring_[kRingSize];
  int writeIndex_ = -1;
  LVideoRenderFrame* paintFrame_ = nullptr;
  LVideoRenderFrame* painting_ = nullptr;
  LLockObject ringLock_;
};

extern template class LVideoRenderTemplate<LPaintControl>;

class LVideoRenderGLControl : public LVideoRenderTemplate<LPaintControl> {
public:
  // Sink error 6 when the context or the texture cannot be made.
  LVideoRenderGLControl(LWindow& window, int id, const LVideoDisplaySinkCallbackInterWins& callbacks,
                        const LVideoFormat& format);
  ~LVideoRenderGLControl() override;

  void Paint(LPaintContext& ctx) override;
  void EvSize() override;
  void EvShow(bool visible) override;

  LGLContext& GetGLContext() { return context_; }
  const LGLTexture& GetTexture() const { return texture_; }

protected:
  void RequestRepaint() override;

private:
  bool InitGL();
  void ResizeGLScene(int width, int height);
  void DestroyGL();
  bool IsShown() const;

  LGLContext context_;
  LGLTexture texture_;
  bool initialised_ = false;
};

class LVideoRenderPaintControl : public LVideoRenderTemplate<LPaintControl> {
public:
  LVideoRenderPaintControl(LWindow& window, int id, const LVideoDisplaySinkCallbackInterWins& callbacks,
                           const LVideoFormat& format);
  ~LVideoRenderPaintControl() override;

  void Paint(LPaintContext& ctx) override;

private:
  LGuiImage image_;
};

// On the main thread: the OpenGL control while "Settings"/"VideoRenderer" is nonzero and
// OpenGL works there; after its first failure the setting becomes 0 and the plain control
// serves, now and at every later call. Null only when neither can bind the pane.
LVideoSinkBase* LVideoRenderMakeControl(LWindow& window, int id, const LVideoDisplaySinkCallbackInterWins& callbacks,
                                        const LVideoFormat& format);
