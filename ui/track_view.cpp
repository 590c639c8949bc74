// The track view's model: rebuilding its data from the sequence, carrying the cached
// states and sounds over, the row layout and the geometry of the clip buttons.
#include "ui/track_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/cache_file.h"
#include "engine/cache_manager.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/window.h"
#include "llib/media/wave_file.h"
#include "project/clip_file.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "ui/track_view_resources.h"
#include "ui/video_time_line_control.h"

namespace {

// The entry under the key, moved over from the old map when the new one lacks it.
template <class Map>
typename Map::mapped_type::element_type* Carry(Map* from, Map& to, unsigned int handle) {
  QMHandleKey key(handle);
  // Several elements can share a key, so the entry may have been moved over already for an earlier
  // one.
  auto there = to.find(key);
  if (there != to.end()) return there->second.get();
  if (!from) return nullptr;
  auto old = from->find(key);
  if (old == from->end()) return nullptr;
  // Taken before the move empties the old unique_ptr. The object itself keeps its address, so
  // pointers to it survive the change of map.
  auto* item = old->second.get();
  to.emplace(key, std::move(old->second));
  from->erase(old);
  return item;
}

// Tries to open the file, since the cache's record of a path does not prove that it can still be
// read.
bool CanRead(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

QMTrackView::QMTrackView(QMProject& project, QMCacheManager& cache, QMGUICacheManager& guiCache,
                         LVideoTimeLineControl& timeline, int type)
    : Project(project),
      Cache(cache),
      GUICacheManager(guiCache),
      Timeline(timeline),
      Type(type),
      fntSmall(14, 400, 0, false, false, nullptr) {}

QMTrackView::~QMTrackView() {
  // Gives back the count only if Init took one.
  if (counted_) QMTrackViewResources::Release();
}

bool QMTrackView::Init(LWindow& window, int id) {
  bool bound = LPaintControl::Init(window, id);
  TrackableToolTipInit(window, id);
  // Init may run more than once, but the view holds a single count on the shared resources.
  if (!counted_) {
    QMTrackViewResources::Acquire();
    counted_ = true;
  }
  return bound;
}

bool QMTrackView::AreResourcesLoaded() { return QMTrackViewResources::IsLoaded(); }

bool QMTrackView::IsTopLevelEnabled() const {
  LWindow* owner = GetOwnerWindow();
  return owner == nullptr || owner->IsWindowEnabled();
}

const QMSequence* QMTrackView::Sequence() const { return Project.GetSequence(); }

bool QMTrackView::IsCollapsed(const QMTrack& track) const {
  // A tab outside the array counts as expanded, and the range test keeps the index within bounds.
  int tab = track.GetCurrentTab();
  return tab >= 0 && tab < QMTrack::kTabCount && track.collapsed[tab];
}

bool QMTrackView::FirstTrackEmpty() const {
  // The count is tested first, since with no rows there may be no entry 0 to look at.
  return iTrackCount == 0 || arTrackData[0]->track == nullptr || arTrackData[0]->track->IsEmpty();
}

bool QMTrackView::IsSoundClip(const QMTrackClip& clip) const {
  const QMClip* shown = Project.GetClip(clip.shownClip);
  return shown != nullptr && shown->GetType() == kQMClipSound;
}

// ---- rebuilding ----

void QMTrackView::UpdateViewData() {
  // Rebuilds the rows and clip elements, which point straight into the sequence. It has to run
  // after tracks or clips were removed or moved and before the elements are read again. Resetting
  // an element drops its cached states; UpdateCaches puts back those that still hold.
  const QMSequence* sequence = Sequence();
  int n = sequence ? sequence->GetTrackCount(Type) : 0;
  if (n != iTrackCount) {
    if (n > iTrackCap) {
      // The entries themselves stay where they are, ghosts and clip arrays with them.
      while (int(arTrackData.size()) < n) arTrackData.push_back(std::make_unique<QMTrackViewData>());
      iTrackCap = n;
    }
    // Rows past the new count stay allocated for reuse but lose their pointers into the sequence.
    for (int i = n; i < iTrackCount; ++i) {
      arTrackData[size_t(i)]->track = nullptr;
      arTrackData[size_t(i)]->clipCount = 0;
    }
    iTrackCount = n;
  }
  // Only tracks of this view's type are counted, so a row number is not an index into the
  // sequence's tracks.
  int index = 0;
  if (sequence) {
    for (const QMTrack& track : sequence->tracks) {
      if (track.type != Type || index >= iTrackCount) continue;
      QMTrackViewData& entry = *arTrackData[size_t(index++)];
      entry.track = &track;
      entry.clipCount = int(track.clips.GetCount());
      // The array only grows, so clipCount and not its size says how many elements are current.
      // Growing it moves the elements, which ends any pointer to one.
      if (int(entry.clips.size()) < entry.clipCount) entry.clips.resize(size_t(entry.clipCount));
      int j = 0;
      for (const QMTrackClip& clip : track.clips) {
        QMTrackClipViewData& element = entry.clips[size_t(j++)];
        element = QMTrackClipViewData();
        element.clip = &clip;
        if (Type != kQMTrackVideo) continue;
        // The incoming transition is found by its second clip, hclipb, while the outgoing one is
        // looked up by the handle the clip holds.
        for (const QMTransitionBase& t : track.transitions) {
          if (t.hclipb == clip.handle) {
            element.incoming = &t;
            break;
          }
        }
        const QMTransitionBase* out = clip.transition ? Project.GetTransition(clip.transition) : nullptr;
        // Kept only when this clip is the transition's first side.
        if (out && out->hclipa == clip.handle) element.outgoing = out;
      }
    }
  }
  // Comes last, because it fills the elements just made.
  UpdateCaches();
}

// Builds new maps from the entries that current elements still use and lets the old maps go with
// the rest. Entries of removed clips thus disappear without a search for them. Only the maps that
// this view's type needs are made; the others become null, which FindCaches tests for.
void QMTrackView::UpdateCaches() {
  const QMSequence* sequence = Sequence();
  bool sequenceChanged = sequence && sequence->IsChanged();
  std::unique_ptr<StateMap> states;
  std::unique_ptr<TransitionStateMap> transitions;
  std::unique_ptr<WaveformMap> waveforms;
  if (Type == kQMTrackVideo) {
    states = std::make_unique<StateMap>();
    transitions = std::make_unique<TransitionStateMap>();
  } else {
    waveforms = std::make_unique<WaveformMap>();
  }
  for (int i = 0; i < iTrackCount; ++i) {
    QMTrackViewData& entry = *arTrackData[size_t(i)];
    for (int j = 0; j < entry.clipCount; ++j) {
      QMTrackClipViewData& element = entry.clips[size_t(j)];
      if (!element.clip) continue;
      if (states) {
        // A changed clip, or any clip of a changed sequence, takes nothing over here, so
        // FindCaches will work its state out again.
        if (element.clip->IsChanged() || sequenceChanged) continue;
        if (QMClipStateCache* cached = Carry(ptrClipStateCache.get(), *states, element.clip->handle)) {
          element.thumbnailState = &cached->thumbnails;
          element.plainState = &cached->waveform;
        }
        if (ptrTransitionStateCache) {
          if (element.incoming)
            element.incomingState = Carry(ptrTransitionStateCache.get(), *transitions, element.incoming->handle);
          if (element.outgoing)
            element.outgoingState = Carry(ptrTransitionStateCache.get(), *transitions, element.outgoing->handle);
        }
      } else if (QMWaveformCache* cached = Carry(ptrWaveformCache.get(), *waveforms, element.clip->shownClip)) {
        // Sounds are keyed by shownClip, not by the track clip's handle, so track clips showing
        // the same clip share one entry. It depends on the sound file alone and is carried over
        // even when the track clip changed.
        element.waveformSource = &cached->source;
        element.peakFilePath = cached->path;
      }
    }
  }
  // Replaced only after the loop, since Carry takes entries out of the old maps through these
  // members.
  ptrClipStateCache = std::move(states);
  ptrTransitionStateCache = std::move(transitions);
  ptrWaveformCache = std::move(waveforms);
  // This index holds plain pointers into the waveform entries, some of which were just destroyed,
  // so it is rebuilt at once. When two entries have the same data path, the first one stays.
  waveformByData_.clear();
  if (ptrWaveformCache) {
    for (const auto& [key, entry] : *ptrWaveformCache) waveformByData_.emplace(entry->dataPath, entry.get());
  }
}

// The sound caches of a file; within a paint each file is asked for once, as thousands of
// clips of one file would otherwise open its caches each.
const QMTrackView::SoundCacheFiles& QMTrackView::FindSoundCacheFiles(const char* path) {
  if (soundFilesSeen_) {
    auto seen = soundFilesSeen_->find(path);
    if (seen != soundFilesSeen_->end()) return seen->second;
  }
  SoundCacheFiles files;
  if (Cache.IsSoundCached(path)) {
    QMCacheID id;
    QMCacheFile found;
    // An empty clip state plus the file's fingerprint names the sound; the peaks and the data
    // share that id and differ only in its type.
    QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundPeaks, id);
    QMCacheManager::AppendFingerprint(id.clipState.text, path);
    if (Cache.GetCacheFile(id, found) && CanRead(found.dataFilePath.GetString()))
      files.peaks = found.dataFilePath.GetString();
    id.type = kQMCacheTypeSoundData;
    if (Cache.GetCacheFile(id, found) && CanRead(found.dataFilePath.GetString())) {
      files.data = found.dataFilePath.GetString();
      // Only the sound data sets found. Peaks may be missing, which leaves their path empty.
      files.found = true;
    }
  }
  if (!soundFilesSeen_) {
    // Kept in a member so that the returned reference stays valid, though only until the next such
    // call.
    lastSoundFiles_ = std::move(files);
    return lastSoundFiles_;
  }
  // A file without caches is remembered as well, so it isn't looked up again for its other clips.
  return soundFilesSeen_->emplace(path, std::move(files)).first->second;
}

// Fills in what UpdateCaches could not carry over, for one clip at a time, and stores it in the
// maps so that the next rebuild can keep it. Pointers that are already set are left alone.
void QMTrackView::FindCaches(QMTrackClipViewData& data) {
  const QMTrackClip* clip = data.clip;
  if (!clip) return;
  if (Type == kQMTrackVideo) {
    if ((!data.plainState || !data.thumbnailState) && ptrClipStateCache) {
      QMHandleKey key(clip->handle);
      auto it = ptrClipStateCache->find(key);
      if (it == ptrClipStateCache->end()) {
        auto made = std::make_unique<QMClipStateCache>();
        clip->GetState(made->waveform, Project, clip->GetIn(false), clip->GetOut(false), true, nullptr);
        // The thumbnail state starts as a copy, and the speed change and the extra text go into
        // that copy only, so the waveform state stays plain.
        made->thumbnails = made->waveform;
        made->thumbnails.SerialiseSpeedChangeSelf();
        made->thumbnails.text.Append("&checkerboard=1");
        it = ptrClipStateCache->emplace(key, std::move(made)).first;
      }
      data.thumbnailState = &it->second->thumbnails;
      data.plainState = &it->second->waveform;
    }
    if (ptrTransitionStateCache) {
      // The clips on both sides of a transition look it up by the same handle, so its state is
      // worked out once and shared.
      auto find = [this](const QMTransitionBase* t, const QMClipState*& state) {
        if (!t || state) return;
        QMHandleKey key(t->handle);
        auto it = ptrTransitionStateCache->find(key);
        if (it == ptrTransitionStateCache->end()) {
          auto made = std::make_unique<QMClipState>();
          Project.GetTransitionState(*t, *made);
          it = ptrTransitionStateCache->emplace(key, std::move(made)).first;
        }
        state = it->second.get();
      };
      find(data.incoming, data.incomingState);
      find(data.outgoing, data.outgoingState);
    }
    return;
  }
  // A clip still being processed is left without a waveform; a later call tries again once its
  // processing state is 0.
  if ((data.waveformSource && data.peakFilePath) || clip->GetProcessingState() != 0 || !ptrWaveformCache) return;
  QMHandleKey key(clip->shownClip);
  auto it = ptrWaveformCache->find(key);
  if (it == ptrWaveformCache->end()) {
    // Only a clip backed by a file has a sound to look up; a missing clip or one of another kind
    // ends here.
    const auto* file = dynamic_cast<const QMClipFile*>(Project.GetClip(clip->shownClip));
    if (!file) return;
    const SoundCacheFiles& files = FindSoundCacheFiles(file->GetFilePath());
    // Nothing is stored for a miss, so the waveform can appear once the caches exist.
    if (!files.found) return;
    auto entry = std::make_unique<QMWaveformCache>();
    std::snprintf(entry->path, sizeof entry->path, "%s", files.peaks.c_str());
    entry->dataPath = files.data;
    // Another clip of the file has it open: thousands of clips of one file open it once.
    auto shared = waveformByData_.find(entry->dataPath);
    if (shared != waveformByData_.end() && !shared->second->source.Error())
      entry->source = shared->second->source;
    else
      entry->source = LWaveFile::OpenSource(files.data.c_str());
    // A damaged sound file shows no waveform; a later paint tries again.
    if (entry->source.Error()) return;
    // Noted before the move empties entry; the object stays at its address, so the index can point
    // to it.
    const QMWaveformCache* made = entry.get();
    it = ptrWaveformCache->emplace(key, std::move(entry)).first;
    waveformByData_.emplace(made->dataPath, made);
  }
  data.waveformSource = &it->second->source;
  data.peakFilePath = it->second->path;
}

// ---- ghosts ----

void QMTrackView::AddGhostClip(int track, QMGhostClip* ghost) {
  // The view takes the ghost over: a row number or -1, for ghosts that belong to no row, puts it
  // in a list, and any other number deletes it. The caller must not use the pointer after passing
  // such a number.
  if (!ghost) return;
  if (track >= 0 && track < iTrackCount)
    arTrackData[size_t(track)]->ghosts.AddTop(ghost);
  else if (track == -1)
    lGhostClips.AddTop(ghost);
  else
    delete ghost;
}

void QMTrackView::ClearGhostClips() {
  // Goes through all allocated rows, also those beyond iTrackCount, which may still hold ghosts
  // from when there were more tracks.
  for (auto& entry : arTrackData) entry->ghosts.Clear();
  lGhostClips.Clear();
}

void QMTrackView::ComputeGhostClipRange(int& first, int& last) const {
  // Widens the range the caller passes in, so first and last need starting values and keep them
  // when there are no ghosts. Both are compared with starts: last becomes the latest start, not
  // the end of a ghost.
  auto widen = [&](const LList<QMGhostClip>& list) {
    for (const QMGhostClip& g : list) {
      first = std::min(first, g.start);
      last = std::max(last, g.start);
    }
  };
  widen(lGhostClips);
  for (int i = 0; i < iTrackCount; ++i) widen(arTrackData[size_t(i)]->ghosts);
}

// Null when no current element shows the clip. The pointer holds only until the next
// UpdateViewData.
QMTrackClipViewData* QMTrackView::FindViewData(uint32_t trackClip) {
  for (int i = 0; i < iTrackCount; ++i) {
    QMTrackViewData& entry = *arTrackData[size_t(i)];
    for (int j = 0; j < entry.clipCount; ++j)
      if (entry.clips[size_t(j)].clip && entry.clips[size_t(j)].clip->handle == trackClip) return &entry.clips[size_t(j)];
  }
  return nullptr;
}

bool QMTrackView::HasGhostFor(uint32_t trackClip) const {
  auto has = [trackClip](const LList<QMGhostClip>& list) {
    for (const QMGhostClip& g : list)
      if (g.clip == trackClip) return true;
    return false;
  };
  if (has(lGhostClips)) return true;
  for (int i = 0; i < iTrackCount; ++i)
    if (has(arTrackData[size_t(i)]->ghosts)) return true;
  return false;
}

// ---- rows ----

int QMTrackView::GetExpandedTrackHeight(int trackCount, bool firstTrackEmpty, int viewHeight) {
  // Several rows each get the fixed height. A lone row fills the view when its track is empty, and
  // otherwise leaves the height of a collapsed row free, but never drops below the fixed height.
  if (trackCount > 1) return kExpandedHeight;
  if (firstTrackEmpty) return viewHeight;
  return std::max(viewHeight - kCollapsedHeight, kExpandedHeight);
}

int QMTrackView::GetRowHeight(int index) const {
  // An index outside the rows is treated as an expanded row.
  const QMTrack* track = index >= 0 && index < iTrackCount ? arTrackData[size_t(index)]->track : nullptr;
  if (track && IsCollapsed(*track)) return kCollapsedHeight;
  return GetExpandedTrackHeight(iTrackCount, FirstTrackEmpty(), surfaceHeight);
}

int QMTrackView::GetTrackAtPosition(int y, int* top) const {
  int sum = 0;
  for (int i = 0; i < iTrackCount; ++i) {
    int h = GetRowHeight(i);
    // Video rows stack upwards from the bottom edge, other rows downwards from the top. On a
    // surface 200 high with two rows of 60, video row 0 covers 140 to 199 and row 1 covers 80 to
    // 139.
    int rowTop = Type == kQMTrackVideo ? surfaceHeight - (sum + h) : sum;
    sum += h;
    if (rowTop <= y && y < rowTop + h) {
      if (top) *top = rowTop;
      return i;
    }
  }
  // The space that no row covers belongs to no track; top is then left unset.
  return -1;
}

void QMTrackView::Redraw(const LRectangle& r) { MarkForRepaint(r.left, r.top, r.GetWidth(), r.GetHeight()); }

bool QMTrackView::IsViewPositionVisible(int x, int y) const {
  auto* holder = dynamic_cast<LEmbeddedWindow*>(GetOwnerWindow());
  if (!holder) return false;
  int sx = 0, sy = 0;
  // x and y are positions in the whole view, so the scroll offset comes off before they are
  // compared with the visible client area.
  holder->GetScrollPosition(sx, sy);
  int w = holder->GetClientAreaWidth(), h = holder->GetClientAreaHeight();
  return x - sx >= 0 && x - sx < w && y - sy >= 0 && y - sy < h;
}

void QMTrackView::UpdateTimelineCursor() {
  int x = Timeline.GetPixelFromPosition(Timeline.GetPosition());
  // Most small moves of the position stay on the same pixel and need no paint.
  if (x == iLastCursorX) return;
  if (IsTopLevelEnabled()) {
    MarkForRepaint(x, 0, 1, surfaceHeight);
    RepaintNow(iLastCursorX, 0, 1, surfaceHeight);
  } else {
    MarkAllForRepaint();
  }
  // Set last, because the column the cursor leaves has to be repainted as well as the one it
  // enters.
  iLastCursorX = x;
}

// ---- clip buttons ----

int QMTrackView::VisibleClipPixels(const QMTrackClip& clip) const {
  int s = 0, e = 0;
  Timeline.GetViewRegion(s, e);
  // An empty region would divide by zero below.
  if (e <= s) return 0;
  int64_t end = int64_t(clip.offset) + clip.GetDuration(true);
  // The product with the width needs 64 bits: 7200000 ms times 1200 pixels is over eight thousand
  // million. With a view of 0 to 10000 on 600 pixels, a clip from 8000 to 12000 shows 2000 ms, or
  // 120 pixels. A clip wholly outside the region gives zero or less, which fails the width tests
  // of the callers.
  int64_t visible = std::min<int64_t>(e, end) - std::max(clip.offset, s);
  return int(visible * Timeline.surfaceWidth / (e - s));
}

int QMTrackView::ClipButtonLeft(const QMTrackClip& clip) const {
  int s = 0, e = 0;
  Timeline.GetViewRegion(s, e);
  // A clip that begins before the view has its buttons held at the view's left edge, where they
  // can still be reached.
  return std::max(Timeline.GetPixelFromPosition(clip.offset), Timeline.GetPixelFromPosition(s));
}

bool QMTrackView::CanClipShowButtons(const QMTrackClip& clip, const QMTrack& track) const {
  if (track.locked) return false;
  // The limit itself is too narrow: a video clip needs 59 visible pixels, others 53.
  return VisibleClipPixels(clip) > (track.type == kQMTrackVideo ? 58 : 52);
}

bool QMTrackView::CanClipShowFadeInButton(const QMTrackClip& clip, const QMTrack& track) const {
  if (track.type != kQMTrackVideo) return false;
  const QMTrackClip* previous = track.GetPreviousClip(clip);
  // Only a gap before the clip, or no clip at all, allows the button. After a clip ending at 3000,
  // one starting at 3000 has none and one at 3001 has it.
  return previous == nullptr || previous->GetOffsetEnd(true) < clip.offset;
}

bool QMTrackView::CanClipShowChainIcon(const QMTrackClip& clip) const {
  // Needs more room than the buttons do, so a linked video clip showing 59 to 84 pixels can have
  // them without the icon.
  return clip.GetLinkedClip() != 0 && VisibleClipPixels(clip) > 84;
}

bool QMTrackView::CanClipShowThumbFrames(int width, int rowHeight, bool collapsed) {
  if (!collapsed) return true;
  // The width of a 16:9 frame in the row less 4 pixels. A collapsed row of 40 gives 36 * 16 / 9 =
  // 64, and with the tenth added the clip must be wider than 70.
  int w = (rowHeight - 4) * 16 / 9;
  return int(w * 1.1) < width;
}

void QMTrackView::GetEffectButtonPosition(const QMTrackClip& clip, const QMTrack& track, int rowTop, int rowHeight,
                                          int& x, int& y) const {
  bool collapsed = IsCollapsed(track);
  x = ClipButtonLeft(clip) + 8;
  y = collapsed ? rowTop + 2 : rowTop + rowHeight - 21;
  // In a collapsed video row this button shares its line with the fade-in button, which starts at
  // the same x, so it moves aside. With the clip's left edge at 100 it lies at 131 beside a
  // fade-in button and at 120 without one.
  if (collapsed && track.type == kQMTrackVideo) x += CanClipShowFadeInButton(clip, track) ? 23 : 12;
}

void QMTrackView::GetFadeInButtonPosition(const QMTrackClip& clip, int rowTop, int, bool collapsed, int& x,
                                          int& y) const {
  x = ClipButtonLeft(clip) + 8;
  // Collapsed rows use the same line for their buttons; in an expanded row this one stays at the
  // top, away from the effect button at the bottom.
  y = collapsed ? rowTop + 2 : rowTop + 6;
}

void QMTrackView::GetVolumeButtonPosition(const QMTrackClip& clip, int rowTop, int rowHeight, bool collapsed, int& x,
                                          int& y) const {
  // 31 is 8 + 23, which puts it 23 pixels to the right of the effect button in an expanded row, on
  // the same line.
  x = ClipButtonLeft(clip) + 31;
  y = collapsed ? rowTop + 2 : rowTop + rowHeight - 21;
}

LRectangle QMTrackView::GetTransitionButtonRect(const QMTrackClip& clip, const QMTrack& track, int rowTop,
                                                int) const {
  int end = clip.offset + clip.GetDuration(true);
  // Held 17 pixels inside the surface, so a clip that runs past the right edge still shows its
  // button.
  int r = std::min(Timeline.GetPixelFromPosition(end), surfaceWidth - 17);
  const QMTrackClip* next = track.GetNextClip(clip.handle);
  // When the next clip touches this one, the button starts 9 pixels before the cut; otherwise it
  // keeps 26 pixels back from the clip's end. With r at 500 that is 491 or 474.
  int left = next && next->offset == end ? r - 9 : r - 26;
  int top = IsCollapsed(track) ? rowTop + 2 : rowTop + 6;
  return LRectangle(left, top, left + kTransitionButtonWidth, top + kButtonSize);
}
