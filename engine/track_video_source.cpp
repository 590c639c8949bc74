#include "engine/track_video_source.h"

#include "llib/graphics/pixel_format_convert.h"
#include "llib/media/pixel_format_converter_video.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "engine/cache_manager.h"
#include "engine/cache_video_source.h"
#include "engine/engine_source_services.h"
#include "engine/media_time_video_source.h"
#include "engine/overlapped_video_source.h"
#include "llib/effects/video_transition_source.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/video_source_fade_in.h"
#include "project/clip_open_source_flags.h"
#include "project/sequence.h"

namespace {

constexpr int kOpenAhead = 10000;
// Behind a read-ahead thread (an export) the pictures read ahead cover a region's opening
// from much closer: no decoder is kept open, with its threads and pictures, for a clip that
// is still far off.
constexpr int kOpenAheadReadingAhead = 2000;
constexpr int kCloseAhead = 20000;
// The pictures before a transition kept for it to start from: the frame-rate stage in
// front of its clip A seeks a couple of frames back.
constexpr int kTailMs = 150;
constexpr size_t kTailFrames = 8;

// A copy of the picture at the end of a tail of at most kTailFrames.
// A picture another stage passed in 4:2:0, in the track's own format.
void InTrackPixelFormat(LVideoFrame& frame, const LImageFormat& format) {
  LVideoFrame converted;
  converted.SetFrame(format, frame.position);
  if (!converted.IsValid()) return;
  LConvertPixelFormat(converted.image, frame.image);
  converted.flags = frame.flags;
  frame.Swap(converted);
}

// The tail shows the reader's pictures, shared rather than copied.
void KeepInTail(std::deque<LVideoFrame>& tail, LVideoFrame& frame) {
  tail.emplace_back();
  tail.back().ShareFrom(frame);
  while (tail.size() > kTailFrames) tail.pop_front();
}

std::recursive_mutex mtxDisabledPreemptThreads;
std::set<std::thread::id> mapDisabledPreemptThreads;

int SortKey(const QMTrackVideoSourceRegion& region) {
  return region.type == QMTrackVideoSourceRegion::kClip ? region.clip->offset : region.start;
}

bool IsTransition(const QMTrackVideoSourceRegion* region) {
  return region && region->type == QMTrackVideoSourceRegion::kTransition;
}

// A clip's whole media comes in the file's own pictures (YUV for most video); every
// region delivers the track's format.
LVideoSource InTrackFormat(LVideoSource media, const LVideoFormat& format) {
  if (!media.Error() && !(media.GetFormat().imageFormat == format.imageFormat))
    media = LConvertVideoFormat(media, format, false);
  return media;
}

// A source taken over a few pictures on: a seek among the pictures it was given replays
// them from the one shown at the target and reads on from the input, which lies just
// after them, without the decoder going back to its key frame; any other seek drops them.
class ReplayTailSource : public LVideoProcessSourceBase {
public:
  ReplayTailSource(const LVideoSource& input, std::deque<LVideoFrame>& tail) : LVideoProcessSourceBase(input) {
    tail_.swap(tail);
  }
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    if (next_ >= tail_.size()) {
      tail_.clear();
      const bool read = input.ReadFrame(process, frame, timeout);
      position = input.GetPosition();
      return read;
    }
    frame.Assign(tail_[next_++]);
    position = frame.position;
    return true;
  }
  bool Seek(int target) override {
    // Only before the first read: the pictures go to the reader as they are read.
    if (next_ == 0 && !tail_.empty() && target >= tail_.front().position && target <= tail_.back().position) {
      while (next_ + 1 < tail_.size() && tail_[next_ + 1].position <= target) ++next_;
      position = target;
      return true;
    }
    tail_.clear();
    next_ = 0;
    const bool sought = input.Seek(target);
    position = input.GetPosition();
    return sought;
  }
  bool IsEnd() override { return next_ >= tail_.size() && input.IsEnd(); }
  const LVideoSource& Input() const { return input; }

private:
  std::deque<LVideoFrame> tail_;
  size_t next_ = 0;
};

