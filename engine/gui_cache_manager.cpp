/*
 * Keeps in memory what the interface shows of clips and tracks: thumbnails, cached regions,
 * sound-cache progress and levels. Timeline thumbnails and regions are filed under a clip key
 * joined with the preview size, and a change of that size drops them together with the single
 * pictures. Each picture store pairs a map that owns the entries with a list of raw pointers,
 * latest use first, from whose back entries are evicted; the two must change together. Process
 * fills the regions from the cache manager's list of video files.
 */
#include "engine/gui_cache_manager.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/cache_manager.h"
#include "llib/gen/tick_count.h"
#include "llib/graphics/image.h"
#include "llib/sys/product_preferences.h"

namespace {

// Up to the first count age is not looked at; above it the oldest entry goes once unused for a
// minute, and from the second count on it goes whatever its age.
constexpr unsigned kThumbframeCheckAbove = 200;
constexpr unsigned kThumbframeEvictFrom = 4000;
constexpr unsigned kSingleCheckAbove = 50;
constexpr unsigned kSingleEvictFrom = 500;
constexpr uint32_t kProtectingAgeMs = 60000;
constexpr int kPlaceholderPicture = 604;

void SilentLevels(QMGUILevels& levels) {
  levels.SetChannelCount(1);
  levels[0] = LdB<signed char>(-127);
}

uint64_t ThumbBytes(const LVideoFrame& frame) { return frame.image.GetFormat().CalculateBufferSize64(); }

// Gives 0 when the system does not tell, as sysconf then returns -1.
uint64_t PhysicalBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}

}  // namespace

uint64_t QMGUICacheManager::ThumbnailBytesFor(uint64_t physicalBytes) {
  constexpr uint64_t kLeast = 16ull << 20, kMost = 256ull << 20;
  if (physicalBytes == 0) return kLeast;
  // A 128th of the memory within the limits: 8 GiB give 64 MiB, 1 GiB is raised to 16 MiB and 64
  // GiB are held to 256 MiB.
  return std::clamp(physicalBytes / 128, kLeast, kMost);
}

// An empty function or a limit of 0 picks the default. The body needs previewSize_ already set,
// and it fixes width_ and height_ before a key is built from them.
QMGUICacheManager::QMGUICacheManager(std::function<uint32_t()> clock, std::function<void(int&, int&)> previewSize,
                                     uint64_t thumbnailBytes)
    : clock_(clock ? std::move(clock) : std::function<uint32_t()>(LGetTickCountMS)),
      previewSize_(previewSize ? std::move(previewSize) : std::function<void(int&, int&)>(QMGetPreviewResolution)),
      thumbnailLimit_(thumbnailBytes != 0 ? thumbnailBytes : ThumbnailBytesFor(PhysicalBytes())) {
  UpdatePreviewResolution();
  LImage::LoadResource(placeholder_, kPlaceholderPicture, LImage::kEncodingPNG);
}

void QMGUICacheManager::UpdatePreviewResolution() {
  int width = 0, height = 0;
  previewSize_(width, height);
  if (width == width_ && height == height_)
    return;
  width_ = width;
  height_ = height;
  // The lists point into the maps cleared below, and the byte count belongs to the list, so they
  // are emptied together. Sound progress and track levels do not depend on the size and stay.
  timelineUse_.clear();
  timelineBytes_ = 0;
  thumbframes_.clear();
  regions_.clear();
  storyboard_.use.clear();
  storyboard_.tree.clear();
  clipList_.use.clear();
  clipList_.tree.clear();
}

// "clip" at 160 by 90 becomes "clip&width=160&height=90"; a null key counts as empty.
std::string QMGUICacheManager::Key(const char* clipKey) const {
  char size[64];
  snprintf(size, sizeof size, "&width=%i&height=%i", width_, height_);
  return std::string(clipKey != nullptr ? clipKey : "") + size;
}

void QMGUICacheManager::AddThumbframe(const char* clipKey, LVideoFrame& frame) {
  std::string key = Key(clipKey);
  auto& slot = thumbframes_[key];
  if (!slot) {
    slot.reset(new QMGUIThumbframeSet());
    slot->key = key;
  }
  auto thumb = std::make_unique<QMGUIThumbframe>();
  thumb->frame.Assign(frame);
  thumb->lastUse = clock_();
  // The way back from the use list to the owning set, which eviction needs to remove the
  // thumbnail.
  thumb->set = slot.get();
  timelineUse_.push_front(thumb.get());
  // The stored iterator lets a later use move the entry to the front without a search; splice
  // keeps it valid.
  thumb->use = timelineUse_.begin();
  timelineBytes_ += ThumbBytes(thumb->frame);
  auto& frames = slot->frames;
  auto at = frames.begin();
  // Keeps the set in order of position; an equal position goes after those already there.
  while (at != frames.end() && (*at)->frame.position <= thumb->frame.position)
    ++at;
  frames.insert(at, std::move(thumb));
  CheckThumbframeCaches();
}

