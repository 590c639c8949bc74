// The sound inputs of the capture component: its sound devices (the test devices too when
// "Capture"/"TestDevices" is on), each opened as a stream of 16-bit packets. A component
// that cannot be loaded lists no device. Listing and opening belong to the main thread;
// a stream is read on the recorder's.
#pragma once

#include "llib/capture/capture_shim.h"
#include "llib/capture/sound_input.h"

class LCaptureShimSoundInputs : public LSoundInputs {
public:
  std::vector<LSoundInputDevice> List() override;
  std::unique_ptr<LSoundInputStream> Open(const std::string& id, const LSoundInputFormat& format) override;

private:
  std::vector<QTCSDevice> devices_;
  LCaptureShim shim_;
};
