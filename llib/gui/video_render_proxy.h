// A worker thread's road to a render display control, which only the main thread may make
// and destroy. The worker's LVideoRenderGLControlProxy posts a create message to its
// owner's LVideoRenderOpenGLControlHandler and waits; the owner's EvControlCreate runs on
// the main thread and makes the control with ControlCreate. Every wait between the two
// threads is bounded, so a main thread that is itself waiting for the worker cannot hang it.
// LVideoOpenRenderSink chooses: the control itself on the main thread, a proxy elsewhere.
#pragma once

#include <type_traits>

#include "llib/gen/gui_color.h"
#include "llib/gui/video_display_sink_callback.h"
#include "llib/media/video_sink.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/signal_object.h"

class LWindow;
class LVideoRenderOpenGLControlHandler;

// What the main thread needs to make a control; posted by value, so the queue owns its
// copy and frees it once, delivered or dropped.
struct LVideoRenderGLControlCreateData {
  LVideoDisplaySinkCallbackInterWins callbacks;
  LVideoFormat format;
};
static_assert(std::is_trivially_copyable_v<LVideoRenderGLControlCreateData>);

class LVideoRenderOpenGLControlHandlerNotify : public LQueuedNotifyDataHandler {
public:
  explicit LVideoRenderOpenGLControlHandlerNotify(LVideoRenderOpenGLControlHandler& handler) : handler_(handler) {}
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override;

private:
  LVideoRenderOpenGLControlHandler& handler_;
};

class LVideoRenderOpenGLControlHandler {
public:
  // No code posts a frame: the proxy's writer calls EvControlWriteFrame on its own thread,
  // where the control copies the frame under its locks.
  enum Code : unsigned { kCreate = 0, kDestroy = 1 };
  // How long either thread waits for the other.
  static constexpr unsigned kWaitMs = 5000;

  LVideoRenderOpenGLControlHandler();
  // Drops the messages still queued, then destroys the control on the calling thread.
  virtual ~LVideoRenderOpenGLControlHandler();
  LVideoRenderOpenGLControlHandler(const LVideoRenderOpenGLControlHandler&) = delete;
  LVideoRenderOpenGLControlHandler& operator=(const LVideoRenderOpenGLControlHandler&) = delete;

  // Main thread: the owner places the control, normally with ControlCreate.
  virtual void EvControlCreate(const LVideoDisplaySinkCallbackInterWins& callbacks, const LVideoFormat& format) = 0;

  // Main thread: the control of the pane (OpenGL while it works, see LVideoRenderMakeControl).
  void ControlCreate(LWindow& window, int id, const LVideoDisplaySinkCallbackInterWins& callbacks,
                     const LVideoFormat& format);
  // Main thread.
  void ControlDestroy();
  // True when the control is gone, or was never made, within the time.
  bool WaitControlDestroyed(unsigned ms);
  void WaitControlDestroyedSignalForever() { WaitControlDestroyed(0xFFFFFFFFu); }
  // Any thread: waits up to kWaitMs for the control, then writes to it; false without one.
  bool EvControlWriteFrame(const LVideoFrame& frame);
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length);

  bool HasControl();
  // The control's own sink, for its owner and tests (an error sink without one).
  LVideoSink GetControl();
  LVideoRenderOpenGLControlHandlerNotify& GetNotify() { return notify_; }
  LSignalObjectRef GetCreatedSignal() const { return created_; }
  LSignalObjectRef GetDestroyedSignal() const { return destroyed_; }

protected:
  // For owners whose destructor runs before this one's: no EvControlCreate after it.
  void StopNotifications() { notify_.QueuedNotifyDataHandlerDestroy(); }

private:
  LSignalObject created_;
  LSignalObject destroyed_;
  LLockObject controlLock_;
  LVideoSink control_;
  bool hasControl_ = false;
  LVideoRenderOpenGLControlHandlerNotify notify_{*this};
};

class LVideoRenderGLControlProxy : public LVideoSinkBase {
public:
  // Waits up to kWaitMs for the main thread; sink error 6 (logged) when it did not come.
  LVideoRenderGLControlProxy(LVideoRenderOpenGLControlHandler& handler,
                             const LVideoDisplaySinkCallbackInterWins& callbacks, const LVideoFormat& format);
  // Asks the main thread to destroy the control and waits for it up to kWaitMs, not at all
  // once the event loop has ended; a late destroy still happens when its message arrives.
  ~LVideoRenderGLControlProxy() override;

  bool WriteFrame(const LVideoFrame& frame) override;

private:
  LVideoRenderOpenGLControlHandler& handler_;
};

// handler, window, control id, format, callback ids, colour (unused: the bars are black).
LVideoSink LVideoOpenRenderSink(LVideoRenderOpenGLControlHandler& handler, LWindow& window, int id,
                                const LVideoFormat& format, const LVideoDisplaySinkCallbackInterWins& callbacks,
                                const LGuiColorRef& colour);