void QMGUICacheManager::CheckThumbframeCaches() {
  // The newest stays whatever its size: the one just added is on the screen.
  while (timelineUse_.size() > 1 && (timelineUse_.size() > kThumbframeCheckAbove || timelineBytes_ > thumbnailLimit_)) {
    QMGUIThumbframe* oldest = timelineUse_.back();
    // Age protects an entry from the count but not from the byte limit. With 300 small thumbnails,
    // one last used 30 seconds ago stays and ends the loop, as the others are newer; over the byte
    // limit it goes at once.
    if (timelineBytes_ <= thumbnailLimit_ && timelineUse_.size() < kThumbframeEvictFrom &&
        clock_() - oldest->lastUse < kProtectingAgeMs)
      return;
    timelineUse_.pop_back();
    // The size is read before the next step destroys the thumbnail.
    timelineBytes_ -= ThumbBytes(oldest->frame);
    QMGUIThumbframeSet* set = oldest->set;
    set->frames.remove_if([oldest](const std::unique_ptr<QMGUIThumbframe>& f) { return f.get() == oldest; });
    // A set is dropped with its last thumbnail, which also ends references to it handed out by
    // GetThumbframes.
    if (set->frames.empty())
      thumbframes_.erase(set->key);
  }
}

// An unknown clip gives the shared empty set, so callers can loop over it without a check. Looking
// up a set does not count as use; fetching a frame from it does.
const QMGUIThumbframeSet& QMGUICacheManager::GetThumbframes(const char* clipKey) const {
  auto found = thumbframes_.find(Key(clipKey));
  return found != thumbframes_.end() ? *found->second : emptySet_;
}

const LImageBuffer* QMGUICacheManager::GetFrameAtPosition(const QMGUIThumbframeSet& set, int position) {
  for (const auto& thumb : set.frames) {
    if (thumb->frame.position == position) {
      thumb->lastUse = clock_();
      // Moved to the front along with the new time, so the back of the list stays the least
      // recently used.
      timelineUse_.splice(timelineUse_.begin(), timelineUse_, thumb->use);
      return &thumb->frame.image;
    }
  }
  return nullptr;
}

void QMGUICacheManager::SetSingle(Singles& store, uint32_t clip, const LImageBuffer& image) {
  auto found = store.tree.find(clip);
  if (found == store.tree.end()) {
    auto thumb = std::make_unique<QMGUIThumbframeSingle>();
    thumb->clip = clip;
    thumb->image.AllocateNewBuffer(image.GetFormat());
    thumb->lastUse = clock_();
    store.use.push_front(thumb.get());
    thumb->use = store.use.begin();
    store.tree.emplace(clip, std::move(thumb));
    CheckSingleThumbFrameCaches(store);
    // found was the end iterator before the insert, so the entry is looked up again.
    found = store.tree.find(clip);
    if (found == store.tree.end())
      return;
  } else if (found->second->image.GetWidth() != image.GetWidth() ||
             found->second->image.GetHeight() != image.GetHeight() ||
             found->second->image.GetPixelFormat() != image.GetPixelFormat()) {
    // A picture of the same size and format is copied into the existing buffer; any difference
    // needs a new one first. Replacing a picture does not renew its last use.
    found->second->image.AllocateNewBuffer(image.GetFormat());
  }
  LImageBufferCopy(found->second->image, image);
}

// Drops one entry at most, which is enough because it runs after each insert: the 500th picture
// pushes out the oldest even if that was used a second ago.
void QMGUICacheManager::CheckSingleThumbFrameCaches(Singles& store) {
  if (store.use.size() <= kSingleCheckAbove)
    return;
  QMGUIThumbframeSingle* oldest = store.use.back();
  if (store.use.size() < kSingleEvictFrom && clock_() - oldest->lastUse < kProtectingAgeMs)
    return;
  // Taken off the list first, since erasing the owner destroys what the pointer refers to.
  store.use.pop_back();
  store.tree.erase(oldest->clip);
}

const LImageBuffer* QMGUICacheManager::GetSingle(Singles& store, uint32_t clip) {
  auto found = store.tree.find(clip);
  if (found == store.tree.end())
    return nullptr;
  QMGUIThumbframeSingle& thumb = *found->second;
  thumb.lastUse = clock_();
  store.use.splice(store.use.begin(), store.use, thumb.use);
  return &thumb.image;
}

