// The pane's time axis: the cursor and what follows it, the in and out points and their
// drags, the coloured regions of the ruler, the temporary seek, sound scrubbing and the
// autoscroll of the ruler while the cursor is dragged against its edge.
#include <algorithm>
#include <climits>

#include "engine/gui_cache_manager.h"
#include "engine/playback_source_clip.h"
#include "llib/effects/clip_state.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip.h"
#include "project/project.h"
#include "project/sequence.h"
#include "ui/clip_preview.h"

namespace {

constexpr int kAutoscrollTimer = 3002, kAutoscrollPeriod = 50, kAutoscrollEdge = 50;

// Read from the settings at each call, so a change takes effect at once, even in the middle of a
// drag.
bool IsScrubbingOn() { return LUserSettingGet<bool>("Settings", "AudioScrubbing", false); }

// The product is made in 64 bits: 60000 ms at 48000 Hz is 2.88 billion, too much for an int. A
// negative time gives a negative count, which backward steps use.
int SamplesOf(int ms) { return int(int64_t(ms) * QMGetSampleRate() / 1000); }

// The start of the frame before or after the one at position, at the preview's frame rate,
// the rate the sequence plays at. Frame k starts at the first millisecond inside it, so a
// step from anywhere lands on a whole frame and the next step moves by exactly one.
int64_t FrameStepTarget(int position, bool back) {
  LRational timebase;
  QMGetPreviewTimebase(timebase);
  const int64_t perFrame = 1000 * int64_t(timebase.num), den = timebase.den;
  // Rounds up to a whole millisecond. At 1001/30000 s a frame, frame 1 begins at 33.37 ms and so
  // starts at 34; 33 would still count as frame 0 and a forward step could stick.
  const auto start = [&](int64_t frame) { return (frame * perFrame + den - 1) / den; };
  const int64_t frame = int64_t(std::max(position, 0)) * den / perFrame;
  if (!back) return start(frame + 1);
  // Inside a frame, a step back goes to that frame's own start; from the start it goes to the
  // frame before. With starts at 0, 34 and 67, position 50 goes to 34, and 34 goes to 0.
  const int64_t before = position > start(frame) ? frame : frame - 1;
  return before < 0 ? 0 : start(before);
}

}  // namespace

// ---- cursor and view ----

void QMClipPreview::SetPosition(int position) {
  // Limited at the end only. This moves the displays but not the player, so a caller that wants
  // the picture to follow must call Seek afterwards.
  position = std::min(position, ruler_.GetEnd());
  ruler_.SetPositionNoNotify(position, false);
  children_->SetCursorDisplay(position);
  viewRegionBar_.Update();
  if (children_->IsThumbsVisible()) children_->ThumbsUpdate(false);
  if (children_->IsSmallWaveVisible()) children_->SmallWaveUpdate(false);
  if (children_->IsWaveVisible()) children_->WaveUpdate(false);
}

// Brings the player to the temporary position while a temporary seek is on, otherwise to the
// ruler's cursor. A target equal to lastShown_ is skipped, so code that needs the picture fetched
// again sets lastShown_ to -1 first.
void QMClipPreview::Seek() {
  const int target = temporarySeek_ ? temporaryPosition_ : ruler_.GetPosition();
  if (target == lastShown_) return;
  if (volumeChanged_) ReloadSource(true);
  if (!IsPlayback()) playEnd_ = -1;
  SeekPlayer(target);
  // The end is not remembered as shown, so another Seek to it reaches the player again.
  lastShown_ = target == ruler_.GetEnd() ? -1 : target;
}

// Sound clips have a player of their own and the other types use the engine. The three scrub
// functions below choose in the same way, and the choice must stay the same in all four.
void QMClipPreview::SeekPlayer(int position) {
  if (active_.type == kQMClipSound)
    sound_.Seek(LSoundTime(position));
  else
    engine_.Seek(position);
}

