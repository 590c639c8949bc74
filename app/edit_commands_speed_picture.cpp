// How one clip plays or looks: its speed and direction with the ripple of the timeline
// around a timeline clip whose length changed, the length of a timeline clip, the rotation,
// flips and forced aspect of pictures, a blank clip's colours and any clip's thumbnail.
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "app/edit_commands.h"
#include "llib/sys/product_usage_counters.h"
#include "project/clip_image.h"
#include "project/clip_speed.h"
#include "project/sequence.h"
#include "project/sequence_gaps.h"
#include "project/text_values.h"

namespace {

// Milliseconds: 24 * 60 * 60 * 1000, one day.
constexpr int kMaxStillDuration = 86400000;

// Null stands for both a missing clip and one of another type, so callers need a single test. The
// cast holds for videos because QMClipVideo derives from QMClipImage.
QMClipImage* PictureClip(QMClip* clip) {
  if (!clip || (clip->GetType() != kQMClipImage && clip->GetType() != kQMClipVideo)) return nullptr;
  return static_cast<QMClipImage*>(clip);
}

// Each transition's handle with its whole length: the repairs that may shorten one run
// inside the conflict resolution as well as after it.
std::vector<std::pair<uint32_t, int64_t>> TransitionLengths(const QMSequence& sequence) {
  std::vector<std::pair<uint32_t, int64_t>> lengths;
  // One half is widened before the addition, so the sum of the two halves can't overflow an int.
  for (const QMTrack& track : sequence.tracks)
    for (const QMTransitionBase& t : track.transitions) lengths.emplace_back(t.handle, int64_t(t.durationa) + t.durationb);
  return lengths;
}

// Transitions are matched by handle, so one that was removed or newly made in between doesn't
// count as shortened. Two halves of 500 ms that end up as 100 ms each do: 200 < 1000.
bool AnyShortened(const std::vector<std::pair<uint32_t, int64_t>>& before, const QMSequence& sequence) {
  for (const auto& [handle, length] : TransitionLengths(sequence))
    for (const auto& [old, oldLength] : before)
      if (old == handle && length < oldLength) return true;
  return false;
}

// Null for an unlinked clip and also when the linked handle isn't a clip of this sequence; the
// loops over a clip and its partner skip that null.
const QMTrackClip* Partner(const QMSequence& sequence, const QMTrackClip& clip) {
  return clip.GetLinkedClip() != 0 ? sequence.GetTrackClip(clip.GetLinkedClip()) : nullptr;
}

// The next clip after the clip on its track, or on its linked partner's track when its own
// has none after it, and the gap before that one (length -1 without a next clip).
struct FollowingGap {
  // Zero means nothing follows. Test this and not the length, which is also negative when the next
  // clip starts before this one ends.
  uint32_t next = 0;
  int64_t length = -1;
};

// Measured from the clip's present timeline length, so calls before and after a speed change give
// different gaps: a clip at 0 lasting 4000 with the next at 4000 gives 0, and 2000 once it plays
// twice as fast.
FollowingGap GapAfter(const QMProject& project, const QMSequence& sequence, const QMTrackClip& clip) {
  for (const QMTrackClip* each : {&clip, Partner(sequence, clip)}) {
    const QMTrack* track = each ? sequence.GetTrack(sequence.GetTrackForClip(each->handle)) : nullptr;
    const QMTrackClip* next = track ? track->GetNextClip(each->handle) : nullptr;
    if (next != nullptr)
      return {next->handle, int64_t(next->offset) - (int64_t(each->offset) + QMTrackClipTimelineLength(project, *each))};
  }
  return {};
}

// The clips that start after the clip's end on its own track and on its partner's.
void ClipsAfter(const QMProject& project, const QMSequence& sequence, const QMTrackClip& clip, QMHandleList& out) {
  for (const QMTrackClip* each : {&clip, Partner(sequence, clip)}) {
    const QMTrack* track = each ? sequence.GetTrack(sequence.GetTrackForClip(each->handle)) : nullptr;
    if (track == nullptr) continue;
    // The end comes from the present length, so the list has to be gathered before the speed
    // changes. Clips that start before this end, overlapping ones included, are left out.
    const int64_t end = int64_t(each->offset) + QMTrackClipTimelineLength(project, *each);
    // The check for a known handle keeps a clip from being listed, and later moved, twice when
    // both partners lie on the same track.
    for (const QMTrackClip& later : track->clips)
      if (later.offset >= end && !out.DoesExist(later.handle)) out.AddHandle(later.handle);
  }
}

QMClip* LinkedClip(QMProject& project, const QMClip& clip) {
  const int type = clip.GetType();
  if (type != kQMClipTrackClip && type != kQMClipVideo && type != kQMClipSound) return nullptr;
  return clip.GetLinkedClip() ? project.GetClip(clip.GetLinkedClip()) : nullptr;
}

}  // namespace

