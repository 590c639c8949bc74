#include "llib/media/output_display_frame.h"

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/video_convert.h"

namespace {

LAspectRatio Reduced(int width, int height) {
  LAspectRatio ratio(width, height);
  ratio.Simplify();
  return ratio;
}

}  // namespace

LAspectRatio LH263DisplayAspect(int width, int height) { return Reduced(width * 12, height * 11); }

LOutputDisplayFrame LGetOutputDisplayFrame(const LVideoOutputSettings& settings, int width, int height) {
  const int type = settings.GetType();
  LDiscFrameGeometry g;
  // The writer letterboxes whatever it gets into the square-pixel frame of its display
  // aspect before scaling to its own width: that frame is the one to fill.
  if ((type == kLOutputTypeDV || type == kLOutputTypeVOB) && LGetDiscFrameGeometry(settings, g))
    return {g.letterboxWidth, g.letterboxHeight, g.aspect, g.letterboxWidth, g.letterboxHeight, LAspectRatio()};
  if (type == kLOutputType3GP && settings.ThreeGP.VideoCodec == kLCodecH263 && width > 0 && height > 0) {
    const LAspectRatio aspect = LH263DisplayAspect(width, height);
    const int shownWidth = int((int64_t(width) * 24 + 11) / 22);
    return {shownWidth, height, aspect, width, height, aspect};
  }
  return {width, height, width > 0 && height > 0 ? Reduced(width, height) : LAspectRatio(), width, height,
          LAspectRatio()};
}
