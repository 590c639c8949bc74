/*
 * Holds a track's clips and transitions, saves the track's own fields as a record and answers
 * questions by walking the clip list from its head. AddClipOrdered and GetDuration count on the
 * clips being in offset order, while GetTrackEnd and IsRegionEmpty work in any order. Volume and
 * pan are kept as fractions, written as whole percents, and combined into a level for each side
 * when asked for.
 */
#include "project/track.h"

#include <algorithm>

#include "llib/effects/transition_catalogue.h"
#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "llib/gen/rounding.h"
#include "project/clip_source_services.h"
#include "project/handle_list.h"
#include "project/text_values.h"
#include "project/volume_percent.h"

// Tab 2 starts collapsed on audio tracks and tab 3 on video tracks.
QMTrack::QMTrack(int trackType) : QMHandle(QMHandle::New()), type(trackType) {
  collapsed[2] = trackType == kQMTrackAudio;
  collapsed[3] = trackType == kQMTrackVideo;
}

// The copy keeps the handle, so it stands for the same track and is not a new one. Clips and
// transitions are copied one by one, in order.
QMTrack::QMTrack(const QMTrack& other)
    : QMSerializable(other),
      QMHandle(other),
      type(other.type),
      output(other.output),
      solo(other.solo),
      locked(other.locked),
      currentTab(other.currentTab),
      volume(other.volume),
      pan(other.pan),
      name_(other.name_) {
  std::copy(std::begin(other.collapsed), std::end(other.collapsed), std::begin(collapsed));
  LListAppendCopy(clips, other.clips);
  LListIterator<QMTransitionBase> last;
  for (const QMTransitionBase& transition : other.transitions) {
    LPtr<QMTransitionBase> copy = QMTransitionCopy(transition);
    // A transition that gives no copy is left out; last stays put, so the next one still follows
    // its predecessor.
    if (!copy) continue;
    QMTransitionBase* item = copy.Detach();
    transitions.AddAfter(item, last);
    last.Set(item);
  }
}

QMTrack::~QMTrack() {
  transitions.Clear();
  clips.Clear();
}

void QMTrack::SetName(const char* name) { QMSetName(name_, name); }

// The name is written whole: cut into 260 bytes of encoded text it would lose its end.
// Volume and pan go as the nearest whole percent: cut toward zero, 0.29 would read back
// as 28 and drift by one at every save.
void QMTrack::Marshal(LStringLongTemplate<char>& record) const {
  record = "";
  tsprintfappend(record, "h=%i&type=%i&name=%U&output=%i&solo=%d", int(handle), type, GetName(), int(output),
                 int(solo));
  // Other track types write neither field, and Unmarshal leaves their volume and pan alone.
  if (type == kQMTrackAudio) {
    tsprintfappend(record, "&volume=%i&pan=%i", LTruncateToInt(Round(volume * 100)),
                   LTruncateToInt(Round(pan * 100)));
  }
  for (int tab = 0; tab < kTabCount; ++tab) tsprintfappend(record, "&collapsed%i=%i", tab, int(collapsed[tab]));
  tsprintfappend(record, "&locked=%i", int(locked));
}

int QMTrack::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  handle = uint32_t(fields.GetInt("h", int(handle)));
  // The type must be read before the volume and pan, which depend on it.
  type = fields.GetInt("type", type);
  QMReadName(fields, name_);
  output = fields.GetBool("output", output);
  // A missing "solo" turns solo off, whereas a missing "output" or "locked" keeps the current
  // value.
  solo = fields.GetBool("solo", false);
  if (type == kQMTrackAudio) {
    // Dividing by 100.0 keeps the fraction: 29 gives 0.29, where integer division would give 0.
    volume = fields.GetInt("volume", 100) / 100.0;
    pan = fields.GetInt("pan", 0) / 100.0;
  }
  char key[32];
  for (int tab = 0; tab < kTabCount; ++tab) {
    tplsnprintf(key, sizeof key, "collapsed%i", tab);
    // A record without these keys expands every tab, including those the constructor collapsed.
    collapsed[tab] = fields.GetBool(key, false);
  }
  locked = fields.GetBool("locked", locked);
  return 0;
}

const QMTrackClip* QMTrack::GetClip(uint32_t handle) const { return QMFindByHandle(clips, handle); }

QMTrackClip* QMTrack::GetClip(uint32_t handle) { return QMFindByHandle(clips, handle); }

const QMTrackClip* QMTrack::GetNextClip(uint32_t handle) const {
  const QMTrackClip* clip = GetClip(handle);
  // Next means next in the list. Null for an unknown handle and for the last clip.
  return clip ? static_cast<const QMTrackClip*>(clip->next) : nullptr;
}

QMTrackClip* QMTrack::GetNextClip(uint32_t handle) {
  // The cast to const picks the other overload; without it this method would call itself.
  return const_cast<QMTrackClip*>(static_cast<const QMTrack*>(this)->GetNextClip(handle));
}