// Clip B's whole media as a transition reads it, keeping copies of the pictures from
// `from` on: the transition's frame-rate stage reads a picture or two past its end,
// which the clip region after it then needs first.
class RecordTailSource : public LVideoProcessSourceBase {
public:
  RecordTailSource(const LVideoSource& input, int from, std::deque<LVideoFrame>& tail)
      : LVideoProcessSourceBase(input), from_(from), tail_(tail) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    const bool read = input.ReadFrame(process, frame, timeout);
    position = input.GetPosition();
    if (!read) return false;
    if (frame.position >= from_) {
      KeepInTail(tail_, frame);
    } else if (!tail_.empty()) {
      tail_.clear();
    }
    return true;
  }
  bool Seek(int target) override {
    tail_.clear();
    const bool sought = input.Seek(target);
    position = input.GetPosition();
    return sought;
  }

private:
  const int from_;
  std::deque<LVideoFrame>& tail_;
};

}  // namespace

void QMTrackVideoSource::DisablePreempting() {
  std::lock_guard<std::recursive_mutex> lock(mtxDisabledPreemptThreads);
  mapDisabledPreemptThreads.insert(std::this_thread::get_id());
}

void QMTrackVideoSource::EnablePreempting() {
  std::lock_guard<std::recursive_mutex> lock(mtxDisabledPreemptThreads);
  mapDisabledPreemptThreads.erase(std::this_thread::get_id());
}

bool QMTrackVideoSource::IsPreemptingDisabled() {
  std::lock_guard<std::recursive_mutex> lock(mtxDisabledPreemptThreads);
  return mapDisabledPreemptThreads.count(std::this_thread::get_id()) != 0;
}

QMTrackVideoSource::QMTrackVideoSource(const QMTrack& track, const QMProject& project, const LVideoFormat& output,
                                       QMEngineSourceServices& services, const QMTrackVideoSourceOpenFlags& flags)
    : project_(services.GetProjectCopies().CopyOf(project)), services_(services), flags_(flags) {
  sequence_ = project_->GetSequenceForTrack(track.handle);
  const QMTrack* copy = sequence_ ? sequence_->GetTrack(track.handle) : nullptr;
  if (!copy) return;
  track_ = copy;
  for (const QMTrackClip& placed : copy->clips) {
    auto region = std::make_unique<QMTrackVideoSourceRegion>();
    region->clip = &placed;
    region->start = placed.offset;
    if (const QMTransitionBase* before = copy->GetTransitionForClipB(placed.handle)) region->start += before->durationb;
    region->end = placed.GetOffsetEnd(true);
    if (const QMTransitionBase* after = placed.transition ? copy->GetTransition(placed.transition) : nullptr)
      region->end -= after->durationa;
    regions_.push_back(std::move(region));
  }
  for (const QMTransitionBase& transition : copy->transitions) {
    auto region = std::make_unique<QMTrackVideoSourceRegion>();
    region->type = QMTrackVideoSourceRegion::kTransition;
    region->transition = &transition;
    region->clipA = copy->GetClip(transition.hclipa);
    region->clipB = transition.hclipb ? copy->GetClip(transition.hclipb) : nullptr;
    const bool missing = !region->clipA || (transition.hclipb && !region->clipB);
    if (!missing) {
      const int cut = region->clipA->GetOffsetEnd(true);
      region->start = region->clipB ? cut - transition.durationa : cut - transition.durationb - transition.durationa;
      region->end = region->clipB ? cut + transition.durationb : cut;
    }
    regions_.push_back(std::move(region));
  }
  std::stable_sort(regions_.begin(), regions_.end(), [](const auto& a, const auto& b) {
    const int ka = SortKey(*a), kb = SortKey(*b);
    return ka != kb ? ka < kb : a->end < b->end;
  });
  for (size_t i = 0; i < regions_.size(); ++i) {
    regions_[i]->previous = i ? regions_[i - 1].get() : nullptr;
    regions_[i]->next = i + 1 < regions_.size() ? regions_[i + 1].get() : nullptr;
  }
  length = copy->GetDuration(true);
  format = output;
}

