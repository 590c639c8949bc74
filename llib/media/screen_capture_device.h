// LVideoCaptureDevice: a device chosen for video capture, known by its name. The screen is
// a pseudo-device whose name carries the capture's parameters:
// "OrvaneScreenCapture left top right bottom fps n window width height n n pointer clicks n".
#pragma once

#include <cstdint>
#include <string>

#include "llib/gen/rectangle.h"

// What a screen-capture name says. A name cut short keeps these defaults for the rest.
struct LScreenCaptureParameters {
  LRectangle rectangle;
  double frameRate = 30.0;
  int32_t unused1 = 0;
  // A window of the window layer by its number (0: none).
  uint32_t window = 0;
  int32_t width = 0, height = 0;
  int32_t unused2 = 0, unused3 = 0;
  bool drawPointer = true;
  bool highlightClicks = true;
  int32_t unused4 = 0;
};

class LVideoCaptureDevice {
public:
  LVideoCaptureDevice() = default;
  explicit LVideoCaptureDevice(std::string name) : name_(std::move(name)) {}

  const std::string& GetName() const { return name_; }
  bool IsScreenCapture() const;

  // False unless the name begins with the screen's prefix. A frame rate that is not a
  // positive finite number gives 30.
  bool GetScreenCaptureParameters(LScreenCaptureParameters& parameters) const;

private:
  std::string name_;
};
