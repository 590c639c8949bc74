// What the library writer makes of the output settings of one output kind: the video
// and sound codecs, their bit rates, the sound's rate and channels, the forced frame
// sizes and the DVD (VOB mode), DV, PSP and iPod flags; and the adjustments of the
// sound parameters that codecs and containers ask for.
#pragma once

#include <cstdint>
#include <string>

#include "llib/media/video_output_settings.h"

struct LFFMPEGSinkCodecChoices {
  // False for the AVI kinds that the own AVI multiplexer writes ("AVI_Type" not 0) and
  // for types outside 0 to 17.
  bool usable = false;
  int type = kLOutputTypeNone;
  int videoCodec = 0;  // stored codec numbers (ffmpeg_codec_numbers.h); 0 for none
  int audioCodec = 0;
  unsigned int averageBitrate = 0;  // kbit/s
  unsigned int maximumBitrate = 0;
  int audioBitrate = 0;  // kbit/s
  int sampleRate = 0;    // 0: the caller's
  int channels = 0;      // 0: the caller's
  bool vobMode = false;
  bool pal = false;
  bool interlaced = false;
  bool wideScreen = false;
  int vobTitleSet = 1;
  std::string vobMask;
  bool menu = false;
  int forcedWidth = 0;
  int forcedHeight = 0;
  bool psp = false;
  bool ipod = false;
  int videoQuality = 0;  // OGG and WEBM
  int audioQuality = 0;
};

LFFMPEGSinkCodecChoices LFFMPEGGetSinkCodecChoices(const LVideoOutputSettings& settings);

// The library's short name of the container the kind asks for by itself ("psp", "ipod",
// "mpeg" for MPEG-1 video, "dvd" for MPEG-2 video); null when the file name decides.
const char* LFFMPEGGetSinkContainerName(const LFFMPEGSinkCodecChoices& choices);

struct LFFMPEGAudioParameters {
  int64_t bitrate;  // bit/s
  int sampleRate;
  int channels;
};

// MP3: at most 2 channels, and in "swf" 22050 or 44100 Hz with the least bit rates Flash
// players take; MPEG-1 layer II: mono at most 192 kbit/s; AAC: at most channels x 4.5 bits
// per sample; Vorbis: 2 channels.
void LFFMPEGAdjustAudioParameters(int audioCodec, const char* container,
                                  LFFMPEGAudioParameters& parameters);
