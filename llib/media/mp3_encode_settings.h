// LMp3EncodeSettings: how MP3 is encoded, from the settings section "MP3Encoder":
// constant or variable bit rate with their rates, LAME's quality, error protection
// and the channel mode (0 stereo, 1 joint stereo, 2 forced mid/side stereo, 3 mono).
#pragma once

class LMp3EncodeSettings {
public:
  // The stored settings; with the path of an ".mp3" file that opens, the file's own
  // properties in their place (its bit rates, quality, CRCs and channel mode).
  explicit LMp3EncodeSettings(const char* path = nullptr);

  bool constantBitrate = true;
  int constantBitrateKbps = 160;
  bool highQuality = true;
  int variableBitrateMinKbps = 32;
  int variableBitrateMaxKbps = 320;
  int variableBitrateQuality = 4;  // 0 best to 9
  bool errorProtection = false;
  int channelMode = 0;
};
