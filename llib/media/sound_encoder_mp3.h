// LSoundEncoderMP3: MP3 for the own writers through the LAME sink working in memory;
// the bytes of each Encode (and of the final flush) become one packet.
#pragma once

#include <vector>

#include "llib/media/mp3_encode_sink_dll.h"
#include "llib/media/sound_encoder.h"

class LSoundEncoderMP3 : public LSoundEncoder {
public:
  // failed is set when LAME cannot be had; the encoder then refuses everything.
  LSoundEncoderMP3(int sampleRate, int channels, int bitrate, const LMp3EncodeSettings& settings,
                   bool& failed);

  bool Encode(const int* samples, int frames) override;
  bool Flush() override;
  bool GetNextPacket(LMediaPacket& packet) override;

  bool IsError() const { return sink_.IsFailed(); }

private:
  void TakeOutput();

  int sampleRate_;
  LMp3EncodeSinkDLL sink_;
  bool closed_ = false;
  int64_t bytesPerSecond_;
  int64_t bytesEmitted_ = 0;
  std::vector<unsigned char> pending_;
};