QMTrackVideoSource::~QMTrackVideoSource() {
  // An opener still running reads this source's project copy: it ends first.
  for (const auto& region : regions_) TakeOpenedInputB(*region);
}

int QMTrackVideoSource::GetInitialSeekPosition(const QMTrackVideoSourceRegion& region) const {
  if (region.type == QMTrackVideoSourceRegion::kTransition) return 0;
  if (!IsTransition(region.previous) && !IsTransition(region.next)) return 0;
  int seek = region.clip->GetIn(true);
  if (const QMTransitionBase* before = track_->GetTransitionForClipB(region.clip->handle))
    seek += before->durationb;
  return seek;
}

int QMTrackVideoSource::GetModifiedPosition(const LVideoSource& source) {
  return source.IsEnd() ? source.GetLength() - 1 : source.GetPosition();
}

void QMTrackVideoSource::Close(QMTrackVideoSourceRegion& region) {
  region.source.Close();
  TakeOpenedInputB(region);
  region.inputB.Close();
  region.inputBTail.clear();
  region.inputBWhole = region.awaitingA = region.wholeMedia = false;
  region.open = false;
}

void QMTrackVideoSource::StartCaching() {
  cachingStarted_ = true;
  QMCacheManager* manager = services_.GetCacheManager();
  if (!manager || !track_) return;
  std::vector<QMPreviewCacheRequest> requests;
  for (const QMTrackClip& placed : track_->clips) {
    QMClipState state;
    placed.GetState(state, *project_, placed.GetIn(false), placed.GetOut(false), true, nullptr);
    QMCacheID id;
    QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
    QMCacheFileList missing;
    manager->GetUncachedRegions(id, missing, true);
    QMCacheManager::RemoveCacheFilesOutsideOfRegion(missing, placed.GetIn(false), placed.GetOut(false));
    for (const QMCacheFile& span : missing) requests.push_back({placed.handle, span.GetStart(), span.GetEnd()});
  }
  for (const QMTransitionBase& transition : track_->transitions) {
    QMClipState state;
    project_->GetTransitionState(transition, state);
    QMCacheID id;
    QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
    if (!manager->IsFullyCached(id)) requests.push_back({transition.handle, 0, transition.GetDuration()});
  }
  if (!requests.empty()) services_.StartGeneratingCache(requests, *project_);
}

void QMTrackVideoSource::UpdateCurrentRegion() {
  QMTrackVideoSourceRegion* found = nullptr;
  for (const auto& region : regions_)
    if (region->start <= position && position < region->end) {
      found = region.get();
      break;
    }
  if (found == current_) return;
  current_ = found;
  if (!current_) return;
  if (!current_->open) OpenSourceForTrackRegion(current_, true);
  else if (current_->awaitingA) OpenTransition(*current_, true);
  if (current_->open) current_->source.Seek(GetInitialSeekPosition(*current_));
}

void QMTrackVideoSource::PreemptSources() {
  if (!cachingStarted_ && flags_.startCaching) StartCaching();
  UpdateCurrentRegion();
  if (current_ && !current_->open) OpenSourceForTrackRegion(current_, true);
  for (const auto& region : regions_)
    if (region->open && (region->end < position || region->start - position > kCloseAhead)) Close(*region);
  const bool disabled = IsPreemptingDisabled();
  const int ahead = flags_.readAhead ? kOpenAheadReadingAhead : kOpenAhead;
  for (const auto& region : regions_) {
    if (region->open || region->end <= position || region->start >= position + ahead) continue;
    if (disabled) break;
    // A clip after a transition that holds its whole media takes that over when it begins.
    const QMTrackVideoSourceRegion* before = region->previous;
    if (IsTransition(before) && before->open && before->inputBWhole && before->end == region->start &&
        ShowsWholeMedia(*region, flags_.useClipCache))
      continue;
    OpenSourceForTrackRegion(region.get(), false);
  }
}

