/*
 * Keeps a timeline's tracks in one mixed list and answers questions about them by walking that
 * list in order. Tracks, clips and transitions are named by handle, and 0 stands for none. Placing
 * or removing a single clip goes through its track and then UpdateDuration, so the length follows,
 * while AddTrack and DeleteTrack leave the length alone. Places are counted among the tracks of
 * one type, which lets MoveTrack pass over tracks of the other type. HasClipWithType and
 * GetRelatedTracks go further, following nested sequences, groups and linked clips from track to
 * track.
 */
#include "project/sequence.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/project.h"
#include "project/text_values.h"

namespace {

// The number written after a track name's prefix: blanks skipped, decimal digits, 0 for
// anything else; held below INT_MAX so that one more still fits.
int TrackNumberAfter(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  // A signed number is accepted: " -5" gives -5, which can't raise the highest number AddTrack has
  // found, as that starts at 0.
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  // Held at every digit, not once at the end, so a very long run of digits can't overflow the long
  // long either. "99999999999" stops at 2147483646, and AddTrack's plus one then gives exactly
  // INT_MAX.
  for (; *text >= '0' && *text <= '9'; ++text) value = std::min<long long>(value * 10 + (*text - '0'), INT_MAX - 1);
  return int(negative ? -value : value);
}

}  // namespace

QMSequence::QMSequence() : QMClip(kQMClipSequence) {
  // Unmarshal counts on finding one track of each type here and drops them before the record's own
  // tracks arrive. A further track made at this point would stay beside the loaded ones.
  for (int type : {kQMTrackAudio, kQMTrackVideo}) {
    QMTrack* track = GetTrack(AddTrack(type));
    track->collapsed[track->GetCurrentTab()] = false;
  }
  CreateUniqueSequenceName();
}

QMSequence::QMSequence(const QMSequence& other)
    : QMClip(other),
      subtitleTrack(other.subtitleTrack),
      subtitlesShown(other.subtitlesShown),
      currentTrack(other.currentTrack),
      storyboardStart_(other.storyboardStart_),
      storyboardEnd_(other.storyboardEnd_),
      timelineStart_(other.timelineStart_),
      timelineEnd_(other.timelineEnd_) {
  // The lists start empty and are filled item by item, so each sequence has its own items. As the
  // handles stay the same, the copied selection, groups and current track still name clips and
  // tracks inside the copy.
  LListAppendCopy(tracks, other.tracks);
  LListAppendCopy(groups, other.groups);
  LListAppendCopy(bookmarks, other.bookmarks);
  LListAppendCopy<QMHandle>(selection, other.selection);
  SetUniqueSequenceName(other.GetUniqueSequenceName());
}

QMSequence::~QMSequence() {
  selection.Clear();
  bookmarks.Clear();
  groups.Clear();
  tracks.Clear();
}

void QMSequence::CreateUniqueSequenceName() {
  char name[260];
  // The time is in whole seconds, so two names made for one handle within the same second differ
  // only by the random number.
  tplsnprintf(name, sizeof name, "Seq%d_%d_%d", int(handle), int(time(nullptr)), rand());
  cacheName_ = name;
}

void QMSequence::SetUniqueSequenceName(const char* name) {
  if (!name || !*name) {
    CreateUniqueSequenceName();
    return;
  }
  QMSetName(cacheName_, name);
}

// Names are written whole: cut into 260 bytes of encoded text they would lose their end.
void QMSequence::Marshal(LStringLongTemplate<char>& record) const {
  record = "";
  tsprintfappend(record,
                 "h=%i&type=%i&name=%U&note=%U&hfolder=%i&duration=%i&in=%i&out=%i&thumb=%i&seqcachename=%U"
                 "&thumbpos=%i",
                 int(handle), GetType(), GetName(), GetNote(), int(GetFolder()), GetDuration(false), GetIn(false),
                 GetOut(false), GetThumbPosition(), GetUniqueSequenceName(), GetThumbPosition());
}

// Meant for a freshly constructed sequence: on one already filled, the first video and the first
// audio track would be lost with their clips. A field the record lacks keeps the value the
// sequence has at that moment.
int QMSequence::Unmarshal(const char* record) {
  for (int type : {kQMTrackVideo, kQMTrackAudio}) {
    for (LListIterator<QMTrack> at(tracks); at.IsValid(); at.Next()) {
      if (at->type == type) {
        DeleteTrack(at->handle);
        // The deleted track is the item the iterator stands on, so the walk must end here and
        // begin anew for the other type.
        break;
      }
    }
  }
  LHashTable fields;
  fields.LoadHTTPString(record);
  ReadHandleNameNote(fields);
  ReadFolder(fields);
  SetDuration(fields.GetInt("duration", GetDuration(false)));
  SetIn(fields.GetInt("in", GetIn(false)));
  SetOut(fields.GetInt("out", GetOut(false)));
  SetUniqueSequenceName(fields.GetParm("seqcachename", ""));
  ReadThumbPosition(fields);
  return 0;
}

