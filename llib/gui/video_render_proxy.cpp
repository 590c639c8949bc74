/*
 * Lets a thread other than the main one show video in a control that the main thread makes and
 * destroys. The proxy posts create and destroy messages to the handler, which carries them out on
 * the main thread, and waits on the handler's two events for the result. Frames take no message:
 * they go from the writing thread through the handler straight into the control, under
 * controlLock_. The main loop therefore has to run while a worker opens or closes its sink.
 */
#include "llib/gui/video_render_proxy.h"

#include <cstdio>
#include <cstring>

#include "llib/gui/application.h"
#include "llib/gui/video_render_controls.h"
#include "llib/unix/thread_run_on_main_thread.h"

namespace {

// Keeps the size and the rest but forces BGRA; the alignment is set again because the row length
// depends on the pixel format.
LVideoFormat SinkFormat(const LVideoFormat& given) {
  LVideoFormat format = given;
  format.imageFormat.pf = LPF_B8G8R8A8;
  format.imageFormat.SetDefaultAlignment();
  return format;
}

}  // namespace

void LVideoRenderOpenGLControlHandlerNotify::EvQueuedNotifyData(unsigned code, const void* data,
                                                                unsigned long length) {
  handler_.EvQueuedNotifyData(code, data, length);
}

LVideoRenderOpenGLControlHandler::LVideoRenderOpenGLControlHandler() = default;

LVideoRenderOpenGLControlHandler::~LVideoRenderOpenGLControlHandler() {
  // Notifications end first, so that no late create message can make a control after
  // ControlDestroy has run.
  notify_.QueuedNotifyDataHandlerDestroy();
  ControlDestroy();
}

void LVideoRenderOpenGLControlHandler::ControlCreate(LWindow& window, int id,
                                                     const LVideoDisplaySinkCallbackInterWins& callbacks,
                                                     const LVideoFormat& format) {
  // Made before the lock is taken, so HasControl and GetControl do not wait for it. On failure
  // created_ stays unset and the proxy's constructor times out with an error.
  LVideoSinkBase* made = LVideoRenderMakeControl(window, id, callbacks, format);
  {
    LLockObjectScope hold(controlLock_);
    control_ = LVideoSink(made);
    hasControl_ = made != nullptr;
  }
  if (made == nullptr) return;
  // Reset before created_ is set: a worker woken by creation must not find the signal of an
  // earlier destruction.
  destroyed_.Reset();
  created_.Set();
}

void LVideoRenderOpenGLControlHandler::ControlDestroy() {
  // Reset first, so writers arriving from now on wait for a new control instead of going for the
  // one being removed.
  created_.Reset();
  LVideoSink gone;
  {
    LLockObjectScope hold(controlLock_);
    gone = control_;
    control_.Close();
    hasControl_ = false;
  }
  // The last handle deletes the control here, outside the lock a writer may wait on.
  gone.Close();
  destroyed_.Set();
}

bool LVideoRenderOpenGLControlHandler::WaitControlDestroyed(unsigned ms) {
  if (!HasControl()) return true;
  return destroyed_.WaitEvent(ms) > 0;
}

bool LVideoRenderOpenGLControlHandler::EvControlWriteFrame(const LVideoFrame& frame) {
  // The event only says that a control was made. It may be destroyed before the lock is obtained,
  // hence the second look at hasControl_ under the lock.
  if (created_.WaitEvent(kWaitMs) <= 0) return false;
  LLockObjectScope hold(controlLock_);
  return hasControl_ && control_.WriteFrame(frame);
}

void LVideoRenderOpenGLControlHandler::EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) {
  switch (code) {
    case kCreate: {
      // A message of any other size is ignored; the bytes are then copied into a local object
      // rather than used in place.
      if (data == nullptr || length != sizeof(LVideoRenderGLControlCreateData)) return;
      LVideoRenderGLControlCreateData create;
      std::memcpy(&create, data, sizeof create);
      EvControlCreate(create.callbacks, create.format);
      return;
    }
    case kDestroy: ControlDestroy(); return;
    default: return;
  }
}

bool LVideoRenderOpenGLControlHandler::HasControl() {
  LLockObjectScope hold(controlLock_);
  return hasControl_;
}

LVideoSink LVideoRenderOpenGLControlHandler::GetControl() {
  LLockObjectScope hold(controlLock_);
  return control_;
}

LVideoRenderGLControlProxy::LVideoRenderGLControlProxy(LVideoRenderOpenGLControlHandler& handler,
                                                       const LVideoDisplaySinkCallbackInterWins& callbacks,
                                                       const LVideoFormat& given)
    : handler_(handler) {
  format = SinkFormat(given);
  LVideoRenderGLControlCreateData create{callbacks, format};
  handler_.GetNotify().PostNotifyFromSender(LVideoRenderOpenGLControlHandler::kCreate, &create, sizeof create);
  if (handler_.GetCreatedSignal().WaitEvent(LVideoRenderOpenGLControlHandler::kWaitMs) > 0) return;
  errorCode = kLVideoErrorDisplay;
  std::fprintf(stderr, "Video display: the main thread made no display control within %u ms\n",
               LVideoRenderOpenGLControlHandler::kWaitMs);
}

LVideoRenderGLControlProxy::~LVideoRenderGLControlProxy() {
  // The main thread cannot wait for a message it would have to handle itself, so it destroys the
  // control directly.
  if (LIsMainThread()) {
    handler_.ControlDestroy();
    return;
  }
  // Asked before posting, as the control may be gone right after. The message is sent even when
  // there is none, so that a control made late, after the constructor gave up, is removed too.
  const bool existed = handler_.HasControl();
  handler_.GetNotify().PostNotifyFromSender(LVideoRenderOpenGLControlHandler::kDestroy, nullptr, 0);
  // With the event loop finished nobody would handle the message, and waiting would only use up
  // the time limit.
  if (!existed || LApplication::IsApplicationEventLoopFinished()) return;
  if (!handler_.WaitControlDestroyed(LVideoRenderOpenGLControlHandler::kWaitMs))
    std::fprintf(stderr, "Video display: the main thread destroyed no display control within %u ms\n",
                 LVideoRenderOpenGLControlHandler::kWaitMs);
}

bool LVideoRenderGLControlProxy::WriteFrame(const LVideoFrame& frame) {
  if (Error()) return false;
  if (!handler_.EvControlWriteFrame(frame)) return false;
  // Moves on only when the control took the frame, so a failed write leaves the last position.
  position = frame.position;
  return true;
}

LVideoSink LVideoOpenRenderSink(LVideoRenderOpenGLControlHandler& handler, LWindow& window, int id,
                                const LVideoFormat& format, const LVideoDisplaySinkCallbackInterWins& callbacks,
                                const LGuiColorRef& colour) {
  (void)colour;
  // On the main thread the handler is not used at all; the returned sink holds the real control
  // instead of a proxy.
  if (LIsMainThread()) return LVideoSink(LVideoRenderMakeControl(window, id, callbacks, format));
  return LVideoSink(new LVideoRenderGLControlProxy(handler, callbacks, format));
}