void QMTrackVideoSource::OpenSourceForTrackRegion(QMTrackVideoSourceRegion* region, bool current) {
  if (!region) return;
  if (region->type == QMTrackVideoSourceRegion::kClip) {
    if (!(current && TakeInputB(*region)))
      region->source = OpenSourceForTrackClip(*region, flags_.useClipCache, GetInitialSeekPosition(*region), current,
                                              &region->wholeMedia);
  } else if (region->clipA) {
    QMCacheManager* manager = services_.GetCacheManager();
    if (manager && flags_.useTransitionCache) {
      QMClipState state;
      project_->GetTransitionState(*region->transition, state);
      QMCacheID id;
      QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
      if (manager->IsFullyCached(id)) {
        region->source = InTrackFormat(QMCacheVideoSource::OpenSource(state, *manager), format);
        region->open = true;
        return;
      }
    }
    OpenTransition(*region, current);
  }
  region->open = true;
}

bool QMTrackVideoSource::ShowsWholeMedia(const QMTrackVideoSourceRegion& region, bool useCache) const {
  if (region.type != QMTrackVideoSourceRegion::kClip || !region.clip) return false;
  if (!IsTransition(region.previous) && !IsTransition(region.next)) return false;
  return IsPlainMedia(*region.clip) && !(useCache && services_.GetCacheManager());
}

bool QMTrackVideoSource::IsPlainMedia(const QMTrackClip& placed) const {
  const QMClip* shown = project_->GetProjectClip(placed.shownClip);
  return shown && shown->GetType() == kQMClipVideo && !placed.GetEffectChain().IsEnabled() &&
         placed.GetEffectChain().speed == 1;
}

void QMTrackVideoSource::OpenTransition(QMTrackVideoSourceRegion& region, bool current) {
  QMTrackVideoSourceRegion* a = region.previous;
  QMTrackVideoSourceRegion* b = region.next;
  const bool joinsB = b && (b->start == region.end || b->end == region.start);
  const bool hasA = a && a->type == QMTrackVideoSourceRegion::kClip;
  const bool hasB = joinsB && b->type == QMTrackVideoSourceRegion::kClip;
  // Clip A is still being read in the region before: the transition reads on from it once
  // it begins.
  const bool awaitA = !current && hasA && a->open && a->wholeMedia;
  // Clip B's input is opened ahead, so that its file is ready when the transition begins;
  // while clip A plays on, a plain clip's file opens on a thread of its own, so that the
  // pictures before the transition never wait for it.
  if (hasB && region.inputB.Error() && !region.openingB.valid()) {
    if (awaitA && IsPlainMedia(*b->clip)) {
      const int first = std::max(0, b->clip->GetIn(true) - region.transition->durationb);
      region.openingB = std::async(std::launch::async, [this, b, first] { return OpenWholeMedia(*b, first); });
      region.inputBWhole = true;
    } else {
      OpenInputB(region, *b);
    }
  }
  if (awaitA) {
    region.awaitingA = true;
    return;
  }
  region.awaitingA = false;
  TakeOpenedInputB(region);
  if (hasB && region.inputB.Error()) OpenInputB(region, *b);
  LVideoSource inputA(nullptr), inputB = hasB ? region.inputB : LVideoSource(nullptr);
  int aIn = 0, aOut = 0, aLength = 0, bIn = 0, bOut = 0, bLength = 0;
  if (hasA) {
    inputA = TakeOrOpenInputA(region);
    aIn = a->clip->GetIn(true), aOut = a->clip->GetOut(true), aLength = a->clip->GetMaxDuration(true);
  }
  if (hasB) bIn = b->clip->GetIn(true), bOut = b->clip->GetOut(true), bLength = b->clip->GetMaxDuration(true);
  const QMTransitionBase& transition = *region.transition;
  region.inputBTail.clear();
  if (hasB && region.inputBWhole)
    inputB = LVideoSource(
        new RecordTailSource(inputB, GetInitialSeekPosition(*b) - kTailMs, region.inputBTail));
  region.source = LVideoSource(new LVideoTransitionSourceBase(
      inputA, inputB, transition.GetType(), transition.GetCustomData(), transition.durationa, transition.durationb,
      format.frameRate, aIn, aOut, aLength, bIn, bOut, bLength));
  QMCacheManager* manager = services_.GetCacheManager();
  if (manager && flags_.useTransitionCache) {
    QMClipState state;
    project_->GetTransitionState(transition, state);
    region.source = InTrackFormat(QMCacheVideoSource::OpenSource(state, *manager, region.source), format);
  }
}

