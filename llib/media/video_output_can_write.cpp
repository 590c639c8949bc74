// What this build's writers refuse, asked before an export starts and by the panels that
// offer output formats, so that nothing is offered that would only fail later.
#include "llib/media/amr_nb_dll_interface.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/video_output_settings.h"

namespace {

// The system's FFmpeg cannot encode AMR-NB; the writer's own encoder does where the
// opencore-amr library is installed.
bool CanEncodeSound(int codec) {
  if (codec == kLCodecAMR_NB) return LAMRNBDLLInterface::IsInstalled();
  return LFFMPEGCodecHasEncoder(codec);
}

}  // namespace

bool LVideoOutputSettingsCanWrite(const LVideoOutputSettings& settings, const char** reason) {
  const char* refused = nullptr;
  LVideoOutputSettings::tagCodecData codec;
  if (settings.GetFFMPEGCodecData(codec) && codec.AudioCodecId != kLCodecNone &&
      !CanEncodeSound(codec.AudioCodecId))
    refused = kLAudioCodecNotAvailable;
  if (reason) *reason = refused ? refused : "";
  return !refused;
}
