/*
 * Keeps one process-wide releaser pointer and calls it with the path to release, a null path
 * becoming an empty string.
 */
#include "project/media_file_release.h"

#include <atomic>

namespace {

std::atomic<QMMediaFileReleaser> gReleaser{nullptr};

}  // namespace

void QMSetMediaFileReleaser(QMMediaFileReleaser releaser) { gReleaser.store(releaser); }

void QMReleaseMediaFile(const char* path) {
  // Loaded once into a local, so the pointer tested is the one called even if another thread
  // replaces it in between.
  if (QMMediaFileReleaser releaser = gReleaser.load()) releaser(path ? path : "");
}
