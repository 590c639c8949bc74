// LMp3EncodeSinkDLL: a sound sink that encodes engine samples to MP3 with LAME through
// the "lamebridge" component, either into a file (saved whole at Close, never left
// half written) or, without a path, into its output buffer, which the owner empties
// after each Write and after Close. A sink whose encoder could not be made is failed
// and stays silent: it writes no byte.
#pragma once

#include <memory>
#include <vector>

#include "llib/media/lame_dll_mp3_encoder.h"
#include "llib/media/mp3_encode_settings.h"
#include "llib/media/sound_sink.h"
#include "llib/unix/atomic_file_writer.h"

// The output rate that MP3 allows for an input rate under the settings' bit rates.
int LMp3CorrectSampleRate(const LMp3EncodeSettings& settings, int sampleRate);

class LMp3EncodeSinkDLL : public LSoundSinkBase {
public:
  static constexpr int kOutputCapacity = 0x8000;
  // The most frames encoded in one piece, which keeps LAME's output within the buffer.
  static constexpr int kFramesPerPiece = 8192;

  // path null or empty: into memory. channels 1 or 2 (more are taken as 2).
  LMp3EncodeSinkDLL(const char* path, const LMp3EncodeSettings& settings, int sampleRate,
                    unsigned char channels);
  ~LMp3EncodeSinkDLL() override;

  void Write(const int* samples, int frames) override;
  // Flushes LAME and, with a path, saves the file; once.
  void Close();

  // The bytes of the last Write or of Close, until the owner resets the count.
  const unsigned char* GetOutput() const { return output_.data(); }
  int GetOutputCount() const { return outputCount_; }
  void ResetOutputCount() { outputCount_ = 0; }

  LLameDLLMP3Encoder& GetEncoder() { return encoder_; }

private:
  void Fail();
  void Append(const unsigned char* bytes, int count);

  LLameDLLMP3Encoder encoder_;
  std::vector<unsigned char> output_;
  int outputCount_ = 0;
  std::unique_ptr<LAtomicFileWriter> file_;
  std::vector<float> floats_;
  bool closed_ = false;
};