// Lets everything that shows the cursor follow a new position. It does not move the player;
// callers follow it with Seek where they need that.
void QMClipPreview::EvTimelinePositionChanged(int position, bool immediate) {
  const bool playing = IsPlayback();
  // During playback repaints are queued rather than forced, whatever the caller asked for.
  if (playing) immediate = false;
  if (kind_ == 2) {
    // For kind 2 the pane leaves its own ruler alone and reports the position; the host moves the
    // cursor back through the pane.
    SendHost(kMsgSequencePosition, position, immediate);
    return;
  }
  if (kind_ != 1 && kind_ != 3 && kind_ != 4) return;
  ruler_.SetPositionNoNotify(position, true);
  children_->SetCursorDisplay(position);
  if (immediate) {
    ruler_.UpdateNow();
    viewRegionBar_.UpdateNow();
  } else {
    ruler_.Update();
    viewRegionBar_.Update();
  }
  if (children_->IsThumbsVisible()) children_->ThumbsUpdate(immediate);
  if (children_->IsSmallWaveVisible()) children_->SmallWaveUpdate(immediate);
  if (children_->IsWaveVisible()) UpdateWaveWindowCursorLine();
  if (kind_ == 4) SendHost(4009, position, 4);
  // While playing, neither the panel controls nor the host's cursor message are touched.
  if (!playing) {
    children_->EnablePanelControls();
    SendHost(kMsgCursorMoved, 0, 0);
  }
}

void QMClipPreview::EvTimelineViewRegionChanged() {
  int start = 0, end = 0;
  ruler_.GetViewRegion(start, end);
  // As with the position, kind 2 reports the wanted region and changes nothing here.
  if (kind_ == 2) {
    SendHost(4018, start, end);
    return;
  }
  if (kind_ != 1 && kind_ != 3 && kind_ != 4) return;
  ruler_.UpdateNow();
  viewRegionBar_.UpdateNow();
  if (children_->IsThumbsVisible()) children_->ThumbsUpdate(true);
  if (children_->IsSmallWaveVisible()) children_->SmallWaveUpdate(true);
  if (children_->IsWaveVisible()) children_->WaveUpdate(false);
  EnableControls();
  if (kind_ == 4) SendHost(4007, 4, 0);
}

void QMClipPreview::ConstrainViewRegion(int& start, int& end) const {
  const int length = ruler_.GetEnd();
  if (end <= length) return;
  // Shifts the region back by what hangs over the end, keeping its width if it fits. With length
  // 1000, 800-1200 becomes 600-1000, while 400-1600 is cut to 0-1000.
  const int over = end - length;
  end = length;
  start = std::max(start - over, 0);
}

void QMClipPreview::SetViewRegion(int start, int end) {
  ConstrainViewRegion(start, end);
  ruler_.SetViewRegion(start, end);
  ruler_.Update();
  viewRegionBar_.Update();
  if (children_->IsThumbsVisible()) children_->ThumbsUpdate(false);
  if (children_->IsSmallWaveVisible()) children_->SmallWaveUpdate(false);
}

// Reloads cursor and visible region from the project: the sequence's region for kind 2, the active
// clip's for the others. Kinds 2 and 3 also take their cursor from the sequence; the rest keep the
// ruler's.
void QMClipPreview::UpdateTimelineControls(bool immediate) {
  int start = 0, end = 0, position = ruler_.GetPosition();
  const int before = position;
  QMSequence* sequence = project_.GetSequence();
  if (kind_ == 2) {
    const bool storyboard = IsStoryboard();
    if (sequence != nullptr) sequence->GetViewRegion(start, end, storyboard);
  } else if (const QMClip* clip = project_.GetClip(GetActiveClip())) {
    clip->GetTimelineViewRegion(start, end);
  }
  if ((kind_ == 2 || kind_ == 3) && sequence != nullptr) position = sequence->GetTimelinePosition();
  position = std::min(position, ruler_.GetEnd());
  ruler_.SetPositionNoNotify(position, true);
  ConstrainViewRegion(start, end);
  ruler_.SetViewRegion(start, end);
  children_->SetCursorDisplay(position);
  if (immediate) {
    ruler_.UpdateNow();
    viewRegionBar_.UpdateNow();
  } else {
    ruler_.Update();
    viewRegionBar_.Update();
  }
  if (children_->IsThumbsVisible()) children_->ThumbsUpdate(false);
  if (children_->IsSmallWaveVisible()) children_->SmallWaveUpdate(false);
  if (children_->IsWaveVisible()) children_->WaveUpdate(false);
  // The comparison is with the clamped position, so a cursor pushed back by a shorter ruler is
  // also sought. During playback the player is left to run.
  if (!IsPlayback() && position != before) Seek();
  EnableControls();
}

