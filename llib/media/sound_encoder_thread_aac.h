// LSoundEncoderThreadFFMPEGAAC: AAC for the library writer. The writer's thread
// encodes (WriteSound, EndOfStream); this thread hands the queued packets on. It
// sleeps on an event that each WriteSound and EndOfStream sets, so an idle encoder
// takes no processor time.
#pragma once

#include "llib/media/sound_encoder_quicktime_aac.h"
#include "llib/media/sound_encoder_thread.h"
#include "llib/unix/signal_object.h"

class LSoundEncoderThreadFFMPEGAAC : public LSoundEncoderThreadFFMPEGBase {
public:
  LSoundEncoderThreadFFMPEGAAC(LSoundEncoderThreadOutput& manager, LQTAACProfile profile,
                               int sampleRate, int channels, int bitrate, int bitRateMode,
                               int quality);
  // Stops the thread before the encoder goes.
  ~LSoundEncoderThreadFFMPEGAAC() override;

  bool IsError() const { return encoder_.IsError(); }
  int GetInputSamplesNumber() override { return encoder_.GetFramesPerPacket(); }
  int GetExtraInfo(LArray<unsigned char>& out) override;
  int GetDelaySamples() override { return encoder_.GetEncoderDelay(); }
  void WriteSound(const int* samples, int frames) override;
  void EndOfStream() override;
  // The end of input is encoded and every packet has been handed on.
  bool IsFinished() override { return encoder_.IsDrained() && !encoder_.HasQueuedPackets(); }

protected:
  void ThreadFunction() override;

private:
  LSoundEncoderQuickTimeAAC encoder_;
  LSignalObject packetsQueued_;
};
