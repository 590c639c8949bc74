/*
 * Encodes MP3 on the caller's thread: WriteSound feeds the encoder in pieces, EndOfStream flushes
 * it, and after both Deliver regroups the output into single frames for manager_. The splitter and
 * the running sample count live across calls, so the times go on from one call to the next.
 */
#include "llib/media/sound_encoder_thread_mp3.h"

LSoundEncoderThreadFFMPEGMP3::LSoundEncoderThreadFFMPEGMP3(LSoundEncoderThreadOutput& manager,
                                                           int sampleRate, int channels,
                                                           int bitrate,
                                                           const LMp3EncodeSettings& settings,
                                                           bool& failed)
    : LSoundEncoderThreadFFMPEGBase(manager),
      failed_(false),
      encoder_(sampleRate, channels, bitrate, settings, failed_),
      channels_(channels > 0 ? channels : 1) {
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
    // Stamped before the count grows, so a packet carries its start: frames of 1152 samples get 0,
    // 1152, 2304.
    LSoundEncoderStampPacket(packet, samplesDelivered_, header.sampleRate);
    samplesDelivered_ += header.samples;
    manager_.WriteSoundPacket(packet);
  }
}

void LSoundEncoderThreadFFMPEGMP3::WriteSound(const int* samples, int frames) {
  if (failed_ || !samples) return;
  // In pieces, so that the frames of a long block go out as they are made.
  for (int done = 0; done < frames; done += kPieceFrames) {
    const int n = frames - done < kPieceFrames ? frames - done : kPieceFrames;
    if (!encoder_.Encode(samples + size_t(done) * channels_, n)) return;
    Deliver();
  }
}

void LSoundEncoderThreadFFMPEGMP3::EndOfStream() {
  if (!failed_) {
    encoder_.Flush();
    Deliver();
  }
  // Set after a failure too, so that a caller waiting for IsFinished is not left waiting.
  finished_ = true;
}
