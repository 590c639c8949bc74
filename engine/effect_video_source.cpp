/*
 * Builds the graph from the input outwards, each stage wrapping the source before it, and returns
 * an empty source as soon as one stage is in error.
 */
#include "engine/effect_video_source.h"

#include "llib/effects/effect_video_source.h"
#include "llib/graphics/image_apply_alpha.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/image_process_simple_source.h"
#include "project/clip.h"

LVideoSource QMEffectVideoSource::OpenSource(const LVideoSource& input, const QMClip& clip,
                                             const LVideoFormat& format, bool readAhead) {
  if (input.Error()) return LVideoSource();
  LVideoSource s = LConvertVideoFormat(input, format, false);
  if (s.Error()) return LVideoSource();
  const LEffectChain& chain = clip.GetEffectChain();
  if (chain.IsEnabled()) {
    s = LVideoSource(new LEffectVideoSourceBase(s, chain, format, readAhead));
    if (s.Error()) return LVideoSource();
  }
  // Comes after the effects, so they still work on the picture's own colours and alpha, not on
  // colours already darkened by the flattening.
  if (clip.GetType() == kQMClipImage) {
    s = LVideoSource(
        new LImgProSimpleSource<LImgProApplyAlpha>(s, LImgProApplyAlpha(LGuiColorRef())));
    if (s.Error()) return LVideoSource();
  }
  return s;
}
