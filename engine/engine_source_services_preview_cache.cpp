#include "engine/cache_video_source.h"
#include "engine/engine_source_services.h"
#include "project/clip.h"

// The clip comes whole and without effects: its render state over its full length names
// the entry, and only a cache covering all of it is played from.
LVideoSource QMEngineSourceServices::OpenFullyCachedVideo(const QMClip& clip, const QMProject& project) {
  if (!cacheManager_) return LVideoSource();
  QMClipState state;
  clip.GetState(state, project, 0, clip.GetMaxDuration(false), true, nullptr);
  QMCacheID id;
  QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
  if (!cacheManager_->IsFullyCached(id)) return LVideoSource();
  return QMCacheVideoSource::OpenSource(state, *cacheManager_);
}

void QMEngineSourceServices::StartGeneratingCache(const std::vector<QMPreviewCacheRequest>& requests,
                                                  const QMProject& project) {
  if (previewJobs_ != nullptr && !requests.empty()) previewJobs_->StartGeneratingCache(requests, project);
}
