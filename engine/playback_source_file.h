// QMPlaybackSourceFile: a media file as a preview plays it (the batch conversion's
// pages and the full-screen preview of a file): flipped, rotated, cropped and stretched
// as its options say, with their effect chain. A path that is no loadable video opens as
// a still image. The whole path is kept; one too long for the system is refused.
#pragma once

#include <cstdint>

#include "engine/playback_source.h"
#include "llib/effects/effect_chain.h"
#include "llib/unix/file.h"

class QMCacheManager;

struct QMPlaybackSourceFileFlags {
  bool flipHorizontal = false;
  bool flipVertical = false;
  int32_t rotation = 0;  // degrees
  int32_t cropWidth = 0, cropHeight = 0;
  int32_t aspectWidth = 0, aspectHeight = 0;
  LEffectChain effects;
};

class QMPlaybackSourceFile : public QMPlaybackSource {
public:
  QMPlaybackSourceFile(QMCacheManager& cache, const char* path, const QMPlaybackSourceFileFlags& flags);

  // Error sources while the path is too long.
  LVideoSource OpenSource(const LVideoFormat& format) const override;
  // FFmpeg's reader, then the sound file readers, then the generic opener; an empty
  // source when none opens it.
  LSoundSource OpenSoundSource() const override;
  std::unique_ptr<QMPlaybackSource> Clone() const override;

  bool IsPathKept() const { return pathKept_; }

private:
  QMCacheManager& cache_;
  LFilePathBuffer path_ = {};
  bool pathKept_ = false;
  QMPlaybackSourceFileFlags flags_;
};
