// What this build's writers refuse, asked before an export starts and by the panels that
// offer output formats, so that nothing is offered that would only fail later.
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/video_output_settings.h"

bool LVideoOutputSettingsCanWrite(const LVideoOutputSettings& settings, const char** reason) {
  const char* refused = nullptr;
  LVideoOutputSettings::tagCodecData codec;
  if (settings.GetFFMPEGCodecData(codec) && codec.AudioCodecId != kLCodecNone &&
      !LFFMPEGCodecHasEncoder(codec.AudioCodecId))
    refused = kLAudioCodecNotAvailable;
  if (reason) *reason = refused ? refused : "";
  return !refused;
}
