/*
 * Fills the encoder settings in two passes: stored user values first, then, if the path names an
 * MP3 file that opens, the properties of that file over them. A path that fails either check
 * leaves the stored values in force.
 */
#include "llib/media/mp3_encode_settings.h"

#include <strings.h>

#include <cstring>

#include "llib/media/mp3_source.h"
#include "llib/sys/user_setting_values.h"

namespace {
constexpr const char* kSection = "MP3Encoder";

bool IsMp3Path(const char* path) {
  // A null path counts as length 0 and so is no MP3 path.
  const size_t length = path ? std::strlen(path) : 0;
  return length >= 4 && strcasecmp(path + length - 4, ".mp3") == 0;
}
}  // namespace

LMp3EncodeSettings::LMp3EncodeSettings(const char* path) {
  constantBitrate = LUserSettingGet<bool>(kSection, "ConstantBitRate", true);
  constantBitrateKbps = LUserSettingGet<int>(kSection, "CBRBitRate", 160);
  highQuality = LUserSettingGet<bool>(kSection, "HighQuality", true);
  variableBitrateMinKbps = LUserSettingGet<int>(kSection, "VBRMinBitRate", 32);
  variableBitrateMaxKbps = LUserSettingGet<int>(kSection, "VBRMaxBitRate", 320);
  // A stored range of 8 to 320 becomes 32 to 320, while 8 to 128 stays.
  if (variableBitrateMaxKbps > 160 && variableBitrateMinKbps < 32) variableBitrateMinKbps = 32;
  variableBitrateQuality = LUserSettingGet<int>(kSection, "VBRQuality", 4);
  errorProtection = LUserSettingGet<bool>(kSection, "ErrorProtection", false);
  channelMode = LUserSettingGet<int>(kSection, "ChannelMode", 0);
  if (!IsMp3Path(path)) return;
  LMP3Source file(path, false, true);
  if (file.GetErrorCode() != kLSoundErrorNone) return;
  constantBitrate = !file.IsVariableBitRate();
  if (constantBitrate) {
    constantBitrateKbps = file.GetFirstBitRate() / 1000;
    highQuality = file.IsHighQuality();
  } else {
    // The maximum and the quality keep their stored values here.
    variableBitrateMinKbps = file.GetBitRateKbps();
  }
  errorProtection = file.HasCRC();
  channelMode = file.GetChannelMode();
}
