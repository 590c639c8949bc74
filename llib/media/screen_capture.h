// LScreenCapture: a rectangle of the screen as a live video source, and single
// screenshots. The source, LScreenCaptureCG, grabs the primary display once per frame
// through the screen grabber (LMacScreenCapture), stamps the frame with the capture
// clock's time and paces reads to the frame rate. Capture reaches it through a
// pseudo-device whose name carries the parameters (screen_capture_device.h).
// Rectangles are in global display pixels; frames hold physical pixels (the window's
// backing scale factor times the rectangle).
#pragma once

#include <cstdint>

#include "llib/gen/rectangle.h"
#include "llib/graphics/image_buffer.h"
#include "llib/media/screen_capture_device.h"
#include "llib/media/screen_capture_target_helper.h"
#include "llib/media/video_source.h"

namespace platform::ui {
class Window;
}

// A source opened where there is no X display to grab from.
constexpr unsigned char kLVideoErrorNoScreenCapture = 7;
inline constexpr const char* kLScreenCaptureNotAvailableText = "Screen capture is not available on this display.";

class LScreenCapture {
public:
  enum enEngine { kEngineNone = 0, kEngineDisplay = 1 };
  // Bit 0 is set by the pseudo-device and used no further; bits 1 and 2 draw the pointer
  // and a ring round it while a button is down.
  enum enOptimizations : unsigned { kOptionDevice = 1, kOptionDrawPointer = 2, kOptionHighlightClicks = 4 };

  // A screen capture source for the pseudo-device, else an empty source (error 1).
  // Main thread: the name's window number is looked up among the live windows.
  static LVideoSource OpenSource(const LVideoCaptureDevice& device);
  // An empty rectangle (all edges 0) is the primary monitor; an inverted one gives an
  // empty source; an engine other than 1 too. The format gives the frame rate and aspect.
  static LVideoSource OpenSource(const LRectangle& rectangle, platform::ui::Window* window, LVideoFormat format,
                                 enEngine engine, enOptimizations options);
  // One picture of the rectangle into an image the caller allocated in the wanted format
  // and size (scaled to it); primary selects the primary monitor, which is also the only
  // one grabbed otherwise. False where there is no display or the grab was refused.
  static bool CaptureScreenshot(int primary, const LRectangle& rectangle, LImageBuffer& image);
};

class LScreenCaptureCG : public LVideoSourceBase, public LScreenCaptureDynamicTargetHelper {
public:
  LScreenCaptureCG(platform::ui::Window* window, const LRectangle& rectangle, const LVideoFormat& format,
                   bool drawPointer, bool highlightClicks);
  ~LScreenCaptureCG() override;

  // Grabs at once, then sleeps out what is left of one frame period since the end of the
  // previous read (at most timeout ms). False before StartCapture, when the grab failed or
  // when a stop request ended the wait.
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int) override { return false; }
  bool IsEnd() override { return false; }
  bool StartCapture(const LSyncClockBase& clock) override;
  bool StopCapture() override;

private:
  const LSyncClockBase* clock_ = nullptr;
  double scale_;
  LRectangle rectangle_;
  bool drawPointer_, highlightClicks_;
  int32_t previousRead_ = 0;
};
