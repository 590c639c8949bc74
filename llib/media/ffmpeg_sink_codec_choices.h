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
// "mpeg" for MPEG-1 video, "vob" for MPEG-2 video: an MPEG-2 program stream, "dvd" with
// the DVD's navigation packs only for DVD titles); null when the file name decides.
const char* LFFMPEGGetSinkContainerName(const LFFMPEGSinkCodecChoices& choices);

// The picture size the writer encodes for an asked one, as its encoders take them:
// MPEG-2 outside DVD titles a multiple of 16 wide and even high, RealMedia multiples of
// 4, H.264 and MPEG-4 part 2 even, HuffYUV even wide; any other as asked.
void LFFMPEGFitSinkFrameSize(const LFFMPEGSinkCodecChoices& choices, int& width, int& height);
// The frame rate the writer encodes for an asked one: MPEG-1 and MPEG-2 the lowest of
// their standards' eight rates at or above it (within 0.01), 60 above them all, so that no
// picture is dropped; any other codec the asked rate.
double LFFMPEGFitSinkFrameRate(int videoCodec, double fps);
// What a file of the settings shows for an asked size and rate: the forced sizes (H.263's,
// the PSP's and the iPod's, where this writer takes the kind) and the PSP's NTSC rate,
// then the two rules above.
void LFFMPEGGetWrittenFrame(const LVideoOutputSettings& settings, int& width, int& height, double& fps);

struct LFFMPEGAudioParameters {
  int64_t bitrate;  // bit/s
  int sampleRate;
  int channels;
};

// MP3: at most 2 channels, and in "swf" 22050 or 44100 Hz with the least bit rates Flash
// players take; MPEG-1 layer II: mono at most 192 kbit/s; AAC: at most channels x 4.5 bits
// per sample; Vorbis: 2 channels; AMR-NB: 8000 Hz mono, its stored bit rate taken as bit/s.
void LFFMPEGAdjustAudioParameters(int audioCodec, const char* container,
                                  LFFMPEGAudioParameters& parameters);
