// QMQueueItemNotifyCustomData: what a queue job hands to the main window while it runs
// (a finished thumbnail, a sound job's percent, a clip's cached regions). A kind-3 record
// carries one; the receiver deletes it after use.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui_video_cache_region.h"
#include "llib/gen/owning_list.h"
#include "llib/media/video_frame.h"
#include "project/handle_list.h"

class QMQueueItemNotifyCustomData : public LListable {
public:
  QMQueueItemNotifyCustomData() = default;
  QMQueueItemNotifyCustomData(const QMQueueItemNotifyCustomData&) = delete;
  QMQueueItemNotifyCustomData& operator=(const QMQueueItemNotifyCustomData&) = delete;
  virtual ~QMQueueItemNotifyCustomData() = default;
};

// A finished timeline thumbnail, its key in the GUI cache and the clips that show it. The
// key travels here, not in the job's item, which its worker may free before this arrives.
class QMQueueItemNotifyCustomDataThumbframes : public QMQueueItemNotifyCustomData {
public:
  LVideoFrame frame;
  std::string cacheKey;
  QMHandleList trackClips;
  QMHandleList projectClips;
};

class QMQueueItemNotifyCustomDataSoundProgress : public QMQueueItemNotifyCustomData {
public:
  int8_t percent = 0;
  QMHandleList clips;
};

// The preview-cache regions of one render state; the state text, the key the views look
// the regions up by, travels here for the same reason as a thumbnail's.
class QMQueueItemNotifyCustomDataVideoCache : public QMQueueItemNotifyCustomData {
public:
  // Ascending by start.
  LList<QMGUIVideoCacheRegion> regions;
  std::string cacheKey;
  QMHandleList clips;
  QMHandleList projectClips;
};
