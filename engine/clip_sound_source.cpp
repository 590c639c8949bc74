/*
 * Finds a media file's decoded sound in the cache by cache kind and path fingerprint, and wraps it
 * in a source whose gains and mute can be changed by message.
 */
#include "engine/clip_sound_source.h"

#include "engine/cache_manager.h"
#include "llib/sys/product_preferences.h"

bool QMClipSoundSourceBase::ControlMessage(int id, void* data) {
  const auto* values = static_cast<const int32_t*>(data);
  // The handle is compared unsigned, as it travels in an int32. Messages for another clip, or
  // without data, go on to the base class.
  if ((id == kLSoundMsgClipVolume || id == kLSoundMsgClipMute) && values && uint32_t(values[0]) == clip_) {
    if (id == kLSoundMsgClipVolume) {
      SetGains(values[1], values[2]);
    } else {
      SetMute((values[1] & 0xFF) != 0);
    }
    return true;
  }
  return LClipSoundSourceBase::ControlMessage(id, data);
}

LSoundSource QMClipSoundSource::OpenSource(uint32_t clip, const char* path, int in, int out, QMCacheManager& cache,
                                           const LEffectChain& chain) {
  QMCacheID id;
  QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundData, id);
  QMCacheManager::AppendFingerprint(id.clipState.text, path ? path : "");
  QMCacheFile file;
  if (!cache.GetCacheFile(id, file)) return LSoundSource();
  return LSoundSource(new QMClipSoundSourceBase(clip, QMGetSampleRate(), QMGetChannels(), file.dataFilePath.GetString(),
                                                in, out, chain));
}