uint32_t QMSequence::AddTrack(int type) {
  if (type == 0) return 0;
  const char* prefix = type == kQMTrackVideo ? "Video Track" : "Audio Track";
  size_t length = std::strlen(prefix);
  int highest = 0;
  // The highest number is taken instead of the count, so a name isn't given twice after a
  // deletion: with "Video Track 1" and "Video Track 3" left, the next is "Video Track 4". Tracks
  // are matched by name and not by type, and a renamed track without the prefix has no say.
  for (const QMTrack& track : tracks) {
    if (std::strncmp(track.GetName(), prefix, length) == 0) {
      highest = std::max(highest, TrackNumberAfter(track.GetName() + length));
    }
  }
  auto* track = new QMTrack(type);
  char name[260];
  tplsnprintf(name, sizeof name, "%s %i", prefix, highest + 1);
  track->SetName(name);
  tracks.AddBottom(track);
  return track->handle;
}

void QMSequence::DeleteTrack(uint32_t handle) {
  if (handle == 0) return;
  for (LListIterator<QMTrack> at(tracks); at.IsValid(); at.Next()) {
    if (at->handle == handle) {
      tracks.Delete(at);
      // Cleared so that the current track doesn't go on naming a deleted one; no neighbour is
      // chosen in its place.
      if (currentTrack == handle) currentTrack = 0;
      return;
    }
  }
}

const QMTrack* QMSequence::GetTrack(uint32_t handle) const { return QMFindByHandle(tracks, handle); }

QMTrack* QMSequence::GetTrack(uint32_t handle) { return QMFindByHandle(tracks, handle); }

int QMSequence::GetTrackCount(int type) const {
  int count = 0;
  for (const QMTrack& track : tracks) count += type == 0 || track.type == type;
  return count;
}

// The track itself needn't be of the type asked for. In the order audio, video, video, the last
// track has index 1 for video, 2 for type 0 and 1 for audio.
int QMSequence::GetTrackIndex(uint32_t handle, int type) const {
  int index = 0;
  for (const QMTrack& track : tracks) {
    if (track.handle == handle) return index;
    index += type == 0 || track.type == type;
  }
  return -1;
}

uint32_t QMSequence::GetTrackAtIndex(unsigned long index, int type, bool add) {
  unsigned long place = 0;
  for (const QMTrack& track : tracks) {
    if (type != 0 && track.type != type) continue;
    // The place advances only on tracks that passed the type test, so the index skips the other
    // type.
    if (place++ == index) return track.handle;
  }
  // One track is added however far the index lies past the end: asking for place 5 with two tracks
  // gives the new third one. Type 0 adds nothing and gives 0.
  return add ? AddTrack(type) : 0;
}

bool QMSequence::IsTrackAbleToMove(uint32_t handle, bool down) const {
  const QMTrack* track = GetTrack(handle);
  if (!track) return false;
  if (down) {
    int index = GetTrackIndex(handle, track->type);
    return index + 1 < GetTrackCount(track->type);
  }
  // Only the first track of a type has nothing above it to change places with, so the first match
  // settles the answer.
  for (const QMTrack& each : tracks) {
    if (each.type == track->type) return &each != track;
  }
  return false;
}

// A move onto the track's own place changes nothing (and says so).
bool QMSequence::MoveTrack(uint32_t handle, int places) {
  QMTrack* track = GetTrack(handle);
  if (!track) return false;
  int count = GetTrackCount(track->type);
  // The sum is made in long long so that a huge number of places can't overflow. For place 1 of
  // three tracks, +1 gives 2 and moves, -5 is held to 0 and moves to the front, and +5 is held to
  // 3, which is the count and leaves the track where it is.
  long long target = std::clamp<long long>(static_cast<long long>(GetTrackIndex(handle, track->type)) + places, 0, count);
  if (target == count) return false;
  // Looked up before the track is detached, since the target place was counted with the track
  // still in the list.
  QMTrack* at = GetTrack(GetTrackAtIndex(static_cast<unsigned long>(target), track->type, false));
  if (!at || at == track) return false;
  LListIterator<QMTrack> self(track);
  tracks.Detach(self);
  // The side depends on the direction, because taking the track out shifts those behind it. Moving
  // place 0 by +1 puts it after the track at place 1; putting it before that one would leave the
  // order as it was.
  if (places > 0) {
    tracks.AddAfter(track, LListIterator<QMTrack>(at));
  } else {
    tracks.AddBefore(track, LListIterator<QMTrack>(at));
  }
  return true;
}

