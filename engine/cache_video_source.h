// QMCacheVideoSource: the video source of a clip that plays from the preview cache where
// the clip's entries cover it and from an underlying source where they do not (the
// transparent stand-in when the whole clip is cached). Positions are ms from the clip's
// start; frames from the cache carry kLVideoFrameFromCache. The files in use stay locked
// (shared) from the first read until the source goes, so the clearing passes them by.
#pragma once

#include "engine/cache_manager.h"
#include "engine/cache_video_decoder.h"
#include "engine/cache_video_reader.h"
#include "llib/media/video_source.h"
#include "project/file_locker.h"

class QMCacheVideoSourceBase : public LVideoSourceBase {
public:
  QMCacheVideoSourceBase(const QMClipState& state, QMCacheManager& manager, const LVideoSource& underlying);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return end_; }
  bool ControlMessage(int id, void* data) override;

private:
  int ClipStart() const { return id_.GetStart(); }
  void RefreshList();
  // The entry holding absolute becomes the current one (none when none does); true when
  // that changed it.
  bool SelectEntry(int absolute);
  bool OpenCacheReader(int absolute);
  void DropReader();
  bool ReadFrameFromCache(LVideoFrame& frame);
  bool ReadFrameFromUnderlying(LProcessInterface& process, LVideoFrame& frame, unsigned timeout);

  QMCacheID id_;
  QMCacheManager& manager_;
  LVideoSource input_;
  bool hasCurrent_ = false;
  QMCacheFile current_;
  LPtr<QMCacheVideoReader> reader_;
  QMCacheVideoDecoder decoder_;
  int decoderWidth_ = 0;
  int decoderHeight_ = 0;
  LSizedArray<unsigned char> bytes_;
  int horizontalBorder_ = 0;
  int verticalBorder_ = 0;
  LVideoFrame last_;
  LVideoFrame scratch_;
  bool end_ = false;
  bool underlyingEnded_ = false;
  QMCacheFileList list_;
  uint32_t refreshTick_ = 0;
  LFileLocker locker_;
};

struct QMCacheVideoSource {
  // A source from the cache alone when the clip's entries cover its whole range; else a
  // source in error.
  static LVideoSource OpenSource(const QMClipState& state, QMCacheManager& manager);
  static LVideoSource OpenSource(const QMClipState& state, QMCacheManager& manager, const LVideoSource& underlying);
};
