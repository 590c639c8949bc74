/*
 * Converts between speaker layouts and the library's channel masks, and mixes a sound source from
 * one layout to another. OpenSource checks the pair against the input and then builds the mixing
 * stage, whose constructor sets up the library's context. Each Read pulls input frames into a work
 * buffer and converts them straight into the caller's buffer.
 */
#include "llib/media/surround_sound_mix.h"

#include <algorithm>

#include "llib/media/ffmpeg_shims.h"

namespace {

// Indexed by the LSpeakerLayout value, so the order must match the enum: entry 0 is mono and entry
// 11 is 7.1. A new layout needs its mask at the same position.
constexpr uint64_t kMasks[] = {
    AV_CH_LAYOUT_MONO,    AV_CH_LAYOUT_STEREO,       AV_CH_LAYOUT_2POINT1, AV_CH_LAYOUT_SURROUND,
    AV_CH_LAYOUT_4POINT0, AV_CH_LAYOUT_QUAD,         AV_CH_LAYOUT_5POINT0, AV_CH_LAYOUT_5POINT0_BACK,
    AV_CH_LAYOUT_5POINT1, AV_CH_LAYOUT_5POINT1_BACK, AV_CH_LAYOUT_6POINT1, AV_CH_LAYOUT_7POINT1,
};
constexpr int kLayoutCount = int(sizeof kMasks / sizeof kMasks[0]);

}  // namespace

LSpeakerLayout LSpeakerLayoutFromFFmpeg(uint64_t channelLayout) {
  for (int i = 0; i < kLayoutCount; ++i)
    if (kMasks[i] == channelLayout) return LSpeakerLayout(i);
  return kLSpeakerLayoutUnknown;
}

uint64_t LSpeakerLayoutToFFmpeg(LSpeakerLayout layout) {
  // The range test turns kLSpeakerLayoutUnknown (-1) into mask 0.
  return layout >= 0 && layout < kLayoutCount ? kMasks[layout] : 0;
}

int LSpeakerLayoutChannels(LSpeakerLayout layout) {
  // A mask has one bit per speaker, so 5.1 gives 6 and an unknown layout, with mask 0, gives 0.
  return __builtin_popcountll(LSpeakerLayoutToFFmpeg(layout));
}

LSpeakerLayout LSpeakerLayoutDefault(int channels) {
  int64_t mask = lff::av_get_default_channel_layout(channels);
  // A default mask that kMasks does not list also ends up unknown.
  return mask <= 0 ? kLSpeakerLayoutUnknown : LSpeakerLayoutFromFFmpeg(uint64_t(mask));
}

LSoundSource LPRSurroundSoundMix::OpenSource(LSoundSource& input) {
  // Equal layouts return here, before the channel count is compared.
  if (input.Error() || from_ == to_) return input;
  if (LSpeakerLayoutChannels(from_) != input.GetChannels() || LSpeakerLayoutChannels(to_) == 0)
    return LSoundSource(kLSoundErrorBadFormat);
  auto* mix = new LSRCSurroundSoundMix(input, from_, to_);
  LSoundSource result(mix);
  if (!mix->IsOpen()) return LSoundSource(kLSoundErrorBadFormat);
  return result;
}

LSRCSurroundSoundMix::LSRCSurroundSoundMix(const LSoundSource& source, LSpeakerLayout from,
                                           LSpeakerLayout to)
    : LSoundProcessBase(source) {
  SetFormat(source.GetSampleRate(), (unsigned char)LSpeakerLayoutChannels(to));
  const int rate = source.GetSampleRate();
  mixer_ = lff::swr_alloc_set_opts(nullptr, int64_t(LSpeakerLayoutToFFmpeg(to)), AV_SAMPLE_FMT_S32,
                                   rate, int64_t(LSpeakerLayoutToFFmpeg(from)), AV_SAMPLE_FMT_S32,
                                   rate, 0, nullptr);
  // swr_free also clears the pointer, so a refused pair leaves mixer_ null and IsOpen false.
  if (mixer_ && lff::swr_init(mixer_) < 0) lff::swr_free(&mixer_);
  // Holds one piece in the input's channel count, 8192 * 6 = 49152 samples for 5.1.
  work_.resize(size_t(kPiece) * source.GetChannels());
}

LSRCSurroundSoundMix::~LSRCSurroundSoundMix() {
  if (mixer_) lff::swr_free(&mixer_);
}

void LSRCSurroundSoundMix::Read(int* buffer, int frames) {
  const int out = GetChannels();
  // Works in pieces that fit work_: a request for 20000 frames runs as 8192, 8192 and 3616.
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kPiece);
    int* to = buffer + size_t(done) * out;
    input.Read(work_.data(), n);
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(work_.data())};
    uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(to)};
    // At one rate the mix holds nothing back: every frame in is a frame out.
    const int got = mixer_ ? lff::swr_convert(mixer_, outPlanes, n, in, n) : 0;
    // Frames the mixer did not deliver become silence; a negative error code counts as 0 frames,
    // so the whole piece is cleared.
    if (got < n) std::fill(to + size_t(std::max(got, 0)) * out, to + size_t(n) * out, 0);
    done += n;
  }
}
