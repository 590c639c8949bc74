// The sound of clips and tracks: clip sound from the render cache, track mixes, and the
// speed change of a clip's chain.
#include "engine/clip_sound_source.h"
#include "engine/engine_source_services.h"
#include "engine/track_sound_source.h"
#include "llib/effects/apply_sound_speed_change.h"

LSoundSource QMEngineSourceServices::OpenClipSound(uint32_t clip, const char* path, int in, int out,
                                                   const LEffectChain& chain) {
  // Clip sound plays from the render cache, so without one the answer is an empty sound source,
  // given before the pointer is dereferenced.
  if (!cacheManager_) return LSoundSource();
  return QMClipSoundSource::OpenSource(clip, path, in, out, *cacheManager_, chain);
}

LSoundSource QMEngineSourceServices::OpenTrackSoundSource(const QMTrack& track, const QMProject& project,
                                                          bool scrubbing) {
  // Passing these services on lets the track open its clips through the same cache and openers. A
  // track without sound clips gives kLSoundErrorInputFailed.
  return QMTrackSoundSource::OpenSource(track, project, *this, scrubbing);
}

LSoundSource QMEngineSourceServices::ApplySoundSpeedChange(const LSoundSource& source, const LEffectChain& chain) {
  // The parameter is const, so a local handle goes to the stage. At speed 1 the result equals the
  // given source; at speed 2 it is a new source.
  LSoundSource sound = source;
  return LApplySoundSpeedChange(sound, chain);
}

LSoundSource QMEngineSourceServices::ApplySoundSpeedChangeForScrubbing(const LSoundSource& source,
                                                                       const LEffectChain& chain) {
  // As above, a local handle stands in for the const parameter.
  LSoundSource sound = source;
  return LApplySoundSpeedChangeForScrubbing(sound, chain);
}
