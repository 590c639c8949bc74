/*
 * Stores video frames from any thread in a small ring and paints the latest one on the main
 * thread. WriteFrame fills a free store, publishes it with SetPaintFrame and asks for a repaint;
 * Paint then holds that store between BeginPaintFrame and EndPaintFrame. The ring lock guards the
 * index and the two store pointers, not the pixels, which are protected by GetWriteFrame passing
 * over stores in use. LVideoRenderMakeControl chooses between the OpenGL and the plain control.
 */
#include "llib/gui/video_render_controls.h"

#include "llib/graphics/pixel_format_convert.h"
#include "llib/gui/window.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/thread_run_on_main_thread.h"
#include "platform/gl/gl_calls.h"

namespace {

using Event = LVideoDisplaySinkCallbackInterWins;

constexpr const char* kSection = "Settings";
constexpr const char* kRendererKey = "VideoRenderer";

}  // namespace

template <class PaintControl>
bool LVideoRenderTemplate<PaintControl>::Init(LWindow& window, int id,
                                              const LVideoDisplaySinkCallbackInterWins& callbacks,
                                              const LVideoFormat& sinkFormat) {
  callbacks_ = callbacks;
  // A picture is shown as it is, also while its window is not the active one.
  this->dimWhenDisabled = false;
  // The callbacks, the format and the stores are ready before the pane is bound and events can
  // arrive.
  format = sinkFormat;
  format.imageFormat.pf = LPF_B8G8R8A8;
  format.imageFormat.SetDefaultAlignment();
  for (LVideoRenderFrame& each : ring_) each.InitFrame(format);
  return PaintControl::Init(window, id);
}

template <class PaintControl>
LVideoRenderFrame* LVideoRenderTemplate<PaintControl>::GetWriteFrame(int steps) {
  LLockObjectScope hold(ringLock_);
  // The second condition moves the index off its initial -1 even when steps is 0, so the first
  // store handed out is 0.
  for (int i = 0; i < steps || writeIndex_ < 0; ++i) writeIndex_ = (writeIndex_ + 1) % kRingSize;
  // At most two of the four stores are in use, so a free one is found. Stepping from 1 with store
  // 2 published and store 3 being painted gives store 0.
  for (int i = 0; i < kRingSize && (&ring_[writeIndex_] == paintFrame_ || &ring_[writeIndex_] == painting_); ++i)
    writeIndex_ = (writeIndex_ + 1) % kRingSize;
  return &ring_[writeIndex_];
}

template <class PaintControl>
void LVideoRenderTemplate<PaintControl>::SetPaintFrame(LVideoRenderFrame* frame) {
  LLockObjectScope hold(ringLock_);
  paintFrame_ = frame;
}

template <class PaintControl>
LVideoRenderFrame* LVideoRenderTemplate<PaintControl>::GetPaintFrame() {
  LLockObjectScope hold(ringLock_);
  return paintFrame_;
}

// A writer may publish a newer frame while this one is being painted. From then on paintFrame_ no
// longer covers the old store, and painting_ alone keeps writers out of it.
template <class PaintControl>
LVideoRenderFrame* LVideoRenderTemplate<PaintControl>::BeginPaintFrame() {
  LLockObjectScope hold(ringLock_);
  painting_ = paintFrame_;
  return painting_;
}

template <class PaintControl>
void LVideoRenderTemplate<PaintControl>::EndPaintFrame() {
  LLockObjectScope hold(ringLock_);
  painting_ = nullptr;
}

template <class PaintControl>
bool LVideoRenderTemplate<PaintControl>::WriteFrame(const LVideoFrame& frame) {
  // A minimised window's frames are dropped; only the main thread may ask, since the window
  // list it looks in changes there.
  LWindow* window = LIsMainThread() ? this->GetOwnerWindow() : nullptr;
  if (window != nullptr && window->IsWindowMinimized()) return true;
  LVideoRenderFrame* store = GetWriteFrame(1);
  // The stores are BGRA, so other formats are converted first. If the interim frame cannot be
  // made, nothing is published and the previous picture stays.
  if (frame.image.IsValid() && frame.image.GetPixelFormat() != LPF_B8G8R8A8) {
    LVideoFrame converted;
    converted.SetFrame(LImageFormat(LPF_B8G8R8A8, frame.image.GetWidth(), frame.image.GetHeight()), frame.position);
    if (!converted.IsValid()) return false;
    LConvertPixelFormat(converted.image, frame.image);
    store->CopyFrom(converted);
  } else {
    store->CopyFrom(frame);
  }
  position = frame.position;
  // Published after the copy is complete, so a paint does not pick up a half-written store.
  SetPaintFrame(store);
  RequestRepaint();
  return true;
}

