/*
 * Turns a frame rate into the length of one frame as a fraction, then bends it to what the codec
 * or the encoder's list accepts.
 */
#include "llib/media/ffmpeg_video_time_base.h"

#include <cmath>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_sink_codec_choices.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/frame_rate_timebase.h"

namespace {

constexpr int kLargestTerm = 1001000;
constexpr int kMPEG4LargestDenominator = 65535;

double Value(AVRational r) { return double(r.num) / double(r.den); }

}  // namespace

AVRational LFFMPEGFrameTimeBase(double fps, int largestTerm) {
  const LRational base = LFrameTimeBase(fps, largestTerm);
  return {base.num, base.den};
}

AVRational LFFMPEGChooseVideoTimeBase(int codecNumber, double& fps, const AVRational* supported) {
  if (codecNumber == kLCodecMPEG1Video || codecNumber == kLCodecMPEG2Video) {
    fps = LFFMPEGFitSinkFrameRate(codecNumber, fps);
    // The fitted rate is final, so the encoder's list must not move it again.
    supported = nullptr;
  }
  AVRational base = LFFMPEGFrameTimeBase(fps, kLargestTerm);
  if (codecNumber == kLCodecMPEG4 && base.den > kMPEG4LargestDenominator) {
    // 24.0001 would give 10000/240001; cut to 24 it gives 1/24.
    fps = std::floor(fps * 100.0) / 100.0;
    base = LFFMPEGFrameTimeBase(fps, kLargestTerm);
  }
  // A numerator of 0, as a rate of 0 gives, cannot be inverted below.
  if (supported && supported[0].den != 0 && base.num != 0) {
    const AVRational rate = {base.den, base.num};
    const double asked = Value(rate);
    const AVRational* best = nullptr;
    for (const AVRational* entry = supported; entry->den != 0; ++entry) {
      // Cross products in 64 bits find equal fractions exactly, without rounding or int overflow.
      if (int64_t(entry->num) * rate.den == int64_t(rate.num) * entry->den) {
        best = entry;
        break;
      }
      if (entry != supported && Value(*entry) < Value(entry[-1])) break;
      if (!best || std::fabs(Value(*entry) - asked) < std::fabs(Value(*best) - asked)) best = entry;
    }
    if (best) base = {best->den, best->num};
  }
  if (base.den == 0) base.den = 1;
  return base;
}
