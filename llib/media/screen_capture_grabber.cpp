/*
 * Turns a rectangle of display pixels into a picture: the edges are scaled to physical pixels, the
 * X server's pixels are grabbed, pointer and click ring are stamped in, and the result is
 * converted or scaled into the caller's image. All callers share one GrabberState, whose grabber
 * is opened at first use and used only under its lock. The lock covers grab and stamping;
 * conversion and scaling work on the caller's own buffers after it is released.
 */
#include "llib/media/screen_capture_grabber.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "llib/graphics/image_overlay.h"
#include "llib/graphics/image_scale.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/unix/process_interface_void.h"
#include "platform/paint/screen_grab.h"

namespace {

// A null grab_ means disconnected, not failed: each call goes through Connected(), which opens the
// connection again when StopPointer has dropped it.
class DisplayGrabber : public LScreenGrabber {
public:
  explicit DisplayGrabber(std::unique_ptr<platform::paint::ScreenGrab> grab) : grab_(std::move(grab)) {}

  bool Grab(const LRectangle& physical, LImageBuffer& image) override {
    if (!Connected()) return false;
    return grab_->Grab(physical.left, physical.top, physical.GetWidth(), physical.GetHeight(), image.GetPictureRow(0),
                       image.GetRowStride());
  }

  bool GetPointer(Pointer& pointer) override {
    platform::paint::ScreenGrab::Pointer p;
    if (!Connected() || !grab_->GetPointer(p) || p.width <= 0 || p.height <= 0) return false;
    pointer.x = p.x, pointer.y = p.y, pointer.hotX = p.hotX, pointer.hotY = p.hotY;
    pointer.buttonDown = p.buttonDown;
    pointer.image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, p.width, p.height));
    if (!pointer.image.IsValid()) return false;
    // Copied by rows because the source is packed while the image has its own stride: for a
    // pointer 24 pixels wide, row 2 starts at byte 2 * 24 * 4 = 192.
    for (int y = 0; y < p.height; ++y)
      std::memcpy(pointer.image.GetPictureRow(y), &p.bgra[size_t(y) * p.width * 4], size_t(p.width) * 4);
    return true;
  }

  LRectangle GetScreen() override {
    if (!Connected()) return LRectangle();
    return LRectangle(0, 0, grab_->GetScreenWidth(), grab_->GetScreenHeight());
  }

  // The connection and its shared memory go until the next grab.
  void StopPointer() override { grab_.reset(); }

private:
  // While no display answers, every call tries again, unlike the search in CurrentGrabber, which
  // is made once.
  bool Connected() {
    if (grab_ == nullptr) grab_ = platform::paint::ScreenGrab::Open();
    return grab_ != nullptr;
  }
  std::unique_ptr<platform::paint::ScreenGrab> grab_;
};

// opened with a null grabber means that a display was looked for and none found.
struct GrabberState {
  std::mutex lock;
  std::unique_ptr<LScreenGrabber> grabber;
  bool opened = false;  // a display is looked for once, not at every frame
};

GrabberState& State() {
  // Never destroyed, so a capture thread still running at program exit finds the lock alive.
  static GrabberState& state = *new GrabberState;
  return state;
}

// With the lock held.
LScreenGrabber* CurrentGrabber(GrabberState& state) {
  if (!state.opened) {
    state.grabber = LOpenDisplayScreenGrabber();
    state.opened = true;
  }
  return state.grabber.get();
}

// Rounds to the nearest pixel and holds the result within half the int32_t range, so the distance
// between two scaled edges still fits: 1073741823 - (-1073741824) = 2147483647.
int32_t Scaled(int32_t value, double scale) {
  double v = std::lround(double(value) * scale);
  return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min() / 2), double(std::numeric_limits<int32_t>::max() / 2)));
}

// A ring round the pointer's hot spot while a button is held.
void DrawClickRing(LImageBuffer& image, int cx, int cy, double scale) {
  // The ring is 3 pixels thick and grows with the scale: radii 15 to 18 at scale 1, 30 to 36 at
  // scale 2.
  const double outer = 18 * scale, inner = outer - 3 * scale;
  const int reach = int(std::ceil(outer));
  // Cut to the image, with bottom and right exclusive; a hot spot far outside leaves the loops
  // nothing to draw.
  const int top = std::max(cy - reach, 0), bottom = std::min(cy + reach + 1, image.GetHeight());
  const int left = std::max(cx - reach, 0), right = std::min(cx + reach + 1, image.GetWidth());
  for (int y = top; y < bottom; ++y) {
    auto* row = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = left; x < right; ++x) {
      double d = std::hypot(x - cx, y - cy);
      if (d >= inner && d <= outer) row[x].SetBGR(0, 215, 255);
    }
  }
}