// The mouse handlers drop their coordinates: the parent learns which event happened, with zeros
// for both values.
template <class PaintControl>
void LVideoRenderTemplate<PaintControl>::Send(LVideoDisplaySinkCallbackInterWins::Event event) {
  const int id = callbacks_.Get(event);
  if (id != -1) this->SendParentInterWinMessage(id, 0, 0);
}

template <class PaintControl>
void LVideoRenderTemplate<PaintControl>::EvLButtonDown(int, int) {
  Send(Event::kLeftButtonDown);
}
template <class PaintControl>
void LVideoRenderTemplate<PaintControl>::EvLButtonUp(int, int) {
  Send(Event::kLeftButtonUp);
}
template <class PaintControl>
void LVideoRenderTemplate<PaintControl>::EvDoubleClick(int, int) {
  Send(Event::kDoubleClick);
}
template <class PaintControl>
void LVideoRenderTemplate<PaintControl>::EvRButtonDown(int, int) {
  Send(Event::kRightButtonDown);
}
template <class PaintControl>
void LVideoRenderTemplate<PaintControl>::EvRButtonUp(int, int) {
  Send(Event::kRightButtonUp);
}
template <class PaintControl>
void LVideoRenderTemplate<PaintControl>::EvMouseMove(int, int) {
  Send(Event::kMouseMove);
}

// The members are defined in this file and the header declares the instance extern, so another
// base class needs its own line here.
template class LVideoRenderTemplate<LPaintControl>;

LVideoRenderGLControl::LVideoRenderGLControl(LWindow& window, int id,
                                             const LVideoDisplaySinkCallbackInterWins& callbacks,
                                             const LVideoFormat& format) {
  // Each step needs the one before it. A failure leaves an object that reports errorCode, so the
  // creator has to check GetErrorCode before use.
  if (!Init(window, id, callbacks, format) || !context_.InitIfNeeded(&window, id) || !InitGL()) {
    DestroyGL();
    errorCode = kLVideoErrorDisplay;
  }
}

LVideoRenderGLControl::~LVideoRenderGLControl() {
  // The context was made for the pane, so it goes before the pane does.
  DestroyGL();
  DestroyPaintControl();
}

bool LVideoRenderGLControl::InitGL() {
  if (!context_.SetEnabled(true)) return false;
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  if (!texture_.Create()) return false;
  texture_.UnBind();
  ResizeGLScene(surfaceWidth, surfaceHeight);
  // Set last: until then Paint, EvSize and EvShow return at once and do not touch a half-made
  // scene.
  initialised_ = true;
  return true;
}

