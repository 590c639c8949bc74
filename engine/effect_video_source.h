// QMEffectVideoSource: the stage that hooks a clip's effect chain into the graph: the
// input fitted to the output format, the effect pipeline over it when an effect of the
// chain is enabled, and for a still-image clip its transparency flattened against
// black. Whatever fails gives a source in error.
#pragma once

#include "llib/effects/effect_chain.h"
#include "llib/media/video_source.h"

class QMClip;

class QMEffectVideoSource {
public:
  QMEffectVideoSource() = delete;
  // readAhead asks the pipeline to render its effects on a thread of their own.
  static LVideoSource OpenSource(const LVideoSource& input, const QMClip& clip,
                                 const LVideoFormat& format, bool readAhead);
};
