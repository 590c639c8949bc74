// The sound inputs the recording dialogs record from: a list of devices, and a device
// opened for reading interleaved 16-bit samples in its own format. The default is the
// capture component's; without the component it finds no device and the dialogs say so.
// Tests install their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr char kLNoSoundInput[] = "No sound input device was found.";

struct LSoundInputDevice {
  std::string id;    // what Open takes
  std::string name;  // what the user sees
};

struct LSoundInputFormat {
  int sampleRate = 48000;
  int channels = 2;
};

class LSoundInputStream {
public:
  virtual ~LSoundInputStream() = default;
  // Up to maxFrames frames into samples (maxFrames x channels values), waiting up to ms
  // for the first: the frames read, 0 when none came in time, -1 when the device is gone
  // or failed (for good: later reads give -1 too).
  virtual int Read(int16_t* samples, int maxFrames, unsigned ms) = 0;
  virtual int GetSampleRate() const = 0;
  virtual int GetChannels() const = 0;
};

class LSoundInputs {
public:
  virtual ~LSoundInputs() = default;
  virtual std::vector<LSoundInputDevice> List() = 0;
  // The device in the format asked, or as near as it comes (the stream tells); null when
  // it cannot be opened.
  virtual std::unique_ptr<LSoundInputStream> Open(const std::string& id, const LSoundInputFormat& format) = 0;
};

// The inputs in use: the installed ones, else the capture component's.
LSoundInputs& LGetSoundInputs();
// Installs inputs that outlive their use (null: the default again). Main thread only.
void LSetSoundInputs(LSoundInputs* inputs);
