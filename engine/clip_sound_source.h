// The sound of a media-file clip from the render cache: the file's decoded sound (cache
// kind 4, keyed by the file's fingerprint) at the engine's rate and channels, with the
// clip's chain, in and out. It answers the live volume (4099) and mute (4100) messages
// of its own clip; everything else goes on to its stages.
#pragma once

#include <cstdint>

#include "llib/effects/clip_sound_source.h"

class QMCacheManager;

class QMClipSoundSourceBase : public LClipSoundSourceBase {
public:
  QMClipSoundSourceBase(uint32_t clip, int sampleRate, unsigned char channels, const char* path, int in, int out,
                        const LEffectChain& chain)
    : LClipSoundSourceBase(sampleRate, channels, path, in, out, chain), clip_(clip) {}

  // 4099: {clip, left, right} as int32 Q24 gains; 4100: {clip, mute in the low byte}.
  bool ControlMessage(int id, void* data) override;

private:
  uint32_t clip_;
};

class QMClipSoundSource {
public:
  QMClipSoundSource() = delete;
  // An empty source while the file's sound is not in the cache.
  static LSoundSource OpenSource(uint32_t clip, const char* path, int in, int out, QMCacheManager& cache,
                                 const LEffectChain& chain);
};