void QMGUICacheManager::SetClipListThumbframe(uint32_t clip, const LImageBuffer& image) {
  SetSingle(clipList_, clip, image);
}
void QMGUICacheManager::SetStoryboardThumbframe(uint32_t clip, const LImageBuffer& image) {
  SetSingle(storyboard_, clip, image);
}
const LImageBuffer* QMGUICacheManager::GetClipListThumbframe(uint32_t clip) { return GetSingle(clipList_, clip); }
const LImageBuffer* QMGUICacheManager::GetStoryboardThumbframe(uint32_t clip) { return GetSingle(storyboard_, clip); }

// Returns false when the clip already has the same regions in the same order, so a caller can tell
// whether anything changed. A clip seen for the first time gives true even with no regions.
bool QMGUICacheManager::SetVideoCacheRegions(const char* clipKey, const LList<QMGUIVideoCacheRegion>& regions) {
  std::string key = Key(clipKey);
  auto& slot = regions_[key];
  if (slot) {
    auto a = slot->regions.begin();
    auto b = regions.begin();
    while (a.IsValid() && b.IsValid() && a->start == b->start && a->end == b->end) {
      ++a;
      ++b;
    }
    // Both lists must end together: one region against the same one plus another leaves b valid,
    // and the set is replaced.
    if (!a.IsValid() && !b.IsValid())
      return false;
  } else {
    slot.reset(new QMGUIVideoCacheRegionSet());
  }
  slot->regions.Clear();
  for (const QMGUIVideoCacheRegion& region : regions)
    slot->regions.AddBottom(new QMGUIVideoCacheRegion(region.start, region.end));
  return true;
}

const QMGUIVideoCacheRegionSet* QMGUICacheManager::GetVideoCacheRegions(const char* clipKey) const {
  auto found = regions_.find(Key(clipKey));
  return found != regions_.end() ? found->second.get() : nullptr;
}

void QMGUICacheManager::SetSoundCacheProgress(const char* path, int percent) {
  // Erased first, so 100 or more leaves no entry and reads back as -1, the same as a path never
  // reported. Below 0 is stored as 0.
  soundProgress_.erase(path);
  if (percent <= 99)
    soundProgress_[path] = static_cast<int8_t>(percent < 0 ? 0 : percent);
}

int QMGUICacheManager::GetSoundCacheProgress(const char* path) const {
  auto found = soundProgress_.find(path);
  return found != soundProgress_.end() ? found->second : -1;
}

void QMGUICacheManager::ResetDB() {
  // Track 0 marks a free slot; the old levels stay in it but can no longer be read.
  for (TrackSlot& slot : tracks_)
    slot.track = 0;
  SilentLevels(player_);
}

void QMGUICacheManager::GetTrackDB(uint32_t track, QMGUILevels& out) const {
  for (const TrackSlot& slot : tracks_) {
    // Without the test for 0, a request for track 0 would match a free slot and get its old
    // levels.
    if (slot.track == track && track != 0) {
      out = slot.levels;
      return;
    }
  }
  SilentLevels(out);
}

void QMGUICacheManager::SetTrackDB(uint32_t track, const QMGUILevels& levels) {
  if (track == 0)
    return;
  TrackSlot* free = nullptr;
  for (TrackSlot& slot : tracks_) {
    if (slot.track == track) {
      slot.levels = levels;
      return;
    }
    // The first free slot is noted but the search goes on, as the track may have its own slot
    // further along. When other tracks hold all the slots, the levels are dropped.
    if (slot.track == 0 && free == nullptr)
      free = &slot;
  }
  if (free != nullptr) {
    free->track = track;
    free->levels = levels;
  }
}

LProcessResult Process(LProcessInterface& process, QMGUICacheManagerLoadData& data) {
  QMCacheFileTree tree;
  data.cacheManager->GetCacheFiles(kQMCacheTypeVideo, tree);
  for (const auto& node : tree) {
    // Asked before each clip; regions stored before a stop remain.
    if (process.IsToStop())
      return kLProcessStopped;
    LList<QMGUIVideoCacheRegion> regions;
    for (const QMCacheFile& entry : *node.value)
      regions.AddBottom(new QMGUIVideoCacheRegion(entry.GetStart(), entry.GetEnd()));
    // The regions are copied, so the local list may go, and the current preview size is added to
    // the key there.
    data.guiCache->SetVideoCacheRegions(node.key.GetString(), regions);
  }
  return kLProcessCompleted;
}