// Handle 0 means the active clip. The values come from the ruler whichever clip is named, so call
// this while the ruler still shows that clip.
void QMClipPreview::SaveClipTimelineSettings(uint32_t handle) {
  QMClip* clip = project_.GetClip(handle != 0 ? handle : GetActiveClip());
  if (clip == nullptr) return;
  int start = 0, end = 0;
  ruler_.GetViewRegion(start, end);
  clip->SetTimelineViewRegion(start, end);
  clip->SetTimelinePosition(ruler_.GetPosition());
}

bool QMClipPreview::LoadClipTimelineSettings(uint32_t handle) {
  const QMClip* clip = project_.GetClip(handle != 0 ? handle : GetActiveClip());
  if (clip == nullptr) return false;
  int start = 0, end = 0;
  clip->GetTimelineViewRegion(start, end);
  // An end of 0 means that no region was stored; the ruler then keeps the one it has.
  if (end != 0) {
    ConstrainViewRegion(start, end);
    SetViewRegion(start, end);
  }
  // The cursor is placed first because Seek reads its target from the ruler.
  SetPosition(clip->GetTimelinePosition());
  Seek();
  return true;
}

void QMClipPreview::UpdateWaveWindowCursorLine() { children_->WaveUpdateCursor(IsPlayback()); }

// ---- in and out points ----

void QMClipPreview::SetIn(int in) {
  clipIn_ = ruler_.tpIn = in;
  children_->SetStartDisplay(in);
  OnHighlightUpdateRequired();
}

void QMClipPreview::SetOut(int out) {
  clipOut_ = ruler_.tpOut = out;
  children_->SetEndDisplay(out);
  OnHighlightUpdateRequired();
}

// Sets a point at the cursor by going through the same start, change and end messages as a drag
// with the mouse, so the host needs no separate case for the command.
void QMClipPreview::CmInOutPoint(bool in) {
  if (IsPlayback()) return;
  const int p = ruler_.GetPosition();
  const bool sequence = kind_ == 2;
  SendHost(sequence ? 4013 : 4001, in, p);
  (in ? ruler_.tpIn : ruler_.tpOut) = p;
  tlnInPointDragging(in);
  SendHost(sequence ? 4016 : 4004, in, p);
  // Read back from the clip once the host has had the end message, so the displays show what the
  // clip holds.
  UpdateInOutFromClip();
  OnHighlightUpdateRequired();
}

void QMClipPreview::EnableChangingInOut(bool changeable) {
  inOutChangeable_ = changeable;
  SetTimelineControlFlags();
  children_->EnableChangingInOut(changeable);
}

void QMClipPreview::SetTimelineControlFlags() {
  if (kind_ == 2) {
    // In the storyboard the user may move the cursor and nothing else on the ruler.
    ruler_.nUserEdit = IsStoryboard() ? LVideoTimeLineControl::kMoveCursor : 3;
  } else {
    if (kind_ != 4) {
      const int type = GetActiveClipType();
      // Blank, image and text clips show no in and out points, even when changing them is allowed.
      // Kind 4 is left out above and keeps the flag it has.
      ruler_.bShowInOutPoints =
          inOutChangeable_ && type != kQMClipBlank && type != kQMClipImage && type != kQMClipText;
    }
    ruler_.nUserEdit = 3;
  }
  EnableControls();
  ruler_.Update();
}