// Works on the current context, so callers enable it first. A height of 0 becomes 1 to keep the
// aspect division defined. For 400 by 300, top is about 0.414 and right about 0.552.
void LVideoRenderGLControl::ResizeGLScene(int width, int height) {
  if (width == 0 && height == 0) return;
  if (height == 0) height = 1;
  if (!context_.Resize()) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // gluPerspective(45, aspect, 1, 1000) without GLU.
  const double nearZ = 1.0, farZ = 1000.0;
  const double top = nearZ * 0.41421356237309503;  // tan(22.5 degrees)
  const double right = top * double(width) / double(height);
  glFrustum(-right, right, -top, top, nearZ, farZ);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void LVideoRenderGLControl::DestroyGL() {
  // Texture names belong to a context, so the texture is destroyed while its context is current
  // and before that context goes.
  if (context_.HasContext() && context_.SetEnabled(true)) texture_.Destroy();
  texture_.Destroy();
  context_.Destroy();
  initialised_ = false;
}

bool LVideoRenderGLControl::IsShown() const {
  platform::ui::View* view = GetView();
  return view != nullptr && view->IsVisible();
}

// A hidden control asks for no repaint, but the frame is already published and appears at the next
// paint.
void LVideoRenderGLControl::RequestRepaint() {
  if (IsShown()) Update();
}

void LVideoRenderGLControl::Paint(LPaintContext&) {
  if (!initialised_ || !IsShown()) return;
  if (!context_.SetEnabled(true) || !context_.Begin()) return;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (LVideoRenderFrame* frame = BeginPaintFrame()) {
    if (frame->CopyTo(texture_)) {
      float x = 0, y = 0, w = 0, h = 0;
      FitTextureToControl(float(surfaceWidth), float(surfaceHeight), format, x, y, w, h);
      float s = 0, t = 0;
      // The far corner of the picture within the texture. If a 640 wide picture lay in a texture
      // 1024 wide, s would be 0.625.
      texture_.GetTextureExtent(format.imageFormat.width, format.imageFormat.height, s, t);
      glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
      texture_.Bind();
      glMatrixMode(GL_PROJECTION);
      // The perspective set by ResizeGLScene is saved here and restored after the quad.
      glPushMatrix();
      glLoadIdentity();
      // One unit is one surface pixel, with the origin at the top left and y going down, so the
      // fitted rectangle can be used as it is.
      glOrtho(0.0, double(surfaceWidth), double(surfaceHeight), 0.0, -1.0, 1.0);
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glLoadIdentity();
      glBegin(GL_QUADS);
      glTexCoord2f(0.0f, 0.0f);
      glVertex2f(x, y);
      glTexCoord2f(s, 0.0f);
      glVertex2f(x + w, y);
      glTexCoord2f(s, t);
      glVertex2f(x + w, y + h);
      glTexCoord2f(0.0f, t);
      glVertex2f(x, y + h);
      glEnd();
      // Each pop acts on the current matrix mode: the model view goes first, then the projection,
      // and the mode ends as ResizeGLScene left it.
      glPopMatrix();
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      texture_.UnBind();
    }
    EndPaintFrame();
  }
  context_.End();
  context_.SetDisabled();
  // Sent also when there was no frame to draw, but not after the early returns above.
  Send(Event::kPainted);
}

void LVideoRenderGLControl::EvSize() {
  if (!initialised_) return;
  context_.SetEnabled(IsShown());
  ResizeGLScene(surfaceWidth, surfaceHeight);
}

void LVideoRenderGLControl::EvShow(bool visible) {
  if (!initialised_) return;
  context_.SetEnabled(visible);
  if (visible)
    ResizeGLScene(surfaceWidth, surfaceHeight);
  else
    ResizeGLScene(10, 10);
}

LVideoRenderPaintControl::LVideoRenderPaintControl(LWindow& window, int id,
                                                   const LVideoDisplaySinkCallbackInterWins& callbacks,
                                                   const LVideoFormat& format) {
  if (!Init(window, id, callbacks, format)) errorCode = kLVideoErrorDisplay;
}

LVideoRenderPaintControl::~LVideoRenderPaintControl() { DestroyPaintControl(); }

void LVideoRenderPaintControl::Paint(LPaintContext& ctx) {
  // Gives the black bars, and the whole surface before the first frame.
  FillRect(ctx, LGuiColorRef(0, 0, 0), 0, 0, surfaceWidth, surfaceHeight);
  if (LVideoRenderFrame* frame = BeginPaintFrame()) {
    const bool copied = frame->CopyTo(image_);
    // The pixels are in image_ by now, so the store goes back to the writers before the slower
    // drawing.
    EndPaintFrame();
    float x = 0, y = 0, w = 0, h = 0;
    FitTextureToControl(float(surfaceWidth), float(surfaceHeight), format, x, y, w, h);
    // Adding 0.5 rounds to the nearest pixel: 12.6 becomes 13. A picture under one pixel in either
    // direction is not drawn.
    if (copied && w >= 1.0f && h >= 1.0f)
      image_.Draw(ctx.target, int(x + 0.5f), int(y + 0.5f), int(w + 0.5f), int(h + 0.5f));
  }
  Send(Event::kPainted);
}

LVideoSinkBase* LVideoRenderMakeControl(LWindow& window, int id, const LVideoDisplaySinkCallbackInterWins& callbacks,
                                        const LVideoFormat& format) {
  if (LUserSettingGet<int>(kSection, kRendererKey, 1) != 0) {
    auto* gl = new LVideoRenderGLControl(window, id, callbacks, format);
    if (gl->GetErrorCode() == 0) return gl;
    // Deleting the failed control releases the pane before the plain control binds the same id.
    delete gl;
    LUserSettingSet<int>(kSection, kRendererKey, 0);
  }
  auto* plain = new LVideoRenderPaintControl(window, id, callbacks, format);
  if (plain->GetErrorCode() == 0) return plain;
  delete plain;
  return nullptr;
}