// A timeline clip's sound with its picture linked to it: the picture is the clip the user
// chose (a click selects the linked sound first, which makes it the main selection) and
// the one whose track closes or opens around it; the sound follows it.
uint32_t QMEditCommands::SpeedChangeTarget(uint32_t handle) {
  // Whatever can't be resolved to a video partner falls back to the handle that came in, so
  // callers still do their own check for a missing clip.
  QMSequence& sequence = Sequence();
  const QMTrackClip* placed = sequence.GetTrackClip(handle);
  if (!placed || sequence.GetTrackType(handle) != kQMTrackAudio || placed->GetLinkedClip() == 0) return handle;
  const uint32_t linked = placed->GetLinkedClip();
  return sequence.GetTrackClip(linked) && sequence.GetTrackType(linked) == kQMTrackVideo ? linked : handle;
}

// Works by comparison: lengths, gaps and transitions are recorded, the speed is set on the clip
// and its linked clip, and the differences then decide what moves. A project clip takes the speed
// too but skips the ripple, having no place on the timeline.
void QMEditCommands::EvClipSpeedChange(uint32_t handle) {
  handle = SpeedChangeTarget(handle);
  QMClip* clip = Project().GetClip(handle);
  if (!clip) return;
  if (clip->GetType() == kQMClipSequence) {
    host_.ShowInformation("A sequence can't have its speed altered unless it is placed onto another sequence first.",
                          "Speed Change");
    return;
  }
  const double oldSpeed = clip->GetEffectChain().speed;
  double speed = oldSpeed;
  bool pitch = clip->GetEffectChain().audioPitchChange;
  // A speed of 0 counts as a cancel. Leaving here, before PrepareUndo, means a refused or
  // cancelled change adds no undo step.
  if (!host_.AskClipSpeed(speed, pitch) || speed == 0) return;
  QMAppUsageEffectSpeedChangePercent(int(speed * 100));
  PrepareUndo("Change Clip Speed");
  // Looked up again by handle, so that nothing below relies on a pointer obtained before the undo
  // step was made.
  clip = Project().GetClip(handle);
  if (!clip) return;
  QMSequence& sequence = Sequence();
  QMTrackClip* trackClip = clip->GetType() == kQMClipTrackClip ? sequence.GetTrackClip(handle) : nullptr;
  // Everything from here to the transition lengths describes the state before the change and must
  // be read before QMSetClipSpeed, which alters the length these values derive from.
  const int oldLength = trackClip ? QMTrackClipTimelineLength(Project(), *trackClip) : 0;
  const FollowingGap gapBefore = trackClip ? GapAfter(Project(), sequence, *trackClip) : FollowingGap();
  const bool ripple = CanRippleEdit();
  QMHandleList after;
  if (trackClip) ClipsAfter(Project(), sequence, *trackClip, after);
  LList<QMSequenceGapDescriptor> gapsBefore;
  sequence.GetGaps(gapsBefore);
  const auto transitionsBefore = TransitionLengths(sequence);

  // True only when the direction flips: 1 to -1 does, -1 to -2 doesn't. A flip mirrors the used
  // region within the source, so 2000-5000 of 10000 becomes 5000-8000, and the linked clip below
  // is mirrored along with it.
  const bool turned = QMSetClipSpeed(*clip, speed, pitch);
  if (QMClip* linked = LinkedClip(Project(), *clip)) {
    linked->GetEffectChain().speed = speed;
    linked->GetEffectChain().audioPitchChange = pitch;
    linked->SetChanged(true);
    if (turned) QMMirrorClipRegion(*linked);
  }

  if (trackClip) {
    // Negative when the clip got shorter: 3000 ms at double speed lasts 1500, a delta of -1500; at
    // half speed it lasts 6000, a delta of +3000.
    const int delta = QMTrackClipTimelineLength(Project(), *trackClip) - oldLength;
    if (Views().IsStoryboard()) {
      host_.ReloadStoryboardThumb(handle);
      // The storyboard ripples along the first video track, whichever track the clip itself is on.
      const uint32_t first = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
      if (first == 0) return;
      QMRippleTrackAfter(sequence, first, *trackClip, delta);
    } else {
      // A single locked track stops all rippling, since moving only the others would shift them
      // against it. Overlaps are then left to the conflict resolution below.
      if (!sequence.IsAnyTrackLocked()) {
        if (delta < 0) {
          LList<QMSequenceGapDescriptor> gapsAfter, opened;
          sequence.GetGaps(gapsAfter);
          // Only gaps that this change opened are closed. With clips at 0-3000, 3000-5000 and
          // 7000-8000, doubling the first one's speed closes 1500-3000, while the older 2000 ms
          // gap stays and the last clip lands at 5500.
          GetNewGaps(gapsBefore, gapsAfter, opened);
          CloseGaps(opened);
          // A clip on another track (music under the film) keeps the sequence whole, and the
          // gap opens on the clip's own tracks only: what followed closes up behind it.
          const FollowingGap now = GapAfter(Project(), sequence, *trackClip);
          // If CloseGaps already did the work, the gap is back to its old length and this does
          // nothing, so clips aren't moved twice. Otherwise the difference is the shift: a gap
          // that grew from 0 to 2000 moves the recorded clips by -2000. Requiring the same next
          // clip keeps the two lengths comparable.
          if (ripple && gapBefore.next != 0 && now.next == gapBefore.next && now.length > gapBefore.length)
            QMOffsetTrackClips(sequence, after, QMClampedTime(gapBefore.length - now.length));
        } else {
          QMTrack* track = sequence.GetTrack(sequence.GetTrackForClip(handle));
          if (!track) return;
          const QMTrackClip* next = track->GetNextClip(handle);
          const int64_t end = int64_t(trackClip->offset) + QMTrackClipTimelineLength(Project(), *trackClip);
          // A free gap after the clip absorbs growth first, and only the excess pushes: growing
          // from 3000 to 6000 with the next clip at 4000 gives an overlap of 2000. The ripple
          // point is the clip's old end, not its new one.
          if (next && end > next->offset) {
            const int overlap = QMClampedTime(end - next->offset);
            QMRippleTimelineAfter(Project(), sequence, *trackClip,
                                  QMClampedTime(int64_t(trackClip->offset) + oldLength), overlap);
          }
        }
      }
      // Has to follow the ripple: resolved earlier, a longer clip would cut into the neighbour
      // that the ripple was about to move out of its way.
      Project().ResolveAllTrackClipConflicts(&sequence);
    }
  }

  Project().UpdateSequenceDuration(sequence.handle);
  bool shortened = false;
  Sequence().FixBrokenTransitions(&shortened);
  // FixBrokenTransitions reports only its own repairs; the comparison adds those made while
  // conflicts were resolved.
  shortened = shortened || AnyShortened(transitionsBefore, Sequence());
  host_.ReloadPreview(true);
  host_.ReloadActiveClip(false);
  host_.PendingViewUpdates() |= 0x02;
  host_.UpdateViews();
  if (shortened) host_.ShowWarning("The duration of surrounding transitions has been shortened.", "Duration");
}