void QMClipPreview::UpdateInOutFromClip() {
  const QMClip* clip = project_.GetClip(GetActiveClip());
  if (clip == nullptr) return;
  clipIn_ = clip->GetIn(true);
  clipOut_ = clip->GetOut(true);
  children_->SetStartDisplay(clipIn_);
  children_->SetEndDisplay(clipOut_);
  children_->SetDurationDisplay(clip->GetMaxDuration(false));
}

void QMClipPreview::tlnInPointStartDrag(bool in) { SendHost(kind_ == 2 ? 4013 : 4001, in, 0); }

void QMClipPreview::tlnInPointDragging(bool in) {
  int i = ruler_.tpIn, o = ruler_.tpOut, value = in ? i : o;
  // The dragged point gives way. With out at 400, in dragged to 500 stops at 399; with in at 500,
  // out dragged to 300 stops at 501.
  if (i >= o && in) {
    // Crossed points are pushed apart by one millisecond, never out of the ruler.
    i = std::max(o - 1, 0);
    ruler_.tpIn = i;
    children_->SetStartDisplay(i);
    o = i + 1;
    value = i;
  } else if (i >= o) {
    o = std::min(i + 1, ruler_.GetEnd());
    ruler_.tpOut = o;
    children_->SetEndDisplay(o);
    i = o - 1;
    value = o;
  }
  SendHost(kind_ == 2 ? 4014 : 4002, in, value);
  // The pane's copies are held within clampMin_ and clampMax_ after the host was told the ruler's
  // value. The displays and the highlight then use the clamped pair.
  clipIn_ = std::max(clampMin_, i);
  clipOut_ = std::min(clampMax_, o);
  children_->SetStartDisplay(clipIn_);
  children_->SetEndDisplay(clipOut_);
  OnHighlightUpdateRequired();
}

void QMClipPreview::tlnInPointEndDrag(bool in) {
  SendHost(kind_ == 2 ? 4016 : 4004, in, in ? ruler_.tpIn : ruler_.tpOut);
}

void QMClipPreview::OnHighlightUpdateRequired() {
  if (children_->IsWaveVisible()) {
    if (kind_ == 4)
      children_->WaveSetHighlight(0, clipOut_ - clipIn_);
    else
      children_->WaveSetHighlight(clipIn_, clipOut_);
    children_->WaveUpdate(false);
    children_->SmallWaveUpdate(false);
  } else {
    children_->ThumbsSetHighlight(clipIn_, clipOut_);
    children_->ThumbsUpdate(true);
  }
  UpdateTimelineMarkRegion();
}

// ---- regions ----

void QMClipPreview::SetMarkRegion(int start, int end) {
  markStart_ = start, markEnd_ = end;
  const bool changed = ruler_.tpMarkStart != start || ruler_.tpMarkEnd != end;
  ruler_.tpMarkStart = start, ruler_.tpMarkEnd = end;
  if (changed) ruler_.Update();
}

void QMClipPreview::ClearMarkRegion() {
  markStart_ = markEnd_ = 0;
  engine_.ClearStopTime();
}

