/*
 * Opens a screen rectangle as a video source and grabs it frame by frame. Opening turns a device
 * name or explicit arguments into a checked rectangle and frame rate, and the source then fixes
 * its frame size from the rectangle and the window's scale. StartCapture must come before
 * ReadFrame, because the clock it stores gives both the time stamps and the pacing. Window and
 * monitor lookups go through one shared table of functions, whose entries may be null.
 */
#include "llib/media/screen_capture.h"

#include <algorithm>
#include <cmath>

#include "llib/media/screen_capture_grabber.h"
#include "llib/media/screen_capture_windows.h"
#include "llib/media/video_frame_duration.h"

namespace {

double ScaleFactorOf(platform::ui::Window* window) {
  auto factor = LScreenCaptureWindows::Current().backingScaleFactor;
  double scale = factor != nullptr ? factor(window) : 1.0;
  // A NaN fails the first comparison and an infinity the second, so the size computed from the
  // scale stays finite.
  return scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

bool PrimaryMonitor(LRectangle& rectangle) {
  if (auto monitor = LScreenCaptureWindows::Current().primaryMonitor) return monitor(rectangle);
  rectangle = LMacScreenCapture::GetScreenRectangle();
  return rectangle.GetWidth() > 0;
}

}  // namespace

// One table serves the whole process, created on the first call. It is returned by reference, so
// whatever is stored in it is seen by later lookups.
LScreenCaptureWindows& LScreenCaptureWindows::Current() {
  static LScreenCaptureWindows services;
  return services;
}

LVideoSource LScreenCapture::OpenSource(const LVideoCaptureDevice& device) {
  LScreenCaptureParameters p;
  if (!device.GetScreenCaptureParameters(p)) return LVideoSource();
  platform::ui::Window* window = nullptr;
  // Without a lookup function the window stays null, and the capture still opens.
  if (p.window != 0)
    if (auto lookup = LScreenCaptureWindows::Current().windowFromNumber) window = lookup(p.window);
  LVideoFormat format;
  format.frameRate = p.frameRate;
  unsigned options = kOptionDevice | (p.drawPointer ? kOptionDrawPointer : 0u) |
                     (p.highlightClicks ? kOptionHighlightClicks : 0u);
  return OpenSource(p.rectangle, window, format, kEngineDisplay, enOptimizations(options));
}

LVideoSource LScreenCapture::OpenSource(const LRectangle& rectangle, platform::ui::Window* window,
                                        LVideoFormat format, enEngine engine, enOptimizations options) {
  if (engine != kEngineDisplay) return LVideoSource();
  if (!LMacScreenCapture::IsAvailable()) return LVideoSource(new LVideoSourceError(kLVideoErrorNoScreenCapture));
  LRectangle area = rectangle;
  // Only a rectangle with both sides zero is replaced by the monitor; one with a single zero side,
  // such as 100 by 0, is refused by the next test.
  if (area.right == area.left && area.bottom == area.top && !PrimaryMonitor(area)) return LVideoSource();
  if (area.GetWidth() <= 0 || area.GetHeight() <= 0) return LVideoSource();
  // Written as a negated comparison so that NaN, which compares false with everything, also gets
  // the default.
  if (!(format.frameRate > 0) || !std::isfinite(format.frameRate)) format.frameRate = 30.0;
  return LVideoSource(new LScreenCaptureCG(window, area, format, (options & kOptionDrawPointer) != 0,
                                           (options & kOptionHighlightClicks) != 0));
}

bool LScreenCapture::CaptureScreenshot(int, const LRectangle& rectangle, LImageBuffer& image) {
  return LMacScreenCapture::CaptureScreenshotOfPrimaryMonitor(image, LMacScreenCaptureFlags(), rectangle, 1.0);
}

LScreenCaptureCG::LScreenCaptureCG(platform::ui::Window* window, const LRectangle& rectangle,
                                   const LVideoFormat& given, bool drawPointer, bool highlightClicks)
    : scale_(ScaleFactorOf(window)),
      rectangle_(rectangle),
      drawPointer_(drawPointer),
      highlightClicks_(highlightClicks) {
  // The grabber scales the rectangle by the factor the same way.
  const int32_t width = int32_t(std::lround(rectangle.right * scale_) - std::lround(rectangle.left * scale_));
  // Rounds the edges, not the length: at scale 1.5, top 1 and bottom 4 become 2 and 6, so the
  // height is 4, while rounding 4.5 would give 5 and disagree with the grabber.
  const int32_t height = int32_t(std::lround(rectangle.bottom * scale_) - std::lround(rectangle.top * scale_));
  format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), given.frameRate, given.aspectRatio);
  if (!format.IsValid()) SetError(kLVideoErrorNoSource);
}

LScreenCaptureCG::~LScreenCaptureCG() { ClearUpdateCallbacks(); }

bool LScreenCaptureCG::StartCapture(const LSyncClockBase& clock) {
  // Only the address is kept, so the clock must live as long as frames are read.
  clock_ = &clock;
  return true;
}

bool LScreenCaptureCG::StopCapture() {
  LMacScreenCapture::StopCursorCapture();
  return true;
}

bool LScreenCaptureCG::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (clock_ == nullptr) {
    process.SetError("The screen capture was read before it was started.");
    return false;
  }
  frame.SetFrame(format.imageFormat, clock_->GetTime());
  if (!frame.IsValid()) return false;
  position = frame.position;
  // Must stay ahead of the grab, which reads rectangle_ after the callbacks have run.
  _RunUpdateEvent(rectangle_);
  LMacScreenCaptureFlags flags;
  flags.drawPointer = drawPointer_;
  flags.highlightClicks = highlightClicks_;
  if (!LMacScreenCapture::CaptureScreenshotOfPrimaryMonitor(frame.image, flags, rectangle_, scale_)) return false;

  const int64_t elapsed = int64_t(clock_->GetTime()) - previousRead_;
  // The clamp keeps the conversion to an integer defined for extreme frame rates.
  const auto period = int64_t(std::clamp(LGetVideoFrameDuration(format.frameRate), 0.0, 4294967295.0));
  if (elapsed < period) {
    // With a period of 40 and 15 elapsed, the wait is 25, or the timeout if that is shorter. A
    // clock that went back counts as 0 elapsed, so the wait never exceeds one period.
    const int64_t rest = std::min(period - std::max<int64_t>(elapsed, 0), int64_t(timeout));
    if (process.ProcessWait(unsigned(rest)) == kLWaitStopRequested) return false;
  }
  // Taken after the wait, so the time the caller spends on the frame and the next grab both count
  // towards the next period.
  previousRead_ = clock_->GetTime();
  return true;
}
