// LSoundEncoderThreadFFMPEGAMRNB: AMR narrow-band for the library writer, through the
// system's opencore-amr library. A thread in name only: each 160-sample frame (20 ms of
// 8000 Hz mono) is encoded on the writer's thread inside WriteSound and handed on at once
// as one packet in storage format (its table-of-contents byte first), timed by the
// frames before it. The encoder adds no priming.
#pragma once

#include <cstdint>

#include "llib/media/amr_nb_dll_interface.h"
#include "llib/media/sound_encoder_thread.h"

class LSoundEncoderThreadFFMPEGAMRNB : public LSoundEncoderThreadFFMPEGBase {
public:
  static constexpr int kSampleRate = 8000;
  static constexpr int kFrameSamples = 160;
  // MR122's 31 bytes of speech and the table-of-contents byte.
  static constexpr int kMaxFrameBytes = 32;
  static constexpr int kModeCount = 8;

  // The mode for a bit rate (bit/s): the richest one not above it, the poorest (MR475)
  // for anything below them all.
  static int ModeFromBitrate(int64_t bitsPerSecond);
  // The bit rate of a mode 0..7 (4750 .. 12200); 0 for any other.
  static int BitrateOfMode(int mode);

  LSoundEncoderThreadFFMPEGAMRNB(LSoundEncoderThreadOutput& manager, int64_t bitsPerSecond);
  ~LSoundEncoderThreadFFMPEGAMRNB() override;

  // The library is missing or made no encoder.
  bool IsError() const { return !state_; }
  int GetMode() const { return mode_; }
  int GetInputSamplesNumber() override { return kFrameSamples; }
  int GetExtraInfo(LArray<unsigned char>&) override { return 0; }
  // Mono samples, taken at 16 bits as the encoder wants them; a last part frame is
  // completed with silence.
  void WriteSound(const int* samples, int frames) override;
  void EndOfStream() override { finished_ = true; }
  // False once the encoder failed or its packet was not written.
  bool IsFinished() override { return finished_ && !failed_; }

protected:
  void ThreadFunction() override {}

private:
  LAMRNBDLLInterface amr_;
  void* state_ = nullptr;
  int mode_;
  bool finished_ = false;
  bool failed_ = false;
  int64_t samplesDelivered_ = 0;
};
