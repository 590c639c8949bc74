// QMGUICacheManager: what the windows show of the engine's background work, kept in memory
// on the main thread: timeline thumbnails per clip key, one thumbnail per clip for the bins
// and the storyboard, the covered regions of each clip's preview cache, sound-cache
// progress per media file and the last meter levels. Thumbnails and regions are kept per
// preview size and evicted least recently used first, bounded by count and age, and the
// timeline's by bytes too: a long clip zoomed in and scrolled along would otherwise keep
// thousands of them (4,000 at 256 x 144 are 440 MB). The byte limit follows the machine's
// memory: a 128th of it, 16 MB at least (a full screen of thumbnails on every track) and
// 256 MB at most; thumbnails not shown for a minute go first, as before.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/gui_video_cache_region.h"
#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/media/db_multi_channel.h"
#include "llib/media/decibel.h"
#include "llib/media/video_frame.h"

class QMCacheManager;

using QMGUILevels = LDBMultiChannel<LdB<signed char> >;

struct QMGUIThumbframeSet;

struct QMGUIThumbframe {
  LVideoFrame frame;
  uint32_t lastUse = 0;
  QMGUIThumbframeSet* set = nullptr;
  std::list<QMGUIThumbframe*>::iterator use;
};

// Sorted by frame position, ascending.
struct QMGUIThumbframeSet {
  std::string key;
  std::list<std::unique_ptr<QMGUIThumbframe> > frames;
};

struct QMGUIThumbframeSingle {
  uint32_t clip = 0;
  LImageBuffer image;
  uint32_t lastUse = 0;
  std::list<QMGUIThumbframeSingle*>::iterator use;
};

struct QMGUIVideoCacheRegionSet {
  LList<QMGUIVideoCacheRegion> regions;
};

class QMGUICacheManager {
public:
  static constexpr unsigned kTrackSlots = 256;

  // The clock and the preview size are the system's unless a test gives its own.
  explicit QMGUICacheManager(std::function<uint32_t()> clock = {},
                             std::function<void(int&, int&)> previewSize = {}, uint64_t thumbnailBytes = 0);

  // The timeline thumbnails' byte limit for a machine of this much memory (0: unknown).
  static uint64_t ThumbnailBytesFor(uint64_t physicalBytes);
  QMGUICacheManager(const QMGUICacheManager&) = delete;
  QMGUICacheManager& operator=(const QMGUICacheManager&) = delete;

  // A new preview size empties thumbnails and regions (progress and levels stay).
  void UpdatePreviewResolution();

  // Takes over the frame's pixels, leaving it empty.
  void AddThumbframe(const char* clipKey, LVideoFrame& frame);
  const QMGUIThumbframeSet& GetThumbframes(const char* clipKey) const;
  // The thumbnail at exactly the position, marked used; none between thumbnails.
  const LImageBuffer* GetFrameAtPosition(const QMGUIThumbframeSet& set, int position);

  void SetClipListThumbframe(uint32_t clip, const LImageBuffer& image);
  void SetStoryboardThumbframe(uint32_t clip, const LImageBuffer& image);
  const LImageBuffer* GetClipListThumbframe(uint32_t clip);
  const LImageBuffer* GetStoryboardThumbframe(uint32_t clip);

  // False when the key holds the same regions already.
  bool SetVideoCacheRegions(const char* clipKey, const LList<QMGUIVideoCacheRegion>& regions);
  const QMGUIVideoCacheRegionSet* GetVideoCacheRegions(const char* clipKey) const;

  // 100 or more: the job is done and the path has no entry.
  void SetSoundCacheProgress(const char* path, int percent);
  // -1 for a path without an entry.
  int GetSoundCacheProgress(const char* path) const;

  void ResetDB();
  void GetTrackDB(uint32_t track, QMGUILevels& out) const;
  void SetTrackDB(uint32_t track, const QMGUILevels& levels);
  void SetPlayerDB(const QMGUILevels& levels) { player_ = levels; }
  const QMGUILevels& GetPlayerDB() const { return player_; }

  const LImageBuffer& GetPlaceholder() const { return placeholder_; }
  unsigned GetThumbframeCount() const { return static_cast<unsigned>(timelineUse_.size()); }
  uint64_t GetThumbframeBytes() const { return timelineBytes_; }
  uint64_t GetThumbframeLimit() const { return thumbnailLimit_; }
  unsigned GetClipListCount() const { return static_cast<unsigned>(clipList_.use.size()); }
  unsigned GetStoryboardCount() const { return static_cast<unsigned>(storyboard_.use.size()); }

private:
  // By clip handle alone: a new preview size empties them. The bins look up every clip they
  // show at each refresh, which a key text made and compared each time cost.
  struct Singles {
    std::unordered_map<uint32_t, std::unique_ptr<QMGUIThumbframeSingle> > tree;
    std::list<QMGUIThumbframeSingle*> use;  // most recent first
  };

  std::string Key(const char* clipKey) const;
  void CheckThumbframeCaches();
  void SetSingle(Singles& store, uint32_t clip, const LImageBuffer& image);
  const LImageBuffer* GetSingle(Singles& store, uint32_t clip);
  void CheckSingleThumbFrameCaches(Singles& store);

  std::function<uint32_t()> clock_;
  std::function<void(int&, int&)> previewSize_;
  std::map<std::string, std::unique_ptr<QMGUIThumbframeSet> > thumbframes_;
  QMGUIThumbframeSet emptySet_;
  LImageBuffer placeholder_;
  std::map<std::string, std::unique_ptr<QMGUIVideoCacheRegionSet> > regions_;
  std::map<std::string, int8_t> soundProgress_;
  Singles storyboard_;
  Singles clipList_;
  struct TrackSlot {
    uint32_t track = 0;
    QMGUILevels levels;
  };
  TrackSlot tracks_[kTrackSlots];
  QMGUILevels player_;
  int width_ = 0;
  int height_ = 0;
  std::list<QMGUIThumbframe*> timelineUse_;  // most recent first
  uint64_t timelineBytes_ = 0;
  uint64_t thumbnailLimit_ = 0;
};

// The start-up step that shows the preview cache's regions at once: every state text's
// cached pictures as one region list.
struct QMGUICacheManagerLoadData {
  QMGUICacheManager* guiCache;
  QMCacheManager* cacheManager;
};

LProcessResult Process(LProcessInterface& process, QMGUICacheManagerLoadData& data);