void QMClipPreview::UpdateTimelineMarkRegion() {
  const QMClip* clip = project_.GetClip(GetActiveClip());
  if (clip == nullptr) return;
  const QMClip* shown = ShownClip(*clip);
  if (shown == nullptr) return;
  const int type = shown->GetType();
  // The ruler of kind 4 starts at the clip's in point, so that point is taken off the regions'
  // times.
  const int offset = kind_ == 4 ? clip->GetIn(true) : 0;
  LList<LVideoTimeLineMarkRegion>& regions = ruler_.GetMarkRegions();
  // The list is built anew at each call, which also drops stretches that have left the cache.
  regions.Clear();
  regions.AddTop(new LVideoTimeLineMarkRegion(clipIn_ - offset, clipOut_ - offset, LGuiColorRef(0x9B, 0x9B, 0x9B),
                                              LGuiColorRef(0x73, 0x73, 0x73)));
  if (type != kQMClipSound && type != kQMClipSequence && cacheManager_ != nullptr) {
    QMClipState state;
    // The text of the clip's state is the key under which its cached ranges are looked up.
    clip->GetState(state, project_, clip->GetIn(false), clip->GetOut(false), true, nullptr);
    if (const QMGUIVideoCacheRegionSet* cached = cacheManager_->GetVideoCacheRegions(state.text.GetString())) {
      const LEffectChain& chain = clip->GetEffectChain();
      const int length = clip->GetMaxDuration(false);
      for (const QMGUIVideoCacheRegion& range : cached->regions) {
        int a = chain.MapPosition(range.start, length, false), b = chain.MapPosition(range.end, length, false);
        // Mapping through the effects can reverse a range, and the clamping and drawing below need
        // the smaller time first.
        if (a > b) std::swap(a, b);
        // The upper bound is never below the lower one, as std::clamp requires, even if the points
        // are crossed. With points 1000 and 5000, a range 500-3000 becomes 1000-3000, and 200-900
        // shrinks to nothing and is dropped.
        a = std::clamp(a, clipIn_, std::max(clipIn_, clipOut_));
        b = std::clamp(b, clipIn_, std::max(clipIn_, clipOut_));
        if (a == b) continue;
        regions.AddBottom(new LVideoTimeLineMarkRegion(a - offset, b - offset, LGuiColorRef(0x86, 0xC0, 0x5F),
                                                       LGuiColorRef(0x56, 0x80, 0x3F)));
      }
    }
  }
  ruler_.Update();
}

// ---- temporary seek ----

void QMClipPreview::TemporarySeekStart() {
  if (IsPlayback()) return;
  // From here Seek follows temporaryPosition_, while the ruler's cursor stays where it is.
  temporarySeek_ = true;
  if (IsActiveClipAudio()) ScrubStart();
}

void QMClipPreview::TemporarySeek(int position) {
  if (!temporarySeek_) return;
  const int p = position <= 0 ? 0 : std::min(position, ruler_.GetEnd());
  // Positions here are never negative, so the -1 left by TemporarySeekEnd lets the first seek of
  // the next round through.
  if (p == temporaryPosition_) return;
  temporaryPosition_ = p;
  Seek();
  if (scrubbing_ && IsActiveClipAudio()) Scrub(p, -1);
}

void QMClipPreview::TemporarySeekEnd() {
  if (!temporarySeek_) return;
  if (IsActiveClipAudio() && scrubbing_) ScrubStop();
  // Cleared before the last Seek, which thereby returns the player to the ruler's cursor. Clearing
  // it later would seek to -1.
  temporarySeek_ = false;
  temporaryPosition_ = -1;
  if (GetActiveClip() != 0) Seek();
}

// ---- scrubbing ----

bool QMClipPreview::ScrubStart() {
  if (!IsScrubbingOn()) return false;
  const QMClip* clip = project_.GetClip(GetActiveClip());
  if (clip == nullptr) return false;
  QMPlaybackSourceClipFlags flags;
  flags.useCache = true;
  flags.overlapped = kind_ == 1;
  flags.wholeClipCache = kind_ == 4;
  flags.scrubSound = true;
  flags.generateCache = kind_ != 4;
  QMPlaybackSourceClip source(*clip, project_, services_, &flags);
  // Held in a member because the player receives it by reference and the local clip source is gone
  // when this function returns.
  scrubSource_ = source.OpenSoundSource();
  // A sound clip counts as scrubbing once its source opens, whatever the player answers; for the
  // other types the engine must accept it.
  if (active_.type == kQMClipSound && scrubSource_.Error())
    scrubbing_ = false;
  else
    scrubbing_ = ScrubPlayerStart(scrubSource_, ruler_.GetPosition()) || active_.type == kQMClipSound;
  return scrubbing_;
}

bool QMClipPreview::ScrubPlayerStart(LSoundSource& source, int position) {
  if (active_.type == kQMClipSound) return sound_.ScrubStart(source, position);
  return engine_.ScrubStart(source, position);
}