void QMSequence::AppendTrackHandles(QMHandleList& list, int type) const {
  LListIterator<QMHandle> last;
  // Walks to the last item, so the handles follow what the caller already has. With an empty list
  // the iterator stays unset and the first handle becomes the head.
  for (LListIterator<QMHandle> at(list); at.IsValid(); at.Next()) last = at;
  for (const QMTrack& track : tracks) {
    if (track.type != type) continue;
    auto* node = new QMHandle(track.handle);
    list.AddAfter(node, last);
    last.Set(node);
  }
}

bool QMSequence::AreAllTracksLocked(int type) const {
  for (const QMTrack& track : tracks) {
    if (track.type == type && !track.locked) return false;
  }
  return true;
}

bool QMSequence::IsAnyTrackLocked() const {
  for (const QMTrack& track : tracks) {
    if (track.locked) return true;
  }
  return false;
}

bool QMSequence::IsTrackLocked(uint32_t handle) const {
  const QMTrack* track = GetTrack(handle);
  return track && track->locked;
}

bool QMSequence::HasSoloVideoTrack() const {
  for (const QMTrack& track : tracks) {
    if (track.type == kQMTrackVideo && track.solo) return true;
  }
  return false;
}

bool QMSequence::HasSoloSoundTrack() const {
  for (const QMTrack& track : tracks) {
    if (track.type == kQMTrackAudio && track.solo) return true;
  }
  return false;
}

void QMSequence::FixBrokenTransitions(bool* changed) {
  for (QMTrack& track : tracks) {
    if (track.type == kQMTrackVideo) track.FixBrokenTransitions(changed);
  }
}

const QMTransitionBase* QMSequence::GetTransition(uint32_t handle) const {
  for (const QMTrack& track : tracks) {
    // Everything but audio is searched, so a transition handle on an audio track gives null.
    if (track.type == kQMTrackAudio) continue;
    if (const QMTransitionBase* transition = track.GetTransition(handle)) return transition;
  }
  return nullptr;
}

QMTransitionBase* QMSequence::GetTransition(uint32_t handle) {
  return const_cast<QMTransitionBase*>(static_cast<const QMSequence*>(this)->GetTransition(handle));
}

uint32_t QMSequence::AddClipToTrack(const QMClip& clip, uint32_t track, int offset) {
  QMTrack* target = GetTrack(track);
  // Checked before the track clip is made, so a wrong track handle leaves nothing behind to free.
  if (!target) return 0;
  auto* placed = new QMTrackClip(clip, offset);
  target->AddClipOrdered(placed);
  UpdateDuration(true);
  return placed->handle;
}

bool QMSequence::AddClipToTrack(QMTrackClip* clip, uint32_t track) {
  QMTrack* target = GetTrack(track);
  if (!target || !clip) return false;
  target->AddClipOrdered(clip);
  UpdateDuration(true);
  return true;
}

void QMSequence::RemoveTrackClip(uint32_t handle) {
  for (QMTrack& track : tracks) {
    if (QMTrackClip* clip = track.GetClip(handle)) {
      // The transition goes first, while the clip it is looked up by still exists.
      track.DeleteTransition(*clip);
      track.DeleteClip(handle);
      UpdateDuration(true);
      return;
    }
  }
}

const QMTrackClip* QMSequence::GetTrackClip(uint32_t handle) const {
  if (handle == 0) return nullptr;
  for (const QMTrack& track : tracks) {
    if (const QMTrackClip* clip = track.GetClip(handle)) return clip;
  }
  return nullptr;
}

QMTrackClip* QMSequence::GetTrackClip(uint32_t handle) {
  return const_cast<QMTrackClip*>(static_cast<const QMSequence*>(this)->GetTrackClip(handle));
}

uint32_t QMSequence::GetTrackForClip(uint32_t handle) const {
  for (const QMTrack& track : tracks) {
    if (track.GetClip(handle)) return track.handle;
  }
  return 0;
}

