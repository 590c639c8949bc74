// A still picture as a one-frame video source. The picture is flipped, rotated,
// stretched, cropped, converted between stereo layouts and fitted into the output format
// once; the finished pixels are kept in the render cache (raw bytes of the output
// format, no header), so later opens with the same settings only read them back.
#pragma once

#include "engine/cache_manager.h"
#include "llib/gen/aspect_ratio.h"
#include "llib/gen/string_long.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/stereo_frames.h"
#include "llib/media/video_source.h"

class QMImageVideoSourceBase : public LVideoSourceBase {
public:
  // An invalid format stands for the preview format in BGRA. The picture is prepared (or
  // found in the cache) before the constructor returns. The cache manager may be null:
  // the picture is then prepared at every read.
  QMImageVideoSourceBase(QMCacheManager* cache, const char* path, const LVideoFormat& format, int length,
                         stereoformat_t stereoInput, stereoformat_t stereoOutput, bool stereoStretch, int rotation,
                         LAspectRatio stretch, LAspectRatio crop, bool flipHorizontal, bool flipVertical);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return ended_; }

  // The cache key of the picture prepared for the image format.
  void GetStateStringForFormat(LStringLongTemplate<char>& text, const char* path, const LImageFormat& image) const;
  // Fills the image (when load is set) from the cache entry, preparing the entry first
  // when there is none or its data file has the wrong size. False when the picture cannot
  // be prepared.
  bool GetImageBufferFromCache(LImageBuffer& image, bool load);

private:
  bool Prepare(LImageBuffer& image);
  static bool ReadEntry(const QMCacheFile& entry, LImageBuffer& image);
  static bool WriteEntry(const QMCacheFile& entry, const LImageBuffer& image);

  QMCacheManager* cache_;
  LStringLongTemplate<char> path_;
  bool delivered_ = false;
  bool ended_ = false;
  stereoformat_t stereoInput_;
  stereoformat_t stereoOutput_;
  bool stereoStretch_;
  int rotation_;
  LAspectRatio stretch_;
  LAspectRatio crop_;
  bool flipHorizontal_;
  bool flipVertical_;
};