// Flips the sign and keeps the magnitude, so reversing twice restores both speed and region. The
// direction always turns here, hence the unconditional mirroring, and no clip is rippled.
void QMEditCommands::CmReverseClip(uint32_t handle) {
  PrepareUndo("Reverse Clip");
  QMClip* clip = Project().GetClip(handle);
  if (!clip) return;
  const double speed = -clip->GetEffectChain().speed;
  clip->GetEffectChain().speed = speed;
  clip->SetChanged(true);
  QMClip* linked = clip->GetLinkedClip() ? Project().GetClip(clip->GetLinkedClip()) : nullptr;
  if (linked) {
    // The linked clip takes this clip's new value instead of negating its own, so the pair ends
    // with one speed.
    linked->GetEffectChain().speed = speed;
    linked->SetChanged(true);
  }
  QMMirrorClipRegion(*clip);
  if (linked) QMMirrorClipRegion(*linked);
  host_.AutoSave();
  if (Views().IsStoryboard()) host_.ReloadStoryboardThumb(handle);
  host_.ReloadPreview(true);
  host_.ReloadActiveClip(false);
  host_.PendingViewUpdates() |= 0x02;
  host_.UpdateViews();
}

// The dialog and its checks come before PrepareUndo, so a cancel or a bad entry leaves no undo
// step.
void QMEditCommands::EvTrackClipDuration(uint32_t handle) {
  const QMTrackClip* clip = Sequence().GetTrackClip(handle);
  if (!clip) return;
  const bool still = IsStillTrackClip(clip);
  const int maximum = still ? kMaxStillDuration : clip->GetMaxDuration(true);
  char current[64], maxText[64], range[160];
  QMPositionToText(clip->GetDuration(false), current);
  QMPositionToText(maximum, maxText);
  std::snprintf(range, sizeof range, "Clip duration must be between %d and %s", 1, maxText);
  int64_t entered = 0;
  if (!host_.AskTimeInRange("Clip Duration", current, 1, maximum, range, entered)) return;
  // Catches a zero or negative time even if the dialog let it through.
  if (entered <= 0) {
    host_.ShowWarning("You must enter a valid duration.", "Duration Invalid");
    return;
  }
  const int t = QMClampedTime(entered);
  // Read before the change, because the ripple below needs the difference between old and new
  // length.
  const int oldLength = QMTrackClipTimelineLength(Project(), *clip);
  PrepareUndo("Change Clip Duration");
  QMSequence& sequence = Sequence();
  QMTrackClip* changed = sequence.GetTrackClip(handle);
  if (!changed) return;
  if (still) {
    // A still has no source range to respect, so its duration and its out point are both simply
    // the new length.
    changed->SetDuration(t);
    changed->SetOut(t);
  } else {
    // Added in 64 bits and then clamped, so a large entry can't wrap. An in point of 1000 with
    // 4000 entered gives an out point of 5000.
    changed->SetOut(QMClampedTime(int64_t(changed->GetIn(true)) + t));
    QMTrackClip* linked = changed->GetLinkedClip() ? sequence.GetTrackClip(changed->GetLinkedClip()) : nullptr;
    // The partner follows only while it still starts at the same time and from the same in point;
    // one that was shifted or trimmed separately keeps its own end.
    if (linked && linked->offset == changed->offset && linked->GetIn(false) == changed->GetIn(false))
      linked->SetSourceOut(changed->GetOut(false));
  }
  const uint32_t first = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  if (first == 0) return;
  // Later clips of the first video track move by the difference: from 2000 to 4000, a clip at 3000
  // goes to 5000.
  QMRippleTrackAfter(sequence, first, *changed, t - oldLength);
  if (host_.GetClipPreviewClip() == handle) host_.ReloadActiveClip(false);
  Project().UpdateSequenceDuration(sequence.handle);
  host_.ReloadActiveClip(true);
  host_.AutoSave();
  host_.UpdateGUI();
}