// Compares addresses, not handles, so the clip must be the list's own object. Null for the first
// clip and for one not in the list.
const QMTrackClip* QMTrack::GetPreviousClip(const QMTrackClip& clip) const {
  const QMTrackClip* previous = nullptr;
  for (const QMTrackClip& each : clips) {
    if (&each == &clip) return previous;
    previous = &each;
  }
  return nullptr;
}

QMTrackClip* QMTrack::GetPreviousClip(const QMTrackClip& clip) {
  return const_cast<QMTrackClip*>(static_cast<const QMTrack*>(this)->GetPreviousClip(clip));
}

const QMTrackClip* QMTrack::GetClipFromPosition(int position) const {
  for (const QMTrackClip& clip : clips) {
    // The end is exclusive: where one clip ends at 1000 and the next starts there, position 1000
    // finds the next. Of overlapping clips the first in the list wins.
    if (clip.offset <= position && position < clip.GetOffsetEnd(true)) return &clip;
  }
  return nullptr;
}

QMTrackClip* QMTrack::GetClipFromPosition(int position) {
  return const_cast<QMTrackClip*>(static_cast<const QMTrack*>(this)->GetClipFromPosition(position));
}

// Goes in after the clips that start at or before it: with offsets 0, 1000 and 2000, a new clip at
// 1000 lands third. The walk stops at the first later offset, so the list must already be in
// order. With none before it, the clip becomes the head. The track takes ownership.
void QMTrack::AddClipOrdered(QMTrackClip* clip) {
  LListIterator<QMTrackClip> after;
  for (LListIterator<QMTrackClip> at(clips); at.IsValid() && at->offset <= clip->offset; at.Next()) after = at;
  clips.AddAfter(clip, after);
}

// The caller owns the clip returned and must delete it or add it to a track. Null when the handle
// is unknown.
QMTrackClip* QMTrack::DetachClip(uint32_t handle) {
  for (LListIterator<QMTrackClip> at(clips); at.IsValid(); at.Next()) {
    if (at->handle == handle) return clips.Detach(at);
  }
  return nullptr;
}

// An unknown handle does nothing, as deleting null is harmless.
void QMTrack::DeleteClip(uint32_t handle) { delete DetachClip(handle); }

void QMTrack::SortClips() {
  clips.Sort([](const QMTrackClip& a, const QMTrackClip& b) { return a < b; });
}

// The end of the last clip in the list, 0 for an empty track. With clips at 5000 to 6000 and then
// 0 to 1000 in the list it gives 1000, where GetTrackEnd gives 6000.
int QMTrack::GetDuration(bool timeline) const {
  const QMTrackClip* last = nullptr;
  for (const QMTrackClip& clip : clips) last = &clip;
  return last ? last->GetOffsetEnd(timeline) : 0;
}

int QMTrack::GetTrackEnd() const {
  const QMTrackClip* latest = nullptr;
  for (const QMTrackClip& clip : clips) {
    // Picks the latest start, not the latest end; of equal starts the later in the list wins.
    // Clips at 0 to 9000 and 1000 to 2000 give 2000.
    if (!latest || clip.offset >= latest->offset) latest = &clip;
  }
  return latest ? latest->GetOffsetEnd(true) : 0;
}

// Leaves out the clip whose handle is except, so a clip does not stand in its own way.
bool QMTrack::IsRegionEmpty(int start, int end, uint32_t except) const {
  for (const QMTrackClip& clip : clips) {
    if (clip.handle == except) continue;
    // Clips that merely touch the region do not count. The sum is made in 64 bits, since an offset
    // plus a duration can exceed an int.
    if (clip.offset < end && start < int64_t(clip.offset) + clip.GetDuration(true)) return false;
  }
  return true;
}

// Toolbar tab 14 is tab 0 and the others lose 10, so 12 becomes 2. The result is stored unchecked;
// GetCurrentTab clamps it on reading.
void QMTrack::SetCurrentTab(int toolbarTab) { currentTab = toolbarTab == 14 ? 0 : toolbarTab - 10; }

int QMTrack::GetCurrentTab() const { return std::clamp(currentTab, 0, kTabCount - 1); }

namespace {

// Scales the linear level, not the decibels: a factor of 0.5 halves the amplitude.
LdB<float> Lowered(LdB<float> level, double factor) {
  LdB<float> lowered;
  lowered.SetLinFloat(level.GetLinFloat() * factor);
  return lowered;
}

}  // namespace

// Panning right lowers the left side and leaves the right at full volume: a pan of 0.25 gives a
// factor of 0.5, and 0.5 silences the left.
LdB<float> QMTrack::GetVolumeLeft() const {
  LdB<float> level = QMGetDBFromVolumePercent(volume);
  return pan > 0 ? Lowered(level, 1 - 2 * pan) : level;
}

// The mirror case for a negative pan: -0.25 halves the right side.
LdB<float> QMTrack::GetVolumeRight() const {
  LdB<float> level = QMGetDBFromVolumePercent(volume);
  return pan < 0 ? Lowered(level, 1 + 2 * pan) : level;
}

LSoundSource QMTrack::OpenSoundSource(const QMProject& project, QMClipSourceServices& engine, bool scrubbing) const {
  return engine.OpenTrackSoundSource(*this, project, scrubbing);
}
