/*
 * Encodes AMR narrow-band synchronously: WriteSound cuts its input into 160-sample frames, encodes
 * each and passes it to manager_ before going on to the next. The bit rate picks the mode once, at
 * construction. A failed encode or a refused packet sets failed_, after which WriteSound does
 * nothing and IsFinished stays false.
 */
#include "llib/media/sound_encoder_thread_amr_nb.h"

#include <cstring>

#include "llib/media/sample_codecs.h"
#include "llib/media/sound_encoder.h"

namespace {

// Indexed by mode and in rising order, which ModeFromBitrate relies on.
constexpr int kModeBitrates[LSoundEncoderThreadFFMPEGAMRNB::kModeCount] = {
    4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};

}  // namespace

int LSoundEncoderThreadFFMPEGAMRNB::ModeFromBitrate(int64_t bitsPerSecond) {
  int mode = 0;
  // The last rate that fits wins: 7949 gives mode 4 (7400), 7950 gives mode 5.
  for (int m = 1; m < kModeCount; ++m)
    if (kModeBitrates[m] <= bitsPerSecond) mode = m;
  return mode;
}

int LSoundEncoderThreadFFMPEGAMRNB::BitrateOfMode(int mode) {
  return mode >= 0 && mode < kModeCount ? kModeBitrates[mode] : 0;
}

LSoundEncoderThreadFFMPEGAMRNB::LSoundEncoderThreadFFMPEGAMRNB(LSoundEncoderThreadOutput& manager,
                                                               int64_t bitsPerSecond)
    : LSoundEncoderThreadFFMPEGBase(manager), mode_(ModeFromBitrate(bitsPerSecond)) {
  // No discontinuous transmission: every frame carries speech, as players expect.
  if (amr_.IsAvailable()) state_ = amr_.Encoder_Interface_init(0);
}

LSoundEncoderThreadFFMPEGAMRNB::~LSoundEncoderThreadFFMPEGAMRNB() {
  StopThreadNow();
  if (state_) amr_.Encoder_Interface_exit(state_);
}

void LSoundEncoderThreadFFMPEGAMRNB::WriteSound(const int* samples, int frames) {
  if (!state_ || failed_ || !samples || frames <= 0) return;
  // Unsigned long, so that stepping past the end by up to a frame cannot overflow an int.
  const unsigned long count = (unsigned long)frames;
  short speech[kFrameSamples];
  unsigned char out[kMaxFrameBytes * 2];
  LMediaPacket packet;
  for (unsigned long done = 0; done < count; done += kFrameSamples) {
    const unsigned long n = count - done < kFrameSamples ? count - done : kFrameSamples;
    for (unsigned long i = 0; i < n; ++i) speech[i] = short(uint16_t(lsample::To16(samples[done + i])));
    // With 360 samples the third frame has 40 and gets 120 zeros. The rest is not kept for the
    // next call, so only the last call may bring a part frame.
    std::memset(speech + n, 0, (kFrameSamples - n) * sizeof(short));
    const int size = amr_.Encoder_Interface_Encode(state_, mode_, speech, out, 0);
    if (size <= 0 || size > kMaxFrameBytes) {
      failed_ = true;
      return;
    }
    packet.SetPayload(out, size_t(size));
    LSoundEncoderStampPacket(packet, samplesDelivered_, kSampleRate);
    // A part frame counts in full, as its silence is encoded too.
    samplesDelivered_ += kFrameSamples;
    if (!manager_.WriteSoundPacket(packet)) {
      failed_ = true;
      return;
    }
  }
}
