/*
 * Counts the live views and keeps one set of pictures for them: the first Acquire builds it, the
 * last Release destroys it, and Get returns that set or a permanently empty one.
 */
#include "ui/track_view_resources.h"

#include <memory>

#include "llib/graphics/image.h"

namespace {

std::unique_ptr<QMTrackViewResources> shared;
int liveViews = 0;

}  // namespace

QMTrackViewResources::QMTrackViewResources(bool load) {
  if (!load) return;
  struct Entry {
    LImageBuffer* picture;
    int id;
  };
  for (Entry e : {Entry{&volume, kVolume}, {&volumeMuted, kVolumeMuted}, {&effects, kEffects}, {&fadeIn, kFadeIn},
                  {&transition, kTransition}, {&linked, kLinked}, {&videoPlaceholder, kVideoPlaceholder},
                  {&audioPlaceholder, kAudioPlaceholder}}) {
    if (!LImage::LoadResource(*e.picture, e.id, LImage::kEncodingPNG)) *e.picture = LImageBuffer();
  }
}

void QMTrackViewResources::Acquire() {
  if (liveViews++ == 0) shared = std::make_unique<QMTrackViewResources>();
}

void QMTrackViewResources::Release() {
  if (liveViews > 0 && --liveViews == 0) shared.reset();
}

const QMTrackViewResources& QMTrackViewResources::Get() {
  // Built with load false, so it reads no resource. A reference to it stays valid, while one to
  // the shared set dies with the last Release.
  static const QMTrackViewResources empty(false);
  return shared ? *shared : empty;
}

bool QMTrackViewResources::IsLoaded() { return shared != nullptr; }
