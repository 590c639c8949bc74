// LMacScreenCapture: the screen grabber of the capture: the primary display's pixels
// inside a rectangle, with the mouse pointer stamped in and a ring round it while a
// button is down. One grabber serves the whole program behind its own lock, so capture
// threads and screenshots may call it at once; it never touches a window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "llib/gen/rectangle.h"
#include "llib/graphics/image_buffer.h"

struct LMacScreenCaptureFlags {
  uint32_t window = 0;  // the capture's window number; the grab does not depend on it
  bool drawPointer = false;
  bool highlightClicks = false;
};

// Where the pixels come from: the X server, or a test's stand-in.
class LScreenGrabber {
public:
  struct Pointer {
    int x = 0, y = 0, hotX = 0, hotY = 0;  // physical pixels of the screen
    LImageBuffer image;                    // BGRA, straight alpha
    bool buttonDown = false;
  };

  virtual ~LScreenGrabber() = default;
  // The physical rectangle into a BGRA image of its size; black beyond the screen.
  virtual bool Grab(const LRectangle& physical, LImageBuffer& image) = 0;
  virtual bool GetPointer(Pointer& pointer) = 0;
  // The screen's physical size.
  virtual LRectangle GetScreen() = 0;
  // Lets go of what the pointer capture holds.
  virtual void StopPointer() {}
};

class LMacScreenCapture {
public:
  // Fills the image (BGRA or another packed RGB format, any size: scaled when it is not
  // the rectangle's) with the pixels inside the rectangle of global display pixels times
  // the scale factor; nothing for an empty rectangle. False without a display or when
  // the grab was refused; the image is then left as it was.
  static bool CaptureScreenshotOfPrimaryMonitor(LImageBuffer& image, const LMacScreenCaptureFlags& flags,
                                                const LRectangle& rectangle, double scale);
  static void StopCursorCapture();
  // True when there is a display to grab from.
  static bool IsAvailable();
  // The screen's rectangle in physical pixels (empty without a display).
  static LRectangle GetScreenRectangle();

  // Puts another grabber in place (null: the X server's again); returns the one it
  // replaced, which the caller puts back.
  static std::unique_ptr<LScreenGrabber> ReplaceGrabber(std::unique_ptr<LScreenGrabber> grabber);
};

// The X server's grabber; null without an X display.
std::unique_ptr<LScreenGrabber> LOpenDisplayScreenGrabber();