LVideoSource QMTrackVideoSource::TakeOrOpenInputA(QMTrackVideoSourceRegion& region) {
  QMTrackVideoSourceRegion& a = *region.previous;
  // Only the region under the position hands its source on; one ahead of it keeps its own.
  if (current_ == &region && a.open && a.wholeMedia && !a.source.Error()) {
    LVideoSource taken = a.source;
    Close(a);
    if (!tail_.empty()) taken = LVideoSource(new ReplayTailSource(taken, tail_));
    return taken;
  }
  return OpenTransitionInput(a);
}

void QMTrackVideoSource::OpenInputB(QMTrackVideoSourceRegion& region, QMTrackVideoSourceRegion& b) {
  region.inputB = OpenTransitionInput(b, &region.inputBWhole);
  region.inputBWhole = region.inputBWhole && !region.inputB.Error();
}

void QMTrackVideoSource::TakeOpenedInputB(QMTrackVideoSourceRegion& region) {
  if (!region.openingB.valid()) return;
  region.inputB = region.openingB.get();
  region.inputBWhole = !region.inputB.Error();
}

bool QMTrackVideoSource::TakeInputB(QMTrackVideoSourceRegion& region) {
  QMTrackVideoSourceRegion* before = region.previous;
  if (IsTransition(before)) TakeOpenedInputB(*before);
  if (!IsTransition(before) || before->end != region.start || !before->open || !before->inputBWhole ||
      before->inputB.Error() || !ShowsWholeMedia(region, flags_.useClipCache))
    return false;
  region.source = before->inputB;
  if (!before->inputBTail.empty()) region.source = LVideoSource(new ReplayTailSource(region.source, before->inputBTail));
  region.mediaTime = region.wholeMedia = true;
  // The transition lets go of it: one reader at a time.
  Close(*before);
  LVideoOpenRequest hint{GetInitialSeekPosition(region), false};
  region.source.ControlMessage(kLVideoMsgOpenNow, &hint);
  return true;
}

LVideoSource QMTrackVideoSource::OpenTransitionInput(QMTrackVideoSourceRegion& region, bool* whole) {
  if (whole) *whole = false;
  // A plain media clip gives its whole media, which the transition reads past the
  // clip's ends; other clips give their cut picture in media time, held at the ends.
  if (IsPlainMedia(*region.clip)) {
    LVideoSource full = OpenWholeMedia(region, -1);
    if (!full.Error()) {
      if (whole) *whole = true;
      return full;
    }
  }
  return OpenSourceForTrackClip(region, flags_.useClipCache, -1, false);
}

// Also called on the opener's own thread: it only reads the track's copy of the project.
LVideoSource QMTrackVideoSource::OpenWholeMedia(const QMTrackVideoSourceRegion& region, int position) const {
  const QMClip* shown = project_->GetProjectClip(region.clip->shownClip);
  if (!shown) return LVideoSource();
  LVideoSource full = InTrackFormat(shown->OpenSource(*project_, format, services_, nullptr), format);
  // A file opened on demand opens here, not at the transition's first picture.
  LVideoOpenRequest hint{position, false};
  if (position >= 0 && !full.Error()) full.ControlMessage(kLVideoMsgOpenNow, &hint);
  return full;
}

