/*
 * Keeps one process-wide maker function in an atomic pointer, so it can be installed and used from
 * different threads.
 */
#include "project/subtitle_clip_maker.h"

#include <atomic>

namespace {

std::atomic<QMSubtitleClipMaker> installed{nullptr};

}  // namespace

void QMSetSubtitleClipMaker(QMSubtitleClipMaker maker) { installed.store(maker); }

QMSubtitleClip* QMNewSubtitleClip() {
  // Loaded once, so that the null test and the call use the same pointer.
  QMSubtitleClipMaker maker = installed.load();
  return maker ? maker() : nullptr;
}
