#include "llib/media/ffmpeg_codec_numbers.h"

namespace {

struct CodecNumber {
  int number;
  AVCodecID id;
};

constexpr CodecNumber kCodecs[] = {
    {kLCodecMPEG1Video, AV_CODEC_ID_MPEG1VIDEO},
    {kLCodecMPEG2Video, AV_CODEC_ID_MPEG2VIDEO},
    {kLCodecH263, AV_CODEC_ID_H263},
    {kLCodecMJPEG, AV_CODEC_ID_MJPEG},
    {kLCodecMPEG4, AV_CODEC_ID_MPEG4},
    {kLCodecRawVideo, AV_CODEC_ID_RAWVIDEO},
    {kLCodecMSMPEG4V3, AV_CODEC_ID_MSMPEG4V3},
    {kLCodecWMV2, AV_CODEC_ID_WMV2},
    {kLCodecH263P, AV_CODEC_ID_H263P},
    {kLCodecFLV1, AV_CODEC_ID_FLV1},
    {kLCodecDVVideo, AV_CODEC_ID_DVVIDEO},
    {kLCodecH264, AV_CODEC_ID_H264},
    {kLCodecTheora, AV_CODEC_ID_THEORA},
    {kLCodecPCM_S16LE, AV_CODEC_ID_PCM_S16LE},
    {kLCodecPCM_S16BE, AV_CODEC_ID_PCM_S16BE},
    {kLCodecPCM_S8, AV_CODEC_ID_PCM_S8},
    {kLCodecPCM_U8, AV_CODEC_ID_PCM_U8},
    {kLCodecPCM_MULAW, AV_CODEC_ID_PCM_MULAW},
    {kLCodecPCM_ALAW, AV_CODEC_ID_PCM_ALAW},
    {kLCodecPCM_S32LE, AV_CODEC_ID_PCM_S32LE},
    {kLCodecPCM_S32BE, AV_CODEC_ID_PCM_S32BE},
    {kLCodecPCM_S24LE, AV_CODEC_ID_PCM_S24LE},
    {kLCodecPCM_S24BE, AV_CODEC_ID_PCM_S24BE},
    {kLCodecAMR_NB, AV_CODEC_ID_AMR_NB},
    {kLCodecMP2, AV_CODEC_ID_MP2},
    {kLCodecMP3, AV_CODEC_ID_MP3},
    {kLCodecAAC, AV_CODEC_ID_AAC},
    {kLCodecAC3, AV_CODEC_ID_AC3},
    {kLCodecVorbis, AV_CODEC_ID_VORBIS},
    {kLCodecDVDSubtitle, AV_CODEC_ID_DVD_SUBTITLE},
};

}  // namespace

AVCodecID LFFMPEGCodecIDFromNumber(int number) {
  for (const CodecNumber& codec : kCodecs)
    if (codec.number == number) return codec.id;
  return AV_CODEC_ID_NONE;
}

int LFFMPEGCodecNumberFromID(AVCodecID id) {
  for (const CodecNumber& codec : kCodecs)
    if (codec.id == id) return codec.number;
  return kLCodecNone;
}
