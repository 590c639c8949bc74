/*
 * Brings a decoded block to packed samples by one of two paths. Convert first turns away a block
 * it cannot use, then copies one that already matches in rate, channel count and packed format,
 * and hands the others to the resampler. Configure keeps that resampler from block to block, with
 * the input properties it was built for, because a rate change can leave samples inside it that
 * belong to the next block's output.
 */
#include "llib/media/sound_frame_converter.h"

#include <bit>
#include <cstring>

#include "llib/media/ffmpeg_shims.h"

namespace {

// The resampler takes no more channels than this.
constexpr int kMaxChannels = 64;

// A mask has one bit per channel, so 0x3 fits 2 channels but not 6.
bool UsableMask(uint64_t mask, int channels) { return mask && std::popcount(mask) == channels; }

// The frame's own mask when it names its channels, else 0.
uint64_t MaskOf(const AVChannelLayout& layout) {
  return layout.order == AV_CHANNEL_ORDER_NATIVE && UsableMask(layout.u.mask, layout.nb_channels) ? layout.u.mask : 0;
}

// A mask of that many channels, or the unnamed layout when the count has no usual mask.
AVChannelLayout LayoutOf(uint64_t mask, int channels) {
  AVChannelLayout layout = {};
  if (!UsableMask(mask, channels)) mask = uint64_t(lff::av_get_default_channel_layout(channels));
  if (UsableMask(mask, channels) && lff::av_channel_layout_from_mask(&layout, mask) >= 0) return layout;
  layout = {};
  layout.order = AV_CHANNEL_ORDER_UNSPEC;
  layout.nb_channels = channels;
  return layout;
}

}  // namespace

LSoundFrameConverter::LSoundFrameConverter(int channels, int rate, uint64_t layoutMask)
    : channels_(channels), rate_(rate), layoutMask_(layoutMask) {}

LSoundFrameConverter::~LSoundFrameConverter() { Reset(); }

void LSoundFrameConverter::Reset() {
  if (resampler_) lff::swr_free(&resampler_);
  resampler_ = nullptr;
  input_ = Input();
}

bool LSoundFrameConverter::Configure(const Input& input) {
  // The wanted output format is part of the comparison, so asking for another one rebuilds the
  // resampler too, and what it held back is dropped.
  if (resampler_ && input == input_) return true;
  Reset();
  AVChannelLayout in = LayoutOf(input.mask, input.channels);
  // Blocks in the opened count keep their channels as they are: only interleaved.
  AVChannelLayout out = input.channels == channels_ ? in : LayoutOf(layoutMask_, channels_);
  int made = lff::swr_alloc_set_opts2(&resampler_, &out, AVSampleFormat(input.outFormat), rate_, &in,
                                      AVSampleFormat(input.format), input.rate, 0, nullptr);
  if (made < 0 || !resampler_ || lff::swr_init(resampler_) < 0) {
    Reset();
    return false;
  }
  // Recorded only after a successful start: a failure leaves the defaults and no resampler, so the
  // next block tries again.
  input_ = input;
  return true;
}

int LSoundFrameConverter::Convert(const AVFrame& frame, AVSampleFormat format, std::vector<uint8_t>& out) {
  const int channels = frame.ch_layout.nb_channels;
  const AVSampleFormat from = AVSampleFormat(frame.format);
  if (frame.nb_samples <= 0 || frame.sample_rate <= 0 || channels <= 0 || channels > kMaxChannels ||
      channels_ <= 0 || channels_ > kMaxChannels || rate_ <= 0 || !frame.extended_data)
    return 0;
  const int inBytes = lff::av_get_bits_per_sample_format(from) / 8;
  const int outBytes = lff::av_get_bits_per_sample_format(format) / 8;
  if (inBytes <= 0 || outBytes <= 0 || lff::av_sample_fmt_is_planar(format)) return 0;
  const bool planar = lff::av_sample_fmt_is_planar(from) != 0;
  // Planar data has one pointer per channel, packed data a single one with the channels
  // interleaved.
  for (int i = 0; i < (planar ? channels : 1); ++i)
    if (!frame.extended_data[i]) return 0;

  const bool same = channels == channels_ && frame.sample_rate == rate_;
  if (same && !planar && from == format) {
    size_t bytes = size_t(frame.nb_samples) * size_t(channels) * size_t(inBytes);
    // The buffer grows but is not shrunk here, so it can be longer than the data; the returned
    // frame count tells how much is valid.
    if (out.size() < bytes) out.resize(bytes);
    std::memcpy(out.data(), frame.extended_data[0], bytes);
    return frame.nb_samples;
  }
  if (!Configure(Input{int(from), channels, MaskOf(frame.ch_layout), frame.sample_rate, int(format)})) return 0;
  int room = frame.nb_samples;
  if (frame.sample_rate != rate_) {
    // The upper bound counts samples still held from earlier blocks. If the call fails, 1024
    // frames from 22050 to 44100 get room for 2048 + 64 = 2112.
    room = lff::swr_get_out_samples(resampler_, frame.nb_samples);
    if (room < 0)
      room = int(lff::av_rescale_rnd(frame.nb_samples, rate_, frame.sample_rate, AV_ROUND_UP)) + 64;
  }
  if (room <= 0) return 0;
  size_t bytes = size_t(room) * size_t(channels_) * size_t(outBytes);
  if (out.size() < bytes) out.resize(bytes);
  uint8_t* planes[1] = {out.data()};
  int got = lff::swr_convert(resampler_, planes, room, const_cast<const uint8_t**>(frame.extended_data),
                             frame.nb_samples);
  return got > 0 ? got : 0;
}
