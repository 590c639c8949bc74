// LLameDLLMP3Encoder: one LAME encoder instance in the component "lamebridge"
// ("lamebridge.so" in a components folder), loaded when the wrapper is made. When the
// component is missing or lacks one of its functions the wrapper is unavailable and
// Init fails; nothing else may be called then. Calls follow LAME's own order: Init,
// the settings, InitParamsBeforeEncode, encoding, Flush, Close.
#pragma once

#include "llib/media/lame_dll_interface.h"

class LLameDLLMP3Encoder {
public:
  // Shown in the About box's credits.
  static const char* const kCreditsText;

  LLameDLLMP3Encoder();
  LLameDLLMP3Encoder(const LLameDLLMP3Encoder&) = delete;
  LLameDLLMP3Encoder& operator=(const LLameDLLMP3Encoder&) = delete;
  ~LLameDLLMP3Encoder();

  bool IsAvailable() const { return available_; }
  // True when the library is there and an instance was made.
  bool Init();
  void Close();

  void SetChannelCount(int channels);
  int GetChannelCount();
  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono.
  void SetChannelMode(int mode);
  int GetChannelMode();
  void SetChannelModeForcedMSStereo(bool forced);
  void SetErrorProtection(bool protect);
  // Whether LAME begins with a frame kept for the tag that its own front end writes at the
  // end; nothing where the bridge lacks the function.
  void SetWriteTagFrame(bool write);
  // Also sets the compression ratio 1411.2 / kbit/s.
  void SetConstantBitrate(int kbps);
  int GetConstantBitrate();
  float GetCompressionRatio();
  // LAME quality 0 (best) to 9.
  void SetConstantBitrateQuality(int quality);
  // Turning it off applies the current bit rate as a constant one first.
  void SetUseVariableBitrate(bool variable);
  bool GetUseVariableBitrate();
  void SetVariableBitrateMin(int kbps);
  void SetVariableBitrateMax(int kbps);
  void SetVariableBitrateQuality(int quality);
  void SetSampleRateInput(int rate);
  void SetSampleRateOutput(int rate);
  int GetSampleRateOutput();
  // Below 0 when LAME refuses the settings.
  int InitParamsBeforeEncode();

  // frames of two interleaved channels in -1..1; the bytes written (below 0 on error).
  int EncodeFloatIEEEInterleaved(const float* samples, int frames, unsigned char* out,
                                 int capacity);
  int Flush(unsigned char* out, int capacity);

private:
  bool available_ = false;
  LLameDLLInterface lame_;
  lame_t handle_ = nullptr;
};
