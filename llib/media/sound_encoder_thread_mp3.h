// LSoundEncoderThreadFFMPEGMP3: MP3 for the library writer. A thread in name only:
// the encoding runs on the writer's thread inside WriteSound and EndOfStream. LAME's
// output is handed on one frame a packet, each timed by the frames before it.
#pragma once

#include <vector>

#include "llib/media/mp3_frame_splitter.h"
#include "llib/media/sound_encoder_mp3.h"
#include "llib/media/sound_encoder_thread.h"

class LSoundEncoderThreadFFMPEGMP3 : public LSoundEncoderThreadFFMPEGBase {
public:
  static constexpr int kPieceFrames = 8192;
  // LAME's encoder delay (576) and the decoder's (529).
  static constexpr int kDelaySamples = 1105;

  LSoundEncoderThreadFFMPEGMP3(LSoundEncoderThreadOutput& manager, int sampleRate, int channels,
                               int bitrate, const LMp3EncodeSettings& settings, bool& failed);
  ~LSoundEncoderThreadFFMPEGMP3() override;

  int GetInputSamplesNumber() override { return 1152; }
  int GetExtraInfo(LArray<unsigned char>&) override { return 0; }
  int GetDelaySamples() override { return kDelaySamples; }
  void WriteSound(const int* samples, int frames) override;
  void EndOfStream() override;
  bool IsFinished() override { return finished_; }

protected:
  void ThreadFunction() override {}

private:
  void Deliver();

  bool failed_;
  LSoundEncoderMP3 encoder_;
  int channels_;
  bool finished_ = false;
  LMP3FrameSplitter frames_;
  int64_t samplesDelivered_ = 0;
};