// Expects the grabbed picture at its physical size, before any scaling to the caller's. A pointer
// that can't be read leaves the picture without one and doesn't fail the capture.
void StampPointer(LScreenGrabber& grabber, LImageBuffer& image, const LRectangle& physical,
                  const LMacScreenCaptureFlags& flags, double scale) {
  LScreenGrabber::Pointer pointer;
  if (!grabber.GetPointer(pointer)) return;
  const int x = pointer.x - physical.left, y = pointer.y - physical.top;
  // Drawn before the pointer, which therefore lies on top of the ring.
  if (flags.highlightClicks && pointer.buttonDown) DrawClickRing(image, x, y, scale);
  if (!flags.drawPointer) return;
  LImgProOverlay overlay(pointer.image);
  overlay.overrideAlign = true;
  overlay.alpha = 255;
  overlay.useFixedX = overlay.useFixedY = true;
  // The hot spot, not the picture's corner, belongs at x: with x = 100 and hotX = 1 the left edge
  // goes to 99.
  overlay.fixedX = x - pointer.hotX;
  overlay.fixedY = y - pointer.hotY;
  LApplyImageProcess(image, overlay);
}

}  // namespace

std::unique_ptr<LScreenGrabber> LOpenDisplayScreenGrabber() {
  auto grab = platform::paint::ScreenGrab::Open();
  if (grab == nullptr) return nullptr;
  return std::make_unique<DisplayGrabber>(std::move(grab));
}

bool LMacScreenCapture::CaptureScreenshotOfPrimaryMonitor(LImageBuffer& image, const LMacScreenCaptureFlags& flags,
                                                          const LRectangle& rectangle, double scale) {
  // Comes before the image check, so an empty rectangle succeeds even with an invalid image.
  if (rectangle.GetWidth() <= 0 || rectangle.GetHeight() <= 0) return true;
  if (!image.IsValid()) return false;
  // Written as a negation so that NaN also falls back to 1, together with zero and negative
  // factors.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  const LRectangle physical(Scaled(rectangle.left, scale), Scaled(rectangle.top, scale),
                            Scaled(rectangle.right, scale), Scaled(rectangle.bottom, scale));
  const int32_t width = physical.GetWidth(), height = physical.GetHeight();
  // A small rectangle can round away to nothing: edges 1 and 2 at scale 0.1 both become 0. The
  // upper limit is 268435456 pixels, 1 GiB of BGRA; the product is taken in double because it
  // could overflow int32_t.
  if (width <= 0 || height <= 0 || double(width) * height > 1 << 28) return false;

  // The grabber is handed row 0 and a stride, so only a top-down BGRA image of exactly the
  // physical size can take the pixels without a detour.
  const bool direct = image.GetPixelFormat() == LPF_B8G8R8A8 && !image.IsBottomUp() && image.GetWidth() == width &&
                      image.GetHeight() == height;
  LImageBuffer grabbed;
  if (!direct) {
    grabbed.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, width, height));
    if (!grabbed.IsValid()) return false;
  }
  LImageBuffer& target = direct ? image : grabbed;
  {
    GrabberState& state = State();
    // Held from finding the grabber to stamping, so ReplaceGrabber can't take it away between the
    // grab and the pointer.
    std::lock_guard<std::mutex> hold(state.lock);
    LScreenGrabber* grabber = CurrentGrabber(state);
    if (grabber == nullptr || !grabber->Grab(physical, target)) return false;
    if (flags.drawPointer || flags.highlightClicks) StampPointer(*grabber, target, physical, flags, scale);
  }
  if (direct) return true;
  if (image.GetWidth() == width && image.GetHeight() == height) {
    LConvertPixelFormat(image, grabbed);
    return true;
  }
  LImageBuffer scaled(LImageFormat(LPF_B8G8R8A8, image.GetWidth(), image.GetHeight()));
  // Scaling is done in BGRA; an image of another format gets its pixels by conversion from scaled
  // afterwards.
  LImageBuffer& into = image.GetPixelFormat() == LPF_B8G8R8A8 ? image : scaled;
  LProcessInterfaceVoid process;
  if (LApplyImageProcess(into, grabbed, LImgProScaleBi(), process) != kLProcessCompleted)
    LApplyImageProcess(into, grabbed, LImgProScaleNe(), process);
  if (&into != &image) LConvertPixelFormat(image, scaled);
  return true;
}

void LMacScreenCapture::StopCursorCapture() {
  GrabberState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  // Uses the grabber as it is: stopping must not open a display that was never needed.
  if (state.grabber != nullptr) state.grabber->StopPointer();
}

bool LMacScreenCapture::IsAvailable() {
  GrabberState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  return CurrentGrabber(state) != nullptr;
}

LRectangle LMacScreenCapture::GetScreenRectangle() {
  GrabberState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  LScreenGrabber* grabber = CurrentGrabber(state);
  return grabber != nullptr ? grabber->GetScreen() : LRectangle();
}

std::unique_ptr<LScreenGrabber> LMacScreenCapture::ReplaceGrabber(std::unique_ptr<LScreenGrabber> grabber) {
  GrabberState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  std::unique_ptr<LScreenGrabber> previous = std::move(state.grabber);
  // Null clears the mark as well, so the next use looks for an X display again, even if an earlier
  // search found none.
  state.opened = grabber != nullptr;
  state.grabber = std::move(grabber);
  return previous;
}