void QMClipPreview::ScrubPlayer(int position, int samples) {
  if (active_.type == kQMClipSound)
    sound_.Scrub(position, samples);
  else
    engine_.Scrub(position, samples);
}

void QMClipPreview::ScrubPlayerStop() {
  if (active_.type == kQMClipSound)
    sound_.ScrubStop();
  else
    engine_.ScrubStop();
}

void QMClipPreview::Scrub(int position, int samples) {
  const int width = ruler_.surfaceWidth;
  // The width is checked before it divides the span below.
  if (!IsScrubbingOn() || width <= 0 || IsPlayback()) return;
  // -1 asks for the sound under one pixel: a span of 60000 ms over 800 pixels is 75 ms, or 3600
  // samples at 48 kHz.
  if (samples == -1) samples = SamplesOf(ruler_.GetSpan() / width);
  viewRegionBar_.UpdateNow();
  ScrubPlayer(position, samples);
  if (active_.type == kQMClipSound) {
    children_->WaveUpdate(true);
    children_->SmallWaveUpdate(true);
  } else {
    children_->ThumbsUpdate(true);
  }
}

void QMClipPreview::ScrubStop() {
  // With scrubbing_ set this goes on even if the setting was switched off meanwhile, so a running
  // scrub is still stopped.
  if (!scrubbing_ && !IsScrubbingOn()) return;
  ScrubPlayerStop();
  scrubbing_ = false;
  children_->ClearDBDisplay();
}

void QMClipPreview::ScrubBackForward(bool back) {
  // A step outside a scrub starts one and sets the timer; further steps while it runs do not set
  // the timer again.
  if (IsScrubbingOn() && !scrubbing_ && ScrubStart()) TimerSet(3005, 300);
  const int from = ruler_.GetPosition();
  const int64_t target = FrameStepTarget(from, back);
  const int p = int(std::min<int64_t>(target, ruler_.GetEnd()));
  ruler_.SetPositionNoNotify(p, true);
  // The sign carries the direction: at 25 frames a second and 48 kHz a step is 1920 samples
  // forward or -1920 back.
  if (scrubbing_) Scrub(p, SamplesOf(int(target - from)));
  if (active_.type == kQMClipSound) EvTimelinePositionChanged(ruler_.GetPosition(), true);
  Seek();
  // Forgets the shown position, so the next Seek reaches the player even for the same place.
  lastShown_ = -1;
}

// ---- autoscroll ----

void QMClipPreview::TimelineAutoscrollStart() {
  autoscroll_ = true;
  TimerSet(kAutoscrollTimer, kAutoscrollPeriod);
}

void QMClipPreview::TimelineAutoscrollStop() {
  autoscroll_ = scrollLeft_ = scrollRight_ = false;
  TimerReset(kAutoscrollTimer);
}

void QMClipPreview::TimelineAutoscrollTick() {
  const int c = ruler_.GetPosition(), length = ruler_.GetEnd();
  int s = 0, e = 0;
  ruler_.GetViewRegion(s, e);
  const int span = e - s;
  // A direction is chosen when the cursor reaches an edge and kept while it lies between the
  // edges. At the very start or end of the ruler there is nothing to scroll to, and the flag stays
  // off.
  if (c <= s) {
    scrollLeft_ = s > 0;
    scrollRight_ = false;
  } else if (c >= e) {
    scrollLeft_ = false;
    scrollRight_ = e < length;
  }
  if (!scrollLeft_ && !scrollRight_) return;
  // A ruler without width has no edge zone: scrolling would run at full speed.
  const int w = ruler_.surfaceWidth;
  if (w <= 0) return;
  const int d = ruler_.GetPixelFromPosition(c) - ruler_.GetPixelFromPosition(s);
  int amount = 0, start = s, end = e, cursor = c;
  if (scrollLeft_) {
    if (d > kAutoscrollEdge) return;
    // The speed grows towards the edge and is capped there. With a span of 10000 ms, 30 pixels
    // from the edge gives about 100 ms a tick, and the edge itself or beyond about 250.
    const int k = std::min(kAutoscrollEdge - d, kAutoscrollEdge);
    amount = int(k * 0.0005 * span);
    start = std::max(s - amount, 0);
    end = start + span;
    cursor = std::max(c - amount, 0);
  } else {
    if (d < w - kAutoscrollEdge) return;
    const int k = std::min(d - (w - kAutoscrollEdge), kAutoscrollEdge);
    amount = int(k * 0.0005 * span);
    end = std::min(e + amount, length);
    // Derived from the limited end, so the visible span keeps its width when the scroll meets the
    // ruler's end.
    start = end - span;
    cursor = std::min(c + amount, length);
  }
  // A short span can truncate to no movement; returning here spares the repaints and the seek.
  if (amount == 0) return;
  // The region moves before the cursor, so the cursor's repaint already uses the new region.
  ruler_.SetViewRegion(start, end);
  EvTimelineViewRegionChanged();
  ruler_.SetPositionNoNotify(cursor, true);
  EvTimelinePositionChanged(cursor, true);
  Seek();
}

