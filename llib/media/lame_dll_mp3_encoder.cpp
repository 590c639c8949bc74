/*
 * Guards one LAME instance behind a null check in each call. The constructor loads and binds the
 * library, Init makes the instance, and the settings go straight to it until
 * InitParamsBeforeEncode applies them. Without an instance the setters do nothing, while the
 * encoding calls return -1.
 */
#include "llib/media/lame_dll_mp3_encoder.h"

#include "llib/sys/components.h"

const char* const LLameDLLMP3Encoder::kCreditsText =
    "This application may use the LAMEBRIDGE component.\r\n"
    "The LAME Open Source MP3 Encoder Project\r\n"
    "https://lame.sourceforge.io";

LLameDLLMP3Encoder::LLameDLLMP3Encoder() {
  LFilePathBuffer path;
  // The order matters: each step relies on the one before, and the functions are bound only from a
  // library that did load.
  available_ = LComponentGetPath("lamebridge_dylib", path) && LFile::IsFile(path) &&
               lame_.LoadLibrary(path) && lame_.LoadFunctions();
}

// The instance must go first: this body runs before lame_ is destroyed, and that unloads the
// library whose lame_close is needed here.
LLameDLLMP3Encoder::~LLameDLLMP3Encoder() { Close(); }

bool LLameDLLMP3Encoder::Init() {
  if (!available_) return false;
  // A repeated call keeps the existing instance together with its settings.
  if (!handle_) handle_ = lame_.lame_init();
  return handle_ != nullptr;
}

void LLameDLLMP3Encoder::Close() {
  if (handle_) lame_.lame_close(handle_);
  // Cleared so that a second Close does nothing and Init can make a new instance.
  handle_ = nullptr;
}

void LLameDLLMP3Encoder::SetChannelCount(int channels) {
  if (handle_) lame_.lame_set_num_channels(handle_, channels);
}
int LLameDLLMP3Encoder::GetChannelCount() {
  return handle_ ? lame_.lame_get_num_channels(handle_) : 0;
}
void LLameDLLMP3Encoder::SetChannelMode(int mode) {
  if (handle_) lame_.lame_set_mode(handle_, MPEG_mode(mode));
}
int LLameDLLMP3Encoder::GetChannelMode() {
  return handle_ ? int(lame_.lame_get_mode(handle_)) : -1;
}
void LLameDLLMP3Encoder::SetChannelModeForcedMSStereo(bool forced) {
  if (handle_) lame_.lame_set_force_ms(handle_, forced ? 1 : 0);
}
void LLameDLLMP3Encoder::SetErrorProtection(bool protect) {
  if (handle_) lame_.lame_set_error_protection(handle_, protect ? 1 : 0);
}
void LLameDLLMP3Encoder::SetWriteTagFrame(bool write) {
  // This function is optional, so its pointer can be null even when the wrapper is available.
  if (handle_ && lame_.lame_set_bWriteVbrTag) lame_.lame_set_bWriteVbrTag(handle_, write ? 1 : 0);
}
void LLameDLLMP3Encoder::SetConstantBitrate(int kbps) {
  // A rate of zero or below leaves both settings as they were, which also keeps the division below
  // from meeting zero.
  if (!handle_ || kbps <= 0) return;
  // For example, 128 kbit/s gives a ratio of 11.025.
  lame_.lame_set_compression_ratio(handle_, float(1411.2 / kbps));
  lame_.lame_set_brate(handle_, kbps);
}
int LLameDLLMP3Encoder::GetConstantBitrate() { return handle_ ? lame_.lame_get_brate(handle_) : 0; }
float LLameDLLMP3Encoder::GetCompressionRatio() {
  return handle_ ? lame_.lame_get_compression_ratio(handle_) : 0;
}
void LLameDLLMP3Encoder::SetConstantBitrateQuality(int quality) {
  if (handle_) lame_.lame_set_quality(handle_, quality);
}
void LLameDLLMP3Encoder::SetUseVariableBitrate(bool variable) {
  if (!handle_) return;
  // Reads the rate back and sets it again before the mode changes; a rate of 0 is ignored by
  // SetConstantBitrate, so then only the mode is switched.
  if (!variable) SetConstantBitrate(lame_.lame_get_brate(handle_));
  lame_.lame_set_VBR(handle_, variable ? vbr_default : vbr_off);
}
bool LLameDLLMP3Encoder::GetUseVariableBitrate() {
  return handle_ && lame_.lame_get_VBR(handle_) != vbr_off;
}
void LLameDLLMP3Encoder::SetVariableBitrateMin(int kbps) {
  if (handle_) lame_.lame_set_VBR_min_bitrate_kbps(handle_, kbps);
}
void LLameDLLMP3Encoder::SetVariableBitrateMax(int kbps) {
  if (handle_) lame_.lame_set_VBR_max_bitrate_kbps(handle_, kbps);
}
void LLameDLLMP3Encoder::SetVariableBitrateQuality(int quality) {
  if (handle_) lame_.lame_set_VBR_q(handle_, quality);
}
void LLameDLLMP3Encoder::SetSampleRateInput(int rate) {
  if (handle_) lame_.lame_set_in_samplerate(handle_, rate);
}
void LLameDLLMP3Encoder::SetSampleRateOutput(int rate) {
  if (handle_) lame_.lame_set_out_samplerate(handle_, rate);
}
int LLameDLLMP3Encoder::GetSampleRateOutput() {
  return handle_ ? lame_.lame_get_out_samplerate(handle_) : 0;
}
int LLameDLLMP3Encoder::InitParamsBeforeEncode() {
  if (!handle_) return -1;
  // LAME would take a constant rate from the compression ratio, which assumes 16-bit
  // stereo at 44100 Hz (mono or 32000 Hz would come out at a lower rate than asked):
  // the bit rate itself decides.
  if (lame_.lame_get_VBR(handle_) == vbr_off && lame_.lame_get_brate(handle_) > 0)
    lame_.lame_set_compression_ratio(handle_, 0);
  // Comes after the ratio is cleared, since LAME works out its final parameters from the settings
  // it finds here.
  return lame_.lame_init_params(handle_);
}

int LLameDLLMP3Encoder::EncodeFloatIEEEInterleaved(const float* samples, int frames,
                                                   unsigned char* out, int capacity) {
  // Zero would not do as the failure value: LAME buffers samples and may accept a block without
  // writing any bytes yet.
  if (!handle_) return -1;
  return lame_.lame_encode_buffer_interleaved_ieee_float(handle_, samples, frames, out, capacity);
}

int LLameDLLMP3Encoder::Flush(unsigned char* out, int capacity) {
  // Gets out what LAME still holds back after the last block, so the end of the sound is lost if
  // Close comes first.
  return handle_ ? lame_.lame_encode_flush(handle_, out, capacity) : -1;
}
