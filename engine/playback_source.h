// QMPlaybackSource: what a preview plays, apart from the thread that plays it. A small
// copyable object that opens, as often as asked and on any thread, a video source in a
// requested format and a sound source; the playback engine plays its own clone, and the
// snapshot, thumbnail and preview-cache jobs open the same kinds directly. The base (and
// the void source, an engine's source before any is set) opens error sources.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/media/sound_source.h"
#include "llib/media/video_source.h"

class QMPlaybackSource {
public:
  virtual ~QMPlaybackSource() = default;

  virtual LVideoSource OpenSource(const LVideoFormat& format) const {
    (void)format;
    return LVideoSource();
  }
  virtual LSoundSource OpenSoundSource() const { return LSoundSource(); }
  virtual std::unique_ptr<QMPlaybackSource> Clone() const = 0;
  virtual uint32_t GetSourceHandle() const { return 0; }

protected:
  QMPlaybackSource() = default;
  QMPlaybackSource(const QMPlaybackSource&) = default;
  QMPlaybackSource& operator=(const QMPlaybackSource&) = default;
};

class QMPlaybackSourceVoid : public QMPlaybackSource {
public:
  std::unique_ptr<QMPlaybackSource> Clone() const override { return std::make_unique<QMPlaybackSourceVoid>(); }
};