// ---- zoom ----

void QMClipPreview::CmZoomIn() {
  if (kind_ == 2) {
    // The host does the zooming for kind 2; the other kinds zoom their own ruler.
    SendHost(4082, 0, 0);
    return;
  }
  if (!ruler_.IsZoomInEnabled()) return;
  ruler_.ZoomIn();
  EnableControls();
}

void QMClipPreview::CmZoomOut() {
  if (kind_ == 2) {
    SendHost(4083, 0, 0);
    return;
  }
  // Nothing to do on an empty ruler or when its whole length is already visible.
  if (ruler_.GetEnd() <= 0 || ruler_.GetSpan() >= ruler_.GetEnd()) return;
  ruler_.ZoomOut();
  EnableControls();
}

void QMClipPreview::CmZoomFull() {
  ruler_.ZoomOutFull();
  EnableControls();
}

void QMClipPreview::CmZoomInOut() {
  ruler_.ZoomToInOutPoints();
  EnableControls();
}

// ---- what the children report ----

void QMClipPreview::tlnPositionChanged(unsigned int) {
  if (!IsControlPanelValid()) return;
  // Displays first, then the scrub sound, then the player, all from the position the ruler already
  // holds.
  EvTimelinePositionChanged(ruler_.GetPosition(), true);
  if (scrubbing_) Scrub(ruler_.GetPosition(), -1);
  Seek();
}

void QMClipPreview::tlnViewRegionChanged(unsigned int) { EvTimelineViewRegionChanged(); }

// Paired with tlnCursorDrop, which ends both the scrub and the autoscroll. Autoscroll starts
// during playback too, scrubbing does not.
void QMClipPreview::tlnCursorDrag() {
  if (!IsPlayback() && IsActiveClipAudio()) ScrubStart();
  TimelineAutoscrollStart();
}

void QMClipPreview::tlnCursorDrop() {
  if (scrubbing_) ScrubStop();
  TimelineAutoscrollStop();
}

void QMClipPreview::tdcnPositionChanged(int ms) {
  // The ruler must have the new time first, because tlnPositionChanged takes its position from
  // there.
  ruler_.SetPositionNoNotify(ms, true);
  tlnPositionChanged(0);
}

void QMClipPreview::vrcnNewPosition(int position) {
  EvTimelinePositionChanged(position, true);
  Seek();
}

void QMClipPreview::EvThumbsControlTimelineViewRegionChanged(int start, int end) {
  // Set first, as the change handler reads the region back from the ruler.
  ruler_.SetViewRegion(start, end);
  tlnViewRegionChanged(0);
}

void QMClipPreview::wwntfViewRegionChanged(int start, int end) {
  EvThumbsControlTimelineViewRegionChanged(start, end);
  // The handler above asks for a wave update without immediacy, and for kind 2 for none, so the
  // wave is updated at once here.
  children_->WaveUpdate(true);
}