// Applies one change to many clips as a single undo step. The callback returns false to leave a
// clip as it is, which also skips its changed mark and thumbnail reload. The step is made even if
// every clip declines.
template <class Change>
void QMEditCommands::ChangePictureClips(const char* caption, const QMHandleList& clips, Change change) {
  PrepareUndo(caption);
  const uint32_t previewed = host_.GetClipPreviewClip();
  bool showsOne = false, anyDerived = false;
  for (const QMHandle& h : clips) {
    QMClipImage* clip = PictureClip(Project().GetClip(h.handle));
    // Non-pictures, such as sounds in a mixed bin selection, are dropped before the callback sees
    // them.
    if (!clip || !change(*clip)) continue;
    clip->SetChanged(true);
    showsOne = showsOne || previewed == clip->handle;
    QMHandleList derived;
    Sequence().GetDerivedClips(clip->handle, derived);
    anyDerived = anyDerived || !derived.IsEmpty();
    host_.ReloadThumbsForClip(clip->handle);
  }
  // The previews are reloaded once after the loop, however many clips changed, and only if they
  // show one of them.
  if (showsOne) host_.ReloadPreview(false);
  if (anyDerived) {
    host_.ReloadPreview(true);
    Views().ReloadViewData();
    Views().Redraw();
  }
}

