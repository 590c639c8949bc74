#include "llib/media/mp3_encode_settings.h"

#include "llib/sys/user_setting_values.h"

namespace {
constexpr const char* kSection = "MP3Encoder";
}

LMp3EncodeSettings::LMp3EncodeSettings(const char*) {
  constantBitrate = LUserSettingGet<bool>(kSection, "ConstantBitRate", true);
  constantBitrateKbps = LUserSettingGet<int>(kSection, "CBRBitRate", 160);
  highQuality = LUserSettingGet<bool>(kSection, "HighQuality", true);
  variableBitrateMinKbps = LUserSettingGet<int>(kSection, "VBRMinBitRate", 32);
  variableBitrateMaxKbps = LUserSettingGet<int>(kSection, "VBRMaxBitRate", 320);
  if (variableBitrateMaxKbps > 160 && variableBitrateMinKbps < 32) variableBitrateMinKbps = 32;
  variableBitrateQuality = LUserSettingGet<int>(kSection, "VBRQuality", 4);
  errorProtection = LUserSettingGet<bool>(kSection, "ErrorProtection", false);
  channelMode = LUserSettingGet<int>(kSection, "ChannelMode", 0);
}
