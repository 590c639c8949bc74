#include "llib/media/sound_encoder_thread_mp3.h"

#include "llib/media/sample_codecs.h"

LSoundEncoderThreadFFMPEGMP3::LSoundEncoderThreadFFMPEGMP3(LSoundEncoderThreadOutput& manager,
                                                           int sampleRate, int channels,
                                                           int bitrate,
                                                           const LMp3EncodeSettings& settings,
                                                           bool& failed)
    : LSoundEncoderThreadFFMPEGBase(manager),
      failed_(false),
      encoder_(sampleRate, channels, bitrate, settings, failed_),
      channels_(channels > 0 ? channels : 1),
      staging_(size_t(channels_) * kStagingFrames) {
  failed = failed_;
}

LSoundEncoderThreadFFMPEGMP3::~LSoundEncoderThreadFFMPEGMP3() { StopThreadNow(); }

void LSoundEncoderThreadFFMPEGMP3::Deliver() {
  LMediaPacket packet;
  while (encoder_.GetNextPacket(packet))
    frames_.Append(packet.payload.GetData(), size_t(packet.payloadSize));
  std::vector<uint8_t> frame;
  LMP3FrameHeader header;
  while (frames_.Next(frame, header)) {
    packet.SetPayload(frame.data(), frame.size());
    LSoundEncoderStampPacket(packet, samplesDelivered_, header.sampleRate);
    samplesDelivered_ += header.samples;
    manager_.WriteSoundPacket(packet);
  }
}

void LSoundEncoderThreadFFMPEGMP3::WriteSound(const void* samples, unsigned long bytes) {
  if (failed_) return;
  const LSF16* in = static_cast<const LSF16*>(samples);
  unsigned long frames = bytes / (unsigned long)(channels_ * 2);
  // In pieces of the staging array, so a long block cannot overrun it.
  for (unsigned long done = 0; done < frames; done += kStagingFrames) {
    int n = int(frames - done < kStagingFrames ? frames - done : kStagingFrames);
    ConvertSamplesIn(staging_.data(), in + done * channels_, n * channels_);
    if (!encoder_.Encode(staging_.data(), n)) return;
    Deliver();
  }
}

void LSoundEncoderThreadFFMPEGMP3::EndOfStream() {
  if (!failed_) {
    encoder_.Flush();
    Deliver();
  }
  finished_ = true;
}