void QMEditCommands::EvRotateClips(int angle, const QMHandleList& clips) {
  ChangePictureClips("Rotate Clip(s)", clips, [angle](QMClipImage& clip) {
    // Clips with a stereo format are left unrotated. For the others the sum stays within one turn
    // and keeps its sign: 270 + 90 gives 0, 0 - 90 gives -90.
    if (clip.stereoFormat != 0) return false;
    clip.rotation = QMSumRotation(clip.rotation, angle);
    return true;
  });
}

void QMEditCommands::EvRotateClip(uint32_t clip, int angle) {
  QMHandleList one;
  one.AddHandle(clip);
  EvRotateClips(angle, one);
}

// Each clip toggles its own flags, so a selection with mixed states stays mixed, and the same call
// again restores it.
void QMEditCommands::EvFlipClips(bool horizontal, bool vertical, const QMHandleList& clips) {
  ChangePictureClips("Flip Clips", clips, [=](QMClipImage& clip) {
    if (horizontal) clip.flippedHorizontally = !clip.flippedHorizontally;
    if (vertical) clip.flippedVertically = !clip.flippedVertically;
    return true;
  });
}

void QMEditCommands::EvFlipClipsProjectWindow(bool horizontal, bool vertical) {
  QMHandleList items;
  host_.GetBinsSelection(items);
  EvFlipClips(horizontal, vertical, items);
}

void QMEditCommands::EvFlipClipClipPreview(bool horizontal, bool vertical) {
  QMHandleList one;
  // The handle isn't checked here; PictureClip drops it later if it names no picture.
  one.AddHandle(host_.GetClipPreviewClip());
  EvFlipClips(horizontal, vertical, one);
}

// Crop and stretch ratios are stored separately, so forcing one leaves the other in place.
void QMEditCommands::EvForceAspectRatio(int x, int y, bool crop, const QMHandleList& clips) {
  const LAspectRatio ratio(x, y);
  ChangePictureClips("Force Aspect Ratio", clips, [=](QMClipImage& clip) {
    if (crop)
      clip.SetCropAspectRatio(ratio);
    else
      clip.SetStretchAspectRatio(ratio);
    return true;
  });
}

void QMEditCommands::EvForceAspectRatioProjectWindow(int x, int y, bool crop) {
  QMHandleList items;
  host_.GetBinsSelection(items);
  EvForceAspectRatio(x, y, crop, items);
}

void QMEditCommands::EvForceAspectRatioClipPreview(int x, int y, bool crop) {
  QMHandleList one;
  one.AddHandle(host_.GetClipPreviewClip());
  EvForceAspectRatio(x, y, crop, one);
}

// The sequence preview is reloaded only when the sequence has clips derived from this one. The
// flag covers the clip preview, which the gradient change leaves alone.
void QMEditCommands::RefreshDerivedClips(uint32_t clip, bool reloadClipPreview) {
  if (reloadClipPreview) host_.ReloadPreview(false);
  host_.ReloadThumbsForClip(clip);
  QMHandleList derived;
  Sequence().GetDerivedClips(clip, derived);
  if (!derived.IsEmpty()) host_.ReloadPreview(true);
  host_.UpdateSequenceClips(derived);
}

