// The codec numbers that settings and export presets store (28 H.264, 13 MPEG-4
// part 2, 86018 AAC, ...: the numbering of the libraries' older interface) and their
// mapping to today's AVCodecID, which renumbered the video codecs. The one place
// where the two meet; nothing else converts. The table also knows which codecs the
// system's FFmpeg cannot encode (Debian builds it without an AMR-NB encoder, which the
// library writer then takes from opencore-amr).
#pragma once

#include "llib/media/ffmpeg_types.h"

enum : int {
  kLCodecNone = 0,
  kLCodecMPEG1Video = 1,
  kLCodecMPEG2Video = 2,
  kLCodecH263 = 5,
  kLCodecRV20 = 7,
  kLCodecMJPEG = 8,
  kLCodecMPEG4 = 13,
  kLCodecRawVideo = 14,
  kLCodecMSMPEG4V3 = 17,
  kLCodecWMV2 = 19,
  kLCodecH263P = 20,
  kLCodecFLV1 = 22,
  kLCodecDVVideo = 25,
  kLCodecHuffYUV = 26,
  kLCodecH264 = 28,
  kLCodecTheora = 31,
  kLCodecVP8 = 141,
  kLCodecPCM_S16LE = 0x10000,
  kLCodecPCM_S16BE = 0x10001,
  kLCodecPCM_S8 = 0x10004,
  kLCodecPCM_U8 = 0x10005,
  kLCodecPCM_MULAW = 0x10006,
  kLCodecPCM_ALAW = 0x10007,
  kLCodecPCM_S32LE = 0x10008,
  kLCodecPCM_S32BE = 0x10009,
  kLCodecPCM_S24LE = 0x1000C,
  kLCodecPCM_S24BE = 0x1000D,
  kLCodecPCM_BLURAY = 0x10018,
  kLCodecAMR_NB = 0x12000,
  kLCodecRA_144 = 0x13000,
  kLCodecMP2 = 0x15000,
  kLCodecMP3 = 0x15001,
  kLCodecAAC = 0x15002,
  kLCodecAC3 = 0x15003,
  kLCodecVorbis = 0x15005,
  kLCodecWMAV2 = 0x15008,
  kLCodecDVDSubtitle = 0x17000,
  kLCodecText = 0x17002,
  kLCodecSSA = 0x17004,
};

// AV_CODEC_ID_NONE for a number the table does not know.
AVCodecID LFFMPEGCodecIDFromNumber(int number);
// kLCodecNone for a codec the table does not know.
int LFFMPEGCodecNumberFromID(AVCodecID id);
// False for a number the table does not know and for a codec that the system's FFmpeg
// has no encoder for: an export must refuse it rather than write a file without it,
// unless the writer has an encoder of its own (LVideoOutputSettingsCanWrite).
bool LFFMPEGCodecHasEncoder(int number);
