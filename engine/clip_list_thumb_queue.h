// The bins' thumbnails: queue 4 of the engine runs one job per clip on two workers, a
// 112 x 63 BGRA picture of a video, image, text or sequence clip at its thumbnail position,
// letterboxed over a checkerboard with a strip of badges along its bottom (type,
// stereoscopic, linked sound), or of a sound clip's waveform read from its peak file. Until
// one exists the bins show the clip's state picture. Jobs run oldest first; nothing merges.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/process_queue.h"
#include "engine/process_queue_data_repository.h"
#include "engine/queue_item_base.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/gui_color.h"
#include "llib/media/video_source.h"

class QMClip;
class QMEngine;
class QMClipListThumbFramesQueue;

class QMQueueItemClipListThumbFrames : public QMQueueItemBase {
public:
  QMQueueItemClipListThumbFrames(QMEngine* engine, uint32_t clip, int position, QMClipListThumbFramesQueue* queue)
      : engine(engine), clipHandle(clip), thumbPosition(position), queue(queue) {}
  // Without the picture.
  QMQueueItemClipListThumbFrames(const QMQueueItemClipListThumbFrames& other)
      : QMQueueItemBase(), engine(other.engine), clipHandle(other.clipHandle), thumbPosition(other.thumbPosition),
        queue(other.queue) {}
  // The same clip, whatever the position.
  bool operator==(const QMQueueItemClipListThumbFrames& other) const { return clipHandle == other.clipHandle; }

  QMEngine* engine;
  uint32_t clipHandle;
  int32_t thumbPosition;
  LImageBuffer picture;
  QMClipListThumbFramesQueue* queue;
};

class QMClipListThumbFramesQueue : public QMProcessQueue<QMQueueItemClipListThumbFrames> {
public:
  static constexpr uint32_t kQueueId = 4;
  static constexpr int kWidth = 112, kHeight = 63, kBadgeWidth = 18, kBadgeHeight = 21;

  explicit QMClipListThumbFramesQueue(QMProcessQueueDataRepository& repository,
                                      long processors = QMConfiguredProcessorCount())
      : QMProcessQueue<QMQueueItemClipListThumbFrames>(kQueueId, repository, 2, processors) {}
  ~QMClipListThumbFramesQueue() override { StopQueue(); }

  // The clip's badge strip into out; false for a kind without one (out then 1 x 1 for kinds
  // outside 1 to 6, untouched for blank and sound clips). Any thread: a strip is built once.
  bool GetOverlayForThumb(LImageBuffer& out, const QMClip* clip);
  // How many strips were built so far.
  int GetBuiltStripCount() const { return built_; }

private:
  enum Strip { kText, kImage, kImage3D, kVideo, kVideo3D, kVideoLinked, kVideo3DLinked, kSequence, kSequenceLinked,
               kStripCount };
  void BuildStrip(Strip strip);

  std::mutex stripLock_;
  LImageBuffer strips_[kStripCount];
  int built_ = 0;
};

// 0 with the job's picture made, 2 for a clip gone, a source that does not open, a missing
// or unreadable peak file, a failed seek or read.
LProcessResult Process(LProcessInterface& process, QMQueueItemClipListThumbFrames& job,
                       const QMProcessQueueDataRepository& repository);

// Takes a waiting job for the clip out of queue 4.
void CancelThumbsBuildingFor(QMEngine& engine, uint32_t clip);

// The picture makers of newly added clips; 0, or 2 when a picture cannot be made.
LProcessResult GenerateThumbframeFromSolidColor(LGuiColor colour, LImageBuffer& out);
LProcessResult GenerateThumbframeFromImage(LProcessInterface& process, const LImageBuffer& image, LImageBuffer& out);
LProcessResult GenerateThumbFrameFromVideoSource(LProcessInterface& process, LVideoSource source, int position,
                                                 LImageBuffer& out);

// The picture the bins show while a clip has no thumbnail: its kind, the stereoscopic mark
// and the processing or error mark.
void LQMGetThumbImageForClipState(LImageBuffer& out, const QMClip* clip);
// Equal for clips whose state pictures above are equal, so that one picture serves them.
int LQMGetThumbStateKey(const QMClip* clip);
// The bins' icon index of a clip (with the state flag: processing 0, error 1 first) or,
// without it, its kind's state picture resource; see the bins' details list.
int LQMGetClipIdentifierFromClip(const QMClip* clip, bool withState);
