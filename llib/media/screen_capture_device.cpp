/*
 * Recognises the screen's pseudo-device by its name prefix and reads the capture parameters from
 * the text after it. A small reader walks through the numbers in order, and its first failure
 * stops the rest, which leaves the later parameters at their defaults.
 */
#include "llib/media/screen_capture_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kScreenPrefix = "OrvaneScreenCapture";

// Reads the name's numbers one by one, as far as they go; out-of-range values are held at
// the nearest end instead of wrapping.
class Numbers {
public:
  explicit Numbers(const char* text) : at_(text) {}

  bool Int(int32_t& out) {
    if (!ok_) return false;
    char* end = nullptr;
    long long value = std::strtoll(at_, &end, 10);
    if (!Took(end)) return false;
    // strtoll itself stops at the ends of long long, so even a very long number arrives here in
    // range for the clamp.
    out = int32_t(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return true;
  }
  bool Unsigned(uint32_t& out) {
    if (!ok_) return false;
    char* end = nullptr;
    long long value = std::strtoll(at_, &end, 10);
    if (!Took(end)) return false;
    // A negative number becomes 0, which for the window means none.
    out = uint32_t(std::clamp<long long>(value, 0, std::numeric_limits<uint32_t>::max()));
    return true;
  }
  bool Double(double& out) {
    if (!ok_) return false;
    char* end = nullptr;
    double value = std::strtod(at_, &end);
    if (!Took(end)) return false;
    out = value;
    return true;
  }
  bool Flag(bool& out) {
    int32_t value = 0;
    if (!Int(value)) return false;
    // Only 1 sets the flag; 0, 2 or -1 clear it.
    out = value == 1;
    return true;
  }

private:
  bool Took(char* end) {
    // The parser leaves end at the start when it finds no number. The failure is kept, so later
    // calls fail too and cannot read a value into the wrong field.
    if (end == at_) return ok_ = false;
    at_ = end;
    return true;
  }
  // Points into the caller's text, which must outlive the reader.
  const char* at_;
  bool ok_ = true;
};

}  // namespace

bool LVideoCaptureDevice::IsScreenCapture() const {
  return name_.compare(0, std::strlen(kScreenPrefix), kScreenPrefix) == 0;
}

bool LVideoCaptureDevice::GetScreenCaptureParameters(LScreenCaptureParameters& p) const {
  // Resets the result first, so it holds defaults even when false is returned.
  p = LScreenCaptureParameters();
  if (!IsScreenCapture()) return false;
  // The chain stops at the first missing number: after the prefix, "0 0 800 600 25" sets the
  // rectangle and the rate, and both pointer flags stay true.
  Numbers n(name_.c_str() + std::strlen(kScreenPrefix));
  (void)(n.Int(p.rectangle.left) && n.Int(p.rectangle.top) && n.Int(p.rectangle.right) && n.Int(p.rectangle.bottom) &&
      n.Double(p.frameRate) && n.Int(p.unused1) && n.Unsigned(p.window) && n.Int(p.width) && n.Int(p.height) &&
      n.Int(p.unused2) && n.Int(p.unused3) && n.Flag(p.drawPointer) && n.Flag(p.highlightClicks) &&
      n.Int(p.unused4));
  // strtod also accepts "nan" and "inf", so a number that was read successfully still needs this
  // test.
  if (!std::isfinite(p.frameRate) || p.frameRate <= 0) p.frameRate = 30.0;
  return true;
}