LVideoSource QMTrackVideoSource::OpenSourceForTrackClip(QMTrackVideoSourceRegion& region, bool useCache,
                                                        int initialSeek, bool current, bool* whole) {
  const QMTrackClip& placed = *region.clip;
  if (initialSeek == -1) initialSeek = GetInitialSeekPosition(region);
  const QMClip* shown = project_->GetProjectClip(placed.shownClip);
  const bool nested = shown && shown->GetType() == kQMClipSequence;
  QMClipOpenSourceFlags clipFlags;
  clipFlags.useCache = clipFlags.nestedUseCache = useCache;
  clipFlags.clipSpeed = !nested && !useCache;
  clipFlags.reverse = true;
  clipFlags.stereoMode = flags_.stereoFormat;
  clipFlags.keepStereoFormat = flags_.keepAnaglyph;
  clipFlags.backgroundRendering = flags_.readAhead;
  const double speed = placed.GetEffectChain().speed;
  // Beside a transition the clip needs its media beyond in..out: the whole media with the
  // processed clip over its region, at another speed the whole media sped up as the clip
  // is. Played backwards, the cut clip alone stands for it, in the clip's own time.
  region.mediaTime = IsTransition(region.previous) || IsTransition(region.next);
  // A plain media clip shows its media's own frames over its region: the whole media
  // alone gives them, with no second decoder of the same file.
  const bool plain = IsPlainMedia(placed) && !(useCache && services_.GetCacheManager());
  LVideoSource main;
  if (region.mediaTime && plain) main = OpenWholeMedia(region, -1);
  if (whole) *whole = !main.Error();
  if (main.Error()) {
    main = placed.OpenSource(*project_, format, services_, &clipFlags);
    if (!nested && useCache && services_.GetCacheManager()) {
      QMClipState state;
      placed.GetState(state, *project_, placed.GetInReversed(false), placed.GetOutReversed(false), true, nullptr);
      // The cache holds pictures of the preview's size: another size takes them scaled.
      main = InTrackFormat(QMCacheVideoSource::OpenSource(state, *services_.GetCacheManager(), main), format);
    }
    // The cache holds frames without the clip's speed: it is applied exactly once.
    if ((nested || useCache) && speed != 1) main = services_.OpenSpeedChange(main, speed, format);
    if (region.mediaTime && !main.Error()) {
      LVideoSource media;
      if (!nested && speed > 0) media = OpenWholeMedia(region, -1);
      if (speed != 1 && !media.Error()) media = services_.OpenSpeedChange(media, speed, format);
      main = media.Error() ? LVideoSource(new QMMediaTimeVideoSource(main, placed.GetIn(true)))
                           : QMOverlappedVideoSource::OpenSource(media, main, placed.GetIn(true), placed.GetOut(true));
    }
  }
  if (shown && shown->GetType() == kQMClipVideo) {
    LVideoOpenRequest hint{initialSeek, false};
    main.ControlMessage(current ? kLVideoMsgOpenNow : kLVideoMsgOpenInBackground, &hint);
  }
  const QMTrackVideoSourceRegion* before = region.previous;
  const bool joined = IsTransition(before) && (before->start == region.end || before->end == region.start);
  if (!joined && placed.fadeInDuration > 0 && !main.Error()) {
    if (whole) *whole = false;
    main = services_.OpenFixedFramerate(main, format.frameRate);
    main = LVideoSource(new QMVideoSourceFadeIn(main, initialSeek, placed.fadeInDuration));
  }
  return main;
}

