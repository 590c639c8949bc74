/*
 * Encodes AAC on the caller's thread and delivers it from its own. WriteSound and EndOfStream fill
 * the encoder's queue and set packetsQueued_; ThreadFunction empties the queue into manager_, then
 * sleeps until the next set. The thread ends by itself once the flushed encoder is drained, or on
 * an encoder error.
 */
#include "llib/media/sound_encoder_thread_aac.h"

#include <cstring>

LSoundEncoderThreadFFMPEGAAC::LSoundEncoderThreadFFMPEGAAC(LSoundEncoderThreadOutput& manager,
                                                           LQTAACProfile profile, int sampleRate,
                                                           int channels, int bitrate,
                                                           int bitRateMode, int quality)
    : LSoundEncoderThreadFFMPEGBase(manager),
      encoder_(profile, sampleRate, channels, bitrate, bitRateMode, quality, true) {}

LSoundEncoderThreadFFMPEGAAC::~LSoundEncoderThreadFFMPEGAAC() { StopThreadNow(); }

int LSoundEncoderThreadFFMPEGAAC::GetExtraInfo(LArray<unsigned char>& out) {
  int size = encoder_.GetExtraDataSize();
  if (size <= 0) return 0;
  out.SetArraySize(size_t(size));
  memcpy(out.GetData(), encoder_.GetExtraData(), size_t(size));
  return size;
}

void LSoundEncoderThreadFFMPEGAAC::WriteSound(const int* samples, int frames) {
  encoder_.Encode(samples, frames);
  packetsQueued_.Set();
}

void LSoundEncoderThreadFFMPEGAAC::EndOfStream() {
  if (!encoder_.IsError()) encoder_.Flush();
  // Set even after an error, so that a sleeping thread wakes, sees the error and ends.
  packetsQueued_.Set();
}

void LSoundEncoderThreadFFMPEGAAC::ThreadFunction() {
  LMediaPacket packet;
  while (!IsToStop()) {
    // Reset before looking, so that a packet queued meanwhile sets it again.
    packetsQueued_.Reset();
    while (!IsToStop() && encoder_.GetNextPacket(packet)) manager_.WriteSoundPacket(packet);
    // Tested after the queue was emptied. A packet queued since the reset has set the event again,
    // so the wait below does not miss it.
    if (IsFinished() || encoder_.IsError()) break;
    ProcessWaitSignal(packetsQueued_, 0xFFFFFFFFu);
  }
}
