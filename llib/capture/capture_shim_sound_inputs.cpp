/*
 * Presents the component's sound devices as sound inputs and cuts its packets into the pieces a
 * reader asks for. List loads the component and remembers the devices it found; Open searches that
 * memory, so List has to run first. The opened stream owns the component's stream and closes it,
 * but borrows the shim, so the LCaptureShimSoundInputs must outlive its streams.
 */
#include "llib/capture/capture_shim_sound_inputs.h"

#include <algorithm>
#include <cstring>

#include "llib/sys/user_setting_values.h"

namespace {

constexpr int kMaxDevices = 32;

// A component stream: packets as they come, handed out in the reader's pieces.
class ShimStream : public LSoundInputStream {
public:
  ShimStream(LCaptureShim& shim, QTCSStream* stream, const QTCSFormat& format)
      : shim_(shim), stream_(stream), rate_(format.rate), channels_(format.channels) {}
  ~ShimStream() override { shim_.qtcs_close(stream_); }

  // The component's read waits for its next packet, which a live device sends well
  // within the wait asked.
  int Read(int16_t* samples, int maxFrames, unsigned) override {
    // A failure is final: later reads return -1 without calling the component again.
    if (failed_) return -1;
    while (held_.empty()) {
      QTCSPacket packet{};
      if (shim_.qtcs_read(stream_, &packet) != 1) {
        failed_ = true;
        return -1;
      }
      // Pictures and empty packets are passed over, so the loop goes on until there is sound to
      // hand out or the stream fails.
      if (packet.kind != QTCS_SOUND || packet.samples == nullptr || packet.frames <= 0) continue;
      if (packet.channels != channels_ || packet.rate != rate_) {
        failed_ = true;  // a stream that changes its format mid-way is not one recording
        return -1;
      }
      // The samples are copied because the packet is valid only until the next read, while its
      // rest may be needed over several calls.
      held_.assign(packet.samples, packet.samples + size_t(packet.frames) * size_t(channels_));
      at_ = 0;
    }
    // at_ counts single samples, not frames. A stereo packet of 1024 frames holds 2048 samples; a
    // reader asking for 480 frames gets 480, 480 and then 64, as one call does not join two
    // packets.
    const size_t frames = std::min(size_t(maxFrames), (held_.size() - at_) / size_t(channels_));
    std::memcpy(samples, held_.data() + at_, frames * size_t(channels_) * sizeof(int16_t));
    at_ += frames * size_t(channels_);
    if (at_ >= held_.size()) held_.clear();
    return int(frames);
  }
  int GetSampleRate() const override { return rate_; }
  int GetChannels() const override { return channels_; }

private:
  LCaptureShim& shim_;
  QTCSStream* stream_;
  int rate_, channels_;
  std::vector<int16_t> held_;
  size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace

std::vector<LSoundInputDevice> LCaptureShimSoundInputs::List() {
  devices_.clear();
  std::vector<LSoundInputDevice> list;
  if (!shim_.Load()) return list;
  QTCSDevice found[kMaxDevices] = {};
  const int count = shim_.qtcs_list_devices(QTCS_SOUND, LUserSettingGet<bool>("Capture", "TestDevices", false) ? 1 : 0,
                                            found, kMaxDevices);
  for (int i = 0; i < std::clamp(count, 0, kMaxDevices); ++i) {
    devices_.push_back(found[i]);
    // The device name is also the id that Open compares, so of two devices with the same name the
    // first is opened.
    list.push_back(LSoundInputDevice{found[i].name, found[i].name});
  }
  return list;
}

std::unique_ptr<LSoundInputStream> LCaptureShimSoundInputs::Open(const std::string& id,
                                                                 const LSoundInputFormat& format) {
  for (const QTCSDevice& device : devices_) {
    if (id != device.name) continue;
    QTCSFormat asked{};
    asked.rate = format.sampleRate;
    asked.channels = format.channels;
    QTCSStream* stream = shim_.qtcs_open(&device, &asked);
    if (stream == nullptr) return nullptr;
    // asked now holds what the device really delivers, which may differ from the request. Read
    // divides by the channel count, so zero is refused here; no ShimStream owns the stream yet, so
    // it is closed by hand.
    if (asked.rate <= 0 || asked.channels <= 0) {
      shim_.qtcs_close(stream);
      return nullptr;
    }
    return std::make_unique<ShimStream>(shim_, stream, asked);
  }
  return nullptr;
}
