/*
 * Translates between stored codec numbers and AVCodecID through one constant table, searched from
 * the front in both directions. Numbers and ids each occur once in it, so a conversion there and
 * back returns the number it started from. Unknown values are not errors: they come back as the
 * respective "none" value, or as no encoder.
 */
#include "llib/media/ffmpeg_codec_numbers.h"

namespace {

struct CodecNumber {
  int number;
  AVCodecID id;
  // Whether FFmpeg itself can encode the codec. It is a fixed statement in the table, not a
  // question put to the loaded library, so it has to be kept in step with the FFmpeg build in use.
  bool encoder;
};

constexpr CodecNumber kCodecs[] = {
    {kLCodecMPEG1Video, AV_CODEC_ID_MPEG1VIDEO, true},
    {kLCodecMPEG2Video, AV_CODEC_ID_MPEG2VIDEO, true},
    {kLCodecH263, AV_CODEC_ID_H263, true},
    {kLCodecRV20, AV_CODEC_ID_RV20, true},
    {kLCodecMJPEG, AV_CODEC_ID_MJPEG, true},
    {kLCodecMPEG4, AV_CODEC_ID_MPEG4, true},
    {kLCodecRawVideo, AV_CODEC_ID_RAWVIDEO, true},
    {kLCodecMSMPEG4V3, AV_CODEC_ID_MSMPEG4V3, true},
    {kLCodecWMV2, AV_CODEC_ID_WMV2, true},
    {kLCodecH263P, AV_CODEC_ID_H263P, true},
    {kLCodecFLV1, AV_CODEC_ID_FLV1, true},
    {kLCodecDVVideo, AV_CODEC_ID_DVVIDEO, true},
    {kLCodecHuffYUV, AV_CODEC_ID_HUFFYUV, true},
    {kLCodecH264, AV_CODEC_ID_H264, true},
    {kLCodecTheora, AV_CODEC_ID_THEORA, true},
    {kLCodecVP8, AV_CODEC_ID_VP8, true},
    {kLCodecPCM_S16LE, AV_CODEC_ID_PCM_S16LE, true},
    {kLCodecPCM_S16BE, AV_CODEC_ID_PCM_S16BE, true},
    {kLCodecPCM_S8, AV_CODEC_ID_PCM_S8, true},
    {kLCodecPCM_U8, AV_CODEC_ID_PCM_U8, true},
    {kLCodecPCM_MULAW, AV_CODEC_ID_PCM_MULAW, true},
    {kLCodecPCM_ALAW, AV_CODEC_ID_PCM_ALAW, true},
    {kLCodecPCM_S32LE, AV_CODEC_ID_PCM_S32LE, true},
    {kLCodecPCM_S32BE, AV_CODEC_ID_PCM_S32BE, true},
    {kLCodecPCM_S24LE, AV_CODEC_ID_PCM_S24LE, true},
    {kLCodecPCM_S24BE, AV_CODEC_ID_PCM_S24BE, true},
    {kLCodecPCM_BLURAY, AV_CODEC_ID_PCM_BLURAY, true},
    // Debian's FFmpeg only decodes AMR-NB; the writer encodes it through opencore-amr.
    {kLCodecAMR_NB, AV_CODEC_ID_AMR_NB, false},
    {kLCodecRA_144, AV_CODEC_ID_RA_144, true},
    {kLCodecMP2, AV_CODEC_ID_MP2, true},
    {kLCodecMP3, AV_CODEC_ID_MP3, true},
    {kLCodecAAC, AV_CODEC_ID_AAC, true},
    {kLCodecAC3, AV_CODEC_ID_AC3, true},
    {kLCodecVorbis, AV_CODEC_ID_VORBIS, true},
    {kLCodecWMAV2, AV_CODEC_ID_WMAV2, true},
    {kLCodecDVDSubtitle, AV_CODEC_ID_DVD_SUBTITLE, true},
    {kLCodecText, AV_CODEC_ID_TEXT, true},
    // FFmpeg's SSA encoder ("ssa") writes under the ASS id; AV_CODEC_ID_SSA is an id that
    // no encoder or decoder of today's libraries takes.
    {kLCodecSSA, AV_CODEC_ID_ASS, true},
};

// Null for an unknown number, kLCodecNone included, as it has no row; both callers test for that.
const CodecNumber* Find(int number) {
  for (const CodecNumber& codec : kCodecs)
    if (codec.number == number) return &codec;
  return nullptr;
}

}  // namespace

AVCodecID LFFMPEGCodecIDFromNumber(int number) {
  const CodecNumber* codec = Find(number);
  return codec ? codec->id : AV_CODEC_ID_NONE;
}

int LFFMPEGCodecNumberFromID(AVCodecID id) {
  // Files of older libraries may still name SSA by its own id.
  if (id == AV_CODEC_ID_SSA) id = AV_CODEC_ID_ASS;
  for (const CodecNumber& codec : kCodecs)
    if (codec.id == id) return codec.number;
  return kLCodecNone;
}

bool LFFMPEGCodecHasEncoder(int number) {
  const CodecNumber* codec = Find(number);
  // False has two causes here: no row for the number, or a row such as AMR-NB's that is marked as
  // decode only.
  return codec && codec->encoder;
}