void QMEditCommands::EvClipSolidColorChanged(uint32_t handle, uint16_t red, uint16_t green, uint16_t blue) {
  PrepareUndo("Change Clip Color");
  QMClip* clip = Project().GetProjectClip(handle);
  if (!clip || clip->GetType() != kQMClipBlank) return;
  auto& blank = static_cast<QMClipBlank&>(*clip);
  // Picking a solid colour also leaves gradient mode; the gradient's stops aren't touched.
  blank.gradient = false;
  blank.colour.red = red;
  blank.colour.green = green;
  blank.colour.blue = blue;
  blank.SetChanged(true);
  RefreshDerivedClips(handle, true);
}

namespace {

// The blank project clip a handle names, through its track clip; null for another kind.
QMClipBlank* BlankProjectClip(QMProject& project, uint32_t handle) {
  QMClip* clip = project.GetClip(handle);
  if (clip && clip->GetType() == kQMClipTrackClip)
    clip = project.GetClip(static_cast<QMTrackClip*>(clip)->shownClip);
  return clip && clip->GetType() == kQMClipBlank ? static_cast<QMClipBlank*>(clip) : nullptr;
}

// The editor offers 18 stops at most.
constexpr unsigned kMaxGradientStops = 18;

}  // namespace

// The order matters: the new settings go into the project clip, PrepareUndo records that state,
// and the clip then gets its kept content back. After the call the project shows the old look, and
// an undo brings the sent gradient.
void QMEditCommands::EvClipGradientColorChanged(const QMClipBlank& settings) {
  QMClipBlank* clip = BlankProjectClip(Project(), settings.handle);
  if (!clip) return;
  // Taken from the project clip, because settings.handle may name a track clip that shows it.
  const uint32_t handle = clip->handle;
  std::unique_ptr<QMClip> kept(clip->Clone());
  clip->CopyFrom(settings);
  // Cut on the project's clip, as the settings are const: of 20 stops sent, the first 18 stay in
  // their order.
  if (clip->GetGradientColors().GetCount() > kMaxGradientStops) {
    LList<QMClipBlankGradientStopColor> stops;
    for (const QMClipBlankGradientStopColor& stop : clip->GetGradientColors()) {
      if (stops.GetCount() == kMaxGradientStops) break;
      stops.AddBottom(new QMClipBlankGradientStopColor(stop));
    }
    clip->SetGradientColors(stops);
  }
  PrepareUndo("Change Clip Color");
  if (QMClip* again = Project().GetClip(handle)) again->CopyFrom(*kept);
  RefreshDerivedClips(handle, false);
}

// The integer carries a pointer to a QMClipBlank that must stay valid during the call; 0 is
// ignored.
void QMEditCommands::EvClipGradientColorChanged(intptr_t settings) {
  if (settings != 0) EvClipGradientColorChanged(*reinterpret_cast<const QMClipBlank*>(settings));
}

// Switches the flag alone and makes no undo step. Colour and stops are kept, so switching back
// shows the earlier ones.
void QMEditCommands::EvClipColorModeChanged(uint32_t handle, bool solid) {
  QMClip* clip = Project().GetProjectClip(handle);
  if (!clip || clip->GetType() != kQMClipBlank) return;
  static_cast<QMClipBlank*>(clip)->gradient = !solid;
  clip->SetChanged(true);
  RefreshDerivedClips(handle, true);
}

void QMEditCommands::EvChangeClipThumbPosition(uint32_t handle, int position) {
  PrepareUndo("Change Thumbframe Position");
  QMClip* clip = Project().GetClip(handle);
  if (!clip) return;
  clip->SetThumbPosition(position);
  // Must come after the new position is set, or the thumbnails would be rebuilt from the old one.
  host_.ReloadThumbsForClip(handle);
  host_.AutoSave();
}