// Takes the handle of a track clip, not of a track, and gives the type of the track holding it; 0
// when no track holds the clip.
int QMSequence::GetTrackType(uint32_t handle) const {
  const QMTrack* track = GetTrack(GetTrackForClip(handle));
  return track ? track->type : 0;
}

uint32_t QMSequence::GetTotalTrackClips() const {
  uint32_t count = 0;
  for (const QMTrack& track : tracks) count += uint32_t(track.clips.GetCount());
  return count;
}

bool QMSequence::IsEmpty() const {
  for (const QMTrack& track : tracks) {
    if (!track.IsEmpty()) return false;
  }
  return true;
}

void QMSequence::GetDerivedClips(uint32_t clip, QMHandleList& list) const {
  for (const QMTrack& track : tracks) {
    for (const QMTrackClip& placed : track.clips) {
      if (placed.shownClip == clip) list.AddHandle(placed.handle);
    }
  }
}

void QMSequence::GetClipsShownOnPictureTracks(QMHandleList& list) const {
  for (const QMTrack& track : tracks) {
    if (track.type == kQMTrackAudio) continue;
    for (const QMTrackClip& placed : track.clips) list.AddHandle(placed.shownClip);
  }
}

bool QMSequence::IsAnySoundTrackClipProcessing() const {
  for (const QMTrack& track : tracks) {
    if (track.type != kQMTrackAudio) continue;
    for (const QMTrackClip& placed : track.clips) {
      if (placed.GetProcessingState() != 0) return true;
    }
  }
  return false;
}

namespace {

// Sequences nested in each other (a damaged file) are entered once.
bool HasClipWithTypeIn(const QMSequence& sequence, const QMProject& project, int type, QMHandleList& entered) {
  // Entered before its tracks are read, so a sequence that contains itself, directly or through
  // another, ends the search there. The list is shared by all levels: a sequence placed in several
  // spots is searched once, which is enough because a hit would already have ended everything.
  entered.AddHandle(sequence.handle);
  for (const QMTrack& track : sequence.tracks) {
    for (const QMTrackClip& placed : track.clips) {
      const QMClip* shown = project.GetProjectClip(placed.shownClip);
      // A placed clip whose project clip can't be found counts as no match.
      if (!shown) continue;
      if (shown->GetType() == kQMClipSequence) {
        if (!entered.DoesExist(shown->handle) &&
            HasClipWithTypeIn(static_cast<const QMSequence&>(*shown), project, type, entered)) {
          return true;
        }
      } else if (shown->GetType() == type) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool QMSequence::HasClipWithType(const QMProject& project, int type) const {
  QMHandleList entered;
  return HasClipWithTypeIn(*this, project, type, entered);
}

// The parameter hides the member of the same name, so the sequence's own tracks are reached here
// through GetTrack and GetTrackForClip.
void QMSequence::GetRelatedTracks(QMHandleList& tracks) const {
  std::vector<uint32_t> listed;
  for (const QMHandle& each : tracks) listed.push_back(each.handle);
  auto add = [&](uint32_t track) {
    // A group member or partner that lies on no track of this sequence comes back as track 0 and
    // is left out.
    if (track == 0 || std::find(listed.begin(), listed.end(), track) != listed.end()) return;
    listed.push_back(track);
    tracks.AddBottom(new QMHandle(track));
  };
  // Each pass looks only at the tracks listed when it began.
  const size_t given = listed.size();
  // Goes by index up to a fixed count, because add appends to the vector during the loop and may
  // move its storage.
  for (size_t i = 0; i < given; ++i) {
    const QMTrack* track = GetTrack(listed[i]);
    if (!track) continue;
    for (const QMTrackClip& clip : track->clips) {
      if (const QMGroup* group = GetGroupForTrackClip(clip.handle)) {
        for (const QMHandle& member : group->members) add(GetTrackForClip(member.handle));
      }
    }
  }
  const size_t grouped = listed.size();
  // Runs over the given tracks and those the groups brought in, but the tracks it adds are not
  // followed. If a clip on V1 is grouped with one on A1, and A1 has a clip linked to V2, then V2
  // is listed, yet groups on V2 bring in nothing more.
  for (size_t i = 0; i < grouped; ++i) {
    const QMTrack* track = GetTrack(listed[i]);
    if (!track) continue;
    for (const QMTrackClip& clip : track->clips) {
      if (clip.GetLinkedClip() != 0) add(GetTrackForClip(clip.GetLinkedClip()));
    }
  }
  // The lambda never adds a track twice, so this only removes repeats the caller passed in.
  tracks.RemoveDuplicateHandles();
}