bool QMTrackVideoSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  for (;;) {
    const bool skipGap = readStarted_ && !current_;
    readStarted_ = true;
    UpdateCurrentRegion();
    if (trackEnd_) end_ = true;
    if (end_) return false;
    PreemptSources();
    if (current_) {
      QMTrackVideoSourceRegion& region = *current_;
      const bool keepTail = region.wholeMedia && IsTransition(region.next);
      const int s = GetInitialSeekPosition(region);
      LPixelFormatConverterVideoSource* converter = PlanarConverter(region, keepTail);
      if (converter) converter->SetPassPlanar(true);
      const bool read = region.source.ReadFrame(process, frame, timeout);
      if (converter) converter->SetPassPlanar(false);
      // The transition reads its first pictures from the tail in the track's format.
      if (read && keepTail && region.start + frame.position - s >= region.end - kTailMs &&
          frame.image.GetPixelFormat() != format.imageFormat.pf)
        InTrackPixelFormat(frame, format.imageFormat);
      if (read && region.start + frame.position - s >= region.end) {
        if (keepTail) {
          tail_.emplace_back();
          tail_.back().Assign(frame);
        } else {
          tail_.clear();
        }
      } else if (read) {
        // The transition's frame-rate stage starts a few pictures before its target.
        if (keepTail && region.start + frame.position - s >= region.end - kTailMs) {
          KeepInTail(tail_, frame);
        } else if (!tail_.empty()) {
          tail_.clear();
        }
        const int t = std::clamp(region.start + (GetModifiedPosition(region.source) - s),
                                 region.start, region.end - 1);
        position = std::max(int(position), t);
        frame.position = position;
        // Kept for a gap after the region: the picture is shared, not copied.
        lastFrame_.ShareFrom(frame);
        shownRegion_ = &region;
        return true;
      }
      // The region's last picture stands until its end, and what follows shows from there;
      // a region that gave none shows the last good picture in its place.
      const bool atTrackEnd = sequence_ && region.end == sequence_->GetDuration(false);
      if (shownRegion_ == &region && !atTrackEnd) {
        position = region.end;
        continue;
      }
      if (shownRegion_ == &region) {
        trackEnd_ = true;
        position = region.end - 1;
      }
      shownRegion_ = &region;
      if (lastFrame_.IsValid()) {
        frame.ShareFrom(lastFrame_);
      } else {
        frame.SetFrame(format.imageFormat, position);
        if (frame.IsValid()) frame.image.Clear(LPixelColour(0, 0, 0, 255));
      }
      frame.position = position;
      return true;
    }
    frame.SetFrame(format.imageFormat, position);
    if (frame.IsValid()) frame.image.Clear(LPixelColour(0, 0, 0, 0));
    frame.flags = 0;
    if (position > length) {
      frame.position = length;
      trackEnd_ = true;
      return true;
    }
    if (skipGap) {
      const QMTrackVideoSourceRegion* next = nullptr;
      for (const auto& region : regions_)
        if (region->start >= position && region->start != region->end) {
          next = region.get();
          break;
        }
      if (next) {
        // The gap's picture stood until here: the region gives the frame at its start.
        position = next->start;
        continue;
      } else {
        trackEnd_ = true;
        position = length;
      }
    }
    lastFrame_.image.Destroy();
    frame.position = position;
    return true;
  }
}

bool QMTrackVideoSource::Seek(int target) {
  tail_.clear();
  shownRegion_ = nullptr;
  readStarted_ = end_ = trackEnd_ = false;
  position = target;
  UpdateCurrentRegion();
  if (!current_) return true;
  PreemptSources();
  const int within = target - current_->start;
  current_->source.Seek((within < 1 ? 0 : within) + GetInitialSeekPosition(*current_));
  return true;
}

LPixelFormatConverterVideoSource* QMTrackVideoSource::PlanarConverter(
    const QMTrackVideoSourceRegion& region, bool keepTail) const {
  if (!passPlanar_ || region.type != QMTrackVideoSourceRegion::kClip || !region.wholeMedia)
    return nullptr;
  // Short of the tail, with a frame's margin.
  if (keepTail && int(position) + 2 * kTailMs >= region.end) return nullptr;
  // After a transition the first pictures come either from those the transition took (in
  // 32 bits) or, when the region opened its own reader, from the file: the same 32-bit
  // ones from both, whichever it was, so that every export of the sequence codes them alike.
  if (IsTransition(region.previous) && int(position) < region.start + kTailMs) return nullptr;
  // A clip after a transition reads its media through the pictures the transition took
  // (32-bit, replayed first); the media's own conversion lies under them.
  LVideoSourceBase* stage = region.source.Get();
  if (const auto* replay = dynamic_cast<const ReplayTailSource*>(stage)) stage = replay->Input().Get();
  return dynamic_cast<LPixelFormatConverterVideoSource*>(stage);
}

bool QMTrackVideoSource::ControlMessage(int id, void* data) {
  if (id == kLVideoMsgPassPlanar420) {
    if (data) passPlanar_ = *static_cast<bool*>(data);
    return true;
  }
  if (!current_) UpdateCurrentRegion();
  if (!current_ || current_->source.IsEnd()) return false;
  return current_->source.ControlMessage(id, data);
}
